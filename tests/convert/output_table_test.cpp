/*
 * Checks the table of output handlers from its callers' side: lookup by name, by path extension
 * and by property, the format lists put into messages, default settings and the check of settings
 * against a row's limits. Two parameterised suites run tables of paths and of settings through
 * HandlerForExtension and CheckSettings; the other tests ask the table directly. The table is
 * state shared by the tests in a process, so a test that adds a row does it through an
 * OutputRegistration held in a scope. The expected texts are exact, so a new file format, a
 * reordered row or a reworded message has to be matched here.
 */
#include "convert/outputs/output_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "convert/convert_file.h"
#include "convert/outputs/midi/midi_output.h"
#include "convert/outputs/print/print_output.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// Changes ASCII letters only, whatever the locale; digits and dots pass through, so ".mp3" becomes
// ".MP3".
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

TEST(OutputTableTest, EveryFileOutputIsFoundByItsNameInAnyCaseAndNamedByItsFirstExtension) {
  for (const OutputHandler* handler : OutputHandlers()) {
    // A row that writes no file is in the table, yet a lookup by name must not give it, so the
    // remaining checks are skipped for it.
    if (!handler->writes_file()) {
      EXPECT_EQ(HandlerNamed(handler->name), nullptr) << handler->name;
      continue;
    }
    EXPECT_EQ(HandlerNamed(handler->name), handler);
    EXPECT_EQ(HandlerNamed(Upper(handler->name)), handler);
    // Extension() gives no leading dot while the entries of extensions have one, so the dot is put
    // back: "OPUS" becomes ".OPUS", to match the upper-cased first entry. Upper on both sides
    // keeps the test independent of the case the row uses.
    EXPECT_EQ(std::string(".").append(Upper(handler->Extension())),
              Upper(handler->extensions.front()));
    EXPECT_NE(handler->make, nullptr) << handler->name;
  }
  // The order is the table's own and matters here, as the names are compared as one string.
  EXPECT_EQ(FormatNames(), "mid, wav, flac, ogg, opus, mp3");
  EXPECT_EQ(&MidiOutput(), HandlerNamed("mid"));
  EXPECT_EQ(MidiOutput().ShownAs(), "MIDI");
  EXPECT_EQ(HandlerNamed("mp3")->ShownAs(), "MP3");
  EXPECT_EQ(HandlerNamed("opus")->Extension(), "OPUS");
  EXPECT_TRUE(PrintOutput().streams);
  // Near misses: a name must match whole, so neither the prefix "mp", the longer "wave" nor "mid "
  // with its trailing space is taken for a format.
  for (const char* unknown : {"aiff", "", "mp", "wave", "mid ", "print"}) {
    EXPECT_EQ(HandlerNamed(unknown), nullptr) << unknown;
  }
}

struct ExtensionCase {
  const char* path;
  const char* format;  // nullptr: no format
};

class HandlerForExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(HandlerForExtensionTest, TheLastExtensionOfTheBaseNamePicksTheOutput) {
  const ExtensionCase& c = GetParam();
  const OutputHandler* handler = HandlerForExtension(c.path);
  if (c.format == nullptr) {
    // The streamed text is evaluated only when the expectation fails, that is when handler is not
    // null, so a passing case never dereferences the null pointer.
    EXPECT_EQ(handler, nullptr) << c.path << " gave " << handler->name;
  } else {
    // ASSERT rather than EXPECT: it leaves the test on null, before the next line reads
    // handler->name.
    ASSERT_NE(handler, nullptr) << c.path;
    EXPECT_EQ(handler->name, c.format) << c.path;
  }
}

