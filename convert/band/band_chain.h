#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/band/band_conditions.h"
#include "convert/band/conditions/other_stations.h"
#include "convert/band/receiver_filter.h"
#include "convert/sound/sample_chain.h"
#include "convert/sound/sample_stage.h"

namespace morsemid {

/// The band between the rendered tone and the sound: the conditions asked
/// for, in the order a signal meets them (the chirp of the sender, fading on
/// the way, the other stations, static and noise at the receiver), then
/// the receiver's filter and the level, one stage each. Made for a tone
/// of `tone_hz` whose marks reach `tone_amplitude` (at full scale 1.0).
/// Blocks must come in the recording's order; one that does not start
/// where the last ended starts every stage afresh, as at the recording's
/// start (a replay from the start gives the same samples again).
class BandChain : public SampleStage {
 public:
  BandChain(const BandConditions& conditions, double tone_hz, int sample_rate,
            double tone_amplitude);
  void Process(std::span<float> samples, std::int64_t first) override;

  /// The keyed tone's level in the sound, in dB below full scale.
  double tone_dbfs() const { return tone_dbfs_; }
  /// The other stations, their levels as heard through the filter.
  const std::vector<StationPlan>& stations() const { return heard_; }
  /// The conditions as the summary and the comment tag name them:
  /// "SNR 10 dB (white noise), QSB 0.3 Hz, QRM +120 Hz -6 dB 25 WPM,
  /// 500 Hz filter, tone -9.1 dBFS, seed 7".
  std::string Summary() const;

 private:
  BandConditions conditions_;
  ReceiverFilter filter_;
  std::vector<std::unique_ptr<SampleStage>> stages_;
  std::vector<StationPlan> heard_;
  double tone_dbfs_ = 0;
  std::int64_t next_ = 0;
};

/// The band of `conditions` for the rendered tone, or nothing when none is
/// asked for.
std::unique_ptr<BandChain> BandFor(const BandConditions& conditions, double tone_hz,
                                   int sample_rate);

/// The band of `conditions` as a stage of the samples' chain: made for
/// each recording at its tone and rate, nothing when no condition is asked
/// for.
StageMaker BandStage(const BandConditions& conditions);

/// The summary of the band of `conditions` (BandChain::Summary), "" when
/// none is asked for.
std::string BandSummary(const BandConditions& conditions, double tone_hz, int sample_rate);

}  // namespace morsemid
