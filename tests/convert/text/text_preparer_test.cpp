#include "convert/text/text_preparer.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "convert/morse/alphabet.h"
#include "convert/text/text_preparation.h"

namespace morsemid {
namespace {

const PreparationRules kExtendedUtf8{Alphabet::kExtended, TextEncoding::kUtf8};

std::string Prepared(std::string_view bytes, const PreparationRules& rules, LeftOutReport* report = nullptr) {
  LeftOutReport own;
  return PrepareText(bytes, rules, report != nullptr ? *report : own);
}

// Every byte value among blanks, line ends and tabs: all that the text's
// bytes can do to the standard preparation.
std::string EveryByte() {
  std::string raw;
  for (int value = 0; value < 256; ++value) {
    raw.push_back(static_cast<char>(value));
    raw += " \r\n\t<AR>";
  }
  return raw;
}

// PrepareText's own cases pin the standard preparation; here every
// encoding must give it too, for it keys ASCII alone.
TEST(TextPreparerTest, TheStandardAlphabetPreparesAlikeInEveryEncoding) {
  const std::string texts[] = {
      "hello,  world!\r\n", "   leading", "one\r\n\r\ntwo", "abc\txyz", "caff\x85 ok", "\x8E\x99\x9A",
      "!;:*#@\x1A", "  \r\n \r\n\r\n  ", "", std::string("A\0B", 3), "<AR> <sk> 73 de iw2-x/p ?='.,",
      "caf\xC3\xA9 \xE2\x82\xAC", EveryByte(),
  };
  for (const std::string& text : texts) {
    for (const TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kCp437, TextEncoding::kLatin1}) {
      EXPECT_EQ(Prepared(text, {Alphabet::kStandard, encoding}), PrepareText(text))
          << testing::PrintToString(text);
    }
  }
}

TEST(TextPreparerTest, ExtendedCases) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Ça déjà vu", "ÇA DÉJÀ VU"},
      {"áìòù ÁÌÒÙ", "AIOU AIOU"},              // accented letters as their base letter
      {"æøå ÄÖÜ ß ẞ", "ÆØÅ ÄÖÜ ß "},           // only ß has a code, not ẞ
      {"ĝis ĥoro ĵaŭdo ŝi", "ĜIS ĤORO ĴAUDO ŜI"},
      {"Łódź Şişli", "LODZ SISLI"},
      {"(a+b)=c; \"x\" & y! $5 a_b @ 9:30", "(A+B)=C; \"X\" & Y! $5 A_B @ 9:30"},
      {"cq<ar>k <sk> <BT>", "CQ<AR>K <SK> <BT>"},
      {"a<b c>d", "AB CD"},                    // no prosign: the brackets are left out
      {"x < y", "X Y"},
      {"<AR", "AR"},                           // never closed
      {"<<KN>>", "<KN>"},
      {"<>", ""},
      {"<A?>", "A?"},
      {"tab\there\fand\u00A0there\u2003too", "TAB HERE AND THERE TOO"},
      {"line\r\nend\u2028next", "LINE END NEXT"},
      {"  lead and trail  ", " LEAD AND TRAIL "},
      // Decomposed: the letter, then its combining accent.
      {"e\u0301te\u0301 n\u0303 o\u0308 g\u0302 A\u030A", "ÉTÉ Ñ Ö Ĝ Å"},
      {"a\u0301 o\u0338 e\u0301\u0301", "A O É"},  // the letter under the accent
      {"e \u0301x 1\u0301", "E X 1"},                // no letter just before the accent
      {"<a\u0301r>", "AR"},                          // no prosign
      // Typographic signs as the plain ones.
      {"don\u2019t \u201Cquote\u201D \u00ABguillemets\u00BB 9\u20135 a\u2014b \u00BD",
       "DON'T \"QUOTE\" \"GUILLEMETS\" 9-5 A-B "},
  };
  for (const auto& [text, prepared] : cases) {
    EXPECT_EQ(Prepared(text, kExtendedUtf8), prepared) << text;
  }
}

TEST(TextPreparerTest, TheSameWordsInEachEncodingGiveTheSameSigns) {
  const std::pair<std::string_view, TextEncoding> texts[] = {
      {"\xC3\x87" "a d\xC3\xA9j\xC3\xA0 vu, \xC3\xB1" "and\xC3\xBA <ar> \xC3\x9C" "ber", TextEncoding::kUtf8},
      {"\xC7" "a d\xE9j\xE0 vu, \xF1" "and\xFA <ar> \xDC" "ber", TextEncoding::kLatin1},
      {"\x80" "a d\x82j\x85 vu, \xA4" "and\xA3 <ar> \x9A" "ber", TextEncoding::kCp437},
  };
  const std::string expected = "ÇA DÉJÀ VU, ÑANDU <AR> ÜBER";
  for (const auto& [text, encoding] : texts) {
    LeftOutReport report;
    const std::string prepared = Prepared(text, {Alphabet::kExtended, encoding}, &report);
    EXPECT_EQ(prepared, expected) << NameOf(encoding);
    EXPECT_TRUE(report.empty()) << report.Message(true);
    // And so the same dots and dashes.
    std::string elements;
    std::string room;
    for (std::size_t pos = 0; pos < prepared.size(); pos += SignLength(prepared, pos)) {
      elements += ElementsOfSign(std::string_view(prepared).substr(pos, SignLength(prepared, pos)), Alphabet::kExtended, room);
      elements += '|';
    }
    EXPECT_EQ(elements,
              "-.-..|.-||-..|..-..|.---|.--.-||...-|..-|--..--||--.--|.-|-.|-..|..-||.-.-.||..--|-...|.|.-.|")
        << NameOf(encoding);
  }
}