// Only the text after the last dot of the last path component counts: "A.B.FLAC" is flac,
// "NOTES.WAV.BAK" is nothing, and the dot in "dir.wav/NOTES" belongs to the directory. A name that
// is all extension, ".mp3", still picks mp3, unlike std::filesystem::path::extension, which would
// give an empty one. A bare trailing dot gives no format.
INSTANTIATE_TEST_SUITE_P(
    Paths, HandlerForExtensionTest,
    ::testing::Values(ExtensionCase{"NOTES.WAV", "wav"}, ExtensionCase{"notes.mp3", "mp3"},
                      ExtensionCase{"A.B.FLAC", "flac"}, ExtensionCase{"x.Opus", "opus"},
                      ExtensionCase{"/tmp/out.ogg", "ogg"}, ExtensionCase{"NOTES.MID", "mid"},
                      ExtensionCase{"dir.v2/lesson.wav", "wav"}, ExtensionCase{"NOTES", nullptr},
                      ExtensionCase{"dir.wav/NOTES", nullptr}, ExtensionCase{"NOTES.TXT", nullptr},
                      ExtensionCase{"NOTES.", nullptr}, ExtensionCase{"NOTES.WAV.BAK", nullptr},
                      ExtensionCase{".mp3", "mp3"}, ExtensionCase{"", nullptr},
                      ExtensionCase{"/dev/null", nullptr}, ExtensionCase{"-", nullptr}));

// An Ogg Opus file may be named .ogg as well as .opus; Ogg Vorbis is .ogg
// only, and nothing else claims another's extension.
TEST(OutputTableTest, EachOutputOwnsItsExtensionsInAnyCase) {
  // Owning .ogg here does not make opus the choice for such a path: HandlerForExtension gives ogg
  // for "/tmp/out.ogg".
  EXPECT_TRUE(HasExtensionOf(*HandlerNamed("opus"), "lesson.OGG"));
  EXPECT_TRUE(HasExtensionOf(*HandlerNamed("opus"), "lesson.opus"));
  EXPECT_TRUE(HasExtensionOf(*HandlerNamed("ogg"), "lesson.Ogg"));
  EXPECT_FALSE(HasExtensionOf(*HandlerNamed("ogg"), "lesson.opus"));
  EXPECT_FALSE(HasExtensionOf(*HandlerNamed("wav"), "x.mp3"));
  // The bare word "wav" has no dot, so it is a file name without an extension.
  EXPECT_FALSE(HasExtensionOf(*HandlerNamed("wav"), "wav"));
  EXPECT_FALSE(HasExtensionOf(PrintOutput(), "x.txt"));
}

TEST(OutputTableTest, FormatsTakingASettingAreThoseWithItsRow) {
  // The same table order as FormatNames, but with "or" before the last name, so that it can stand
  // in a sentence. MIDI has a row for the tone and none for the rate or the bitrate.
  EXPECT_EQ(FormatsTaking(Setting::kTone), "mid, wav, flac, ogg, opus or mp3");
  EXPECT_EQ(FormatsTaking(Setting::kRate), "wav, flac, ogg, opus or mp3");
  EXPECT_EQ(FormatsTaking(Setting::kBitrate), "opus or mp3");
}

TEST(OutputTableTest, DefaultsComeFromTheRows) {
  const OutputSettings mp3 = DefaultSettings(*HandlerNamed("mp3"));
  EXPECT_DOUBLE_EQ(mp3.tone_hz, kToneRange.fallback);
  EXPECT_EQ(mp3.sample_rate, kRateRange.fallback);
  EXPECT_DOUBLE_EQ(mp3.rise_ms, kRiseRange.fallback);
  EXPECT_EQ(mp3.bitrate_kbps, kDefaultBitrateKbps);
  // The defaults must pass the handler's own check, or a run without options would be refused.
  EXPECT_EQ(CheckSettings(*HandlerNamed("mp3"), mp3), std::nullopt);
}

TEST(OutputTableTest, ValuesAreListedForAMessage) {
  // A setting with a continuous range reads as "low to high", one with fixed values as a list.
  // Takes is dereferenced unchecked, so both formats must keep a row for the rate.
  EXPECT_EQ(ValuesText(*HandlerNamed("wav")->Takes(Setting::kRate)), "8000 to 48000");
  EXPECT_EQ(ValuesText(*HandlerNamed("opus")->Takes(Setting::kRate)),
            "8000, 12000, 16000, 24000 or 48000");
  EXPECT_EQ(NumberText(612.5), "612.5");
  // A whole number is written without a decimal point, though tones are doubles; the messages
  // below rely on it, as in "--tone 2001".
  EXPECT_EQ(NumberText(740), "740");
}

