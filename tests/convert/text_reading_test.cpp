// The conversion's reading of the text: the alphabet, the encoding, the
// report of what was left out, and long texts read piece by piece.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>

#include "core/code_page.h"
#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/morse/extended_signs.h"
#include "convert/midi/midi_file.h"
#include "convert/outputs/midi/midi_writer.h"
#include "convert/morse/morse_keying.h"
#include "convert/morse/morse_table.h"
#include "convert/outputs/output_table.h"
#include "support/midi_events.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::StopFrom;

class TextReadingTest : public testing::TempDirTest {
 protected:
  // Converts `text` (written to IN.TXT) as `reading` says; the file's bytes.
  std::string Convert(const std::string& text, const TextReading& reading) {
    WriteFile("IN.TXT", text);
    ConversionRequest request;
    request.input_name = "IN.TXT";
    request.output_name = "IN.MID";
    request.wpm = 12;
    request.reading = reading;
    ConversionListener nobody;
    left_out_ = ConvertFile(request, nobody).left_out;
    return ReadFile("IN.MID");
  }

  LeftOutReport left_out_;
};

const TextReading kExtended{Alphabet::kExtended, std::nullopt, false};

TEST_F(TextReadingTest, TheSameWordsInEachEncodingGiveTheSameFile) {
  const std::string utf8 = Convert("\xC3\x87" "a d\xC3\xA9j\xC3\xA0 vu <sk> \xC3\xB1" "and\xC3\xBA\r\n", kExtended);
  EXPECT_TRUE(left_out_.empty());
  // Not valid UTF-8: read as code page 437.
  EXPECT_EQ(Convert("\x80" "a d\x82j\x85 vu <sk> \xA4" "and\xA3\r\n", kExtended), utf8);
  EXPECT_TRUE(left_out_.empty());
  EXPECT_EQ(Convert("\xC7" "a d\xE9j\xE0 vu <sk> \xF1" "and\xFA\r\n",
                    TextReading{Alphabet::kExtended, TextEncoding::kLatin1, false}),
            utf8);
  EXPECT_TRUE(left_out_.empty());
  // And the same as the signs written out in plain UTF-8 capitals.
  EXPECT_EQ(Convert("ÇA DÉJÀ VU <SK> ÑANDU ", kExtended), utf8);
}

TEST_F(TextReadingTest, AnEncodingGivenOutrightIsTheOneRead) {
  // Valid UTF-8, but read as code page 437 it is two other characters.
  Convert("\xC3\xA9", TextReading{Alphabet::kExtended, TextEncoding::kCp437, false});
  EXPECT_EQ(left_out_.Message(true),
            "2 characters have no Morse code and were left out: \"\u251C\" ×1, \"\u2310\" ×1");
  Convert("caff\x85", TextReading{Alphabet::kExtended, TextEncoding::kUtf8, false});
  EXPECT_EQ(left_out_.Message(true), "1 character has no Morse code and was left out: \"\\x85\" ×1");
}

TEST_F(TextReadingTest, WithoutExtendedTheFileIsAsBeforeAndTheReportSaysWhatWasLeftOut) {
  const std::string standard = Convert("Ça va? 50% <AR> #1\r\n", TextReading{});
  EXPECT_EQ(left_out_.Message(true),
            "5 characters have no Morse code and were left out: \"Ç\" ×1, \"%\" ×1, \"<\" ×1, "
            "\">\" ×1, \"#\" ×1");
  EXPECT_EQ(left_out_.ExtendedHint(), "--extended would key 1 of them");
  EXPECT_EQ(Convert("a va? 50 AR 1 ", TextReading{}), standard);
  EXPECT_TRUE(left_out_.empty());
}

