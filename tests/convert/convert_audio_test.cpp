#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/last_resort.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/outputs/output_table.h"
#include "convert/midi/midi_file.h"
#include "support/child_process.h"
#include "support/audio_file.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::StatusOfChild;

using testing::DecodedAudio;
using testing::ReadAudio;
using testing::StopFrom;

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

ConversionRequest Request(const char* format, std::string input, std::string output, int wpm) {
  ConversionRequest request;
  request.input_name = std::move(input);
  request.output_name = std::move(output);
  request.wpm = wpm;
  request.format = HandlerNamed(format);
  return request;
}

// The events of a MIDI file's track: each one's delta time and where its
// status byte lies.
struct MidiEvent {
  std::int64_t delta;
  std::size_t status_at;
};

std::vector<MidiEvent> MidiEvents(const std::string& file) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
  std::vector<MidiEvent> events;
  std::size_t at = kHeaderSize;
  while (at < file.size()) {
    std::int64_t delta = 0;
    while (byte(at) & 0x80) delta = delta << 7 | (byte(at++) & 0x7F);
    delta = delta << 7 | byte(at++);
    events.push_back({delta, at});
    at += 3;  // a note event (status, key, velocity), or the end of track (FF 2F 00)
  }
  return events;
}

// The playing time of a MIDI file: the sum of its delta times (240 ticks a
// quarter note) at its tempo, in microseconds.
double MidiPlayingMicroseconds(const std::string& file) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
  const double tempo = byte(34) << 16 | byte(35) << 8 | byte(36);
  std::int64_t ticks = 0;
  for (const MidiEvent& event : MidiEvents(file)) ticks += event.delta;
  return static_cast<double>(ticks) * tempo / kTicksPerUnit;
}

// Records what a listener hears of the progress.
struct ProgressListener : ConversionListener {
  void Progress(std::uint64_t done, std::uint64_t total) override {
    ++reports;
    last_done = done;
    last_total = total;
  }
  void LaidDown(double seconds) override { audio_seconds = seconds; }
  int reports = 0;
  std::uint64_t last_done = 0;
  std::uint64_t last_total = 0;
  double audio_seconds = -1;
};

class ConvertAudioTest : public testing::TempDirTest,
                         public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Output() const {
    return "NOTES." + HandlerNamed(GetParam())->Extension();
  }
};

// The audio file lasts exactly as long as the MIDI file of the same text
// plays, and carries the input's name and the speed as its title.
TEST_P(ConvertAudioTest, LastsAsLongAsTheMidiFilePlays) {
  WriteFile("NOTES.TXT", "CQ CQ DE MORSEMID 73");
  ProgressListener midi_progress;
  ConvertFile(Request("mid", "NOTES.TXT", "NOTES.MID", 13), midi_progress);
  const double midi_us = MidiPlayingMicroseconds(ReadFile("NOTES.MID"));
  // The MIDI file tells its playing time as it goes, as every output does.
  EXPECT_NEAR(midi_progress.audio_seconds, midi_us / 1e6, 1e-6);
  ProgressListener progress;
  const ConversionResult result =
      ConvertFile(Request(GetParam(), "NOTES.TXT", Output(), 13), progress);
  ASSERT_TRUE(result.audio.has_value());
  const std::int64_t expected = std::llround(midi_us * kDefaultSampleRate / 1e6);
  EXPECT_EQ(result.audio->samples, expected);
  EXPECT_EQ(result.output_path, Output());
  EXPECT_EQ(Names(), Sorted({"NOTES.MID", Output(), "NOTES.TXT"}));
  const DecodedAudio audio = ReadAudio(Output());
  EXPECT_EQ(audio.title, "NOTES.TXT [13 WPM]");
  EXPECT_EQ(audio.sample_rate, kDefaultSampleRate);
  EXPECT_GE(static_cast<std::int64_t>(audio.samples.size()), expected);
  // Progress reached the end of the text and the end of the audio.
  EXPECT_GT(progress.reports, 0);
  EXPECT_EQ(progress.last_done, progress.last_total);
  EXPECT_DOUBLE_EQ(progress.audio_seconds, result.audio->seconds);
}

