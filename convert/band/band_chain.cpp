/*
 * Builds the chain of stages that turns a plain keyed tone into one heard on a radio band, and
 * describes it in words. The constructor adds a stage for each condition asked for and sums the
 * peaks they may reach; from that sum it sets the gain of the closing level stage. Process then
 * runs each block through the conditions, the filter and the level, in that order. Summary reads
 * the levels worked out during construction, so it needs no samples.
 */
#include "convert/band/band_chain.h"

#include <cmath>
#include <cstdio>

#include "convert/band/band_context.h"
#include "convert/band/band_level.h"
#include "convert/band/band_random.h"
#include "convert/band/conditions/chirp.h"
#include "convert/band/conditions/fading.h"
#include "convert/band/conditions/static_crashes.h"
#include "convert/sound/tone_shape.h"

namespace morsemid {
namespace {

// Where the loudest sum of the mix is put: where the plain tone's peak is,
// 6 dB below full scale, with the same room for a codec's overshoot.
constexpr double kLoudest = 0.501187233627272;
// A faded tone passes its mean amplitude twice over 2 % of the time; noise
// its RMS four times over about one sample in 16 000. The knee takes what
// goes past.
constexpr double kFadedPeak = 2.0;
constexpr double kNoisePeaks = 4.0;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Signed(double value) {
  std::string text = Format("%.0f", value);
  if (value > 0) text.insert(text.begin(), '+');
  return text;
}

}  // namespace

BandChain::BandChain(const BandConditions& conditions, double tone_hz, int sample_rate,
                     double tone_amplitude)
    : conditions_(conditions),
      filter_(tone_hz, conditions.bandwidth_hz.value_or(*BandConditionNamed("--bandwidth")->fallback),
              sample_rate) {
  // The stages are handed the address of filter_, which is declared ahead of stages_ and so is
  // built before them and destroyed after them.
  const BandContext context{conditions.seed, tone_hz, sample_rate, tone_amplitude, &filter_};
  // Adds up as if every peak fell on the same sample, which bounds the mix from the estimates
  // above.
  double loudest = tone_amplitude;
  if (conditions.chirp_hz) stages_.push_back(std::make_unique<Chirp>(context, *conditions.chirp_hz));
  // Done before the other sources add their share, so that only the keyed tone is doubled: 0.5
  // becomes 1.0.
  if (conditions.qsb_hz || conditions.flutter_hz) loudest *= kFadedPeak;
  if (conditions.qsb_hz) {
    stages_.push_back(std::make_unique<Fading>(context, *conditions.qsb_hz, kFadingStream));
  }
  if (conditions.flutter_hz) {
    stages_.push_back(std::make_unique<Fading>(context, *conditions.flutter_hz, kFlutterStream));
  }
  // A count below 1 adds no stage and leaves heard_ empty, which Summary shows as "QRM none".
  if (conditions.qrm && *conditions.qrm >= 1) {
    auto stations = std::make_unique<OtherStations>(context, static_cast<int>(*conditions.qrm));
    for (StationPlan plan : stations->plans()) {
      const double gain = filter_.Gain(tone_hz + plan.offset_hz);
      // A station at -6 dB where the filter's gain is 0.5 adds about a quarter of the tone's
      // amplitude, and is listed at -12 dB. The plan is a copy, so the stage keeps its own level.
      loudest += tone_amplitude * std::pow(10.0, plan.level_db / 20) * gain;
      plan.level_db += 20 * std::log10(gain);
      heard_.push_back(plan);
    }
    stages_.push_back(std::move(stations));
  }
  if (conditions.qrn_rate && *conditions.qrn_rate > 0) {
    stages_.push_back(std::make_unique<StaticCrashes>(context, *conditions.qrn_rate));
    // The strongest crash through the filter: its noise's peaks in the
    // band's share of its power.
    const double share = std::min(1.0, filter_.Gain(tone_hz) *
                                           std::sqrt(2 * conditions.bandwidth_hz.value_or(500) / sample_rate));
    // With a 500 Hz filter at 16000 Hz the root gives 0.25: a sixteenth of the power, a quarter of
    // the amplitude.
    loudest += tone_amplitude * std::pow(10.0, StaticCrashes::kStrongestDb / 20) * kNoisePeaks * share;
  }
  if (conditions.snr_db) {
    auto noise = std::make_unique<BandNoise>(context, *conditions.snr_db,
                                             conditions.noise.value_or(NoiseColour::kWhite));
    loudest += kNoisePeaks * noise->filtered_rms();
    stages_.push_back(std::move(noise));
  }
  // Never louder than the plain tone: only quieter, as the band needs room.
  const double gain = std::min(1.0, kLoudest / loudest);
  // For a tone of 0.5 with fading alone, loudest is 1.0 and the gain 0.501, so the tone lands near
  // -12 dBFS.
  tone_dbfs_ = 20 * std::log10(tone_amplitude * gain);
  // Added whatever the conditions, and last: Process takes the final stage to be the level.
  stages_.push_back(std::make_unique<BandLevel>(gain));
}

void BandChain::Process(std::span<float> samples, std::int64_t first) {
  // The filter stands between the band and the level.
  if (first != next_) filter_.Reset();
  // Where the next block must start to count as a continuation: 1024 samples from 4096 give 5120.
  // The filter is not told positions, so the jump is detected here.
  next_ = first + static_cast<std::int64_t>(samples.size());
  for (std::size_t i = 0; i + 1 < stages_.size(); ++i) stages_[i]->Process(samples, first);
  filter_.Process(samples);
  stages_.back()->Process(samples, first);
}

std::string BandChain::Summary() const {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += ", ";
    text += part;
  };
  const BandConditions& c = conditions_;
  if (c.snr_db) {
    add("SNR " + Format("%g", *c.snr_db) + " dB (" +
        (c.noise.value_or(NoiseColour::kWhite) == NoiseColour::kPink ? "pink" : "white") +
        " noise)");
  }
  if (c.qsb_hz) add("QSB " + Format("%g", *c.qsb_hz) + " Hz");
  if (c.flutter_hz) add("flutter " + Format("%g", *c.flutter_hz) + " Hz");
  for (const StationPlan& plan : heard_) {
    add("QRM " + Signed(plan.offset_hz) + " Hz " + Format("%.1f", plan.level_db) + " dB " +
        std::to_string(plan.wpm) + " WPM");
  }
  if (c.qrm && heard_.empty()) add("QRM none");
  if (c.qrn_rate) add("QRN " + Format("%g", *c.qrn_rate) + "/s");
  if (c.chirp_hz) add("chirp " + Format("%g", *c.chirp_hz) + " Hz");
  // The same fallback as in the constructor, so the text names the width in use.
  add(Format("%g", c.bandwidth_hz.value_or(*BandConditionNamed("--bandwidth")->fallback)) +
      " Hz filter");
  add("tone " + Format("%.1f", tone_dbfs_) + " dBFS");
  add("seed " + std::to_string(c.seed));
  return text;
}

std::unique_ptr<BandChain> BandFor(const BandConditions& conditions, double tone_hz,
                                   int sample_rate) {
  if (!conditions.any()) return nullptr;
  // Brings the peak from the 16-bit scale to full scale 1.0.
  return std::make_unique<BandChain>(conditions, tone_hz, sample_rate, kTonePeak / 32768.0);
}

StageMaker BandStage(const BandConditions& conditions) {
  // Captures the conditions by value, so the maker can outlive the caller's object.
  return [conditions](const StageRecording& recording) -> std::unique_ptr<SampleStage> {
    return BandFor(conditions, recording.tone_hz, recording.sample_rate);
  };
}

std::string BandSummary(const BandConditions& conditions, double tone_hz, int sample_rate) {
  // Builds a whole chain just for its text, because the levels come out of the constructor.
  const std::unique_ptr<BandChain> chain = BandFor(conditions, tone_hz, sample_rate);
  return chain ? chain->Summary() : "";
}

}  // namespace morsemid
