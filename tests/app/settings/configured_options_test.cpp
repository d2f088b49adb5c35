/*
 * Checks how the configuration's settings join the options of a command line. Parse writes the
 * configuration where XDG_CONFIG_HOME leads and hands the arguments to ParseCommandLine, so the
 * tests look at the finished CommandLine and no conversion runs. A typed option beats the same key
 * in the configuration, a setting the chosen output does not take is left out, and a bad value is
 * a usage error that names its place.
 */
#include "app/settings/configured_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options/output_options.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class ConfiguredOptionsTest : public testing::TempDirTest {
 protected:
  // The line as the program reads it with `config` as the configuration
  // of the environment's XDG_CONFIG_HOME (or no environment at all).
  CommandLine Parse(const std::vector<std::string>& arguments, const std::string& config) {
    // An existing folder is no error here and the file is written anew, so a test can call Parse
    // again with another configuration.
    std::filesystem::create_directories(dir() / "cfg/morsemid");
    WriteFile("cfg/morsemid/config.toml", config);
    const std::string home = (dir() / "cfg").string();
    // The lambda holds its own copy of home, so the pointer it returns does not depend on the
    // local string.
    return ParseCommandLine(arguments, [home](const char* name) -> const char* {
      return std::string_view(name) == "XDG_CONFIG_HOME" ? home.c_str() : nullptr;
    });
  }
  std::string ConfigFile() const { return (dir() / "cfg/morsemid/config.toml").string(); }
};

TEST_F(ConfiguredOptionsTest, DefaultsForWhatTheCommandLineDoesNotGive) {
  const CommandLine line = Parse({"--wpm", "20", "-o", "q.wav", "--tone", "700", "--text", "CQ"},
                                 "tone = 600\nrise = 2.5\nrate = 8000\nword-space = 3\njobs = 2\n");
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  // Typed on the command line: its value, and not "given twice".
  EXPECT_EQ(line.tone_hz, 700);
  EXPECT_EQ(line.rise_ms, 2.5);
  EXPECT_EQ(line.sample_rate, 8000);
  EXPECT_EQ(line.word_space, 3);
  EXPECT_EQ(line.jobs, 2);
  EXPECT_EQ(line.ConfiguredAt("--tone"), "");
  EXPECT_EQ(line.ConfiguredAt("--rate"), ConfigFile() + ":3: key 'rate'");
  EXPECT_EQ(line.Typed("--rate"), "8000");
}

TEST_F(ConfiguredOptionsTest, ASpeedOnlyPresetsTheSpeedBox) {
  const CommandLine screens = Parse({"notes"}, "wpm = 18\n");
  ASSERT_EQ(screens.action, CommandLine::Action::kRun) << screens.error;
  EXPECT_FALSE(screens.batch());
  // wpm stays empty although the configuration has a speed, and the run is no batch: the 18 goes
  // to preset_wpm alone, so a default speed does not take the screens away.
  EXPECT_FALSE(screens.wpm.has_value());
  EXPECT_EQ(screens.preset_wpm, 18);
  // A speed typed in either unit is the speed: no preset, no clash.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--wpm", "25", "notes"}, {"--cpm", "60", "notes"}}) {
    const CommandLine line = Parse(arguments, "wpm = 18\n");
    ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    EXPECT_FALSE(line.preset_wpm.has_value()) << arguments[0];
  }
}

TEST_F(ConfiguredOptionsTest, TheFormatYieldsToWhatTheRunSays) {
  // A typed --format or the extension given to -o comes before the configured mp3: "lesson" has no
  // extension, so mp3 holds, while "lesson.wav" gives wav. --print and --play choose outputs of
  // their own. The configured bitrate is there in each case and must not stop a run, such as the
  // wav one, that has no use for it.
  const struct {
    std::vector<std::string> arguments;
    std::string format;  // the chosen output's name
  } cases[] = {
      {{"--wpm", "20", "notes"}, "mp3"},
      {{"--wpm", "20", "-o", "lesson", "notes"}, "mp3"},  // no extension: the file's format says
      {{"--wpm", "20", "-o", "lesson.wav", "notes"}, "wav"},
      {{"--wpm", "20", "--format", "flac", "notes"}, "flac"},
      {{"--print", "notes"}, "print"},
      {{"--play", "--wpm", "20", "notes"}, "play"},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.arguments, "format = \"mp3\"\nbitrate = 64\n");
    ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    EXPECT_EQ(ChosenFormat(line).name, c.format) << c.arguments[2];
  }
}

TEST_F(ConfiguredOptionsTest, SettingsStayOutOfAnOutputThatDoesNotTakeThem) {
  // A MIDI file has no sample rate, a WAV file no bitrate, printing no
  // tone: the file's values are for the outputs that take them.
  const CommandLine midi = Parse({"--wpm", "20", "notes"}, "tone = 600\nbitrate = 64\nrate = 8000\n");
  ASSERT_EQ(midi.action, CommandLine::Action::kRun) << midi.error;
  EXPECT_EQ(midi.tone_hz, 600);  // its key
  EXPECT_FALSE(midi.bitrate_kbps || midi.sample_rate);
  const CommandLine print = Parse({"--print", "notes"}, "tone = 600\nrise = 1\njobs = 2\n");
  ASSERT_EQ(print.action, CommandLine::Action::kRun) << print.error;
  EXPECT_FALSE(print.tone_hz || print.rise_ms);
  const CommandLine wav = Parse({"--wpm", "20", "-o", "a.wav", "notes"}, "tone = 600\nbitrate = 64\n");
  ASSERT_EQ(wav.action, CommandLine::Action::kRun) << wav.error;
  EXPECT_EQ(wav.tone_hz, 600);
  EXPECT_FALSE(wav.bitrate_kbps);
  // Reading Morse back takes no tone to narrow its search.
  WriteFile("r.wav", "");
  // An empty r.wav is enough, because the line is only parsed and no audio is decoded.
  const CommandLine decode = Parse({"--decode", "r.wav"}, "tone = 600\n");
  ASSERT_EQ(decode.action, CommandLine::Action::kRun) << decode.error;
  EXPECT_FALSE(decode.tone_hz);
  // Naming the configuration is no option of a conversion's.
  WriteFile("mine.toml", "tone = 600\n");
  // The default configuration is empty here, so a tone could only come from mine.toml.
  const CommandLine named = Parse({"--config", "mine.toml", "--decode", "r.wav"}, "");
  ASSERT_EQ(named.action, CommandLine::Action::kRun) << named.error;
  EXPECT_FALSE(named.tone_hz);
}

