/*
 * Holds the table that ties each option to its range, default, help text and the BandConditions
 * member it fills, and answers lookups from it. Code that walks the rows reaches a request's value
 * through the row's member pointer, so any(), the lookup by option and the list all follow the
 * table. The noise colour has no row and is matched by name instead. The rows are constants, so
 * the pointer and the span handed out stay valid for the whole run.
 */
#include "convert/band/band_conditions.h"

#include <array>

#include "core/message_text.h"

namespace morsemid {
namespace {

constexpr std::array kRows = {
    BandConditionRow{"--snr", "DB", -15, 40, std::nullopt, false,
                     "receiver noise: the tone DB above the noise in 500 Hz around it",
                     &BandConditions::snr_db},
    BandConditionRow{"--bandwidth", "HZ", 100, 3000, 500, false,
                     "the receiver's filter, HZ wide around the tone, that the signal, the noise "
                     "and the other stations pass through",
                     &BandConditions::bandwidth_hz},
    BandConditionRow{"--qsb", "RATE", 0.05, 2, std::nullopt, false,
                     "Rayleigh fading of the signal, full depth, its power correlated for "
                     "0.27/RATE seconds",
                     &BandConditions::qsb_hz},
    BandConditionRow{"--flutter", "RATE", 3, 30, std::nullopt, false,
                     "the same fading, fast", &BandConditions::flutter_hz},
    BandConditionRow{"--qrm", "N", 0, 3, std::nullopt, true,
                     "N other stations, each with its own texts, speed (15 to 45 WPM), pitch (50 "
                     "to 300 Hz either side) and level (-20 to +6 dB), on and off at random",
                     &BandConditions::qrm},
    BandConditionRow{"--qrn", "RATE", 0, 1, std::nullopt, false,
                     "static crashes starting RATE times a second on average",
                     &BandConditions::qrn_rate},
    BandConditionRow{"--chirp", "HZ", 10, 100, std::nullopt, false,
                     "each mark starts HZ above the tone and settles in 10 ms",
                     &BandConditions::chirp_hz},
};

}  // namespace

bool BandConditions::any() const {
  for (const BandConditionRow& row : kRows) {
    // Tests whether the option holds a value, not what the value is: a qrm of 0 still counts as
    // asked for. A noise colour or a seed alone does not.
    if (this->*row.field) return true;
  }
  return false;
}

std::span<const BandConditionRow> BandConditionRows() { return kRows; }

const BandConditionRow* BandConditionNamed(std::string_view option) {
  for (const BandConditionRow& row : kRows) {
    // The match is exact, dashes included: "--snr" finds its row, "snr" gets a null pointer.
    if (row.option == option) return &row;
  }
  return nullptr;
}

std::optional<NoiseColour> NoiseColourNamed(std::string_view name) {
  if (name == "white") return NoiseColour::kWhite;
  if (name == "pink") return NoiseColour::kPink;
  return std::nullopt;
}

std::string RangeText(const BandConditionRow& row) {
  // The call with two strings picks another overload, so this one does not call itself.
  return RangeText(NumberText(row.lowest), NumberText(row.highest));
}

}  // namespace morsemid
