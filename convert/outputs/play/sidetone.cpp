/*
 * Synthesises a keyed sine in fixed pieces, carrying phase and edge level over from one piece to
 * the next, and writes each piece to the stream.
 */
#include "convert/outputs/play/sidetone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morsemid {
namespace {

constexpr double kLoudness = 0.5 * 32767;

}  // namespace

Sidetone::Sidetone(double tone_hz)
    : stream_(kRate, "morsemid sidetone", kQueuedMilliseconds),
      step_(2 * std::numbers::pi * tone_hz / kRate),
      piece_(static_cast<std::size_t>(kRate * kPieceMilliseconds / 1000)) {}

const std::vector<std::int16_t>& Sidetone::Render(bool key_down) {
  // A 4 ms edge at 16000 samples a second takes 64 samples, so the level moves 1/64 a sample; a
  // key released halfway up falls from there.
  const double edge_step = 1000.0 / (kRiseMilliseconds * kRate);
  for (std::int16_t& sample : piece_) {
    level_ = std::clamp(level_ + (key_down ? edge_step : -edge_step), 0.0, 1.0);
    const double shape = 0.5 - 0.5 * std::cos(std::numbers::pi * level_);
    sample = static_cast<std::int16_t>(std::lround(kLoudness * shape * std::sin(phase_)));
    phase_ = std::fmod(phase_ + step_, 2 * std::numbers::pi);
  }
  return piece_;
}

void Sidetone::Play(bool key_down) { stream_.Write(Render(key_down)); }

}  // namespace morsemid
