/*
 * Checks the compiled-in tables of unsafe characters and combining marks from three sides. The
 * first test parses the system's copy of the Unicode database into per-code-point arrays, derives
 * from them what each character should be, and compares that with the two lookup functions and
 * with what Printable gives for the character alone and after a letter. That comparison means
 * something only when database and table share a Unicode version, so the version is compared
 * before the loop. The other two tests need no database: one checks the shape of the ranges, the
 * other a fixed list of characters.
 */
#include "core/unsafe_characters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/printable.h"
#include "support/cannot_run.h"

namespace morsemid {
namespace {

// One past the last code point, U+10FFFF: it serves as array size and as exclusive loop bound.
constexpr char32_t kCodePoints = 0x110000;
constexpr const char* kDatabase = "/usr/share/unicode";

// Encodes without checking: the caller must keep surrogates and values above 0x10FFFF out. For
// example 0x20AC takes the three-byte branch and gives E2 82 AC.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string Escape(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, c > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(c));
  return text;
}

// The Unicode Character Database as the table was made from it, read here
// on its own: every code point's general category, and the
// default-ignorable ones.
struct Database {
  // UnicodeData.txt has no lines for unassigned code points, so whatever the reading never touches
  // has to start as Cn.
  std::vector<std::string> category = std::vector<std::string>(kCodePoints, "Cn");
  std::vector<bool> ignorable = std::vector<bool>(kCodePoints, false);
  std::string version_line;
};

bool ReadDatabase(Database& database) {
  std::ifstream data(std::string(kDatabase) + "/UnicodeData.txt");
  std::ifstream derived(std::string(kDatabase) + "/DerivedCoreProperties.txt");
  if (!data || !derived) return false;
  std::string line;
  char32_t range_start = 0;
  while (std::getline(data, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
    const auto code_point = static_cast<char32_t>(std::stoul(fields[0], nullptr, 16));
    // Large blocks are given as two lines, one named "<..., First>" and the next "<..., Last>".
    // The first only sets range_start; the second fills the whole block, as with Hangul syllables
    // from AC00 to D7A3. On an ordinary line first equals code_point and the loop below runs once.
    if (fields[1].ends_with(", First>")) {
      range_start = code_point;
      continue;
    }
    const char32_t first = fields[1].ends_with(", Last>") ? range_start : code_point;
    for (char32_t c = first; c <= code_point; ++c) database.category[c] = fields[2];
  }
  // The first line names the file with its version; it is kept for the test to compare and must be
  // read before the loop consumes it.
  std::getline(derived, database.version_line);
  // The second number is optional, since an entry is either one code point or a range
  // "first..last". The closing .* takes in the trailing remark, because regex_match must cover the
  // whole line.
  const std::regex entry(R"(^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*Default_Ignorable_Code_Point\b.*)");
  while (std::getline(derived, line)) {
    std::smatch match;
    if (!std::regex_match(line, match, entry)) continue;
    const auto first = static_cast<char32_t>(std::stoul(match[1], nullptr, 16));
    const auto last =
        match[2].matched ? static_cast<char32_t>(std::stoul(match[2], nullptr, 16)) : first;
    for (char32_t c = first; c <= last; ++c) database.ignorable[c] = true;
  }
  return true;
}

// Every code point, against the database the table was generated from:
// the table holds exactly Cc, Cf, Co, Cn, Zl, Zp and the default-ignorable
// ones, the marks exactly the rest of Mn, Mc, Me; and the escapes show
// each of them by its number, a mark only where it has nothing to draw on.
TEST(UnsafeCharactersTest, TheTableHoldsEveryUnsafeCharacterOfTheDatabase) {
  Database database;
  if (!ReadDatabase(database)) {
    MORSEMID_CANNOT_RUN_HERE(std::string("no Unicode Character Database in ") + kDatabase);
  }
  const std::string version = UnsafeCharactersUnicodeVersion();
  // The leading hyphen keeps a version from matching the tail of a longer one: "5.1.0" is not
  // found in "-15.1.0.txt".
  if (database.version_line.find("-" + version + ".txt") == std::string::npos) {
    MORSEMID_CANNOT_RUN_HERE("the database is not Unicode " + version + ": " + database.version_line);
  }
  int wrong = 0;
  // Ten failures end the loop, so a table that is wrong throughout doesn't flood the output.
  for (char32_t c = 0; c < kCodePoints && wrong < 10; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no characters of UTF-8
    const std::string& category = database.category[c];
    const bool unsafe = category == "Cc" || category == "Cf" || category == "Co" ||
                        category == "Cn" || category == "Zl" || category == "Zp" ||
                        database.ignorable[c];
    // Unsafe wins over mark: U+034F has category Mn but is default-ignorable, so it must be in the
    // first table and not in the second.
    const bool mark = !unsafe && category[0] == 'M';
    if (IsUnsafeCharacter(c) != unsafe || IsCombiningMark(c) != mark) {
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << " " << category;
      ++wrong;
      continue;
    }
    if (c < 0xA0) continue;  // controls: escaped byte by byte, as before
    const std::string alone = Printable(Utf8(c));
    // The letter gives a mark something to draw on, so here a mark is expected raw, while alone it
    // is expected escaped. An unsafe character is escaped in both places.
    const std::string after_letter = Printable(std::string("a").append(Utf8(c)));
    const std::string wanted_alone = unsafe || mark ? Escape(c) : Utf8(c);
    const std::string wanted_after = std::string("a").append(unsafe ? Escape(c) : Utf8(c));
    if (alone != wanted_alone || after_letter != wanted_after) {
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": " << alone << " / "
                    << after_letter;
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(UnsafeCharactersTest, TheRangesAreSortedAndApart) {
  for (const auto table : {UnsafeCharacterRanges(), CombiningMarkRanges()}) {
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < table.size(); ++i) {
      EXPECT_LE(table[i].first, table[i].last) << i;
      if (i > 0) {
        // Neighbours must leave a gap of at least one code point: after a range ending at 0x1F,
        // one starting at 0x20 fails and belongs merged into it.
        EXPECT_GT(table[i].first, table[i - 1].last + 1) << i;
      }
    }
  }
}

// What the adversarial run found printed raw, and what must stay as it is.
TEST(UnsafeCharactersTest, TheCharactersThatSpoofedTheTerminal) {
  // The last value, 0x110000, lies beyond Unicode and beyond the database loop; it must count as
  // unsafe too.
  const char32_t unsafe[] = {0x202E, 0x061C, 0x200B, 0x200F, 0x2066, 0xFE0F, 0xFE00, 0xE0041,
                             0xE0001, 0x180E, 0x115F, 0x1160, 0x3164, 0xFFA0, 0xFDD0, 0xFFFE,
                             0xFFFF, 0x10FFFF, 0x1FFFE, 0x2028, 0x2029, 0xE000, 0xF8FF, 0x10FFFD,
                             0x0378, 0x00AD, 0xFEFF, 0x034F, 0x110000};
  for (const char32_t c : unsafe) EXPECT_TRUE(IsUnsafeCharacter(c)) << std::hex << unsigned(c);
  const char32_t marks[] = {0x0301, 0x20DD, 0x20DE, 0x0903, 0x1AB0};
  for (const char32_t c : marks) EXPECT_TRUE(IsCombiningMark(c)) << std::hex << unsigned(c);
  const char32_t plain[] = {U'A', 0x00E9, 0x0416, 0x65E5, 0x1F3B5, 0x00A0, 0x20AC, 0xFFFD};
  for (const char32_t c : plain) {
    EXPECT_FALSE(IsUnsafeCharacter(c) || IsCombiningMark(c)) << std::hex << unsigned(c);
  }
}

}  // namespace
}  // namespace morsemid
