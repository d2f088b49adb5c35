/*
 * Runs argument lists through ParseCommandLine and checks either the conversion request they lead
 * to or the exact refusal. On the accepted path a test gives the request its input name, then
 * ApplyOutputOptions fills in the format, the output name and the settings; a refusal is read from
 * the parsed line itself, before a request exists. The summary and help tests compare finished
 * text, and the help is also compared with the handler tables it is built from. The last test
 * registers an output of its own and follows it through parsing, help and the setting checks.
 */
#include "app/options/output_options.h"

#include <gtest/gtest.h>

#include "convert/timing/extra_word_space.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_table.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// One accepted command line and what it must lead to. The arguments start after the program's
// name, and a positional X merely stands for an input: the output name comes from the input name
// the test sets, not from X.
struct ChoiceCase {
  std::vector<std::string> arguments;
  const char* format;
  const char* output;  // for the input NOTES.TXT
  // True in the rows that give -o or --output, false where the output name is made from the
  // input's.
  bool named;
};

class OutputChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The format is --format's, else -o's extension, else MIDI; the output is
// -o's path as given, or the input's name with the format's extension.
TEST_P(OutputChoiceTest, FormatAndNameFollowTheOptions) {
  const ChoiceCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  // Stops here if the line was refused, printing the parser's reason, so that the checks below do
  // not run on options that were not accepted.
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  ConversionRequest request;
  // Must be set before ApplyOutputOptions, which swaps its extension when no -o is given:
  // NOTES.TXT with wav becomes NOTES.WAV.
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(line, request);
  EXPECT_EQ(request.format->name, c.format);
  EXPECT_EQ(request.output_name, c.output);
  EXPECT_EQ(request.output_named, c.named);
}

// The rows pair up to show which option wins. x.ogg alone means ogg, but with --format opus it is
// opus under the same name, as Opus may use .ogg. x.bin and /dev/null name no format, so --format
// decides and the path stays untouched. Case is ignored when matching (MP3, .Ogg, .WAV) but kept
// in a path given with -o. The opus row without X shows that a line with no input still parses as
// a run.
INSTANTIATE_TEST_SUITE_P(
    Options, OutputChoiceTest,
    ::testing::Values(ChoiceCase{{"--wpm", "5", "X"}, "mid", "NOTES.MID", false},
                      ChoiceCase{{"--format", "wav", "X"}, "wav", "NOTES.WAV", false},
                      ChoiceCase{{"--format=MP3", "X"}, "mp3", "NOTES.MP3", false},
                      ChoiceCase{{"--format", "opus"}, "opus", "NOTES.OPUS", false},
                      ChoiceCase{{"-o", "lesson.flac", "X"}, "flac", "lesson.flac", true},
                      ChoiceCase{{"--output=out/Lesson.Ogg", "X"}, "ogg", "out/Lesson.Ogg", true},
                      ChoiceCase{{"-o", "x.bin", "--format", "flac"}, "flac", "x.bin", true},
                      ChoiceCase{{"-o", "/dev/null", "--format", "wav"}, "wav", "/dev/null", true},
                      ChoiceCase{{"-o", "x.WAV", "--format", "wav"}, "wav", "x.WAV", true},
                      ChoiceCase{{"-o", "x.ogg", "--format", "opus"}, "opus", "x.ogg", true},
                      ChoiceCase{{"-o", "x.ogg"}, "ogg", "x.ogg", true},
                      ChoiceCase{{"-o", "x.mid"}, "mid", "x.mid", true}));

TEST(OutputOptionsTest, TheToneAndItsEncodingReachTheRequest) {
  // MP3 is used because it accepts all four settings. Each value differs from its default (740,
  // 16000, 5 and 32), so an option lost on the way would show up as the default.
  const CommandLine line = ParseCommandLine({"--format", "mp3", "--tone", "612.5", "--rate",
                                             "22050", "--rise", "2.5", "--bitrate", "48", "X"});
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  ConversionRequest request;
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(line, request);
  EXPECT_DOUBLE_EQ(request.settings.tone_hz, 612.5);
  EXPECT_EQ(request.settings.sample_rate, 22050);
  EXPECT_DOUBLE_EQ(request.settings.rise_ms, 2.5);
  EXPECT_EQ(request.settings.bitrate_kbps, 48);
}

TEST(OutputOptionsTest, DefaultsAreTheStandardTone) {
  ConversionRequest request;
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(ParseCommandLine({"--format", "wav"}), request);
  EXPECT_DOUBLE_EQ(request.settings.tone_hz, 740);
  EXPECT_EQ(request.settings.sample_rate, 16000);
  EXPECT_DOUBLE_EQ(request.settings.rise_ms, 5);
  // WAV refuses --bitrate, yet the field still holds 32, so a reader of the settings cannot take a
  // filled bitrate as a sign that the format uses one.
  EXPECT_EQ(request.settings.bitrate_kbps, 32);
}