// A player shows the title as it stands: the controls of a file name are
// replaced, the rest of it kept.
TEST_P(ConvertAudioTest, TitleCarriesNoControlCharacter) {
  const std::string name = "N\x1b]2;X\x07\xc2\x9b" "\xc3\xa0.TXT";
  WriteFile(name, "E");
  ConversionListener nobody;
  ConvertFile(Request(GetParam(), name, Output(), 13), nobody);
  EXPECT_EQ(ReadAudio(Output()).title,
            "N\xef\xbf\xbd]2;X\xef\xbf\xbd\xef\xbf\xbd\xc3\xa0.TXT [13 WPM]");
}

TEST_P(ConvertAudioTest, FailingInputLeavesNoFileAndTheEarlierOneAsItWas) {
  WriteFile("EMPTY.TXT", "");
  WriteFile(Output(), "earlier output");
  for (const auto& [input, message] : {std::pair{"MISSING.TXT", "File not found"},
                                       std::pair{"EMPTY.TXT", "Illegal function call"}}) {
    SCOPED_TRACE(input);
    ConversionListener nobody;
    const ErrorStop stop =
        StopFrom([&] { ConvertFile(Request(GetParam(), input, Output(), 20), nobody); });
    EXPECT_EQ(stop.message(), message);
    EXPECT_EQ(Names(), Sorted({"EMPTY.TXT", Output()}));
    EXPECT_EQ(ReadFile(Output()), "earlier output");
  }
}

// A full disk during the encoding (a file-size limit, SIGXFSZ ignored as
// the program does): "Disk full", no temporary file, the earlier file kept.
TEST_P(ConvertAudioTest, DiskThatFillsUpLeavesNothingBehind) {
  WriteFile("NOTES.TXT", std::string(3000, 'H'));
  WriteFile(Output(), "earlier output");
  const std::string output = Output();
  const int status = StatusOfChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{30'000, 30'000};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
    ConversionListener nobody;
    try {
      ConvertFile(Request(GetParam(), "NOTES.TXT", output, 20), nobody);
    } catch (const ErrorStop& stop) {
      return stop.message() == "Disk full" && stop.where() == "while writing " + output ? 0 : 3;
    }
    return 4;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Names(), Sorted({Output(), "NOTES.TXT"}));
  EXPECT_EQ(ReadFile(Output()), "earlier output");
}

TEST_P(ConvertAudioTest, SignalDuringTheConversionLeavesNothingBehind) {
  WriteFile("NOTES.TXT", std::string(2000, 'E'));
  WriteFile(Output(), "earlier output");
  const std::string output = Output();
  const int status = StatusOfChild([&] {
    InstallSignalHandlers();
    raise(SIGTERM);
    ConversionListener nobody;
    try {
      ConvertFile(Request(GetParam(), "NOTES.TXT", output, 20), nobody);
    } catch (const ProgramEnd& end) {
      return end.status == 128 + SIGTERM ? 0 : 5;
    }
    return 6;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Names(), Sorted({Output(), "NOTES.TXT"}));
  EXPECT_EQ(ReadFile(Output()), "earlier output");
}

// A crash in the middle of writing (here the listener's, as it could be a
// codec's): the temporary file goes from the signal's handler, the earlier
// file stays, and the crash still ends the process.
TEST_P(ConvertAudioTest, CrashDuringTheConversionLeavesNothingBehind) {
  WriteFile("NOTES.TXT", std::string(2000, 'E'));
  WriteFile(Output(), "earlier output");
  const std::string output = Output();
  const int status = StatusOfChild([&] {
    dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);  // the crash's line
    InstallLastResort();
    struct CrashingListener : ConversionListener {
      int signs = 0;
      void Keyed(std::string_view) override {
        if (++signs == 500) raise(SIGSEGV);
      }
    } crashing;
    ConvertFile(Request(GetParam(), "NOTES.TXT", output, 20), crashing);
    return 0;
  });
  EXPECT_EQ(status, 128 + SIGSEGV);
  EXPECT_EQ(Names(), Sorted({Output(), "NOTES.TXT"}));
  EXPECT_EQ(ReadFile(Output()), "earlier output");
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertAudioTest,
                         ::testing::Values("wav", "flac", "ogg", "opus", "mp3"));

class NamedOutputTest : public testing::TempDirTest {};

