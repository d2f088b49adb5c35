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
  end_ = written_ + static_cast<std::int64_t>(queued_.size()) + rendered.end;
  queued_.insert(queued_.end(), rendered.samples.begin(), rendered.samples.end());
  next_ = 0;
  end_written_ = false;
  end_passed_ = false;
  end_heard_.reset();
}

void SignPlayer::Stop() {
  sink_.Flush();
  queued_.clear();
  next_ = 0;
}

void SignPlayer::Estimate(std::int64_t latency) {
  if (!end_written_ || end_passed_) return;
  const std::int64_t heard = written_ - latency;
  const auto ahead = std::chrono::duration<double>(static_cast<double>(end_ - heard) / settings_.sample_rate);
  end_heard_ = now_() + std::chrono::duration_cast<Clock::duration>(ahead);
  end_passed_ = heard >= end_;
}

std::chrono::milliseconds SignPlayer::Feed() {
  const std::size_t piece = static_cast<std::size_t>(settings_.sample_rate * kPieceMilliseconds / 1000);
  const std::int64_t ahead = settings_.sample_rate * kAheadMilliseconds / 1000;
  const std::int64_t latency = sink_.LatencySamples();
  Estimate(latency);
  if (latency >= ahead) {
    // Far enough ahead: nothing is due until it is down to the mark.
    return std::chrono::milliseconds((latency - ahead) * 1000 / settings_.sample_rate + 1);
  }
  // One piece at a time: a write the server makes wait holds the caller
  // for a piece at most.
  std::span<const std::int16_t> out(silence_);
  if (next_ < queued_.size()) {
    const std::size_t count = std::min(piece, queued_.size() - next_);
    out = std::span<const std::int16_t>(queued_).subspan(next_, count);
    next_ += count;
  }
  sink_.Write(out);
  written_ += static_cast<std::int64_t>(out.size());
  end_written_ = end_written_ || written_ >= end_;
  return std::chrono::milliseconds(0);
}

}  // namespace morsemid