// One refused command line. The error is the whole message without the "morsemid: " that the
// program puts before it when reporting.
struct RefusalCase {
  std::vector<std::string> arguments;
  const char* error;
};

class OutputRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OutputRefusalTest, IsAUsageErrorThatSaysWhy) {
  const RefusalCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  // The refusal has to come from parsing alone: ApplyOutputOptions is not called here, so a check
  // moved there would fail this test.
  EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
  EXPECT_EQ(line.error, c.error);
}

// The wording depends on how far a value gets. A missing value "needs a value"; text that is no
// number, nan included, is quoted back with the range; a number outside the range is repeated as
// typed. Whether a setting applies depends on the output: --tone 150 without a format gets a range
// error because MIDI takes a tone, while --rate 8000 is refused outright. Limits can depend on
// another option: 96 kbit/s lies within MP3's overall 8 to 320, but at 8000 Hz the top is 64.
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
        RefusalCase{{"--tone", "high", "X"}, "--tone needs a number from 200 to 2000, not 'high'"},
        RefusalCase{{"--tone", "nan", "X"}, "--tone needs a number from 200 to 2000, not 'nan'"},
        RefusalCase{{"--tone", "150", "X"}, "--tone 150: the tone must be from 200 to 2000 Hz"},
        RefusalCase{{"--format", "wav", "--tone", "2000.5"},
                    "--tone 2000.5: the tone must be from 200 to 2000 Hz"},
        RefusalCase{{"--rate", "8000", "X"},
                    "--rate does not apply to MIDI: give --format wav, flac, ogg, opus or mp3"},
        RefusalCase{{"--rise", "3", "X"},
                    "--rise does not apply to MIDI: give --format wav, flac, ogg, opus or mp3"},
        RefusalCase{{"--print", "--rise", "3", "X"},
                    "--rise does not apply to the code as text: give --format wav, flac, ogg, "
                    "opus or mp3"},
        RefusalCase{{"--format", "wav", "--rate", "16k"}, "--rate needs a whole number from 8000 to 48000, not '16k'"},
        RefusalCase{{"--format", "mp3", "--jobs", "0"}, "--jobs 0: the threads must be from 1 to 24"},
        RefusalCase{{"--jobs", "25", "X"}, "--jobs 25: the threads must be from 1 to 24"},
        RefusalCase{{"--jobs", "all", "X"}, "--jobs needs a whole number from 1 to 24, not 'all'"},
        RefusalCase{{"--format", "flac", "--rate", "96000"},
                    "--rate 96000: FLAC takes a sample rate of 8000 to 48000 Hz"},
        RefusalCase{{"--format", "opus", "--rate", "22050"},
                    "--rate 22050: Ogg Opus takes a sample rate of 8000, 12000, 16000, 24000 or "
                    "48000 Hz"},
        RefusalCase{{"--format", "wav", "--rise", "25"},
                    "--rise 25: the rise must be from 0 to 20 ms"},
        RefusalCase{{"--format", "wav", "--bitrate", "64"},
                    "--bitrate does not apply to WAV: give --format opus or mp3"},
        RefusalCase{{"--format", "ogg", "--bitrate", "64"},
                    "--bitrate does not apply to Ogg Vorbis: give --format opus or mp3"},
        // The name of another output's file is refused, whatever its case;
        // Opus's own .ogg is not.
        RefusalCase{{"--format", "wav", "-o", "x.mp3", "X"},
                    "-o x.mp3: the extension is that of mp3, but --format is wav; end the name "
                    "in .wav or leave out --format"},
        RefusalCase{{"-o", "Lesson.MID", "--format", "opus", "X"},
                    "-o Lesson.MID: the extension is that of mid, but --format is opus; end the "
                    "name in .opus or .ogg or leave out --format"},
        RefusalCase{{"--format", "ogg", "-o", "x.opus", "X"},
                    "-o x.opus: the extension is that of opus, but --format is ogg; end the name "
                    "in .ogg or leave out --format"},
        RefusalCase{{"-o", "-", "X"},
                    "-o -: the extension names no format; end the name in .mid, .wav, .flac, "
                    ".ogg, .opus or .mp3, or give --format"},
        // A number too large for any range is out of range, as typed.
        RefusalCase{{"--format", "wav", "--rate", "99999999999999999999"},
                    "--rate 99999999999999999999: WAV takes a sample rate of 8000 to 48000 Hz"},
        RefusalCase{{"--tone", "1e999", "X"},
                    "--tone 1e999: the tone must be from 200 to 2000 Hz"},
        RefusalCase{{"--format", "wav", "--rise", "-1e400"},
                    "--rise -1e400: the rise must be from 0 to 20 ms"},
        RefusalCase{{"--tone", "1e99999999999999999999", "X"},
                    "--tone 1e99999999999999999999: the tone must be from 200 to 2000 Hz"},
        RefusalCase{{"-o", "a.mp3", "--rate", "8000", "--bitrate", "96"},
                    "--bitrate 96: MP3 at 8000 Hz takes 8 to 64 kbit/s"}));

