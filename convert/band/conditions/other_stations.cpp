/*
 * Adds the keying of other stations to the samples. The constructor draws each station's plan
 * once, and Start() builds the running stations from the plans. For each block, Process() has
 * KeyNext() append whole texts as timed marks until the station is keyed past the block's end,
 * drops the marks that are over and renders the rest. A block that does not continue the last one
 * makes every station key again from the recording's start, which gives the same marks but costs
 * the keying of all that came before.
 */
#include "convert/band/conditions/other_stations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string_view>

#include "convert/band/band_random.h"
#include "convert/lessons/callsigns.h"
#include "convert/morse/morse_table.h"

namespace morsemid {
namespace {

constexpr double kEdgeSeconds = 0.004;
constexpr double kFewestHz = 50;
constexpr double kMostHz = 300;
constexpr double kApartHz = 40;
constexpr int kSlowestWpm = 15;
constexpr int kFastestWpm = 45;
constexpr double kQuietestDb = -20;
constexpr double kLoudestDb = 6;
// The silence between two texts of a station: 1 to 12 seconds.
constexpr double kShortestPause = 1;
constexpr double kLongestPause = 12;

// What the other stations send; {C} is their own call, {O} another.
constexpr std::array<std::string_view, 12> kTexts = {
    "CQ CQ CQ DE {C} {C} {C} K",
    "CQ TEST {C} {C} TEST",
    "QRL?",
    "QRL? DE {C}",
    "QSY QSY",
    "{C}",
    "{O} DE {C} 5NN 14 K",
    "{O} DE {C} R TNX FER CALL UR RST 579 579 HW? {O} DE {C} KN",
    "TU 73 {C} E E",
    "QRZ? DE {C}",
    "R R {O} DE {C} FB OM TNX FER QSO 73 SK",
    "{O} 599 {O} 599 BK",
};

std::string TextFor(SeededRandom& random, const std::string& call) {
  std::string text(kTexts[random.Below(kTexts.size())]);
  // Drawn even when the text has no {O}, so the draws that follow do not depend on which text was
  // picked.
  const std::string other = Callsign(random);
  for (const auto& [mark, with] : {std::pair<std::string_view, const std::string&>{"{C}", call},
                                  std::pair<std::string_view, const std::string&>{"{O}", other}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), with);
      // The search goes on behind the inserted call, so it does not read what was just put in.
      at += with.size();
    }
  }
  return text;
}

// A value in steps of a millionth of the range, both ends included.
double Between(SeededRandom& random, double lowest, double highest) {
  return lowest + (highest - lowest) * static_cast<double>(random.Below(1'000'001)) / 1e6;
}

}  // namespace

OtherStations::OtherStations(const BandContext& context, int count) : context_(context) {
  SeededRandom random(BandHash(context.seed, kStationsStream, 0));
  for (int i = 0; i < count; ++i) {
    StationPlan plan;
    // A pitch clear of the stations before, where one can be found.
    for (int tries = 0; tries < 100; ++tries) {
      // Whole hertz with a random sign. The sign counts in the distance: -50 and 50 lie 100 Hz
      // apart and are clear of each other, 50 and 80 are not.
      plan.offset_hz = std::round(Between(random, kFewestHz, kMostHz)) * (random.Below(2) ? 1 : -1);
      const bool clear = std::none_of(plans_.begin(), plans_.end(), [&](const StationPlan& other) {
        return std::abs(other.offset_hz - plan.offset_hz) < kApartHz;
      });
      // If all hundred tries land too close, the last pitch drawn stands, so the loop ends
      // whatever the count.
      if (clear) break;
    }
    plan.level_db = std::round(Between(random, kQuietestDb, kLoudestDb));
    plan.wpm = random.Between(kSlowestWpm, kFastestWpm);
    plans_.push_back(plan);
  }
  // At 8000 Hz an edge is 32 samples. It is at least 1, as the envelope divides by it.
  edge_ = std::max(1, static_cast<int>(std::lround(kEdgeSeconds * context.sample_rate)));
  Start();
}

