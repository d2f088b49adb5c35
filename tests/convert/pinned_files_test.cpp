/*
 * Converts a fixed set of texts at each speed from 2 to 20 WPM and compares every output file with
 * a stored length and hash. The table is built once; for each text the test writes T.TXT, then
 * converts it again and again into the same T.MID, reading the result back after each run. Only
 * the conversion as a whole is judged, from input file to output file, so a mismatch tells that
 * the bytes changed but not which step changed them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "convert/convert_file.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// The files the program has always written, pinned by their length and an
// FNV-1a hash of their bytes: a table of texts at every speed the screen
// offers. Any change to a byte of any of them fails here.
struct Pinned {
  // Each text has nineteen rows, one for each speed.
  int wpm;
  // The same at all speeds of a text, since speed alters values in the file and not their number.
  // The rows grow by 10 bytes a tone over a base of 74: E has one tone and gives 84, PARIS has 14
  // and gives 214. The longest text fits too: 32767 full stops of six tones make 32767 * 60 + 74 =
  // 1966094.
  std::uint32_t length;
  // The part that tells speeds apart, and blanks as well: PARIS with and without blanks around it
  // has 214 bytes both times, but other hashes.
  std::uint64_t hash;
};

// The XOR comes before the multiplication; the other way round is plain FNV-1, and no stored hash
// would match. An empty string gives the starting value unchanged. For "a" (0x61) the low byte
// 0x25 becomes 0x44, and the product is 0xaf63dc4c8601ec8c.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would be widened with ones and flip the upper 56
    // bits too, so the hash would depend on the platform.
    hash ^= static_cast<unsigned char>(c);
    // Meant to overflow: unsigned arithmetic keeps the product modulo 2^64, as the hash requires.
    hash *= 0x100000001b3u;
  }
  return hash;
}

// One input text with the files it must give; the name serves only to label a failure.
struct PinnedText {
  const char* name;
  std::string text;
  std::vector<Pinned> files;
};

// Mixes upper and lower case, CR LF line ends and an empty line with signs that the "every
// character" text lacks, such as the brackets, the semicolon and the exclamation mark. Its rows
// hold for exactly these bytes, so an edit here calls for new ones.
const char* const kQso =
    "CQ CQ CQ de IW0ABC, IW0ABC.\r\n"
    "Name is Mario; QTH Roma (near the sea).\r\n"
    "RST 599? Yes = 5/9/9!\r\n"
    "\r\n"
    "TNX FER QSO - 73 ES GL\r\n"
    "";

const std::vector<PinnedText>& PinnedTexts() {
  // Built on the first call and kept until the program ends, so the reference returned stays valid
  // and no strings are constructed before main.
  static const std::vector<PinnedText> kTexts = {
      {"one word", "PARIS",
       {
           {2, 214u, 0x6a0ab3e1e27e99b7u},
           {3, 214u, 0xc5b74fe181b6c4cau},
           {4, 214u, 0xc7fbbac39825877cu},
           {5, 214u, 0x5feb6df2e6d02794u},
           {6, 214u, 0xd505cd0ce75b37fbu},
           {7, 214u, 0xb7429610fd68ac2fu},
           {8, 214u, 0x9b3d3ab2f3949540u},
           {9, 214u, 0xda27f62c112c9233u},
           {10, 214u, 0x9c81bae9e5fb67fbu},
           {11, 214u, 0xd44d9f4dfdb214feu},
           {12, 214u, 0xc43c1a91d1057bffu},
           {13, 214u, 0x815ac37898dbbe5bu},
           {14, 214u, 0xe3eea9073b86ba8fu},
           {15, 214u, 0xe8da3dedc5db72e2u},
           {16, 214u, 0x92b547be803da1edu},
           {17, 214u, 0x5b05be560c1f3805u},
           {18, 214u, 0xbe3194b54b6c5c1du},
           {19, 214u, 0x0b0f97087d7b4d94u},
           {20, 214u, 0xb61e47b862e641e1u},
       }},
      {"blanks around", " PARIS ",
       {
           {2, 214u, 0xa72343b14c6e2ecfu},
           {3, 214u, 0x44b49e4bd33be6f2u},
           {4, 214u, 0xa0a459fd3e7d4d64u},
           {5, 214u, 0xe0149f8894923b2cu},
           {6, 214u, 0x15beb7512d34ffa3u},
           {7, 214u, 0xbf14c4813fab3217u},
           {8, 214u, 0x3ba7a0f9bdf38288u},
           {9, 214u, 0x2d5eb3182744564bu},
           {10, 214u, 0xdd3aa52e2bd52fa3u},
           {11, 214u, 0xa1ea615f47ab85b6u},
           {12, 214u, 0x25654ea089e64f27u},
           {13, 214u, 0xe283f78751bc9183u},
           {14, 214u, 0x3c0eec1154000bf7u},
           {15, 214u, 0x64011ebdf039cd3au},
           {16, 214u, 0xdc89b26ea59759a5u},
           {17, 214u, 0xa1772b4dd0fb8dcdu},
           {18, 214u, 0x51e9699599b78715u},
           {19, 214u, 0x8b38c89e2b3d612cu},
           {20, 214u, 0xf839284d50399039u},
       }},
      {"one dot", "E",
       {
           {2, 84u, 0x30b65419e99422b1u},
           {3, 84u, 0xacc9bd06e78c6ce8u},
           {4, 84u, 0x7ec3ba2a7458e572u},
           {5, 84u, 0xc83d762494f0192au},
           {6, 84u, 0xc4c8b70c05495bbdu},
           {7, 84u, 0x33af1a4ee35946f9u},
           {8, 84u, 0x590520c8d6446ac6u},
           {9, 84u, 0x42b51ed516ede871u},
           {10, 84u, 0xe91dc6f01be6419du},
           {11, 84u, 0x52c1673dc22fdc50u},
           {12, 84u, 0x0cfc29af7d4421d9u},
           {13, 84u, 0x55ab5c075c8981cdu},
           {14, 84u, 0xe61a430cfd9f40d9u},
           {15, 84u, 0x868d25af3796836cu},
           {16, 84u, 0x03d0604dedf60c3bu},
           {17, 84u, 0x296909385539547fu},
           {18, 84u, 0x1e26c98b4a54addbu},
           {19, 84u, 0x02aa25d415f678e2u},
           {20, 84u, 0xe36b84de991f631bu},
       }},
      {"LF and CR LF lines", "hello world\nCQ CQ de test\r\nK\n",
       {
           {2, 684u, 0x0bc266eb5d907923u},
           {3, 684u, 0x4457b6cd6378ef9eu},
           {4, 684u, 0x4d35561dd85015d8u},
           {5, 684u, 0x8112ec6001fe0fd8u},
           {6, 684u, 0x492775094b00c74fu},
           {7, 684u, 0x61830fc884f48c2bu},
           {8, 684u, 0xc000be8021cef85cu},
           {9, 684u, 0x51819d655ebbc8afu},
           {10, 684u, 0x278c89073ab94f87u},
           {11, 684u, 0x1e523dc28fd45f1au},
           {12, 684u, 0x5b11d90371de859bu},
           {13, 684u, 0x4d709f75abb7a70fu},
           {14, 684u, 0xf84c240ffc5b4f33u},
           {15, 684u, 0x62b41df9a61b7966u},
           {16, 684u, 0x48ca088029c6e3f1u},
           {17, 684u, 0x7ba972027fbcff89u},
           {18, 684u, 0xb3a96aa58c066c99u},
           {19, 684u, 0x56c59a82b9ef5ab0u},
           {20, 684u, 0xdf9958c7dfd72755u},
       }},
      {"every character", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-= ?,.'/ x",
       {
           {2, 1834u, 0x5e899192a7019f88u},
           {3, 1834u, 0xe7529c302135ae2du},
           {4, 1834u, 0x5767211c8d3aca7bu},
           {5, 1834u, 0x33089b034b403bffu},
           {6, 1834u, 0x078ed2f8b4afd6e0u},
           {7, 1834u, 0xf2e4002cc37ffb0cu},
           {8, 1834u, 0xad834872c456b963u},
           {9, 1834u, 0xa04dc8a2286e2a28u},
           {10, 1834u, 0x892e2a1e4e5d9c20u},
           {11, 1834u, 0x5f0774bad91db911u},
           {12, 1834u, 0xb7203046e3759280u},
           {13, 1834u, 0x41d75b8d16d282c0u},
           {14, 1834u, 0x1e960393abd85880u},
           {15, 1834u, 0xff4c81ea86b1e271u},
           {16, 1834u, 0x8e56988c3af303feu},
           {17, 1834u, 0xe7244f6dffdbaa4au},
           {18, 1834u, 0xe534a547c8862356u},
           {19, 1834u, 0xd772363b2b2254d3u},
           {20, 1834u, 0xc6985a2131e623dau},
       }},
      {"dropped bytes", "  #$% a  b \t\x07\xe9" "z  ",
       {
           {2, 174u, 0x9ac27fc68b889e57u},
           {3, 174u, 0x8a0376c6542411eau},
           {4, 174u, 0x8619c424f27b5a1cu},
           {5, 174u, 0x558818def2966314u},
           {6, 174u, 0x89c2181e031ab7ebu},
           {7, 174u, 0x970e47be7db9861fu},
           {8, 174u, 0xf58cda501b6d4bc0u},
           {9, 174u, 0x0647516c716b5383u},
           {10, 174u, 0xa47a5ae7fc4cbc9bu},
           {11, 174u, 0x68d0fe025467860eu},
           {12, 174u, 0xa5a92abc55347bffu},
           {13, 174u, 0xc06247666356f26bu},
           {14, 174u, 0x15ab61b16ad02b3fu},
           {15, 174u, 0x850ca83bcd065472u},
           {16, 174u, 0x378128b95ff5bb8du},
           {17, 174u, 0x1f84d4af256a7115u},
           {18, 174u, 0x96a7d0f5e04f44adu},
           {19, 174u, 0xed6c6ae278331274u},
           {20, 174u, 0x9cffd7d2ae97afe1u},
       }},
      {"the QSO sample", kQso,
       {
           {2, 2744u, 0x0260798036703cbbu},
           {3, 2744u, 0x3020922409efdd6eu},
           {4, 2744u, 0x08c8270a6f76a000u},
           {5, 2744u, 0x0160756ecaadd878u},
           {6, 2744u, 0xfc42f2aa9f22da07u},
           {7, 2744u, 0xe2baf8cd1c43d5d3u},
           {8, 2744u, 0x55d710ef1f2b4bfcu},
           {9, 2744u, 0xaabc5bc817613d7fu},
           {10, 2744u, 0x50bb9c041bc3e507u},
           {11, 2744u, 0x520d5a168534355au},
           {12, 2744u, 0xcf4c0cd920e3aa83u},
           {13, 2744u, 0x803f491782e3d767u},
           {14, 2744u, 0x5710b3ff21c24cb3u},
           {15, 2744u, 0x20b4193b4ecf9a26u},
           {16, 2744u, 0xe38397beb9cac349u},
           {17, 2744u, 0x26a5d8d2b1a38421u},
           {18, 2744u, 0xfb62a319b22664d9u},
           {19, 2744u, 0x133eb3d07f2ab0b8u},
           {20, 2744u, 0x52a873fdb79cf635u},
       }},
      {"the longest text", std::string(32767, '.'),
       {
           {2, 1966094u, 0xc695d40146b4e023u},
           {3, 1966094u, 0xcec5e3b5f94f788eu},
           {4, 1966094u, 0xeac511568f3664d0u},
           {5, 1966094u, 0xea90da08af0f67a8u},
           {6, 1966094u, 0x50d84417630afb6fu},
           {7, 1966094u, 0x1d7677cc6a539bbbu},
           {8, 1966094u, 0x25f5f3d308c43c8cu},
           {9, 1966094u, 0xab49e29f4b1d4587u},
           {10, 1966094u, 0xc548a9691cca5dcfu},
           {11, 1966094u, 0xa6a773fd2c529bbau},
           {12, 1966094u, 0x00cf8d6d1c83ee6bu},
           {13, 1966094u, 0xc3f516acf1998c2fu},
           {14, 1966094u, 0xe82a3e3683eda4dbu},
           {15, 1966094u, 0x41dd7de430272886u},
           {16, 1966094u, 0x71a313b8d5e3a781u},
           {17, 1966094u, 0x919af74d127993d9u},
           {18, 1966094u, 0xeeb4a0b73252f411u},
           {19, 1966094u, 0x38b1acafee19ce68u},
           {20, 1966094u, 0x41b0cee9a78401cdu},
       }},
  };
  return kTexts;
}

// Inside morsemid, testing means morsemid::testing here, not GoogleTest's namespace. The empty
// class gives the tests a suite name of their own.
class PinnedFilesTest : public testing::TempDirTest {};

TEST_F(PinnedFilesTest, EveryTextAtEverySpeedGivesTheSameBytesAsAlways) {
  for (const PinnedText& pinned : PinnedTexts()) {
    // One input serves all nineteen speeds of the text.
    WriteFile("T.TXT", pinned.text);
    for (const Pinned& file : pinned.files) {
      // The checks sit in a double loop, so without this a failure would not say which text and
      // speed it belongs to.
      SCOPED_TRACE(std::string(pinned.name) + " at " + std::to_string(file.wpm) + " WPM");
      // A fresh request for each run, so nothing carries over from the speed before. The fields
      // not set below keep their defaults, and the table therefore pins the outcome of those
      // defaults too.
      ConversionRequest request;
      request.input_name = "T.TXT";
      request.output_name = "T.MID";
      request.wpm = file.wpm;
      // What the conversion reports on its way is not checked, only the file it leaves.
      ConversionListener nobody;
      ConvertFile(request, nobody);
      // T.MID may still be there from the previous speed. Had a conversion left it untouched, the
      // length would agree all the same, and only the hash would give it away.
      const std::string bytes = ReadFile("T.MID");
      // EXPECT and not ASSERT, so one run lists all rows that differ instead of ending at the
      // first.
      EXPECT_EQ(bytes.size(), file.length);
      EXPECT_EQ(Fnv1a(bytes), file.hash);
    }
  }
}

}  // namespace
}  // namespace morsemid
