#include "convert/outputs/play/play_writer.h"

#include <algorithm>

#include "core/interrupt.h"

namespace morsemid {
namespace {

std::size_t PieceSamples(int sample_rate) {
  return static_cast<std::size_t>(sample_rate * PlayWriter::kPieceMilliseconds / 1000);
}

}  // namespace

PlayWriter::PlayWriter(const Timing& timing, const AudioSettings& settings, SoundSink& sink,
                       ConversionListener& listener)
    : sink_(sink),
      listener_(listener),
      sample_rate_(settings.sample_rate),
      renderer_(timing, settings, PieceSamples(settings.sample_rate),
                [this](std::span<const std::int16_t> block) {
                  pending_.insert(pending_.end(), block.begin(), block.end());
                }) {}

void PlayWriter::Write(std::span<const Stretch> stretches) {
  // What earlier writes rendered goes out first: their signs are known by
  // now, so each is told as it sounds.
  SendPending();
  bool tone_seen = false;
  last_sound_ = renderer_.samples();
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (!tone_seen && IsTone(stretches[i])) {
      last_sound_ = renderer_.samples();
      tone_seen = true;
    }
    renderer_.Render(stretches.subspan(i, 1));
  }
}

void PlayWriter::Keyed(std::string_view sign) { marks_.push_back({last_sound_, std::string(sign)}); }

void PlayWriter::SendPending() {
  const std::size_t piece = PieceSamples(sample_rate_);
  std::span<const std::int16_t> left(pending_);
  while (!left.empty()) {
    const std::size_t count = std::min(piece, left.size());
    Send(left.first(count));
    left = left.subspan(count);
  }
  pending_.clear();
}

void PlayWriter::Send(std::span<const std::int16_t> piece) {
  sink_.Write(piece);
  sent_ += static_cast<std::int64_t>(piece.size());
  if (PendingSignal() != 0) {
    sink_.Flush();
    EndIfSignalled();
  }
  TellHeard();
}

void PlayWriter::TellHeard() {
  heard_ = std::max<std::int64_t>(heard_, sent_ - sink_.LatencySamples());
  while (!marks_.empty() && marks_.front().at < heard_) {
    listener_.Keyed(marks_.front().sign);
    marks_.pop_front();
  }
}

void PlayWriter::Finish() {
  renderer_.Flush();
  SendPending();
  // The last signs sound while the stream plays out: silence is written
  // behind them until each has been told, and then the rest is heard.
  const std::vector<std::int16_t> silence(PieceSamples(sample_rate_), 0);
  while (!marks_.empty()) Send(silence);
  sink_.Drain();
  heard_ = sent_;
}

}  // namespace morsemid
