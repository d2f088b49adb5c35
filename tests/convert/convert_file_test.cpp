#include "convert/convert_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/program_end.h"
#include "convert/midi/midi_file.h"
#include "convert/outputs/output_table.h"
#include "convert/morse/morse_keying.h"
#include "convert/timing/speed_table.h"
#include "convert/text/text_preparation.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/hex.h"
#include "support/stop_from.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::TempoBytesFor;

using testing::StatusOfChild;

using testing::StopFrom;

using testing::Hex;

using testing::ElementCount;
using testing::RecordingListener;

std::string Template() { return testing::MidiTemplate(); }

// Fields not set here, the format among them, keep the defaults of ConversionRequest.
ConversionRequest Request(std::string input, std::string output, int wpm) {
  ConversionRequest request;
  request.input_name = std::move(input);
  request.output_name = std::move(output);
  request.wpm = wpm;
  return request;
}

// The template with a track length written in, then the events and the end
// of track.
std::string ExpectedFile(const std::string& track_length, const std::string& events) {
  // The track length takes the four bytes at offsets 18 to 21. The lower three are replaced and
  // the top one stays as in the template, so `track_length` must be exactly three bytes in hex:
  // any other count would shift all that follows.
  std::string file = Template();
  file.replace(19, 3, Hex(track_length));
  return file + Hex(events + " 00 FF 2F 00");
}

// The requests carry relative names, so the tests rely on the temporary directory being the
// working directory while they run.
class ConvertFileTest : public testing::TempDirTest {
 protected:
  // Converts `text` from NOTES.TXT into NOTES.MID and returns the file.
  std::string Convert(const std::string& text, int wpm = 8) {
    // NOTES.TXT is written anew on each call, so one test can convert several texts in turn;
    // `result_` then belongs to the latest of them.
    WriteFile("NOTES.TXT", text);
    result_ = ConvertFile(Request("NOTES.TXT", "NOTES.MID", wpm), listener_);
    return ReadFile("NOTES.MID");
  }


  RecordingListener listener_;
  // Set by Convert alone. Tests that call ConvertFile themselves keep the result in a local
  // variable.
  ConversionResult result_;
};

TEST_F(ConvertFileTest, TextWithNothingToKeyGivesTheShortestFile) {
  // With no dot or dash to key, one event is left: a note-off after the closing letter gap. That
  // makes 65 bytes of template, 5 of event and 4 of end of track, 74 in all, and the track length
  // is 74 - 22 = 52, or 34 in hex.
  const std::string file = Convert("!;\t\x1A");
  EXPECT_EQ(file, ExpectedFile("00 00 34", "85 50 80 4E 7F"));
  EXPECT_EQ(file.size(), 74u);
  EXPECT_EQ(result_.length, 74u);
  EXPECT_EQ(result_.output_path, "NOTES.MID");
}

TEST_F(ConvertFileTest, WorkedExamples) {
  // An event is a two-byte delta time, a status, a key and a velocity. A delta holds seven bits
  // per byte: 85 50 is 5 * 128 + 80 = 720 ticks, 81 70 is 240 and 8D 10 is 1680. With 240 ticks to
  // a unit these are the 3 units of a dash or letter gap, the 1 of a dot or the gap inside a
  // letter, and the 7 of a word gap.
  const std::pair<std::string, std::string> cases[] = {
      {"e", "85 50 90 4E 7F 81 70 80 4E 7F 85 50 80 4E 7F"},
      {"E E", "85 50 90 4E 7F 81 70 80 4E 7F 8D 10 90 4E 7F 81 70 80 4E 7F 85 50 80 4E 7F"},
      {"T", "85 50 90 4E 7F 85 50 80 4E 7F 85 50 80 4E 7F"},
      {"0",
       "85 50 90 4E 7F 85 50 80 4E 7F 81 70 90 4E 7F 85 50 80 4E 7F 81 70 90 4E 7F "
       "85 50 80 4E 7F 81 70 90 4E 7F 85 50 80 4E 7F 81 70 90 4E 7F 85 50 80 4E 7F "
       "85 50 80 4E 7F"},
      {"E\r\n", "85 50 90 4E 7F 81 70 80 4E 7F 8D 10 80 4E 7F"},  // ends with a blank
      {"  E", "85 50 90 4E 7F 81 70 80 4E 7F 85 50 80 4E 7F"},    // starts with a blank
  };
  for (const auto& [text, events] : cases) {
    SCOPED_TRACE(text);
    const std::string file = Convert(text);
    // The track length leaves out the first 22 bytes of the file, which are the 14-byte header
    // chunk and the 8 bytes that open the track chunk. For "e" the file has 65 + 15 + 4 = 84
    // bytes, so 62 is written, 3E in hex. The stream prints no leading zero, which is fine while
    // the value has two hex digits.
    const std::uint32_t length = static_cast<std::uint32_t>(65 + Hex(events).size() + 4);
    std::ostringstream track;
    track << std::hex << std::uppercase << "00 00 " << (length - 22);
    EXPECT_EQ(file, ExpectedFile(track.str(), events));
  }
  EXPECT_EQ(Convert("E").size(), 84u);
  EXPECT_EQ(Convert("E").substr(19, 3), Hex("00 00 3E"));
  EXPECT_EQ(Convert("E E").substr(18, 4), Hex("00 00 00 48"));
}

