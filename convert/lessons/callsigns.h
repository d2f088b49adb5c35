#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/lessons/seeded_random.h"

namespace morsemid {

/// One row of the prefix table (convert/lessons/itu_prefixes.tsv): an ITU
/// prefix, its country and how often it is heard, relative to the others.
struct CallsignPrefix {
  std::string prefix;
  std::string country;
  std::uint32_t weight = 0;
};

/// The table's rows, read once from the compiled-in file.
std::span<const CallsignPrefix> CallsignPrefixes();

/// A random callsign of a realistic shape: a prefix drawn from the table by
/// its weight, a call-area digit where the prefix ends in none, and one to
/// three letters; now and then portable, mobile or low power ("/P", "/M",
/// "/QRP"), at sea ("/MM"), or worked from abroad under another prefix of
/// the table ("EA8/DL1ABC").
std::string Callsign(SeededRandom& random);

/// A callsign of `prefix` (a row's), as at home: a call-area digit where
/// the prefix ends in none, and one to three letters.
std::string HomeCallsign(const std::string& prefix, SeededRandom& random);

}  // namespace morsemid
