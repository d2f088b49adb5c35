/*
 * Draws random call signs for lessons from a tab-separated prefix table, which is parsed once on
 * first use and kept for the rest of the run. A call is built from a weighted prefix, a digit
 * where the prefix lacks one, and one to three letters; it may then gain a second prefix in front
 * or a suffix behind, never both. The draws all come from the caller's generator, so their order
 * and number shape what later calls get.
 */
#include "convert/lessons/callsigns.h"

#include <array>
#include <vector>

#include "convert/lessons/lesson_data.h"

namespace morsemid {
namespace {

// Splits the table's text into rows; comment lines start with '#'.
std::vector<CallsignPrefix> ReadPrefixTable(std::string_view table) {
  std::vector<CallsignPrefix> rows;
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    // A last row without a newline takes the rest of the text, which ends the loop.
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t first_tab = line.find('\t');
    const std::size_t second_tab = line.find('\t', first_tab + 1);
    CallsignPrefix row;
    row.prefix = std::string(line.substr(0, first_tab));
    row.country = std::string(line.substr(first_tab + 1, second_tab - first_tab - 1));
    // The weight must be plain digits up to the end of the line, as each character is taken as
    // one.
    for (const char digit : line.substr(second_tab + 1)) {
      row.weight = row.weight * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<std::uint32_t>& PrefixWeights() {
  static const std::vector<std::uint32_t> weights = [] {
    std::vector<std::uint32_t> all;
    for (const CallsignPrefix& row : CallsignPrefixes()) all.push_back(row.weight);
    return all;
  }();
  return weights;
}

const std::string& DrawnPrefix(SeededRandom& random) {
  // The index drawn from the weights is used on the rows, so both lists must keep the same order.
  return CallsignPrefixes()[random.Weighted(PrefixWeights())].prefix;
}

// The prefix must not be empty, since its last character is read.
bool EndsInDigit(const std::string& prefix) { return prefix.back() >= '0' && prefix.back() <= '9'; }

char Letter(SeededRandom& random) { return static_cast<char>('A' + random.Below(26)); }

// How often, in a thousand calls, each addition is heard.
constexpr unsigned kPrefixCallPerThousand = 40;
struct SuffixChance {
  std::string_view suffix;
  unsigned per_thousand;
};
constexpr std::array kSuffixes = {SuffixChance{"/P", 40}, SuffixChance{"/M", 20},
                                  SuffixChance{"/QRP", 10}, SuffixChance{"/MM", 5}};

// The call itself: prefix, digit, one to three letters (two and three
// letters are the common ones).
std::string HomeCall(SeededRandom& random) { return HomeCallsign(DrawnPrefix(random), random); }

}  // namespace

std::string HomeCallsign(const std::string& prefix, SeededRandom& random) {
  std::string call = prefix;
  if (!EndsInDigit(call)) call += static_cast<char>('0' + random.Below(10));
  constexpr std::array<std::uint32_t, 3> kLetterCountWeights = {1, 4, 5};
  // Index 0 stands for one letter, hence the 1 added.
  const std::size_t letters = random.Weighted(kLetterCountWeights) + 1;
  for (std::size_t i = 0; i < letters; ++i) call += Letter(random);
  return call;
}

std::span<const CallsignPrefix> CallsignPrefixes() {
  static const std::vector<CallsignPrefix> rows = ReadPrefixTable(kItuPrefixesTable);
  return rows;
}

std::string Callsign(SeededRandom& random) {
  std::string call = HomeCall(random);
  if (random.Chance(kPrefixCallPerThousand)) return DrawnPrefix(random) + "/" + call;
  std::uint64_t drawn = random.Below(1000);
  // One draw serves all suffixes: 65 is past /P (25 left) and /M (5 left), so it gives /QRP. Draws
  // from 75 up leave the call plain.
  for (const SuffixChance& suffix : kSuffixes) {
    if (drawn < suffix.per_thousand) return call + std::string(suffix.suffix);
    drawn -= suffix.per_thousand;
  }
  return call;
}

}  // namespace morsemid