TEST_F(ConfiguredOptionsTest, ABadValueNamesTheFileTheLineAndTheKey) {
  const struct {
    std::vector<std::string> arguments;
    std::string config;
    std::string message;  // after the file's path
  } cases[] = {
      // Bad whatever the run: even where the output would not take it.
      {{"--wpm", "20", "notes"}, "wpm = 20\ntone = 5\n", ":2: key 'tone': --tone 5: "},
      {{"--wpm", "20", "notes"}, "\nwpm = 61\n", ":2: key 'wpm': the speed must be from 2 to 60"},
      {{"--wpm", "20", "notes"}, "format = \"ogg\"\nformat2 = 1\n", ":2: unknown key 'format2'"},
      {{"--wpm", "20", "notes"}, "format = \"doc\"\n", ":1: key 'format': the format must be one of"},
      {{"--wpm", "20", "notes"}, "rate = 1000\n", ":1: key 'rate': --rate 1000: "},
      {{"--wpm", "20", "notes"}, "wpm = 99999999999999\n", ":1: key 'wpm': the speed must be from"},
      // Bad for this run, checked with the rest of the line.
      {{"--wpm", "12", "notes"}, "wpm = 20\nfarnsworth = 15\n", ":2: key 'farnsworth': --farnsworth 15: "},
      {{"--wpm", "20", "notes"}, "jobs = 0\n", ":1: key 'jobs': --jobs 0: "},
      {{"--wpm", "20", "notes"}, "word-space = 99\n", ":1: key 'word-space': --word-space 99: "},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.arguments, c.config);
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << c.config;
    EXPECT_TRUE(line.error.starts_with(ConfigFile() + c.message)) << c.config << ": " << line.error;
  }
  // The same value typed is the command line's own error.
  const CommandLine typed = Parse({"--wpm", "20", "--jobs", "0", "notes"}, "");
  EXPECT_TRUE(typed.error.starts_with("--jobs 0: ")) << typed.error;
}

TEST_F(ConfiguredOptionsTest, NoConfigAndAConfigurationNamed) {
  const std::string bad = "tone = \"high\"\n";
  // The bad default has to fail first, or the runs below would prove nothing: with it in place,
  // --no-config succeeds only if the configuration is left out.
  EXPECT_EQ(Parse({"--wpm", "20", "notes"}, bad).action, CommandLine::Action::kUsageError);
  const CommandLine ignored = Parse({"--no-config", "--wpm", "20", "-o", "a.wav", "notes"}, bad);
  ASSERT_EQ(ignored.action, CommandLine::Action::kRun) << ignored.error;
  EXPECT_FALSE(ignored.tone_hz);

  WriteFile("mine.toml", "tone = 650\n");
  // The named configuration takes the place of the default one and is not merged with it: taking
  // in both would stop at the bad tone.
  const CommandLine named = Parse({"--config", "mine.toml", "--wpm", "20", "-o", "a.wav", "notes"}, bad);
  ASSERT_EQ(named.action, CommandLine::Action::kRun) << named.error;
  EXPECT_EQ(named.tone_hz, 650);

  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } refused[] = {
      {{"--config", "mine.toml", "--no-config", "notes"},
       "--config names a configuration, --no-config reads none: give one of them"},
      {{"--config", "missing.toml", "notes"},
       "cannot read the configuration missing.toml: No such file or directory"},
      {{"--config=", "notes"}, "--config needs the name of a file"},
      {{"--config", "a.toml", "--config", "b.toml", "notes"},
       "--config is given twice ('a.toml' and 'b.toml'): give it once"},
  };
  // The default configuration is empty, so these errors come from the arguments. "--config=" gives
  // an empty name, which is refused, not taken as if the option were absent.
  for (const auto& c : refused) {
    const CommandLine line = Parse(c.arguments, "");
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(ConfigKeysTest, TheKeysAreTheLongOptionsKept) {
  // A key is a long option's name without its dashes, so "--wpm" is not one. Options that belong
  // to a single run, such as output and text, have no key, and of the two units of speed only wpm
  // has one.
  const std::pair<std::string_view, std::optional<ConfigValue>> cases[] = {
      {"wpm", ConfigValue::kWhole},       {"farnsworth", ConfigValue::kWhole},
      {"word-space", ConfigValue::kWhole}, {"format", ConfigValue::kName},
      {"tone", ConfigValue::kNumber},     {"rise", ConfigValue::kNumber},
      {"rate", ConfigValue::kWhole},      {"bitrate", ConfigValue::kWhole},
      {"jobs", ConfigValue::kWhole},      {"--wpm", std::nullopt},
      {"output", std::nullopt},           {"cpm", std::nullopt},
      {"text", std::nullopt},
  };
  for (const auto& [key, value] : cases) EXPECT_EQ(ConfigKeyValue(key), value) << key;
}

}  // namespace
}  // namespace morsemid