TEST_F(ConvertFileTest, InvariantsForAnyTextAndSpeed) {
  const std::pair<std::string, int> cases[] = {
      {"CQ CQ DE IK2ABC K", 2},
      {"hello,  world!\r\n", 7},
      {"\n\nSOS\n", 12},
      {"0123456789 /?='.,-", 19},
      {"the quick brown fox\njumps over the lazy dog\n", 20},
      {" ", 13}};
  const std::string original = Template();
  for (const auto& [text, wpm] : cases) {
    SCOPED_TRACE(text);
    const std::string file = Convert(text, wpm);
    // The elements are the dots and dashes of the prepared text. Each takes two five-byte events,
    // note-on and note-off, hence 10 bytes apiece on top of the 74 of the shortest file.
    const std::size_t elements = ElementCount(PrepareText(text));
    // An assertion that ends the test, because the offsets below are worked out from the size.
    ASSERT_EQ(file.size(), 74 + 10 * elements);
    const auto track = EncodeTrackLength(static_cast<std::uint32_t>(file.size()));
    EXPECT_EQ(file.substr(18, 4), std::string(track.begin(), track.end()));
    // Compares the template part byte by byte, apart from the places a conversion may fill in:
    // track length, tempo and speed label. Those are pinned by checks of their own, offset 60 by
    // the label check, which expects the W of WPM there.
    for (std::size_t offset = 0; offset < 65; ++offset) {
      const bool may_differ = (offset >= 19 && offset <= 21) || (offset >= 34 && offset <= 36) ||
                              offset == 57 || offset == 58 || offset == 60;
      if (!may_differ) {
        EXPECT_EQ(file[offset], original[offset]) << "offset " << offset;
      }
    }
    const auto tempo = TempoBytesFor(wpm);
    const auto digits = SpeedLabelDigits(wpm);
    EXPECT_EQ(file.substr(34, 3), std::string(tempo.begin(), tempo.end()));
    // The label fills offsets 55 to 64, right up to the first event. Adding the file's own tail to
    // the expected text confines the comparison to those ten bytes.
    EXPECT_EQ(file.substr(55),
              std::string(" [") + digits[0] + digits[1] + " WPM] " + file.substr(65));
    const std::size_t events_end = file.size() - 4;
    for (std::size_t at = 65, i = 0; at < events_end; at += 5, ++i) {
      // Events alternate between on and off, starting with on. The closing gap adds one more, so
      // its index is even and the alternation alone would call it a note-on; it has to be a
      // note-off. For the text " " it is the only event.
      const bool last = at + 5 == events_end;
      const std::uint8_t status = (i % 2 == 0 && !last) ? kNoteOn : kNoteOff;
      EXPECT_EQ(static_cast<std::uint8_t>(file[at + 2]), status) << "event " << i;
    }
    EXPECT_EQ(file.substr(events_end), Hex("00 FF 2F 00"));
  }
}

