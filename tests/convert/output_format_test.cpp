/*
 * Checks the table of output formats: lookup by name and by path, the sample rates and bitrates a
 * format takes, and whether the installed library can write it. The lookups give a pointer into
 * the table, or null when nothing matches, and the rate and bitrate tests pass the entry found on
 * to the function under test. Path and rate cases are rows run through one parameterized test
 * apiece.
 */
#include "convert/outputs/output_format.h"

#include <gtest/gtest.h>

#include <string>

namespace morsemid {
namespace {

// Touches a to z alone, whatever the locale, so "mp3" becomes "MP3" with its digit kept.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

TEST(OutputFormatTest, EveryFormatIsFoundByItsNameInAnyCaseAndItsExtensionIsItsNameInCapitals) {
  for (const OutputFormat& format : OutputFormats()) {
    // Addresses are compared, not contents: the lookup has to return the table's own entry, not an
    // equal copy.
    EXPECT_EQ(FormatByName(format.name), &format);
    EXPECT_EQ(FormatByName(Upper(format.name)), &format);
    EXPECT_EQ(format.extension, Upper(format.name));
  }
  EXPECT_EQ(FormatNames(), "mid, wav, flac, ogg, opus, mp3");
  EXPECT_TRUE(MidiFormat().is_midi());
  EXPECT_EQ(&MidiFormat(), FormatByName("mid"));
  // A name must match whole and untrimmed: "mp" is a mere prefix of mp3, and "mid " has a trailing
  // space.
  for (const char* unknown : {"aiff", "", "mp", "wave", "mid "}) {
    EXPECT_EQ(FormatByName(unknown), nullptr) << unknown;
  }
}

struct ExtensionCase {
  const char* path;
  const char* format;  // nullptr: no format
};

class FormatByExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// Directories don't count: dir.wav/NOTES has no format, while A.B.FLAC gives flac and
// NOTES.WAV.BAK fails on its last part. A bare .mp3 still picks mp3.
TEST_P(FormatByExtensionTest, TheLastExtensionOfTheBaseNamePicksTheFormat) {
  const ExtensionCase& c = GetParam();
  const OutputFormat* format = FormatByExtension(c.path);
  if (c.format == nullptr) {
    EXPECT_EQ(format, nullptr) << c.path << " gave " << format->name;
  } else {
    ASSERT_NE(format, nullptr) << c.path;
    EXPECT_EQ(format->name, c.format) << c.path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FormatByExtensionTest,
    ::testing::Values(ExtensionCase{"NOTES.WAV", "wav"}, ExtensionCase{"notes.mp3", "mp3"},
                      ExtensionCase{"A.B.FLAC", "flac"}, ExtensionCase{"x.Opus", "opus"},
                      ExtensionCase{"/tmp/out.ogg", "ogg"}, ExtensionCase{"NOTES.MID", "mid"},
                      ExtensionCase{"dir.v2/lesson.wav", "wav"}, ExtensionCase{"NOTES", nullptr},
                      ExtensionCase{"dir.wav/NOTES", nullptr}, ExtensionCase{"NOTES.TXT", nullptr},
                      ExtensionCase{"NOTES.", nullptr}, ExtensionCase{"NOTES.WAV.BAK", nullptr},
                      ExtensionCase{".mp3", "mp3"}, ExtensionCase{"", nullptr}));

struct RateCase {
  const char* format;
  int rate;
  bool taken;
};

class SampleRateTest : public ::testing::TestWithParam<RateCase> {};

// Being within the range isn't enough: wav takes 8000 but not 7999, yet opus refuses 11025, which
// lies inside the range but not on its list. The lookup is dereferenced unchecked, so a row must
// use a known name.
TEST_P(SampleRateTest, OnlyRatesTheCodecTakesWithinTheRange) {
  const RateCase& c = GetParam();
  EXPECT_EQ(TakesSampleRate(*FormatByName(c.format), c.rate), c.taken) << c.format << " " << c.rate;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SampleRateTest,
    ::testing::Values(RateCase{"wav", 8000, true}, RateCase{"wav", 48000, true},
                      RateCase{"wav", 7999, false}, RateCase{"wav", 48001, false},
                      RateCase{"flac", 11025, true}, RateCase{"ogg", 10000, true},
                      RateCase{"opus", 8000, true}, RateCase{"opus", 12000, true},
                      RateCase{"opus", 16000, true}, RateCase{"opus", 24000, true},
                      RateCase{"opus", 48000, true}, RateCase{"opus", 11025, false},
                      RateCase{"opus", 44100, false}, RateCase{"opus", 32000, false},
                      RateCase{"mp3", 44100, true}, RateCase{"mp3", 22050, true},
                      RateCase{"mp3", 10000, false}, RateCase{"mp3", 96000, false}));

TEST(OutputFormatTest, RatesAreListedForAMessage) {
  EXPECT_EQ(SampleRatesText(*FormatByName("wav")), "8000 to 48000");
  EXPECT_EQ(SampleRatesText(*FormatByName("opus")), "8000, 12000, 16000, 24000 or 48000");
}

// MP3 at 48000 and 32000 Hz is MPEG-1, at 24000 and 16000 MPEG-2, at 12000 and 8000 MPEG-2.5, so
// its upper limit steps down from 320 to 160 to 64. Opus keeps 6 to 256 at both ends.
TEST(OutputFormatTest, BitratesFollowTheMpegVersionOfTheRate) {
  const OutputFormat& mp3 = *FormatByName("mp3");
  const OutputFormat& opus = *FormatByName("opus");
  struct Case {
    const OutputFormat& format;
    int rate, min, max;
  };
  for (const Case& c : {Case{mp3, 48000, 32, 320}, Case{mp3, 32000, 32, 320},
                        Case{mp3, 24000, 8, 160}, Case{mp3, 16000, 8, 160},
                        Case{mp3, 12000, 8, 64}, Case{mp3, 8000, 8, 64},
                        Case{opus, 8000, 6, 256}, Case{opus, 48000, 6, 256}}) {
    const BitrateRange range = BitratesAt(c.format, c.rate);
    EXPECT_EQ(range.min_kbps, c.min) << c.format.name << " " << c.rate;
    EXPECT_EQ(range.max_kbps, c.max) << c.format.name << " " << c.rate;
  }
  EXPECT_TRUE(mp3.has_bitrate);
  EXPECT_TRUE(opus.has_bitrate);
  EXPECT_FALSE(FormatByName("wav")->has_bitrate);
}

// The machine this is built on has libsndfile with FLAC, Vorbis, Opus and
// LAME; a rate the codec refuses is caught by the table before the
// library is asked.
TEST(OutputFormatTest, TheInstalledLibraryWritesEveryFormat) {
  // Opus and MP3 both take 16000 Hz, so a refusal here points at the library and not at the rate.
  for (const OutputFormat& format : OutputFormats()) {
    EXPECT_EQ(UnwritableReason(format, 16000), std::nullopt) << format.name;
  }
}

}  // namespace
}  // namespace morsemid
