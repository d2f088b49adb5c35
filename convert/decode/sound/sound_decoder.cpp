#include "convert/decode/sound/sound_decoder.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "convert/decode/elements/unit_estimate.h"
#include "convert/decode/sound/pitch_finder.h"

namespace morsemid {
namespace {

// The first filter: as long as a dot at 100 words per minute, short
// enough for any speed.
constexpr double kFirstFilterSeconds = 0.012;
// The filter's length in units: a little under one, so that a dot keyed
// short still reaches the signal's full level.
constexpr double kFilterShare = 0.8;
// The filter follows the unit once it is off by more than this share.
constexpr double kFilterTolerance = 0.15;

// The marks and gaps a detector finds, kept for a first guess of the unit.
class Lengths : public KeyEventSink {
 public:
  void Key(const KeyEvent& event) override {
    if (started_) (event.down ? gaps : marks).push_back(event.seconds - since_);
    started_ = true;
    since_ = event.seconds;
  }
  void Finish() override {}
  std::vector<double> marks;
  std::vector<double> gaps;

 private:
  bool started_ = false;
  double since_ = 0;
};

// How many of the marks and gaps lie near whole units, less those that
// do not: the filter that hears every dot scores above one that merges
// them away.
double Regularity(const Lengths& lengths, double unit) {
  const auto near = [unit](double seconds, std::initializer_list<double> units, bool longer) {
    const double ratio = seconds / unit;
    if (longer && ratio > units.end()[-1]) return true;
    for (const double whole : units) {
      if (std::abs(std::log(ratio / whole)) < std::log(1.4)) return true;
    }
    return false;
  };
  double good = 0;
  for (const double mark : lengths.marks) good += near(mark, {1, 3}, false) ? 1 : -1;
  for (const double gap : lengths.gaps) good += near(gap, {1, 3, 7}, true) ? 1 : -1;
  return good;
}

// How far the mixed-down tone turns, in hertz: the mean turn of the phase
// over `lag` samples, weighted by the signal's own strength (the marks,
// not the noise).
double Offset(std::span<const std::complex<float>> mixed, double rate, std::size_t lag) {
  if (mixed.size() <= lag) return 0;
  std::complex<double> turn;
  for (std::size_t i = lag; i < mixed.size(); ++i) {
    turn += std::complex<double>(mixed[i]) * std::conj(std::complex<double>(mixed[i - lag]));
  }
  if (std::abs(turn) == 0) return 0;
  return std::arg(turn) * rate / (2 * std::numbers::pi * static_cast<double>(lag));
}

// The mixed samples, each the mean of the `length` around it.
std::vector<std::complex<float>> Smoothed(std::span<const std::complex<float>> mixed, std::size_t length) {
  std::vector<std::complex<float>> smooth(mixed.size());
  std::complex<double> sum;
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    sum += std::complex<double>(mixed[i]);
    if (i >= length) sum -= std::complex<double>(mixed[i - length]);
    smooth[i] = std::complex<float>(sum / static_cast<double>(length));
  }
  return smooth;
}

}  // namespace

SoundDecoder::SoundDecoder(int sample_rate, std::optional<double> tone_hz, KeyEventSink& sink,
                           std::function<std::optional<double>()> unit, bool live)
    : sample_rate_(sample_rate), tone_hz_(tone_hz), sink_(sink), unit_(std::move(unit)), live_(live) {}

SoundDecoder::~SoundDecoder() = default;

std::optional<double> SoundDecoder::pitch() const {
  if (!mixer_) return std::nullopt;
  return mixer_->pitch();
}

void SoundDecoder::Feed(std::span<const float> samples) {
  fed_ += static_cast<std::int64_t>(samples.size());
  if (silent_) return;
  if (!started_ && live_) {
    held_.insert(held_.end(), samples.begin(), samples.end());
    const auto second = static_cast<std::size_t>(sample_rate_);
    if (tone_heard_) {
      // The first guess is made from the seconds since the tone came, as
      // a recording's would be, with a little of the noise before it.
      if (static_cast<double>(held_.size()) >= kStartupSeconds * sample_rate_) Start();
      return;
    }
    if (static_cast<double>(held_.size()) < kLiveStartupSeconds * sample_rate_ || held_.size() < looked_at_ + second) {
      return;
    }
    looked_at_ = held_.size();
    if (ToneStandsOut()) {
      tone_heard_ = true;
      // It came within the last second: two before it are kept.
      const std::size_t kept = std::min(held_.size(), 3 * second);
      LetGo(held_.size() - kept);
      return;
    }
    // Nothing keyed yet: the oldest second goes once the window is full.
    const auto window = static_cast<std::size_t>(kStartupSeconds * sample_rate_);
    if (held_.size() > window) {
      LetGo(held_.size() - window);
      looked_at_ = held_.size();
    }
    return;
  }
  if (!started_) {
    held_.insert(held_.end(), samples.begin(), samples.end());
    if (static_cast<double>(held_.size()) >= kStartupSeconds * sample_rate_) Start();
    return;
  }
  mixed_.clear();
  mixer_->Mix(samples, mixed_);
  Follow(mixed_);
}