// The MIDI file's last status position is a figure of its own output: it
// comes back in the result, not through the listener.
TEST_F(ConvertFileTest, TheListenerHearsEachStepInOrder) {
  Convert("cq de\r\n");
  EXPECT_EQ(listener_.echo, "CQ DE ");
  EXPECT_EQ(listener_.events, "read;keyed;");
  // Counted from one, this is the status byte of the closing event. Twelve elements give 24 events
  // before it, so it starts at offset 65 + 24 * 5 = 185 and its status lies at offset 187, the
  // 188th byte.
  EXPECT_EQ(result_.last_status_position, 188u);
  EXPECT_EQ(result_.length, 194u);  // 12 elements
}

// An output of a test's own: its writer lays every stretch down as one
// letter (a dot "d", a dash "D", the gaps "e", "l", "w") into the file, and
// says how many it has laid down as its bytes.
class LetterWriter : public OutputWriter {
 public:
  LetterWriter(ByteSink& sink, const Timing& timing) : sink_(sink), clock_(timing) {}
  void Write(std::span<const Stretch> stretches) override {
    std::string letters;
    // The stretch is used as an index into the letters, so their order has to follow the
    // enumerators of Stretch: dot, dash, element gap, letter gap, word gap.
    for (const Stretch stretch : stretches) letters += "dDelw"[static_cast<int>(stretch)];
    sink_.Append(letters);
    clock_.Advance(stretches);
  }
  double seconds() const override { return clock_.seconds(); }
  // The two empty figures are the last status position and the audio figures, which this output
  // does not have; the test expects to find them empty in the result.
  OutputFigures Finish() override { return {sink_.Length(), std::nullopt, std::nullopt}; }

 private:
  ByteSink& sink_;
  PlayingClock clock_;
};

// A plain function, so that it can stand in the `make` field of a row. It dereferences the sink
// pointer, so the target must hold one.
std::unique_ptr<OutputWriter> MakeLetterWriter(const WriterInputs& inputs) {
  return std::make_unique<LetterWriter>(*inputs.target.sink, inputs.timing);
}

// Records the playing time each report brings.
struct LaidDownListener : ConversionListener {
  void LaidDown(double seconds) override { laid_down.push_back(seconds); }
  std::vector<double> laid_down;
};

// A new output is its row: the conversion makes its writer from the row
// and writes its file under the name asked for, knowing nothing else of it.
TEST_F(ConvertFileTest, AnOutputOfItsOwnIsWrittenThroughItsRow) {
  static constexpr std::array<std::string_view, 1> kExtensions{".let"};
  const OutputHandler letters{.name = "let",
                              .extensions = kExtensions,
                              .description = "Letters",
                              .make = MakeLetterWriter};
  WriteFile("NOTES.TXT", "ET");
  ConversionRequest request = Request("NOTES.TXT", "NOTES.LET", 20);
  // The request keeps a pointer to the row, so `letters` has to live until ConvertFile has
  // returned.
  request.format = &letters;
  LaidDownListener listener;
  const ConversionResult result = ConvertFile(request, listener);
  // The opening letter gap, E, the letter gap, T, the closing letter gap.
  EXPECT_EQ(ReadFile("NOTES.LET"), "ldlDl");
  EXPECT_EQ(result.length, 5u);
  EXPECT_EQ(result.last_status_position, std::nullopt);
  EXPECT_EQ(result.audio, std::nullopt);
  // The playing time is told in the same form as for any output: 3 + 1 +
  // 3 + 3 + 3 units of 60 ms at the end.
  ASSERT_FALSE(listener.laid_down.empty());
  // The last report has to cover the closing gap as well, so it equals the whole playing time of
  // 0.78 s. The tolerance allows for rounding in the sum of fractions.
  EXPECT_NEAR(listener.laid_down.back(), 13 * 0.06, 1e-9);
}

TEST_F(ConvertFileTest, NamesMatchInAnyLetterCase) {
  WriteFile("notes.txt", "E");
  WriteFile("notes.mid", "earlier");
  const ConversionResult result = ConvertFile(Request("NOTES.TXT", "NOTES.MID", 8), listener_);
  // Just two names: the earlier file was replaced under the name it had on disk, and no NOTES.MID
  // appeared beside it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"notes.mid", "notes.txt"}));
  EXPECT_EQ(result.output_path, "notes.mid");
  EXPECT_EQ(ReadFile("notes.mid").size(), 84u);

  std::filesystem::create_directory(dir() / "Songs");
  WriteFile("Songs/tune.txt", "T");
  // Here no earlier output matches, so the new file takes the name exactly as asked for, though
  // the input was found in another case.
  EXPECT_EQ(ConvertFile(Request("Songs/TUNE.TXT", "Songs/TUNE.MID", 8), listener_).output_path,
            "Songs/TUNE.MID");
  EXPECT_EQ(ReadFile("Songs/TUNE.MID").size(), 84u);
}

