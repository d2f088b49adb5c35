/*
 * Checks that output options on the command line end in the right request or the right refusal,
 * and that the summary and the help are worded as expected. Arguments pass through
 * ParseCommandLine; an accepted line goes on to ApplyOutputOptions, which fills the format, the
 * output name and the audio settings of a request, while a refused one carries its message itself.
 * The expected texts are written out in full, so a change of wording, range or default has to be
 * made here as well.
 */
#include "app/output_options.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

// An accepted command line with the format, output name and naming flag it must produce. A
// positional X plays no part in the expected name, which comes from the input name set in the
// test.
struct ChoiceCase {
  std::vector<std::string> arguments;
  const char* format;
  const char* output;  // for the input NOTES.TXT
  // Tells a path the user gave with -o or --output from a name derived from the input.
  bool named;
};

class OutputChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The format is --format's, else -o's extension, else MIDI; the output is
// -o's path as given, or the input's name with the format's extension.
TEST_P(OutputChoiceTest, FormatAndNameFollowTheOptions) {
  const ChoiceCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  // A refused line ends the test at this point and shows its error, instead of failing later on a
  // request built from it.
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  ConversionRequest request;
  // Needed before the options are applied: without -o the output name is this one with a new
  // extension, as NOTES.TXT to NOTES.MID.
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(line, request);
  EXPECT_EQ(request.format->name, c.format);
  EXPECT_EQ(request.output_name, c.output);
  EXPECT_EQ(request.output_named, c.named);
}

// --format outranks the extension even when the two disagree: x.wav with --format mp3 is accepted,
// keeps its name and gets the mp3 format. The extension counts only when --format is absent, as
// with lesson.flac. Formats match in any case, so MP3 finds mp3 and .Ogg finds ogg, while the
// given path keeps its capitals.
INSTANTIATE_TEST_SUITE_P(
    Options, OutputChoiceTest,
    ::testing::Values(ChoiceCase{{"--wpm", "5", "X"}, "mid", "NOTES.MID", false},
                      ChoiceCase{{"--format", "wav", "X"}, "wav", "NOTES.WAV", false},
                      ChoiceCase{{"--format=MP3", "X"}, "mp3", "NOTES.MP3", false},
                      ChoiceCase{{"--format", "opus"}, "opus", "NOTES.OPUS", false},
                      ChoiceCase{{"-o", "lesson.flac", "X"}, "flac", "lesson.flac", true},
                      ChoiceCase{{"--output=out/Lesson.Ogg", "X"}, "ogg", "out/Lesson.Ogg", true},
                      ChoiceCase{{"-o", "x.wav", "--format", "mp3"}, "mp3", "x.wav", true},
                      ChoiceCase{{"-o", "x.bin", "--format", "flac"}, "flac", "x.bin", true},
                      ChoiceCase{{"-o", "x.mid"}, "mid", "x.mid", true}));

TEST(OutputOptionsTest, TheToneAndItsEncodingReachTheRequest) {
  // All four values are away from their defaults, so none can pass by being ignored; MP3 is one of
  // the formats that also takes a bitrate.
  const CommandLine line = ParseCommandLine({"--format", "mp3", "--tone", "612.5", "--rate",
                                             "22050", "--rise", "2.5", "--bitrate", "48", "X"});
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  ConversionRequest request;
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(line, request);
  EXPECT_DOUBLE_EQ(request.audio.tone_hz, 612.5);
  EXPECT_EQ(request.audio.sample_rate, 22050);
  EXPECT_DOUBLE_EQ(request.audio.rise_ms, 2.5);
  EXPECT_EQ(request.audio.bitrate_kbps, 48);
}

TEST(OutputOptionsTest, DefaultsAreTheStandardTone) {
  ConversionRequest request;
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(ParseCommandLine({"--format", "wav"}), request);
  EXPECT_DOUBLE_EQ(request.audio.tone_hz, 740);
  EXPECT_EQ(request.audio.sample_rate, 16000);
  EXPECT_DOUBLE_EQ(request.audio.rise_ms, 5);
  // Filled in even for WAV, for which --bitrate is refused.
  EXPECT_EQ(request.audio.bitrate_kbps, 32);
}

// A command line that must be refused, with the complete message expected for it.
struct RefusalCase {
  std::vector<std::string> arguments;
  const char* error;
};

class OutputRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OutputRefusalTest, IsAUsageErrorThatSaysWhy) {
  const RefusalCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  // Checked together with the text, since a message alone would not prove that the line was
  // refused as a usage error.
  EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
  EXPECT_EQ(line.error, c.error);
}