TEST_F(TextReadingTest, LongGivesTheSameFileAsAShortText) {
  const std::string texts[] = {"E", "CQ CQ de iw2 <ar> k\r\n", "Ça déjà vu! 73 <SK> ~\n",
                               std::string(32767, '$')};
  for (const std::string& text : texts) {
    for (const Alphabet alphabet : {Alphabet::kStandard, Alphabet::kExtended}) {
      const std::string whole = Convert(text, TextReading{alphabet, std::nullopt, false});
      const std::string whole_report = left_out_.Message(true);
      EXPECT_EQ(Convert(text, TextReading{alphabet, std::nullopt, true}), whole) << text.substr(0, 20);
      EXPECT_EQ(left_out_.Message(true), whole_report);
    }
  }
}

// The same reading for an audio file: the options go with the text, not
// with the MIDI writer.
TEST_F(TextReadingTest, TheReadingOptionsApplyToAudioFilesToo) {
  const auto samples = [&](const std::string& text, const TextReading& reading) {
    WriteFile("IN.TXT", text);
    ConversionRequest request;
    request.input_name = "IN.TXT";
    request.output_name = "IN.WAV";
    request.wpm = 20;
    request.format = HandlerNamed("wav");
    request.reading = reading;
    ConversionListener nobody;
    ConversionResult result = ConvertFile(request, nobody);
    left_out_ = std::move(result.left_out);
    return result.audio.has_value() ? result.audio->samples : -1;
  };
  const std::int64_t utf8 = samples("Ça <sk> #\n", kExtended);
  EXPECT_EQ(left_out_.Message(true), "1 character has no Morse code and was left out: \"#\" ×1");
  EXPECT_EQ(samples("\x80" "a <sk> #\n", TextReading{Alphabet::kExtended, std::nullopt, true}), utf8);
  EXPECT_EQ(left_out_.Message(true), "1 character has no Morse code and was left out: \"#\" ×1");
  // Without --extended, Ç and the brackets are left out: less to key.
  EXPECT_LT(samples("Ça <sk> #\n", TextReading{}), utf8);
  EXPECT_EQ(left_out_.total(), 4u);
}

// The bytes a sink was given, and the longest single piece.
class CountingSink : public ByteSink {
 public:
  void Append(std::string_view bytes) override {
    length_ += bytes.size();
    longest_piece = std::max(longest_piece, bytes.size());
  }
  std::uint32_t Length() const override { return static_cast<std::uint32_t>(length_); }
  void WriteAt(std::uint32_t, std::string_view) override {}

  std::uint64_t length() const { return length_; }
  std::size_t longest_piece = 0;

 private:
  std::uint64_t length_ = 0;
};

// How far reading has come each time the listener heard of it, and how
// much of the file had been written by then.
class ProgressRecord : public ConversionListener {
 public:
  explicit ProgressRecord(const CountingSink& sink) : sink_(sink) {}
  void Progress(std::uint64_t done, std::uint64_t total) override {
    steps.push_back({done, total, sink_.length()});
  }
  struct Step {
    std::uint64_t done;
    std::uint64_t total;
    std::uint64_t written;
  };
  std::vector<Step> steps;

 private:
  const CountingSink& sink_;
};

TEST_F(TextReadingTest, ALongTextIsReadAndKeyedPieceByPiece) {
  std::string text;
  while (text.size() < 6'000'000) text += "E ";
  WriteFile("LONG.TXT", text);
  ConversionRequest request;
  request.input_name = "LONG.TXT";
  request.wpm = 12;
  request.reading = TextReading{Alphabet::kStandard, std::nullopt, true};
  CountingSink sink;
  ProgressRecord progress(sink);
  const std::uint32_t length = ConvertText(request, sink, progress);
  // The header, the opening gap, a dot and a word gap for every "E ", the
  // end of track.
  EXPECT_EQ(length, kHeaderSize + 5 + 10 * (text.size() / 2) + 4);
  ASSERT_FALSE(progress.steps.empty());
  std::uint64_t before = 0;
  for (const ProgressRecord::Step& step : progress.steps) {
    EXPECT_EQ(step.total, text.size());
    EXPECT_GE(step.done, before);  // never back; the end is told once more
    EXPECT_LE(step.done - before, TextStream::kPieceBytes);
    // Each piece is keyed before the next one is read.
    EXPECT_GE(step.written, kHeaderSize + 10 * (step.done / 2));
    before = step.done;
  }
  EXPECT_EQ(progress.steps.back().done, text.size());
  // Never more at once than one piece's events.
  EXPECT_LE(sink.longest_piece, 10 * TextStream::kPieceBytes);
}