// Folders are used as written: with "sub" and "SUB" side by side, a name
// in "sub" reads and writes there and leaves "SUB" alone; a folder of that
// name in another case only is not found.
TEST_F(ConvertFileTest, FoldersAreUsedAsWrittenNeverInAnotherCase) {
  std::filesystem::create_directory(dir() / "sub");
  std::filesystem::create_directory(dir() / "SUB");
  std::filesystem::create_directory(dir() / "my dir");
  WriteFile("sub/p.txt", "E");
  WriteFile("SUB/P.TXT", "T");
  WriteFile("SUB/P.MID", "earlier");
  WriteFile("my dir/P.TXT", "E");
  const ConversionResult result = ConvertFile(Request("sub/P.TXT", "sub/P.MID", 8), listener_);
  EXPECT_EQ(result.input_path, "sub/p.txt");
  EXPECT_EQ(result.output_path, "sub/P.MID");
  EXPECT_EQ(ReadFile("sub/P.MID").size(), 84u);
  EXPECT_EQ(ReadFile("SUB/P.MID"), "earlier");
  EXPECT_EQ(ConvertFile(Request("my dir/P.TXT", "my dir/P.MID", 8), listener_).output_path,
            "my dir/P.MID");
  EXPECT_EQ(ReadFile("my dir/P.MID").size(), 84u);

  const ErrorStop missing =
      StopFrom([&] { ConvertFile(Request("Sub/P.TXT", "Sub/P.MID", 8), listener_); });
  // The text's folder is missing: the text is named, not the output in it.
  EXPECT_EQ(missing.message(), "Path not found");
  EXPECT_EQ(missing.where(), "while reading Sub/P.TXT");
  const ErrorStop nope =
      StopFrom([&] { ConvertFile(Request("sub/NOPE.TXT", "sub/NOPE.MID", 8), listener_); });
  EXPECT_EQ(nope.message(), "File not found");
  EXPECT_EQ(nope.where(), "while reading sub/NOPE.TXT");
  EXPECT_EQ(ReadFile("SUB/P.MID"), "earlier");
  EXPECT_FALSE(Exists("sub/NOPE.MID"));
}

TEST_F(ConvertFileTest, ExistingOutputIsReplacedNeverAppendedTo) {
  // Far longer than the 84 bytes to come, so any of the old content left behind would show up as a
  // tail.
  WriteFile("NOTES.MID", std::string(5000, 'x'));
  EXPECT_EQ(Convert("E"), ExpectedFile("00 00 3E", "85 50 90 4E 7F 81 70 80 4E 7F 85 50 80 4E 7F"));
}

TEST_F(ConvertFileTest, LongestTextIsConvertedAndOneByteMoreRefused) {
  // 32766 letters and a line end make 32767 bytes, the most a text may hold without --long. The
  // line end adds no element: it turns the closing gap into a word gap, whose delta is two bytes
  // long as well.
  const std::string text = std::string(32766, 'E') + "\n";
  EXPECT_EQ(Convert(text).size(), 74u + 10 * 32766);
  WriteFile("NOTES.MID", "earlier");
  WriteFile("NOTES.TXT", text + "E");
  const ErrorStop stop = StopFrom([&] { ConvertFile(Request("NOTES.TXT", "NOTES.MID", 8), listener_); });
  EXPECT_EQ(stop.message(), "Illegal function call");
  EXPECT_EQ(stop.where(),
            "while reading NOTES.TXT (a text holds 1 to 32767 bytes; --long reads up to 1 GiB)");
  EXPECT_EQ(ReadFile("NOTES.MID"), "earlier");
}