TEST(OutputOptionsTest, TheSummaryStatesTheAudioAndAShortenedRise) {
  AudioSummary summary;
  // 33 minutes are 1980 seconds, which leaves 48.54, printed with three decimals as 33:48.540.
  summary.seconds = 2028.54;
  summary.bytes = 8114672;
  summary.rise_ms = 5;
  // The handler supplies the name shown, "MP3", and the 20 becomes "20 WPM". The pointer is
  // dereferenced directly, so the name must be that of a registered output. The rise of 5 ms is
  // not mentioned because it was not shortened.
  EXPECT_EQ(AudioSummaryText(*HandlerNamed("mp3"), {20, {}, 0, {}}, summary),
            "MP3, 20 WPM, 33:48.540 of audio, 8114672 bytes");
  // Printed with one decimal, so 14.9375 appears as 14.9.
  summary.rise_ms = 14.9375;
  summary.rise_shortened = true;
  EXPECT_EQ(AudioSummaryText(*HandlerNamed("ogg"), {40, {}, 0, {}}, summary),
            "Ogg Vorbis, 40 WPM, 33:48.540 of audio, 8114672 bytes, rise cut to 14.9 ms (a dot)");
  // The same summary is used again, so the flag has to be cleared. The rise stays at 14.9375 and
  // still vanishes from the text, which shows that the flag alone brings it in.
  summary.rise_shortened = false;
  summary.bitrate_kbps = 24;
  summary.bitrate_raised = true;
  EXPECT_EQ(AudioSummaryText(*HandlerNamed("mp3"), {60, {}, 0, {}}, summary),
            "MP3, 60 WPM, 33:48.540 of audio, 8114672 bytes, bitrate raised to 24 kbit/s for the "
            "gapless tag");
}