// Settings are checked once, with the request (CheckSettings); one the
// codec refuses that reaches the conversion all the same stops it with
// nothing left behind.
TEST_F(NamedOutputTest, SettingsTheCodecRefusesLeaveNoFile) {
  WriteFile("NOTES.TXT", "PARIS");
  ConversionRequest request = Request("opus", "NOTES.TXT", "NOTES.OPUS", 20);
  request.settings.sample_rate = 44100;
  ConversionListener nobody;
  const ErrorStop stop = StopFrom([&] { ConvertFile(request, nobody); });
  EXPECT_EQ(stop.message(), "Illegal function call");
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.TXT"}));
}


// With -o the output is the path as given: an existing file differing only
// in letter case is not the one replaced.
TEST_F(NamedOutputTest, ANamedOutputIsThePathAsGiven) {
  WriteFile("NOTES.TXT", "E");
  WriteFile("OUT.WAV", "another file");
  ConversionRequest request = Request("wav", "NOTES.TXT", "out.wav", 20);
  request.output_named = true;
  ConversionListener nobody;
  EXPECT_EQ(ConvertFile(request, nobody).output_path, "out.wav");
  EXPECT_EQ(ReadFile("OUT.WAV"), "another file");
  EXPECT_EQ(ReadAudio("out.wav").channels, 1);
}

// -o naming the text itself (or a link to it) is refused before anything
// is written: the text stays as it was.
TEST_F(NamedOutputTest, TheTextItselfIsNeverTheOutput) {
  WriteFile("NOTES.TXT", "PARIS");
  std::filesystem::create_symlink("NOTES.TXT", "link.wav");
  for (const auto& [format, output] : {std::pair{"wav", "NOTES.TXT"}, std::pair{"mid", "NOTES.TXT"},
                                       std::pair{"flac", "link.wav"}, std::pair{"mp3", "./NOTES.TXT"}}) {
    SCOPED_TRACE(output);
    ConversionRequest request = Request(format, "NOTES.TXT", output, 20);
    request.output_named = true;
    ConversionListener nobody;
    const ErrorStop stop = StopFrom([&] { ConvertFile(request, nobody); });
    EXPECT_EQ(stop.message(), "Path/File access error");
    EXPECT_EQ(stop.where(), "while creating " + std::string(output) + " (it is the text being read)");
    EXPECT_EQ(ReadFile("NOTES.TXT"), "PARIS");
    EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.TXT", "link.wav"}));
  }
}

TEST(MidiKeyForToneTest, TheNearestKeyOfEqualTemperament) {
  for (const auto& [hz, key] : {std::pair{740.0, 78}, std::pair{440.0, 69}, std::pair{466.0, 70},
                                std::pair{452.0, 69}, std::pair{453.0, 70}, std::pair{200.0, 55},
                                std::pair{2000.0, 95}, std::pair{600.0, 74}}) {
    EXPECT_EQ(MidiKeyForTone(hz), key) << hz;
  }
}

class MidiKeyTest : public testing::TempDirTest {};

// In the MIDI file the tone picks the key of every note event; nothing
// else changes.
TEST_F(MidiKeyTest, TheToneSetsTheKeyOfEveryNote) {
  WriteFile("NOTES.TXT", "PARIS PARIS");
  ConversionListener nobody;
  ConvertFile(Request("mid", "NOTES.TXT", "DEFAULT.MID", 12), nobody);
  ConversionRequest request = Request("mid", "NOTES.TXT", "A4.MID", 12);
  request.settings.tone_hz = 440;
  ConvertFile(request, nobody);
  const std::string standard = ReadFile("DEFAULT.MID");
  const std::string a4 = ReadFile("A4.MID");
  ASSERT_EQ(a4.size(), standard.size());
  std::string expected = standard;
  int notes = 0;
  for (const MidiEvent& event : MidiEvents(standard)) {
    const auto status = static_cast<unsigned char>(standard[event.status_at]);
    if (status != kNoteOn && status != kNoteOff) continue;
    EXPECT_EQ(static_cast<unsigned char>(standard[event.status_at + 1]), kMorseKey);
    expected[event.status_at + 1] = 69;
    ++notes;
  }
  // PARIS twice: 14 elements each, a note-on and a note-off for each one,
  // and the last event after the final gap.
  EXPECT_EQ(notes, 2 * 2 * 14 + 1);
  EXPECT_EQ(a4, expected);
}

}  // namespace
}  // namespace morsemid
