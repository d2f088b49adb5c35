#include "convert/outputs/play/play_writer.h"

#include <algorithm>

#include "core/interrupt.h"
#include "convert/outputs/output_handler.h"

namespace morsemid {
namespace {

std::size_t PieceSamples(int sample_rate) {
  return static_cast<std::size_t>(sample_rate * PlayWriter::kPieceMilliseconds / 1000);
}

}  // namespace

PlayWriter::PlayWriter(const Timing& timing, const AudioSettings& settings, SoundSink& sink,
                       std::int64_t total_samples)
    : timing_(timing),
      settings_(settings),
      sink_(sink),
      sample_rate_(settings.sample_rate),
      total_samples_(total_samples) {
  Reset(0);
}

void PlayWriter::Write(std::span<const Stretch> stretches) {
  // What earlier writes rendered goes out first: their signs are known by
  // now, so each is told as it sounds.
  SendPending();
  bool tone_seen = false;
  last_sound_ = renderer_->samples();
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (!tone_seen && IsTone(stretches[i])) {
      // A tone sounds from its rise, half an edge before its keyed start.
      last_sound_ = std::max<std::int64_t>(renderer_->samples() - renderer_->lead(), 0);
      tone_seen = true;
    }
    renderer_->Write(stretches.subspan(i, 1));
  }
}

void PlayWriter::Keyed(std::string_view sign) {
  const bool blank = sign == " ";
  if (!blank && word_begins_) word_starts_.insert(last_sound_);
  word_begins_ = blank;
  marks_.push_back({last_sound_, std::string(sign)});
}

void PlayWriter::SendPending() {
  const std::size_t piece = PieceSamples(sample_rate_);
  std::span<const std::int16_t> left(pending_);
  // Passed over at full speed: what comes before the sample asked for.
  if (position_ < skip_until_) {
    const auto passed = static_cast<std::size_t>(
        std::min<std::int64_t>(skip_until_ - position_, static_cast<std::int64_t>(left.size())));
    position_ += static_cast<std::int64_t>(passed);
    left = left.subspan(passed);
    heard_ = position_;
    TellHeard(position_);
  }
  while (!left.empty()) {
    const std::size_t count = std::min(piece, left.size());
    Send(left.first(count));
    left = left.subspan(count);
  }
  pending_.clear();
}

void PlayWriter::Send(std::span<const std::int16_t> piece) {
  sink_.Write(piece);
  position_ += static_cast<std::int64_t>(piece.size());
  if (PendingSignal() != 0) {
    sink_.Flush();
    EndIfSignalled();
  }
  TellHeard(std::max(heard_, position_ - sink_.LatencySamples()));
  AskListener();
}

void PlayWriter::TellHeard(std::int64_t heard) {
  heard_ = heard;
  while (!marks_.empty() && marks_.front().at < heard_) {
    listener_->Keyed(marks_.front().sign);
    marks_.pop_front();
  }
}

void PlayWriter::AskListener() {
  const double rate = sample_rate_;
  const PlayRequest request =
      listener_->Playing(static_cast<double>(heard_) / rate, static_cast<double>(total_samples_) / rate);
  if (request == PlayRequest::kGoOn) return;
  sink_.Flush();
  Reset(request == PlayRequest::kReplay ? 0 : WordBefore(heard_));
  throw KeyingRestart{};
}

std::int64_t PlayWriter::WordBefore(std::int64_t sample) const {
  // The word heard now begins at the last start before `sample`; the one
  // before it is where to go back to.
  auto after = word_starts_.upper_bound(sample);
  if (after == word_starts_.begin()) return 0;
  --after;
  if (after == word_starts_.begin()) return 0;
  return *std::prev(after);
}

void PlayWriter::Reset(std::int64_t skip_until) {
  renderer_.emplace(
      timing_, settings_.tone_hz, settings_.sample_rate, settings_.rise_ms,
      [this](std::span<const std::int16_t> block) {
        pending_.insert(pending_.end(), block.begin(), block.end());
      },
      PieceSamples(sample_rate_), settings_.stages);
  pending_.clear();
  marks_.clear();
  word_begins_ = true;
  position_ = 0;
  heard_ = 0;
  // The silence a file opens with is passed over but for the stream's
  // priming: played live, the first sign sounds as soon as the stream has
  // started, and the server's start (an idle sink waking) falls into
  // silence, not into the first tone.
  const std::int64_t priming = static_cast<std::int64_t>(sample_rate_) * kPrimeMilliseconds / 1000;
  skip_until_ = std::max(skip_until, renderer_->LeadingSilence(timing_) - priming);
}

void PlayWriter::Finish() {
  renderer_->Finish();
  SendPending();
  // The last signs sound while the stream plays out: silence is written
  // behind them until each has been told, and then the rest is heard.
  const std::vector<std::int16_t> silence(PieceSamples(sample_rate_), 0);
  while (!marks_.empty()) Send(silence);
  sink_.Drain();
  heard_ = position_;
}

}  // namespace morsemid