TEST_F(TextReadingTest, LongTextsHoldOneByteToOneGibibyte) {
  WriteFile("OUT.MID", "earlier");
  const auto refused = [&](const std::string& input) {
    ConversionRequest request;
    request.input_name = input;
    request.output_name = "OUT.MID";
    request.reading.long_text = true;
    ConversionListener nobody;
    return StopFrom([&] { ConvertFile(request, nobody); });
  };
  WriteFile("EMPTY.TXT", "");
  EXPECT_EQ(refused("EMPTY.TXT").where(), "while reading EMPTY.TXT (a text holds 1 to 1073741824 bytes)");
  {
    const FileDescriptor big(open("BIG.TXT", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(ftruncate(big.get(), static_cast<off_t>(kMaxLongTextBytes + 1)), 0);
  }
  const ErrorStop stop = refused("BIG.TXT");
  EXPECT_EQ(stop.message(), "Illegal function call");
  EXPECT_EQ(stop.where(), "while reading BIG.TXT (a text holds 1 to 1073741824 bytes)");
  EXPECT_EQ(ReadFile("OUT.MID"), "earlier");
  EXPECT_EQ(Names(), (std::vector<std::string>{"BIG.TXT", "EMPTY.TXT", "OUT.MID"}));
}

// Ctrl+C or a signal ends a long conversion between two pieces of the
// text, even where nothing is written to a file (the passes that tell the
// encoding or measure the file, or a conversion into memory).
TEST_F(TextReadingTest, ASignalEndsALongTextBetweenPieces) {
  WriteFile("LONG.TXT", std::string(3 * TextStream::kPieceBytes, 'E'));
  const pid_t child = fork();
  if (child == 0) {
    InstallSignalHandlers();
    raise(SIGTERM);
    ConversionRequest request;
    request.input_name = "LONG.TXT";
    request.reading.long_text = true;
    CountingSink sink;
    ConversionListener nobody;
    int status = 6;
    try {
      ConvertText(request, sink, nobody);
    } catch (const ProgramEnd& end) {
      status = end.status == 128 + SIGTERM ? 0 : 5;
    } catch (...) {
      status = 7;
    }
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A text up to TextBytesSurelyWithinAMidiFile is written without being
// measured first: no text byte may give more than its share of 4 GiB.
TEST_F(TextReadingTest, NoTextByteGivesMoreThanTheMeasuredBound) {
  const double share = static_cast<double>(MidiWriter::kMaxFileBytes - kHeaderSize - kEndOfTrack.size()) /
                       static_cast<double>(TextBytesSurelyWithinAMidiFile());
  std::vector<std::string> signs = {"<" + std::string(10, '0') + ">"};
  for (const MorseCode& code : MorseTable()) signs.push_back(std::string(1, static_cast<char>(code.character)));
  for (const MorseCode& code : ExtendedSigns()) {
    std::string utf8;
    AppendUtf8(code.character, utf8);
    signs.push_back(utf8);
  }
  for (const std::string& sign : signs) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += sign;
    MemorySink sink;
    MidiWriter writer(sink, StandardTiming(2), testing::StandardHeader(2));
    ConversionListener nobody;
    KeyText(text, writer, nobody, Alphabet::kExtended);
    const std::uint32_t length = writer.Finish();
    EXPECT_LE(static_cast<double>(length - kHeaderSize - kEndOfTrack.size()) / static_cast<double>(text.size()),
              share)
        << sign;
  }
}

}  // namespace
}  // namespace morsemid