void OtherStations::Start() {
  stations_.clear();
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    Station station;
    station.plan = plans_[i];
    // Index 0 drew the plans, so the stations count from 1, each with a sequence of its own that
    // restarts alike.
    station.random = SeededRandom(BandHash(context_.seed, kStationsStream, i + 1));
    station.step = 2 * std::numbers::pi * (context_.tone_hz + station.plan.offset_hz) /
                   context_.sample_rate;
    // The level is in decibels of amplitude: -20 dB is a tenth of the tone, 6 dB about twice it.
    station.amplitude = context_.tone_amplitude * std::pow(10.0, station.plan.level_db / 20);
    // The first text starts within the first few seconds.
    station.keyed_until = static_cast<std::int64_t>(
        Between(station.random, 0, 4) * context_.sample_rate);
    stations_.push_back(std::move(station));
  }
}

// Appends one text's marks from keyed_until on, then moves keyed_until past the pause behind it.
// The pause is at least a second, so each call moves forward and the caller's loop ends.
void OtherStations::KeyNext(Station& station) const {
  // A dot's length in samples: at 20 WPM it is 60 ms, or 480 samples at 8000 Hz.
  const double unit = 1.2 / station.plan.wpm * context_.sample_rate;
  // Kept as a fraction and rounded only for each mark, so rounding errors do not add up along the
  // text.
  double at = static_cast<double>(station.keyed_until);
  const std::string call = Callsign(station.random);
  const std::string text = TextFor(station.random, call);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      at += 4 * unit;  // a letter gap is already behind: 7 in all
      continue;
    }
    const std::string_view elements = MorseElementsFor(static_cast<char32_t>(c));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const double length = elements[e] == '-' ? 3 * unit : unit;
      station.marks.push_back({std::llround(at), std::llround(at + length)});
      at += length + unit;
    }
    // The last element already left one unit of silence; two more make the letter gap of 3.
    at += 2 * unit;
  }
  const double pause = Between(station.random, kShortestPause, kLongestPause);
  station.keyed_until = std::llround(at + pause * context_.sample_rate);
}

void OtherStations::Process(std::span<float> samples, std::int64_t first) {
  if (first != next_) Start();
  next_ = first + static_cast<std::int64_t>(samples.size());
  const std::int64_t end = next_;
  for (Station& station : stations_) {
    while (station.keyed_until < end) KeyNext(station);
    // A mark sounds for edge_ samples past its end, so it must stay until that fall is over too.
    // Marks are in time order, so looking at the front is enough.
    while (!station.marks.empty() && station.marks.front().end + edge_ <= first) {
      station.marks.pop_front();
    }
    for (const Mark& mark : station.marks) {
      if (mark.start >= end) break;
      const std::int64_t from = std::max(mark.start, first);
      const std::int64_t to = std::min(mark.end + edge_, end);
      // The tone's phasor at the first sample, turned a step a sample.
      std::complex<double> tone =
          std::polar(1.0, std::fmod(station.step * static_cast<double>(from), 2 * std::numbers::pi));
      // The phase comes from the recording's sample number, not the block's, so a mark cut by a
      // block border goes on without a jump. The running product starts afresh for each mark in
      // each block, which keeps its rounding error small.
      const std::complex<double> turn = std::polar(1.0, station.step);
      for (std::int64_t n = from; n < to; ++n) {
        // Raised-cosine edges: up from the mark's start, down from its end.
        double envelope = 1;
        const auto rise = static_cast<double>(n - mark.start);
        const auto fall = static_cast<double>(n - mark.end);
        if (rise < edge_) envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * rise / edge_);
        // The fall lies in the gap after the mark: full level at mark.end, half of it edge_ / 2
        // samples later. It takes 4 ms, while the shortest gap, at 45 WPM, is about 27 ms.
        if (fall >= 0) envelope *= 0.5 + 0.5 * std::cos(std::numbers::pi * fall / edge_);
        samples[static_cast<std::size_t>(n - first)] +=
            static_cast<float>(station.amplitude * envelope * tone.imag());
        tone *= turn;
      }
    }
  }
}

}  // namespace morsemid