TEST_F(ConvertFileTest, BinaryInputIsFiltered) {
  // The length is given because the text contains NUL bytes; 17 counts the 16 written out and the
  // NUL that closes the literal. The literal is split after \x7F because a hex escape takes in
  // every hex digit that follows, and the E would become part of it.
  const std::string binary(
      "\x7F"
      "ELF\x02\x01\x01\0\0\0e\0\xFF\xFE t",
      17);
  const std::string file = Convert(binary);
  WriteFile("PLAIN.TXT", "ELFE T");
  ConvertFile(Request("PLAIN.TXT", "PLAIN.MID", 8), listener_);
  EXPECT_EQ(file, ReadFile("PLAIN.MID"));
}

TEST_F(ConvertFileTest, FailingInputLeavesNoFileAndTheEarlierOneAsItWas) {
  std::filesystem::create_directory(dir() / "DIR.TXT");
  WriteFile("EMPTY.TXT", "");
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {"MISSING.TXT", "File not found"},
      {"NONE/MISSING.TXT", "Path not found"},
      {"EMPTY.TXT", "Illegal function call"},
      {"DIR.TXT", "Path/File access error"},
  };
  WriteFile("OUT.MID", "earlier output");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const ErrorStop stop = StopFrom([&] { ConvertFile(Request(c.input, "OUT.MID", 8), listener_); });
    EXPECT_EQ(stop.message(), c.message);
    // Searching from position 0 only makes this a test of how the text begins. The stop may add an
    // explanation after the name, as it does for a text of a length that is not allowed.
    EXPECT_EQ(stop.where().rfind("while reading " + c.input, 0), 0u) << stop.where();
    // The exact list also shows that no temporary file stayed behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"DIR.TXT", "EMPTY.TXT", "OUT.MID"}));
    EXPECT_EQ(ReadFile("OUT.MID"), "earlier output");
  }
}

