#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "convert/band/band_context.h"
#include "convert/lessons/seeded_random.h"
#include "convert/sound/sample_stage.h"

namespace morsemid {

/// One other station on the band (--qrm): its pitch from the tone, its
/// level against the signal as sent, and its speed.
struct StationPlan {
  double offset_hz = 0;
  double level_db = 0;
  int wpm = 0;
};

/// The other stations heard beside the signal (--qrm N): each with a pitch
/// 50 to 300 Hz either side of the tone (at least 40 Hz from the others),
/// a level of -20 to +6 dB against the signal, a speed of 15 to 45 WPM, and
/// texts of its own (CQ calls, QRL?, QSY, callsigns, parts of QSOs), sent
/// after silences of random length, as on the band. Everything is drawn
/// from the seed; each station keys its texts ahead of the samples, and
/// starts again from the recording's start when the recording does.
class OtherStations : public SampleStage {
 public:
  static constexpr int kMostStations = 3;

  OtherStations(const BandContext& context, int count);
  void Process(std::span<float> samples, std::int64_t first) override;

  const std::vector<StationPlan>& plans() const { return plans_; }

 private:
  struct Mark {
    std::int64_t start = 0;
    std::int64_t end = 0;
  };
  struct Station {
    StationPlan plan;
    SeededRandom random{0};
    std::deque<Mark> marks;
    std::int64_t keyed_until = 0;  // the end of what is keyed so far
    double step = 0;               // radians a sample
    double amplitude = 0;
  };

  void Start();
  void KeyNext(Station& station) const;

  BandContext context_;
  std::vector<StationPlan> plans_;
  std::vector<Station> stations_;
  std::int64_t next_ = 0;
  int edge_ = 1;  // samples of each rise and fall
};

}  // namespace morsemid