void SoundDecoder::LetGo(std::size_t samples) {
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(samples));
  let_go_ += static_cast<std::int64_t>(samples);
}

bool SoundDecoder::ToneStandsOut() const {
  PitchFinder finder(sample_rate_, PitchSearchFor(tone_hz_));
  finder.Add(held_);
  return finder.Prominence() >= kLiveProminence;
}

void SoundDecoder::Start() {
  started_ = true;
  PitchFinder finder(sample_rate_, PitchSearchFor(tone_hz_));
  finder.Add(held_);
  const std::optional<double> pitch = finder.Pitch();
  if (!pitch) {
    silent_ = true;
    held_ = {};
    return;
  }
  // The pitch to a fraction of a hertz: the phase's turn over 10 ms, then
  // (its ambiguity far smaller now) over 40 ms.
  double tuned = *pitch;
  std::vector<std::complex<float>> mixed;
  for (const double lag_seconds : {0.010, 0.040}) {
    Downmixer trial(sample_rate_, tuned);
    mixed.clear();
    trial.Mix(held_, mixed);
    const double rate = trial.output_rate();
    const auto smooth = Smoothed(mixed, static_cast<std::size_t>(std::lround(kFirstFilterSeconds * rate)));
    tuned += Offset(smooth, rate, static_cast<std::size_t>(std::lround(lag_seconds * rate)));
  }
  mixer_ = std::make_unique<Downmixer>(sample_rate_, tuned);
  mixed.clear();
  mixer_->Mix(held_, mixed);
  held_ = {};
  const double rate = mixer_->output_rate();

  // The unit: each filter of a range from a dot at 120 words per minute
  // to one at 2 hears marks and gaps; the one whose lengths come nearest
  // to whole units (1 and 3 for marks; 1, 3 and 7 for gaps, or longer) by
  // its own unit wins. Noise heard through too short a filter gives
  // fragments of any length, too long a filter smears the gaps away.
  double filter = kFirstFilterSeconds;
  double best = 0;
  for (double trial_filter = 0.010; trial_filter < 0.75; trial_filter *= 1.25) {
    ToneDetector trial(rate, trial_filter);
    trial.Prime(mixed);
    Lengths lengths;
    trial.Detect(mixed, lengths);
    const std::optional<double> unit = EstimateUnit(lengths.marks, lengths.gaps, std::nullopt);
    if (!unit) continue;
    const double score = Regularity(lengths, *unit);
    if (score > best) {
      best = score;
      filter = kFilterShare * *unit;
    }
  }
  detector_ = std::make_unique<ToneDetector>(rate, filter);
  detector_->Prime(mixed);
  Follow(mixed);
}

void SoundDecoder::Follow(std::span<const std::complex<float>> mixed) {
  // In pieces of about 100 ms, so that the filter follows the unit.
  const std::size_t piece = static_cast<std::size_t>(mixer_->output_rate() / 10) + 1;
  for (std::size_t at = 0; at < mixed.size(); at += piece) {
    detector_->Detect(mixed.subspan(at, std::min(piece, mixed.size() - at)), sink_);
    if (const std::optional<double> unit = unit_ ? unit_() : std::nullopt) {
      const double wanted = kFilterShare * *unit;
      if (std::abs(wanted - detector_->filter_seconds()) > kFilterTolerance * wanted) detector_->SetFilter(wanted);
    }
  }
}

void SoundDecoder::Finish() {
  if (!started_ && !held_.empty() && (!live_ || tone_heard_ || ToneStandsOut())) Start();
  if (detector_) detector_->Finish(sink_);
  sink_.Finish();
}

}  // namespace morsemid
