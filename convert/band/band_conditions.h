#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/band/conditions/band_noise.h"

namespace morsemid {

/// The band's conditions a request asks for, each as its option gave it
/// (nothing: not asked for).
struct BandConditions {
  std::optional<double> snr_db;       // --snr
  std::optional<NoiseColour> noise;   // --noise
  std::optional<double> bandwidth_hz; // --bandwidth
  std::optional<double> qsb_hz;       // --qsb
  std::optional<double> flutter_hz;   // --flutter
  std::optional<double> qrm;          // --qrm
  std::optional<double> qrn_rate;     // --qrn
  std::optional<double> chirp_hz;     // --chirp
  /// What every condition is drawn from (--seed, or drawn afresh).
  std::uint64_t seed = 0;

  /// Whether any condition is asked for.
  bool any() const;
};

/// One condition of the band, a row of the table: its option, the value it
/// takes, the value's range (both ends included) and default, and its line
/// for --help.
struct BandConditionRow {
  std::string_view option;
  std::string_view value_name;
  double lowest = 0;
  double highest = 0;
  std::optional<double> fallback;
  bool whole = false;  // takes whole numbers only
  std::string_view help;
  std::optional<double> BandConditions::*field = nullptr;
};

/// Every condition, in the order --help lists them and the sound passes
/// them (--noise, a name, stands beside --snr and has no row).
std::span<const BandConditionRow> BandConditionRows();

/// The row of `option` ("--snr"), or none.
const BandConditionRow* BandConditionNamed(std::string_view option);

/// The colours --noise takes, for --help and messages: "white or pink".
inline constexpr std::string_view kNoiseColourNames = "white or pink";
std::optional<NoiseColour> NoiseColourNamed(std::string_view name);

/// The range of `row` as --help and messages write it: "-15 to 40".
std::string RangeText(const BandConditionRow& row);

}  // namespace morsemid
