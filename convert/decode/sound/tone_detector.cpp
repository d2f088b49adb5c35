#include "convert/decode/sound/tone_detector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morsemid {
namespace {

// The shortest and longest sums: a dot at far beyond 60 words per minute,
// and one at 1.6.
constexpr double kShortestFilter = 0.006;
constexpr double kLongestFilter = 0.750;
// How fast the levels follow, in seconds: the noise while the key is up,
// the signal while it is down, the signal's fall towards the noise while
// nothing is keyed.
constexpr double kNoiseSeconds = 0.5;
constexpr double kFadeSeconds = 3.0;
// The signal's level moves this share of the way to each long mark's.
constexpr double kSignalShare = 0.25;
// It fades towards the noise only after this long without a mark.
constexpr double kQuietSeconds = 2.0;
// A magnitude this far above the signal's level raises it at once.
constexpr double kLouder = 1.3;
// The longest mark whose level is measured.
constexpr double kLongestMark = 4.0;
// The key goes down above 45 % of the way from the noise's mean magnitude
// to the signal and up below 35 %: the noise's mean stands above most of
// its samples, so a threshold halfway up lets weak dots and the dips of
// noisy dashes through; lower, the marks are heard whole, and the gap
// between the two keeps noise from chattering across one.
constexpr double kDownAt = 0.45;
constexpr double kUpAt = 0.35;
// The signal must stand this far above the noise's mean magnitude for any
// keying to count: the peaks of noise alone reach about 2.5 times it.
constexpr double kSquelch = 3.5;

double Follow(double level, double towards, double seconds_per_sample, double time_constant) {
  return level + (towards - level) * (1 - std::exp(-seconds_per_sample / time_constant));
}

}  // namespace

ToneDetector::ToneDetector(double rate, double filter_seconds) : rate_(rate), length_(LengthFor(filter_seconds)) {}

std::size_t ToneDetector::LengthFor(double seconds) const {
  seconds = std::clamp(seconds, kShortestFilter, kLongestFilter);
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate_)));
}

void ToneDetector::SetFilter(double seconds) {
  const std::size_t length = LengthFor(seconds);
  if (length == length_) return;
  length_ = length;
  while (recent_.size() > length_) recent_.pop_front();
  sum_ = {};
  for (const auto sample : recent_) sum_ += std::complex<double>(sample);
}

double ToneDetector::Step(std::complex<float> sample) {
  recent_.push_back(sample);
  sum_ += std::complex<double>(sample);
  if (recent_.size() > length_) {
    sum_ -= std::complex<double>(recent_.front());
    recent_.pop_front();
  }
  // Now and then the sum afresh, so that rounding does not add up.
  if (++count_ % 65536 == 0) {
    sum_ = {};
    for (const auto kept : recent_) sum_ += std::complex<double>(kept);
  }
  return std::abs(sum_) / static_cast<double>(length_);
}

void ToneDetector::Prime(std::span<const std::complex<float>> samples) {
  ToneDetector trial(rate_, filter_seconds());
  std::vector<double> magnitudes;
  magnitudes.reserve(samples.size());
  for (const auto sample : samples) magnitudes.push_back(trial.Step(sample));
  if (magnitudes.size() <= length_) return;
  magnitudes.erase(magnitudes.begin(), magnitudes.begin() + static_cast<std::ptrdiff_t>(length_));
  std::sort(magnitudes.begin(), magnitudes.end());
  const auto at = [&](double share) {
    return magnitudes[static_cast<std::size_t>(share * static_cast<double>(magnitudes.size() - 1))];
  };
  // The key is up most of the time: the quietest third is noise, mostly;
  // the loudest tenth is signal, when there is one.
  double quiet = 0;
  const std::size_t third = std::max<std::size_t>(1, magnitudes.size() / 3);
  for (std::size_t i = 0; i < third; ++i) quiet += magnitudes[i];
  noise_ = quiet / static_cast<double>(third) * 1.3;
  signal_ = at(0.95);
  primed_ = true;
}

void ToneDetector::Detect(std::span<const std::complex<float>> samples, KeyEventSink& sink) {
  const double dt = 1 / rate_;
  for (const auto sample : samples) {
    const double magnitude = Step(sample);
    const std::int64_t index = count_;
    if (!primed_) {
      noise_ = signal_ = magnitude;
      primed_ = true;
    }
    // The noise is what the filter gives where the key has been up for
    // the filter's whole length on either side, and clearly below the
    // signal: not the slopes of the tones around.
    magnitudes_.push_back(magnitude);
    if (magnitudes_.size() > length_ + 1) magnitudes_.pop_front();
    if (down_) {
      if (static_cast<double>(mark_.size()) < kLongestMark * rate_) mark_.push_back(magnitude);
    } else {
      const double quiet = magnitudes_.front();
      if (index - up_since_ >= static_cast<std::int64_t>(2 * length_) && quiet < noise_ + 0.5 * (signal_ - noise_)) {
        noise_ = Follow(noise_, quiet, dt, kNoiseSeconds);
      }
      // Nothing keyed for a while: the signal may have faded.
      if (index - up_since_ > static_cast<std::int64_t>(kQuietSeconds * rate_)) {
        signal_ = Follow(signal_, noise_, dt, kFadeSeconds);
      }
    }
    // A signal louder than the one followed, or one to find at all.
    const bool closed = signal_ <= kSquelch * noise_;
    if (magnitude > signal_ && (closed || magnitude > kLouder * signal_)) {
      signal_ = Follow(signal_, magnitude, dt, 2 * filter_seconds());
    }
    const double span = signal_ - noise_;
    const bool open = signal_ > kSquelch * noise_;
    const double level = down_ ? noise_ + kUpAt * span : noise_ + kDownAt * span;
    const bool now_down = down_ ? magnitude >= level && open : magnitude > level && open;
    if (now_down != down_) {
      // Where the magnitude crossed the level, between this sample and the
      // one before; the moving sum rises and falls along its whole length,
      // so it crosses that share of the way up (or down) that much late.
      double fraction = 1;
      if (magnitude != last_) fraction = std::clamp((level - last_) / (magnitude - last_), 0.0, 1.0);
      const double late = now_down ? kDownAt : 1 - kUpAt;
      const double at = (static_cast<double>(index - 1) + fraction) * dt -
                        late * static_cast<double>(length_) * dt;
      down_ = now_down;
      if (!down_) {
        up_since_ = index;
        TakeMark();
      }
      mark_.clear();
      sink.Key({std::max(0.0, at), down_});
    }
    last_ = magnitude;
  }
}

void ToneDetector::TakeMark() {
  // The level of a mark long enough to have a flat top: its mean between
  // the filter's rise and its fall (the key went down part of the way up
  // the rise and up most of the way down the fall).
  const auto rise = static_cast<std::size_t>((1 - kDownAt) * static_cast<double>(length_));
  const auto fall = static_cast<std::size_t>((1 - kUpAt) * static_cast<double>(length_));
  if (mark_.size() < rise + fall + length_ / 2) return;
  double sum = 0;
  for (std::size_t i = rise; i < mark_.size() - fall; ++i) sum += mark_[i];
  const double level = sum / static_cast<double>(mark_.size() - fall - rise);
  signal_ += kSignalShare * (level - signal_);
}

void ToneDetector::Finish(KeyEventSink& sink) {
  if (!down_) return;
  down_ = false;
  sink.Key({static_cast<double>(count_) / rate_, false});
}

}  // namespace morsemid
