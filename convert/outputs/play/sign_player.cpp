/*
 * Renders a sign whole, then feeds it to the sink in short pieces, with silence once the queue is
 * used up. Play sets up the queue and the expected end, and the caller must keep calling Feed,
 * which does the writing and refreshes the estimate of when that end is heard. Positions are
 * counts on one running total of samples written, which neither Play nor Stop resets; the pace has
 * its own count, restarted by both.
 */
#include "convert/outputs/play/sign_player.h"

#include <algorithm>

#include "convert/conversion_listener.h"
#include "convert/morse/morse_keying.h"
#include "convert/sound/tone_renderer.h"
#include "convert/timing/keying_speed.h"

namespace morsemid {
namespace {

// The timeline handed to the renderer a stretch at a time, noting where
// the last tone's keyed end falls.
class EndNoting : public TimelineWriter {
 public:
  explicit EndNoting(ToneRenderer& renderer) : renderer_(renderer) {}
  void Write(std::span<const Stretch> stretches) override {
    // Stretches go on singly because the renderer's sample count is read after each tone; a whole
    // span at once would include the silence that follows the last tone.
    for (std::size_t i = 0; i < stretches.size(); ++i) {
      renderer_.Write(stretches.subspan(i, 1));
      if (IsTone(stretches[i])) end_ = renderer_.samples();
    }
  }
  std::int64_t end() const { return end_; }

 private:
  ToneRenderer& renderer_;
  std::int64_t end_ = 0;
};

}  // namespace

SignPlayer::SignPlayer(const AudioSettings& settings, SoundSink& sink,
                       std::function<Clock::time_point()> now)
    : settings_(settings),
      sink_(sink),
      now_(std::move(now)),
      silence_(static_cast<std::size_t>(settings.sample_rate * kPieceMilliseconds / 1000), 0) {}

SignPlayer::Rendered SignPlayer::Render(const AudioSettings& settings, std::string_view sign,
                                        int wpm, Alphabet alphabet) {
  Rendered rendered;
  ToneRenderer renderer(
      TimingFor(KeyingSpeed{wpm, std::nullopt, 0}), settings.tone_hz, settings.sample_rate,
      settings.rise_ms,
      [&rendered](std::span<const std::int16_t> block) {
        rendered.samples.insert(rendered.samples.end(), block.begin(), block.end());
      },
      ToneRenderer::kBlockSamples, settings.stages);
  EndNoting noting(renderer);
  ConversionListener nobody;
  KeyText(sign, noting, nobody, alphabet);
  renderer.Finish();
  rendered.end = noting.end();
  return rendered;
}

void SignPlayer::Play(std::string_view sign, int wpm, Alphabet alphabet,
                      std::span<const std::int16_t> before) {
  sink_.Flush();
  Rendered rendered = Render(settings_, sign, wpm, alphabet);
  queued_.assign(before.begin(), before.end());
  // The end is placed on the running total: with 48000 samples written, 1000 of `before` and a
  // sign ending at its sample 5000, it is 54000.
  end_ = written_ + static_cast<std::int64_t>(queued_.size()) + rendered.end;
  queued_.insert(queued_.end(), rendered.samples.begin(), rendered.samples.end());
  next_ = 0;
  pace_start_.reset();
  pace_written_ = 0;
  end_written_ = false;
  end_passed_ = false;
  end_heard_.reset();
}

void SignPlayer::Stop() {
  sink_.Flush();
  queued_.clear();
  next_ = 0;
  pace_start_.reset();
  pace_written_ = 0;
}

void SignPlayer::Estimate(std::int64_t latency) {
  // Until the end is written there is nothing to time, and once it has passed the estimate stays
  // fixed.
  if (!end_written_ || end_passed_) return;
  const std::int64_t heard = written_ - latency;
  // With the end at 10000, 10500 written and a latency of 1000, 9500 have been heard: the end lies
  // 500 samples ahead, about 10 ms at 48000 Hz. A negative distance gives a time already past.
  const auto ahead = std::chrono::duration<double>(static_cast<double>(end_ - heard) / settings_.sample_rate);
  end_heard_ = now_() + std::chrono::duration_cast<Clock::duration>(ahead);
  end_passed_ = heard >= end_;
}

std::chrono::milliseconds SignPlayer::Feed() {
  const int rate = settings_.sample_rate;
  const std::size_t piece = silence_.size();
  Estimate(sink_.LatencySamples());
  const Clock::time_point now = now_();
  if (!pace_start_) pace_start_ = now;
  const auto since = std::chrono::duration<double>(now - *pace_start_).count();
  // At 48000 Hz the cushion is 1440 samples and a piece 192, so a fresh pace lets seven pieces out
  // at once; 96 samples are then due, and the wait is 3 ms, rounded up so that the caller does not
  // return too early.
  const std::int64_t due = static_cast<std::int64_t>(since * rate) + rate * kCushionMilliseconds / 1000 - pace_written_;
  if (due < static_cast<std::int64_t>(piece)) {
    return std::chrono::milliseconds((static_cast<std::int64_t>(piece) - due) * 1000 / rate + 1);
  }
  std::span<const std::int16_t> out(silence_);
  if (next_ < queued_.size()) {
    const std::size_t count = std::min(piece, queued_.size() - next_);
    out = std::span<const std::int16_t>(queued_).subspan(next_, count);
    next_ += count;
  }
  sink_.Write(out);
  written_ += static_cast<std::int64_t>(out.size());
  pace_written_ += static_cast<std::int64_t>(out.size());
  end_written_ = end_written_ || written_ >= end_;
  // A write the server made wait: the pace was ahead of its own, and now
  // starts where the server stands.
  const Clock::time_point after = now_();
  if (after - now > std::chrono::milliseconds(kPieceMilliseconds)) {
    // Moves the start so that the samples due come to zero at `after`: the time lost in the write
    // is not made up by a burst of pieces.
    const auto ahead = std::chrono::duration<double>(
        static_cast<double>(pace_written_ - rate * kCushionMilliseconds / 1000) / rate);
    pace_start_ = after - std::chrono::duration_cast<Clock::duration>(ahead);
  }
  return std::chrono::milliseconds(0);
}

}  // namespace morsemid
