#include "convert/text/text_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "convert/convert_file.h"
#include "convert/outputs/output_table.h"
#include "convert/text/standard_input_text.h"
#include "convert/text/text_preparation.h"
#include "convert/text/text_preparer.h"
#include "core/error_stop.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::StopFrom;

// Every piece a reading yields, joined: the prepared text.
std::string Prepared(TextSource& text, LeftOutReport& left_out) {
  text.Begin(left_out);
  std::string all;
  std::string piece;
  while (text.Next(piece)) all += piece;
  EXPECT_EQ(text.done(), text.size());
  return all;
}

// A pipe holding `bytes`, its writing end closed: what `-` reads.
int PipeOf(const std::string& bytes) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(ends[1]);
  return ends[0];
}

class TextSourceTest : public testing::TempDirTest {};

// From a file, the command line or a pipe, short or --long, the same
// bytes give the same prepared text and the same report; a reading again
// gives it again.
TEST_F(TextSourceTest, EveryOriginYieldsTheSamePreparedText) {
  const std::string bytes = "cq cq de iw0abc, caff\xC3\xA8 50% \xE2\x80\x9Cok\xE2\x80\x9D\n";
  WriteFile("T.TXT", bytes);
  for (const bool long_text : {false, true}) {
    const TextReading reading{Alphabet::kStandard, std::nullopt, long_text};
    LeftOutReport from_file_report;
    TextSource file(reading, "T.TXT", "T.TXT");
    const std::string from_file = Prepared(file, from_file_report);
    EXPECT_EQ(from_file, "CQ CQ DE IW0ABC, CAFF 50 OK ");

    TextSource words = TextSource::OfWords(reading, bytes, "--text");
    const int fd = PipeOf(bytes);
    TextSource piped = TextSource::OfDescriptor(reading, fd, kStandardInputName);
    close(fd);
    for (TextSource* source : {&words, &piped}) {
      EXPECT_EQ(source->encoding(), TextEncoding::kUtf8);
      for (int reading_again = 0; reading_again < 2; ++reading_again) {
        LeftOutReport report;
        EXPECT_EQ(Prepared(*source, report), from_file) << long_text;
        EXPECT_EQ(report.Message(true), from_file_report.Message(true));
      }
    }
  }
}