TEST(OutputOptionsTest, HelpListsEachOptionWithItsRangeAndDefault) {
  const std::string usage = UsageText();
  // Neighbouring literals without a comma join into one part, so a lost comma would merge two
  // checks into one string that is not found. The parts hold line breaks and padding, so a change
  // of wrapping or column in the help fails here too. The tone's part ends before the closing
  // bracket and leaves the rest of that line free.
  for (const char* part :
       {"  --format FMT     the file to write, one of:\n"
        "                     mid   a Standard MIDI File (the default)\n"
        "                     wav   WAV, 16-bit PCM\n",
        "                     opus  Ogg Opus (named .opus, or .ogg)\n"
        "                     mp3   MP3\n",
        "  -o, --output PATH\n                   write PATH, exactly as given",
        "  --tone HZ        the pitch, 200 to 2000 Hz (default 740",
        "  --rate HZ        audio sample rate, 8000 to 48000 (default 16000; Ogg Opus\n"
        "                   8000, 12000, 16000, 24000 or 48000; MP3 8000, 11025, 12000,\n",
        "  --rise MS        rise and fall of each tone, 0 to 20 ms (default 5)",
        "  --bitrate KBPS   bitrate in kbit/s for opus or mp3 (default 32; Ogg Opus 6 to\n"
        "                   256; MP3 8 to 320 as its rate allows)\n"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

// The figures of --help are the tables': the speeds and the extra word
// space, each output's help line, and each setting's range and default as
// its row has them.
TEST(OutputOptionsTest, HelpTakesItsFiguresFromTheTable) {
  const std::string usage = UsageText();
  // The text may be wrapped anywhere a blank stands.
  std::string flat = usage;
  // Joins wrapped lines: a line break and 19 blanks, 20 characters in all, become one blank, so
  // "12000,", a break and "16000" read "12000, 16000". The count must equal the length of the
  // searched text, or blanks stay behind or words are eaten. Each pass removes a line break, so
  // the loop ends.
  for (std::size_t at; (at = flat.find("\n                   ")) != std::string::npos;) {
    flat.replace(at, 20, " ");
  }
  // Leaves the bracket open because more text follows the range in the help: limits of 2 and 60
  // give "(2 to 60", and the caller adds the semicolon.
  const auto range = [](const SpeedRange& r) {
    return "(" + std::to_string(r.lowest) + " to " + std::to_string(r.highest);
  };
  EXPECT_NE(flat.find("words per minute " + range(kCommandLineWpmRange) + ";"), std::string::npos);
  EXPECT_NE(flat.find("characters per minute " + range(kCommandLineCpmRange) + ";"),
            std::string::npos);
  EXPECT_NE(flat.find("(0 to " + std::to_string(kMaxExtraWordSpace) + "; default 0)"),
            std::string::npos);
  for (const OutputHandler* handler : OutputHandlers()) {
    // A handler that writes no file needs no line in the list of formats, but its settings are
    // still looked up below.
    if (handler->writes_file()) {
      std::string line(handler->name);
      // Pads the name to the help's column: "mid" gets three blanks and "opus" two, to make six
      // characters. A name of six or more still gets one blank, so it does not run into its
      // description.
      line.resize(std::max<std::size_t>(line.size() + 1, 6), ' ');
      // Looked up in the wrapped text, because these lines are indented deeper than 19 blanks and
      // each must end with its own line break.
      EXPECT_NE(usage.find("  " + line + std::string(handler->help) + "\n"), std::string::npos)
          << handler->name;
    }
    for (const SettingRow& row : handler->settings) {
      // Where the bitrates depend on the sample rate, one row cannot state them all; the help says
      // "as its rate allows" instead, so neither the row's range nor its default is looked up.
      if (handler->bitrates_at != nullptr && row.setting == Setting::kBitrate) continue;
      const std::string values = ValuesText(row);
      EXPECT_NE(flat.find(values), std::string::npos) << handler->name << ": " << values;
      EXPECT_NE(flat.find("default " + NumberText(row.range.fallback)), std::string::npos)
          << handler->name;
    }
  }
}

// A handler of a test's own: registered, it is a --format, it has its line
// in --help, and its settings are checked against its own rows.
std::unique_ptr<OutputWriter> NoWriter(const WriterInputs&) { return nullptr; }

TEST(OutputOptionsTest, ARegisteredOutputIsAFormatInHelpAndInTheChecks) {
  // Either extension selects this output through -o, while a name made from the input gets .CW.
  static constexpr std::array<std::string_view, 2> kExtensions{".cw", ".cwt"};
  static constexpr std::array<int, 2> kRates{11025, 22050};
  // The default rate here is 22050, not the 16000 of WAV, so the request below shows whether the
  // default came from this handler's own row.
  static constexpr std::array kSettings{SettingRow{Setting::kRate, {11025, 22050, 22050}, kRates}};
  const OutputHandler own{.name = "cw",
                          .extensions = kExtensions,
                          .description = "Keyer tape",
                          .help = "a tape for the keyer",
                          .settings = kSettings,
                          .make = NoWriter};
  // A named object, so it lasts to the end of the test, where it is destroyed before the handler
  // declared above it. It has to come before the help and parsing calls that are meant to find the
  // format.
  const OutputRegistration registration(own);

  EXPECT_NE(UsageText().find("                     cw    a tape for the keyer\n"),
            std::string::npos);
  const CommandLine by_name = ParseCommandLine({"--format", "CW", "X"});
  ASSERT_EQ(by_name.action, CommandLine::Action::kRun) << by_name.error;
  ConversionRequest request;
  request.input_name = "NOTES.TXT";
  ApplyOutputOptions(by_name, request);
  // Compares addresses: the request points to the registered handler itself, not to a copy of it.
  EXPECT_EQ(request.format, &own);
  EXPECT_EQ(request.output_name, "NOTES.CW");
  EXPECT_EQ(request.settings.sample_rate, 22050);  // its own default

  const CommandLine by_extension = ParseCommandLine({"-o", "tape.CWT", "X"});
  ASSERT_EQ(by_extension.action, CommandLine::Action::kRun) << by_extension.error;
  EXPECT_EQ(&ChosenFormat(by_extension), &own);

  // The first entry spells out its type so that the loop's list has one; the others convert to it.
  // 16000 lies between the two rates but is not one of them, so it is refused. In the lists of
  // formats cw comes last, after the built-in ones. It is missing from the advice for --tone, as
  // its single row is the rate, and present in the advice for --rate.
  for (const auto& [arguments, error] :
       {std::pair<std::vector<std::string>, std::string>{
            {"--format", "cw", "--rate", "16000", "X"},
            "--rate 16000: Keyer tape takes a sample rate of 11025 or 22050 Hz"},
        {{"--format", "cw", "--tone", "600", "X"},
         "--tone does not apply to Keyer tape: give --format mid, wav, flac, ogg, opus or mp3"},
        {{"--format", "cw", "-o", "x.wav", "X"},
         "-o x.wav: the extension is that of wav, but --format is cw; end the name in .cw or "
         ".cwt or leave out --format"},
        {{"--format", "wave", "X"},
         "--format wave: the format must be one of mid, wav, flac, ogg, opus, mp3, cw"},
        {{"--rate", "8000", "X"},
         "--rate does not apply to MIDI: give --format wav, flac, ogg, opus, mp3 or cw"}}) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << error;
    EXPECT_EQ(line.error, error);
  }
}

}  // namespace
}  // namespace morsemid
