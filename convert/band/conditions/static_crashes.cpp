/*
 * Adds static crashes and faint background impulses to the samples. Time is cut into slots of 10
 * ms counted from the recording's start, and what a slot draws depends only on the seed and its
 * number. Process() therefore keeps nothing between blocks: it walks the slots that may reach into
 * the block, and AddCrash() and AddImpulse() work out each event again and add just the part
 * inside it. Events that overlap sum.
 */
#include "convert/band/conditions/static_crashes.h"

#include <algorithm>
#include <cmath>

#include "convert/band/band_random.h"

namespace morsemid {
namespace {

constexpr double kSlotSeconds = 0.010;
// The background's impulses: in a fifth of the slots, 50 dB below the
// tone, each a millisecond long.
constexpr double kImpulseChance = 0.2;
constexpr double kImpulseDb = -50;
constexpr double kImpulseSeconds = 0.001;
// What each slot draws, by its number times this plus one of these.
constexpr std::uint64_t kDraws = 8;
// Eight places a slot for six draws keep the slots' indices apart: the strength of slot 3 is draw
// 3 * 8 + 2 = 26. Changing the order changes what a seed sounds like.
enum Draw : std::uint64_t { kStarts, kLength, kStrength, kImpulse, kImpulseAt, kImpulseSize };
// The crackle: the crash's noise is loud and soft by turns, every 2 ms.
constexpr double kCrackleSeconds = 0.002;

// Rounds down where plain division rounds towards 0: -1 by 480 gives -1, not 0. Process() needs it
// near the start, where first - longest is negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

// The rate becomes a chance for each slot: one crash a second is 0.01 in 10 ms. A slot starts one
// crash at most, and is at least one sample long, since it is divided by.
StaticCrashes::StaticCrashes(const BandContext& context, double rate)
    : context_(context),
      chance_(rate * kSlotSeconds),
      slot_(std::max<std::int64_t>(std::llround(kSlotSeconds * context.sample_rate), 1)) {}

void StaticCrashes::Process(std::span<float> samples, std::int64_t first) {
  const std::int64_t end = first + static_cast<std::int64_t>(samples.size());
  const auto longest = static_cast<std::int64_t>(kLongestSeconds * context_.sample_rate);
  // Every crash that may reach into the block: those that started up to
  // its longest length before it.
  for (std::int64_t slot = std::max<std::int64_t>(FloorDiv(first - longest, slot_), 0);
       slot * slot_ < end; ++slot) {
    const auto draw = [&](Draw what) {
      return BandUniform(context_.seed, kCrashStream, static_cast<std::uint64_t>(slot) * kDraws + what);
    };
    if (draw(kStarts) < chance_) AddCrash(samples, first, slot);
    if (draw(kImpulse) < kImpulseChance) AddImpulse(samples, first, slot);
  }
}

void StaticCrashes::AddCrash(std::span<float> samples, std::int64_t first, std::int64_t slot) const {
  const auto draw = [&](Draw what) {
    return BandUniform(context_.seed, kCrashStream, static_cast<std::uint64_t>(slot) * kDraws + what);
  };
  const double rate = context_.sample_rate;
  const double seconds = kShortestSeconds + (kLongestSeconds - kShortestSeconds) * draw(kLength);
  // Even in decibels, not in amplitude, from kStrongestDb down by up to kRangeDb.
  const double db = kStrongestDb - kRangeDb * draw(kStrength);
  const double peak = context_.tone_amplitude * std::pow(10.0, db / 20);
  const std::int64_t start = slot * slot_;
  const auto length = static_cast<std::int64_t>(seconds * rate);
  const std::int64_t end = first + static_cast<std::int64_t>(samples.size());
  const double attack = 0.002 * rate;
  // At the cut the envelope has fallen to e^-3, about a twentieth.
  const double decay = static_cast<double>(length) / 3;  // a third of its length, then cut
  const auto crackle = std::max<std::int64_t>(std::llround(kCrackleSeconds * rate), 1);
  // Clamped to the block at both ends; a crash that ended before the block adds nothing.
  for (std::int64_t n = std::max(start, first); n < std::min(start + length, end); ++n) {
    const auto t = static_cast<double>(n - start);
    const double envelope = std::min(t / attack, 1.0) * std::exp(-t / decay);
    // Between 0.3 and 1.7, 1 on average. Crackle and noise follow the recording's sample number,
    // so a crash sounds the same across a block border.
    const double loudness =
        0.3 + 1.4 * BandUniform(context_.seed, kStaticStream, static_cast<std::uint64_t>(n / crackle) * 2);
    const double noise = BandGaussian(context_.seed, kStaticStream, static_cast<std::uint64_t>(n) * 2 + 1);
    samples[static_cast<std::size_t>(n - first)] += static_cast<float>(peak * envelope * loudness * noise);
  }
}

void StaticCrashes::AddImpulse(std::span<float> samples, std::int64_t first, std::int64_t slot) const {
  const auto draw = [&](Draw what) {
    return BandUniform(context_.seed, kCrashStream, static_cast<std::uint64_t>(slot) * kDraws + what);
  };
  const double rate = context_.sample_rate;
  // The draw stays below 1, so the impulse starts inside its own slot, though it may run on into
  // the next.
  const std::int64_t start = slot * slot_ + static_cast<std::int64_t>(draw(kImpulseAt) * static_cast<double>(slot_));
  const auto length = std::max<std::int64_t>(std::llround(kImpulseSeconds * rate), 1);
  // Twice a uniform draw averages 1, so the peaks average 50 dB below the tone and reach at most
  // double that amplitude.
  const double peak = context_.tone_amplitude * std::pow(10.0, kImpulseDb / 20) * 2 * draw(kImpulseSize);
  const std::int64_t end = first + static_cast<std::int64_t>(samples.size());
  for (std::int64_t n = std::max(start, first); n < std::min(start + length, end); ++n) {
    const double t = static_cast<double>(n - start) / static_cast<double>(length);
    // The sign flips every sample, counted from the impulse's start and not the block's. With 8
    // samples the values run 1, -7/8, 6/8 and so on to -1/8 of the peak.
    const double sign = (n - start) % 2 == 0 ? 1 : -1;
    samples[static_cast<std::size_t>(n - first)] += static_cast<float>(peak * (1 - t) * sign);
  }
}

}  // namespace morsemid