// A value can be refused for three reasons. It may not be a number at all, as 'high', 'nan' or
// '16k', and is then quoted. It may lie outside the range, as 2000.5 Hz just above 2000. Or the
// format may not take it: 22050 lies between 8000 and 48000 but is not among the rates of Ogg
// Opus, and 96 kbit/s is above the 64 that MP3 allows at 8000 Hz. --jobs is checked even when the
// output is MIDI.
INSTANTIATE_TEST_SUITE_P(
    Options, OutputRefusalTest,
    ::testing::Values(
        RefusalCase{{"--format", "aiff", "X"},
                    "--format aiff: the format must be one of mid, wav, flac, ogg, opus, mp3"},
        RefusalCase{{"--format"}, "--format needs a value"},
        RefusalCase{{"-o", "notes.xyz", "X"},
                    "-o notes.xyz: the extension names no format; end the name in .mid, .wav, "
                    ".flac, .ogg, .opus or .mp3, or give --format"},
        RefusalCase{{"-o", "NOTES", "X"},
                    "-o NOTES: the extension names no format; end the name in .mid, .wav, "
                    ".flac, .ogg, .opus or .mp3, or give --format"},
        RefusalCase{{"-o=", "X"}, "-o needs the name of the file to write"},
        RefusalCase{{"--tone", "high", "X"}, "--tone needs a number, not 'high'"},
        RefusalCase{{"--tone", "nan", "X"}, "--tone needs a number, not 'nan'"},
        RefusalCase{{"--tone", "150", "X"}, "--tone 150: the tone must be from 200 to 2000 Hz"},
        RefusalCase{{"--format", "wav", "--tone", "2000.5"},
                    "--tone 2000.5: the tone must be from 200 to 2000 Hz"},
        RefusalCase{{"--rate", "8000", "X"},
                    "--rate applies to audio files only: give --format wav, flac, ogg, opus or mp3"},
        RefusalCase{{"--rise", "3", "X"},
                    "--rise applies to audio files only: give --format wav, flac, ogg, opus or mp3"},
        RefusalCase{{"--format", "wav", "--rate", "16k"}, "--rate needs a whole number, not '16k'"},
        RefusalCase{{"--format", "mp3", "--jobs", "0"}, "--jobs 0: the threads must be from 1 to 24"},
        RefusalCase{{"--jobs", "25", "X"}, "--jobs 25: the threads must be from 1 to 24"},
        RefusalCase{{"--jobs", "all", "X"}, "--jobs needs a whole number, not 'all'"},
        RefusalCase{{"--format", "flac", "--rate", "96000"},
                    "--rate 96000: FLAC takes a sample rate of 8000 to 48000 Hz"},
        RefusalCase{{"--format", "opus", "--rate", "22050"},
                    "--rate 22050: Ogg Opus takes a sample rate of 8000, 12000, 16000, 24000 or "
                    "48000 Hz"},
        RefusalCase{{"--format", "wav", "--rise", "25"},
                    "--rise 25: the rise must be from 0 to 20 ms"},
        RefusalCase{{"--format", "wav", "--bitrate", "64"},
                    "--bitrate: WAV has no bitrate to set (MP3 and Opus have)"},
        RefusalCase{{"--format", "ogg", "--bitrate", "64"},
                    "--bitrate: Ogg Vorbis has no bitrate to set (MP3 and Opus have)"},
        RefusalCase{{"-o", "a.mp3", "--rate", "8000", "--bitrate", "96"},
                    "--bitrate 96: MP3 at 8000 Hz takes 8 to 64 kbit/s"}));

TEST(OutputOptionsTest, TheSummaryStatesTheAudioAndAShortenedRise) {
  AudioSummary summary;
  // Shown as minutes and seconds: 33 × 60 = 1980, and the remaining 48.54 is padded to 48.540.
  summary.seconds = 2028.54;
  summary.bytes = 8114672;
  summary.rise_ms = 5;
  // FormatByName's result is dereferenced at once, so the name has to be a known format.
  EXPECT_EQ(AudioSummaryText(*FormatByName("mp3"), {20, {}, 0}, summary),
            "MP3, 20 WPM, 33:48.540 of audio, 8114672 bytes");
  summary.rise_ms = 14.9375;
  // This flag adds the clause about the rise; the 5 ms of the first summary went unmentioned
  // without it.
  summary.rise_shortened = true;
  EXPECT_EQ(AudioSummaryText(*FormatByName("ogg"), {40, {}, 0}, summary),
            "Ogg Vorbis, 40 WPM, 33:48.540 of audio, 8114672 bytes, rise cut to 14.9 ms (a dot)");
  // Cleared because the summary object is shared by all three checks; otherwise the rise clause
  // would appear beside the bitrate's.
  summary.rise_shortened = false;
  summary.bitrate_kbps = 24;
  summary.bitrate_raised = true;
  EXPECT_EQ(AudioSummaryText(*FormatByName("mp3"), {60, {}, 0}, summary),
            "MP3, 60 WPM, 33:48.540 of audio, 8114672 bytes, bitrate raised to 24 kbit/s for the "
            "gapless tag");
}

TEST(OutputOptionsTest, HelpListsEachOptionWithItsRangeAndDefault) {
  const std::string usage = UsageText();
  // Each part is matched with its line breaks and indentation, so rewrapping the help means
  // changing these strings too. Literals with no comma between them form a single part.
  for (const char* part :
       {"  --format FMT     the file to write: mid (the default), wav, flac,\n"
        "                   ogg (Vorbis), opus or mp3\n",
        "  -o, --output PATH\n                   write PATH, exactly as given",
        "  --tone HZ        the pitch, 200 to 2000 Hz (default 740",
        "  --rate HZ        audio sample rate, 8000 to 48000 (default 16000; Opus 8000,\n"
        "                   12000, 16000, 24000 or 48000)\n",
        "  --rise MS        rise and fall of each tone, 0 to 20 ms (default 5)",
        "  --bitrate KBPS   bitrate of an MP3 or Opus file (default 32)\n"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace morsemid