// One set of values for one format, with the whole message expected for it.
struct SettingsCase {
  const char* format;
  double tone_hz;
  int rate;
  double rise_ms;
  int bitrate_kbps;
  const char* message;  // nullptr: accepted
};

class CheckSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// Each value within its row's range (and among the codec's rates), the
// bitrate within what the codec takes at the rate; the message names the
// option, the value and the range.
TEST_P(CheckSettingsTest, SaysWhatIsOutOfRange) {
  const SettingsCase& c = GetParam();
  OutputSettings settings;
  settings.tone_hz = c.tone_hz;
  settings.sample_rate = c.rate;
  settings.rise_ms = c.rise_ms;
  settings.bitrate_kbps = c.bitrate_kbps;
  const std::optional<OptionProblem> problem = CheckSettings(*HandlerNamed(c.format), settings);
  if (c.message == nullptr) {
    // As above, problem->message is read only on failure, when there is a problem to show.
    EXPECT_EQ(problem, std::nullopt) << problem->message;
  } else {
    ASSERT_TRUE(problem.has_value()) << c.message;
    EXPECT_EQ(problem->message, c.message);
    // The message must open with the option's name and a space: for "--tone" the first 7
    // characters are "--tone ". The space keeps a longer option with the same beginning from
    // passing.
    EXPECT_EQ(problem->message.substr(0, problem->option.size() + 1), problem->option + " ");
  }
}

// Both ends of a range are accepted: tones 200 and 2000, rates 8000 and 48000, rises 0 and 20. A
// rate inside the range can still be refused by a codec with fixed rates, as 44100 is by Opus. The
// MP3 bitrate limits depend on the rate: 192 is too much at 16000 Hz, where the top is 160, while
// 320 passes at 44100 Hz.
INSTANTIATE_TEST_SUITE_P(
    Settings, CheckSettingsTest,
    ::testing::Values(
        SettingsCase{"wav", 740, 16000, 5, 32, nullptr},
        SettingsCase{"wav", 200, 8000, 0, 32, nullptr},
        SettingsCase{"flac", 2000, 48000, 20, 32, nullptr},
        SettingsCase{"wav", 199.5, 16000, 5, 32, "--tone 199.5: the tone must be from 200 to 2000 Hz"},
        SettingsCase{"wav", 2001, 16000, 5, 32, "--tone 2001: the tone must be from 200 to 2000 Hz"},
        SettingsCase{"wav", 740, 7999, 5, 32, "--rate 7999: WAV takes a sample rate of 8000 to 48000 Hz"},
        SettingsCase{"opus", 740, 44100, 5, 32,
                     "--rate 44100: Ogg Opus takes a sample rate of 8000, 12000, 16000, 24000 or "
                     "48000 Hz"},
        SettingsCase{"mp3", 740, 10000, 5, 32,
                     "--rate 10000: MP3 takes a sample rate of 8000, 11025, 12000, 16000, 22050, "
                     "24000, 32000, 44100 or 48000 Hz"},
        SettingsCase{"wav", 740, 16000, 20.5, 32, "--rise 20.5: the rise must be from 0 to 20 ms"},
        SettingsCase{"wav", 740, 16000, -1, 32, "--rise -1: the rise must be from 0 to 20 ms"},
        SettingsCase{"mp3", 740, 16000, 5, 192, "--bitrate 192: MP3 at 16000 Hz takes 8 to 160 kbit/s"},
        SettingsCase{"mp3", 740, 44100, 5, 16, "--bitrate 16: MP3 at 44100 Hz takes 32 to 320 kbit/s"},
        SettingsCase{"mp3", 740, 44100, 5, 320, nullptr},
        SettingsCase{"opus", 740, 48000, 5, 5, "--bitrate 5: Ogg Opus at 48000 Hz takes 6 to 256 kbit/s"},
        // No bitrate to set: the value is not looked at.
        SettingsCase{"ogg", 740, 16000, 5, 1000, nullptr},
        // A MIDI file takes the tone only.
        SettingsCase{"mid", 740, 1, -5, 1000, nullptr},
        SettingsCase{"mid", 150, 16000, 5, 32, "--tone 150: the tone must be from 200 to 2000 Hz"}));