TEST_F(ConvertFileTest, OutputIsCreatedBeforeTheInputIsRead) {
  std::filesystem::create_directory(dir() / "OUT.MID");
  struct Case {
    std::string output;
    std::string message;
  };
  const Case cases[] = {
      {"NONE/OUT.MID", "Path not found"},
      {"OUT.MID", "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // The input is missing as well, but the output's failure comes first.
    const ErrorStop stop = StopFrom([&] { ConvertFile(Request("MISSING.TXT", c.output, 8), listener_); });
    EXPECT_EQ(stop.message(), c.message);
    EXPECT_EQ(stop.where(), "while creating " + c.output);
    EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"});
  }
  EXPECT_EQ(listener_.events, "");  // nothing was read, nothing echoed
}

TEST_F(ConvertFileTest, UnwritableDirectory) {
  AsOrdinaryUser([&] {
    std::filesystem::create_directory(dir() / "locked");
    WriteFile("NOTES.TXT", "E");
    ASSERT_EQ(chmod("locked", 0555), 0);
    const ErrorStop stop =
        StopFrom([&] { ConvertFile(Request("NOTES.TXT", "locked/NOTES.MID", 8), listener_); });
    EXPECT_EQ(stop.message(), "Permission denied");
  });
}

// A sink that fails like a full disk once `room` bytes are taken.
class FullDiskSink : public MemorySink {
 public:
  explicit FullDiskSink(std::uint32_t room, bool patches_fail = false)
      : room_(room), patches_fail_(patches_fail) {}
  void Append(std::string_view bytes) override {
    // Checked before anything is taken, so a refused piece leaves no part of itself behind and the
    // length never goes beyond `room_`.
    if (Length() + bytes.size() > room_) throw ErrorStop("Disk full", "while writing NOTES.MID");
    MemorySink::Append(bytes);
  }
  void WriteAt(std::uint32_t offset, std::string_view bytes) override {
    if (patches_fail_) throw ErrorStop("Device I/O error", "while writing NOTES.MID");
    MemorySink::WriteAt(offset, bytes);
  }

 private:
  std::uint32_t room_;
  bool patches_fail_;
};

TEST_F(ConvertFileTest, FailingWriterStopsTheConversion) {
  WriteFile("NOTES.TXT", "SOS");
  // SOS has nine elements and so needs 74 + 90 = 164 bytes, more than any of these rooms. Ten
  // bytes do not even hold the 65 of the template part.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {10, "header"}, {80, "events"}, {65 + 5 * 13, "end of track"}};
  for (const auto& [room, what] : cases) {
    SCOPED_TRACE(what);
    FullDiskSink sink(room);
    const ErrorStop stop = StopFrom([&] { ConvertText(Request("NOTES.TXT", "", 8), sink, listener_); });
    EXPECT_EQ(stop.message(), "Disk full");
    EXPECT_LE(sink.Length(), room);
  }
  // There is room for the whole file here, so Append cannot fail. The message comes from WriteAt
  // alone, which shows that the conversion goes back to bytes already written and lets a failure
  // there through.
  FullDiskSink failing_patch(100'000, true);
  EXPECT_EQ(StopFrom([&] { ConvertText(Request("NOTES.TXT", "", 8), failing_patch, listener_); }).message(),
            "Device I/O error");
}

TEST_F(ConvertFileTest, ConvertTextWritesTheSameBytesAsTheFile) {
  WriteFile("NOTES.TXT", "Hello world\n");
  MemorySink sink;
  const std::uint32_t length = ConvertText(Request("NOTES.TXT", "", 15), sink, listener_).length;
  ConvertFile(Request("NOTES.TXT", "NOTES.MID", 15), listener_);
  EXPECT_EQ(sink.bytes(), ReadFile("NOTES.MID"));
  EXPECT_EQ(length, sink.Length());
}

TEST_F(ConvertFileTest, DiskThatFillsUpLeavesNothingBehind) {
  // A file-size limit stands in for a full disk: small texts fail on the
  // last write, long ones on a chunk on the way.
  const std::pair<std::size_t, rlim_t> cases[] = {{10, 50}, {30'000, 100'000}};
  for (const auto& [text_size, limit] : cases) {
    SCOPED_TRACE(text_size);
    WriteFile("NOTES.TXT", std::string(text_size, 'H'));
    WriteFile("NOTES.MID", "earlier output");
    const int status = StatusOfChild([limit] {
      // By default SIGXFSZ ends a process that writes past the limit. Once it is ignored, the
      // write fails with an error that the conversion can report.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{limit, limit};
      // Lowers the hard limit too, which an ordinary process cannot raise again; in the child it
      // does not touch the tests that follow. The return values tell the failures apart: 2 for the
      // limit not set, 3 for the wrong stop, 4 for no stop.
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
      ConversionListener nobody;
      try {
        ConvertFile(Request("NOTES.TXT", "NOTES.MID", 8), nobody);
      } catch (const ErrorStop& stop) {
        return stop.message() == "Disk full" && stop.where() == "while writing NOTES.MID" ? 0 : 3;
      }
      return 4;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.MID", "NOTES.TXT"}));
    EXPECT_EQ(ReadFile("NOTES.MID"), "earlier output");
  }
}

// Every signal that would end the program ends the conversion the same
// clean way: the temporary file removed, the earlier output untouched, the
// status 128 + the signal's number.
TEST_F(ConvertFileTest, SignalDuringTheConversionLeavesNothingBehind) {
  WriteFile("NOTES.TXT", std::string(20'000, 'E'));
  WriteFile("NOTES.MID", "earlier output");
  const int signals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGQUIT, SIGUSR1,  SIGUSR2,
                         SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGXCPU, SIGPOLL,
                         SIGPWR,  SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
  for (const int signal_number : signals) {
    const int status = StatusOfChild([signal_number] {
      // Whatever the test runner left the signal at (a background job
      // ignores SIGINT), the program starts from the default.
      std::signal(signal_number, SIG_DFL);
      InstallSignalHandlers();
      // The handler has run by the time raise returns, so the signal has already arrived when the
      // conversion starts. The child can return 0 only if the handler lets it go on and
      // ConvertFile then throws ProgramEnd.
      raise(signal_number);
      ConversionListener nobody;
      try {
        ConvertFile(Request("NOTES.TXT", "NOTES.MID", 8), nobody);
      } catch (const ProgramEnd& end) {
        // SIGTERM, number 15, gives 143, for example. A different status is told as 5, and a
        // conversion that runs to its end as 6.
        return end.status == 128 + signal_number ? 0 : 5;
      }
      return 6;
    });
    EXPECT_EQ(status, 0) << "signal " << signal_number;
    EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.MID", "NOTES.TXT"})) << signal_number;
    EXPECT_EQ(ReadFile("NOTES.MID"), "earlier output");
  }
}

}  // namespace
}  // namespace morsemid