TEST(TextPreparerTest, TheReportCountsWhatWasLeftOut) {
  // The text, the message, and what --extended would key of it.
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"50% #1 #2\r\n\t\f", "4 characters have no Morse code and were left out: \"%\" ×1, \"#\" ×2, \"\\x0c\" ×1", ""},
      {"a<b c>d", "2 characters have no Morse code and were left out: \"<\" ×1, \">\" ×1", ""},
      {"caff\x85", "1 character has no Morse code and was left out: \"\\x85\" ×1", ""},
      {"Ω ok \x07", "2 characters have no Morse code and were left out: \"Ω\" ×1, \"\\x07\" ×1", ""},
      {"ok  \r\n ok", "", ""},
      // Curly quotes, accented letters and the extended signs are keyed by
      // --extended, and the report says so.
      {"\u201cCaf\u00e9\u201d 50% !",
       "5 characters have no Morse code and were left out: \"\u201c\" ×1, \"\u00e9\" ×1, "
       "\"\u201d\" ×1, \"%\" ×1, \"!\" ×1", "--extended would key 4 of them"},
      {"caf\u00e9", "1 character has no Morse code and was left out: \"\u00e9\" ×1", "--extended would key it"},
      {"\u2014 \u00c5", "2 characters have no Morse code and were left out: \"\u2014\" ×1, \"\u00c5\" ×1",
       "--extended would key all of them"},
  };
  for (const auto& [text, message, hint] : cases) {
    LeftOutReport standard;
    Prepared(text, {Alphabet::kStandard, TextEncoding::kUtf8}, &standard);
    EXPECT_EQ(standard.Message(true), message) << text;
    EXPECT_EQ(standard.ExtendedHint(), hint) << text;
  }
  LeftOutReport extended;
  Prepared("50% #1\t<sk> é\x07 e\u0301", kExtendedUtf8, &extended);
  EXPECT_EQ(extended.Message(true),
            "3 characters have no Morse code and were left out: \"%\" ×1, \"#\" ×1, \"\\x07\" ×1");
  // An accent with no letter before it.
  LeftOutReport alone;
  Prepared("\u0301x \u0301 #\u0301", kExtendedUtf8, &alone);
  EXPECT_EQ(alone.Message(true),
            "4 characters have no Morse code and were left out: \"\\u0301\" ×3, \"#\" ×1");
}

// Cut into pieces anywhere, the text is prepared as a whole, and its
// report is the same: nothing a piece cuts short is lost or doubled.
TEST(TextPreparerTest, PiecesCutAnywherePrepareAsTheWhole) {
  const std::string text =
      "  \xC3\xA9t\xC3\xA9 <ar> a<b c>d <SK \xE2\x82\xAC\r\n\r\n# <kn> e\xCC\x81n\xCC\x83 \xCC\x81";
  for (const Alphabet alphabet : {Alphabet::kStandard, Alphabet::kExtended}) {
    const PreparationRules rules{alphabet, TextEncoding::kUtf8};
    LeftOutReport whole_report;
    const std::string whole = Prepared(text, rules, &whole_report);
    for (std::size_t first = 0; first <= text.size(); ++first) {
      for (std::size_t second = first; second <= text.size(); ++second) {
        LeftOutReport report;
        TextPreparer preparer(rules, report);
        std::string prepared;
        preparer.Feed(std::string_view(text).substr(0, first), prepared);
        preparer.Feed(std::string_view(text).substr(first, second - first), prepared);
        preparer.Feed(std::string_view(text).substr(second), prepared);
        preparer.Finish(prepared);
        ASSERT_EQ(prepared, whole) << "cut at " << first << " and " << second;
        ASSERT_EQ(report.Message(true), whole_report.Message(true));
      }
    }
  }
}

// A piece gives its signs at once: an open "<" holds back at most the
// longest prosign's letters, whatever follows it.
TEST(TextPreparerTest, NothingIsHeldBackPastTheLongestProsign) {
  LeftOutReport report;
  TextPreparer preparer(kExtendedUtf8, report);
  const std::string piece(4096, 'e');
  std::string prepared;
  preparer.Feed("<", prepared);
  std::size_t fed = 0;
  for (int i = 0; i < 64; ++i) {
    preparer.Feed(piece, prepared);
    fed += piece.size();
    EXPECT_GE(prepared.size() + kMaxProsignLetters, fed);
    EXPECT_LE(prepared.size(), fed);
  }
  preparer.Finish(prepared);
  EXPECT_EQ(prepared, std::string(fed, 'E'));
  EXPECT_EQ(report.total(), 1u);
}

}  // namespace
}  // namespace morsemid