// A registered output is in the table while its registration lasts, and
// gone after it.
TEST(OutputTableTest, ARegisteredOutputJoinsTheTableAndLeavesIt) {
  static constexpr std::array<std::string_view, 1> kExtensions{".tst"};
  // Declared outside the inner block so that it outlives its registration: the table hands back
  // this object's own address, as the next checks show.
  const OutputHandler own{.name = "tst", .extensions = kExtensions, .description = "Test"};
  {
    // The registration lasts as long as this named object; an unnamed temporary would end at the
    // semicolon, before the lookups.
    const OutputRegistration registration(own);
    EXPECT_EQ(HandlerNamed("TST"), &own);
    EXPECT_EQ(HandlerForExtension("x.tst"), &own);
    // The new row comes last, after the built-in ones.
    EXPECT_EQ(FormatNames(), "mid, wav, flac, ogg, opus, mp3, tst");
  }
  EXPECT_EQ(HandlerNamed("tst"), nullptr);
  EXPECT_EQ(FormatNames(), "mid, wav, flac, ogg, opus, mp3");
}

// What the callers ask of the table by its rows' properties: one row plays
// live (the sound server, no file), one prints the code (no file, as it
// is keyed), one is a run's default (a file that streams); a row added
// later with the same property is not the one found.
TEST(OutputTableTest, EachPropertyIsFoundOnOneRow) {
  // Takes a pointer to a bool member, so one lambda counts the rows for whichever property it is
  // given.
  const auto rows_with = [](bool OutputHandler::*property) {
    return std::count_if(OutputHandlers().begin(), OutputHandlers().end(),
                         [&](const OutputHandler* handler) { return handler->*property; });
  };
  for (bool OutputHandler::*property :
       {&OutputHandler::plays_live, &OutputHandler::prints, &OutputHandler::is_default}) {
    // Exactly one row, so that the answer of OutputThat does not depend on the table's order.
    EXPECT_EQ(rows_with(property), 1);
    EXPECT_TRUE(OutputThat(property).*property);
  }
  const OutputHandler& live = OutputThat(&OutputHandler::plays_live);
  EXPECT_EQ(live.name, "play");
  EXPECT_FALSE(live.writes_file());
  EXPECT_FALSE(live.prints);
  const OutputHandler& printed = OutputThat(&OutputHandler::prints);
  EXPECT_EQ(&printed, &PrintOutput());
  EXPECT_FALSE(printed.writes_file());
  EXPECT_TRUE(printed.streams);
  const OutputHandler& fallback = OutputThat(&OutputHandler::is_default);
  EXPECT_EQ(&fallback, &MidiOutput());
  EXPECT_TRUE(fallback.writes_file());
  EXPECT_TRUE(fallback.streams);
  // A request that names no format starts out with the default row, the same object and not a
  // copy.
  EXPECT_EQ(ConversionRequest().format, &fallback);

  // A second live row breaks the count of one checked above, so it is added after that loop; its
  // registration ends with the test.
  const OutputHandler own{.name = "also", .description = "Test", .plays_live = true};
  const OutputRegistration registration(own);
  EXPECT_EQ(&OutputThat(&OutputHandler::plays_live), &live);
}

// The machine this is built on has libsndfile with FLAC, Vorbis, Opus and
// LAME: every output's own check passes at the default settings.
TEST(OutputTableTest, TheInstalledLibraryWritesEveryFormat) {
  // Takes in the rows that write no file too, so their defaults must also pass.
  for (const OutputHandler* handler : OutputHandlers()) {
    EXPECT_EQ(CheckSettings(*handler, DefaultSettings(*handler)), std::nullopt) << handler->name;
  }
}

}  // namespace
}  // namespace morsemid
