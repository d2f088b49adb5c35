/*
 * Checks the table of callsign prefixes and the random calls built from it. The table's rows are
 * validated first; then thousands of calls are generated from a fixed seed, taken apart again and
 * matched with the same prefixes. Counting the suffixes and the calls with a leading prefix shows
 * that the rarer forms do turn up.
 */
#include "convert/lessons/callsigns.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace morsemid {
namespace {

TEST(CallsignsTest, ThePrefixTableIsWellFormed) {
  ASSERT_GE(CallsignPrefixes().size(), 50u);
  std::set<std::string> prefixes;
  for (const CallsignPrefix& row : CallsignPrefixes()) {
    SCOPED_TRACE(row.prefix);
    EXPECT_TRUE(std::regex_match(row.prefix, std::regex("[A-Z0-9]{1,3}")));
    EXPECT_FALSE(row.country.empty());
    EXPECT_GT(row.weight, 0u);
    EXPECT_TRUE(prefixes.insert(row.prefix).second) << "twice in the table";
  }
}

// A call is [PREFIX/]PREFIX[DIGIT]LETTERS[/SUFFIX], the digit there when the
// prefix ends in none.
bool Shaped(std::string call, const std::set<std::string>& prefixes) {
  static const std::regex kSuffix("/(P|M|QRP|MM)$");
  // The first group is lazy, so the trailing letters take as many as they can, up to three: IK2ABC
  // splits into IK2 and ABC.
  static const std::regex kHomeCall("([A-Z0-9]+?)([A-Z]{1,3})");
  std::smatch suffix;
  if (std::regex_search(call, suffix, kSuffix)) {
    call.erase(call.size() - suffix[0].length());
  }
  if (const std::size_t slash = call.find('/'); slash != std::string::npos) {
    if (prefixes.count(call.substr(0, slash)) == 0) return false;
    call.erase(0, slash + 1);
  }
  std::smatch parts;
  if (!std::regex_match(call, parts, kHomeCall)) return false;
  const std::string home = parts[1].str();
  // The home call's prefix is the table's, with a digit after it when it
  // ends in a letter.
  for (const std::string& prefix : prefixes) {
    if (home.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string after = home.substr(prefix.size());
    const bool digit_ending = std::isdigit(static_cast<unsigned char>(prefix.back())) != 0;
    if (digit_ending ? after.empty() : (after.size() == 1 && std::isdigit(after[0]))) return true;
  }
  return false;
}

TEST(CallsignsTest, EveryCallHasARealisticShape) {
  std::set<std::string> prefixes;
  for (const CallsignPrefix& row : CallsignPrefixes()) prefixes.insert(row.prefix);
  static const std::regex kSuffix("/(P|M|QRP|MM)$");
  // Asks for a digit followed by a letter after the slash, so a plain suffix such as /P or /QRP is
  // not counted.
  static const std::regex kPrefixCall("^[A-Z0-9]+/[A-Z0-9]*[0-9][A-Z]");
  SeededRandom random(2024);
  std::set<std::string> suffixes;
  int prefix_calls = 0;
  for (int i = 0; i < 5'000; ++i) {
    const std::string call = Callsign(random);
    ASSERT_TRUE(Shaped(call, prefixes)) << call;
    std::smatch suffix;
    if (std::regex_search(call, suffix, kSuffix)) suffixes.insert(suffix[0]);
    if (std::regex_search(call, kPrefixCall)) ++prefix_calls;
  }
  EXPECT_EQ(suffixes.size(), 4u);  // each suffix comes now and then
  // Out of 5,000 calls, more than 2% and fewer than 6% must carry a leading prefix.
  EXPECT_GT(prefix_calls, 100);
  EXPECT_LT(prefix_calls, 300);
}

}  // namespace
}  // namespace morsemid