// A long text from a pipe is read in pieces, and each piece is yielded as
// it is prepared.
TEST_F(TextSourceTest, ALongPipedTextComesInPieces) {
  const std::string bytes(TextStream::kPieceBytes * 2 + 17, 'e');
  WriteFile("LONG.TXT", bytes);
  const int fd = open("LONG.TXT", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  TextSource text = TextSource::OfDescriptor({Alphabet::kStandard, std::nullopt, true}, fd, "standard input");
  close(fd);
  EXPECT_EQ(text.size(), bytes.size());
  LeftOutReport left_out;
  text.Begin(left_out);
  std::string piece;
  std::size_t pieces = 0;
  std::string all;
  while (text.Next(piece)) {
    ++pieces;
    all += piece;
    EXPECT_LE(piece.size(), TextSource::kProgressBytes);
  }
  EXPECT_EQ(all, std::string(bytes.size(), 'E'));
  EXPECT_GT(pieces, bytes.size() / TextSource::kProgressBytes);
}

// A window (a chapter of a book) reads those bytes alone, prepared as a
// text of their own, read whole or --long, across the pieces of a long
// text, and again; the bytes themselves read back unprepared.
TEST_F(TextSourceTest, AWindowReadsItsBytesAlone) {
  std::string bytes;
  for (int i = 0; bytes.size() < 3 * TextStream::kPieceBytes; ++i) {
    bytes += 'w';
    bytes += std::to_string(i);
    bytes += ' ';
  }
  WriteFile("T.TXT", bytes);
  const std::uint64_t begin = TextStream::kPieceBytes - 10;
  const std::uint64_t end = 2 * TextStream::kPieceBytes + 20;
  const std::string window = bytes.substr(begin, end - begin);
  LeftOutReport expected_report;
  const std::string expected = PrepareText(window, PreparationRules{}, expected_report);
  for (const bool long_text : {false, true}) {
    SCOPED_TRACE(long_text ? "long" : "whole");
    TextReading reading{Alphabet::kStandard, std::nullopt, long_text};
    TextSource text = long_text ? TextSource(reading, "T.TXT", "T.TXT")
                                : TextSource::OfWords(TextReading{Alphabet::kStandard, std::nullopt, true},
                                                      bytes, "--text");
    text.Window(begin, end);
    EXPECT_EQ(text.size(), end - begin);
    for (int reading_again = 0; reading_again < 2; ++reading_again) {
      LeftOutReport left_out;
      EXPECT_EQ(Prepared(text, left_out), expected);
    }
    text.BeginBytes();
    std::string raw;
    for (std::string_view piece = text.NextBytes(); !piece.empty(); piece = text.NextBytes()) raw += piece;
    EXPECT_EQ(raw, window);
    text.Window(0, 4);
    LeftOutReport left_out;
    EXPECT_EQ(Prepared(text, left_out), "W0 W");
  }
}

TEST_F(TextSourceTest, TheSizeRuleHoldsForWordsAndTheStandardInput) {
  const TextReading short_text;
  const ErrorStop empty = StopFrom([&] { TextSource::OfWords(short_text, "", "--text"); });
  EXPECT_EQ(empty.message(), "Illegal function call");
  EXPECT_EQ(empty.where(), "while reading --text (a text holds 1 to 32767 bytes)");
  const std::string too_long(kMaxTextBytes + 1, 'e');
  const ErrorStop refused = StopFrom([&] { TextSource::OfWords(short_text, too_long, "--text"); });
  EXPECT_EQ(refused.where(),
            "while reading --text (a text holds 1 to 32767 bytes; --long reads up to 1 GiB)");
  EXPECT_EQ(TextSource::OfWords({Alphabet::kStandard, std::nullopt, true}, too_long, "--text").size(),
            too_long.size());
  const int fd = PipeOf("");
  const ErrorStop nothing = StopFrom([&] { TextSource::OfDescriptor(short_text, fd, "standard input"); });
  close(fd);
  EXPECT_EQ(nothing.where(), "while reading standard input (a text holds 1 to 32767 bytes)");
}

// The copy of the standard input has no name, and stops a byte past the
// limit: enough for the size rule to refuse it.
TEST_F(TextSourceTest, TheCopyOfTheStandardInputIsUnnamedAndBounded) {
  setenv("TMPDIR", dir().c_str(), 1);
  const int fd = PipeOf("0123456789");
  FileDescriptor copy = CopyToUnnamedFile(fd, 4, "standard input");
  close(fd);
  unsetenv("TMPDIR");
  EXPECT_TRUE(Names().empty());
  char read_back[16] = {};
  EXPECT_EQ(read(copy.get(), read_back, sizeof read_back), 5);
  EXPECT_EQ(std::string(read_back), "01234");
}

// Words on the command line give the bytes of the same text in a file.
TEST_F(TextSourceTest, WordsConvertToTheFileOfTheSameText) {
  WriteFile("P.TXT", "PARIS");
  ConversionRequest request;
  request.input_name = "P.TXT";
  request.output_name = "FILE.MID";
  request.wpm = 20;
  ConversionListener nobody;
  ConvertFile(request, nobody);
  request.origin = &TextOfWords();
  request.words = "PARIS";
  request.input_name = "--text";
  request.output_name = "WORDS.MID";
  const ConversionResult result = ConvertFile(request, nobody);
  EXPECT_EQ(ReadFile("WORDS.MID"), ReadFile("FILE.MID"));
  EXPECT_EQ(result.input_path, "--text");
}

// A generated lesson is keyed as a file of the same text would be, past
// the size rule of a text file and in UTF-8 whatever --encoding says; its
// name, not its first words, is its title.
TEST_F(TextSourceTest, ALessonIsATextOfItsOwnLengthAndName) {
  std::string groups;
  while (groups.size() <= kMaxTextBytes) groups += "KMURE ";
  const TextSource lesson =
      TextSource::OfLesson({Alphabet::kStandard, TextEncoding::kLatin1, false}, groups);
  EXPECT_EQ(lesson.size(), groups.size());
  EXPECT_EQ(lesson.encoding(), TextEncoding::kUtf8);

  WriteFile("K.TXT", "KMURE SSS");
  ConversionRequest request;
  request.input_name = "K.TXT";
  request.output_name = "FILE.WAV";
  request.output_named = true;
  request.format = HandlerNamed("wav");
  request.settings = DefaultSettings(*request.format);
  request.wpm = 20;
  ConversionListener nobody;
  ConvertFile(request, nobody);
  request.origin = &TextOfLesson();
  request.words = "KMURE SSS";
  request.input_name = "KOCH 5";
  request.output_name = "LESSON.WAV";
  const ConversionResult result = ConvertFile(request, nobody);
  EXPECT_EQ(result.input_path, "KOCH 5");
  const std::string file = ReadFile("FILE.WAV");
  const std::string lesson_file = ReadFile("LESSON.WAV");
  EXPECT_NE(lesson_file.find("KOCH 5 [20 WPM]"), std::string::npos);
  EXPECT_EQ(file.find("KOCH 5"), std::string::npos);
  // The same header and samples: only the title after them differs.
  const std::size_t samples_end = file.rfind("LIST");
  ASSERT_GT(samples_end, 1000u);
  EXPECT_EQ(lesson_file.substr(0, samples_end), file.substr(0, samples_end));
}

TEST(AudioTitleOfWordsTest, FirstWordsUpTo30Characters) {
  const KeyingSpeed speed{20, std::nullopt, 0, {}};
  const std::pair<std::string_view, std::string> cases[] = {
      {"CQ DE IW0ABC", "CQ DE IW0ABC [20 WPM]"},
      {"  CQ\tCQ\nDE  IW0ABC  ", "CQ CQ DE IW0ABC [20 WPM]"},
      // 30 characters exactly, then a word that would pass them.
      {"CQ CQ CQ DE IW0ABC IW0ABC PSE K NOW", "CQ CQ CQ DE IW0ABC IW0ABC PSE [20 WPM]"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 X", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 [20 WPM]"},
      // Characters, not bytes: thirty è are sixty bytes.
      {"perch\xC3\xA8 caff\xC3\xA8 citt\xC3\xA0 libert\xC3\xA0 virt\xC3\xB9",
       "perch\xC3\xA8 caff\xC3\xA8 citt\xC3\xA0 libert\xC3\xA0 [20 WPM]"},
  };
  for (const auto& [words, title] : cases) EXPECT_EQ(AudioTitleOfWords(words, speed), title) << words;
  EXPECT_EQ(AudioTitleOfWords(std::string(40, 'e') , speed).substr(0, 31), std::string(30, 'e') + " ");
}

}  // namespace
}  // namespace morsemid
