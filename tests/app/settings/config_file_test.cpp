/*
 * Checks how the configuration is found, parsed and read. ConfigPath takes the environment as a
 * function, so a map can stand in for it; ParseConfig works on text alone, with a second function
 * that gives the kind of value a key takes, or none for an unknown key; ReadConfig adds the file
 * system, in a temporary folder. Problems come back as text in the reading, not as exceptions.
 */
#include "app/settings/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

using Environment = std::map<std::string, std::string>;

// An unset variable is a null pointer, as getenv gives it, while one set to nothing is an empty
// string; the cases need both.
std::optional<std::string> PathIn(const Environment& environment) {
  return ConfigPath([&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

// Two keys of each kind, as a table of keys would give them.
std::optional<ConfigValue> Keys(std::string_view key) {
  if (key == "wpm" || key == "word-space") return ConfigValue::kWhole;
  if (key == "tone") return ConfigValue::kNumber;
  if (key == "format") return ConfigValue::kName;
  return std::nullopt;
}

TEST(ConfigFileTest, PathInTheXdgConfigDirectory) {
  // XDG_CONFIG_HOME wins over HOME when it is absolute, less its trailing slashes; empty or
  // relative, it is passed over as if unset. HOME must be absolute too, so "cfg" with "home" gives
  // no path.
  const struct {
    Environment environment;
    std::optional<std::string> path;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/ann"}}, "/cfg/morsemid/config.toml"},
      {{{"XDG_CONFIG_HOME", "/cfg//"}}, "/cfg/morsemid/config.toml"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.config/morsemid/config.toml"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/morsemid/config.toml"},
      // A relative configuration directory is not one.
      {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/ann"}}, "/home/ann/.config/morsemid/config.toml"},
      {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "home"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathIn(c.environment), c.path) << c.path.value_or("none");
  }
}

TEST(ConfigFileTest, SettingsAsTheOptionsWouldBeTyped) {
  const ConfigReading reading = ParseConfig(
      "# kept between runs\n"
      "wpm = 20\n"
      "\n"
      "tone = 600.5   # a little lower\n"
      "\"word-space\" = 0\n"
      "format = \"mp3\"\n"
      "tone2 = 1\n",
      "c.toml", [](std::string_view key) -> std::optional<ConfigValue> {
        if (key == "tone2") return ConfigValue::kNumber;  // a whole number where a fraction may be
        return Keys(key);
      });
  EXPECT_EQ(reading.problem, "");
  const std::vector<ConfigSetting> expected = {{"wpm", "20", 2},
                                               {"tone", "600.5", 4},
                                               {"word-space", "0", 5},
                                               {"format", "mp3", 6},
                                               {"tone2", "1", 7}};
  EXPECT_EQ(reading.settings, expected);
  EXPECT_EQ(reading.path, "c.toml");
}

TEST(ConfigFileTest, ProblemsNameTheFileTheLineAndTheKey) {
  // TOML accepts inf and nan as floats, so refusing them is a rule of the program's own; a second
  // wpm already breaks TOML.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"wpm = 20\nspeed = 20\n", "c.toml:2: unknown key 'speed'"},
      {"wpm = 20\nwpm = 21\n", "c.toml:2: not TOML"},
      {"wpm = 20\ntone = \"high\"\n", "c.toml:2: key 'tone': the value must be a number"},
      {"wpm = 20.5\n", "c.toml:1: key 'wpm': the value must be a whole number"},
      {"wpm = true\n", "c.toml:1: key 'wpm': the value must be a whole number"},
      {"\n\nformat = mp3\n", "c.toml:3: not TOML"},
      {"format = 3\n", "c.toml:1: key 'format': the value must be a string in quotes"},
      {"tone = inf\n", "c.toml:1: key 'tone': the value must be a number"},
      {"tone = nan\n", "c.toml:1: key 'tone': the value must be a number"},
      {"tone = [600]\n", "c.toml:1: key 'tone': the value must be a number"},
      // A table holds keys of its own: none are the options'.
      {"wpm = 20\n[play]\ntone = 600\n", "c.toml:2: unknown key 'play'"},
      {"wpm = [\n", "c.toml:"},
  };
  for (const auto& c : cases) {
    const ConfigReading reading = ParseConfig(c.text, "c.toml", Keys);
    EXPECT_TRUE(reading.problem.starts_with(c.problem)) << c.text << ": " << reading.problem;
    EXPECT_TRUE(reading.settings.empty()) << c.text;
  }
}

class ConfigReadTest : public testing::TempDirTest {};

TEST_F(ConfigReadTest, MissingFileIsNoConfigurationUnlessNamed) {
  const ConfigReading quiet = ReadConfig("none.toml", false, Keys);
  EXPECT_EQ(quiet.problem, "");
  EXPECT_TRUE(quiet.settings.empty());
  const ConfigReading named = ReadConfig("none.toml", true, Keys);
  EXPECT_EQ(named.problem, "cannot read the configuration none.toml: No such file or directory");
}

TEST_F(ConfigReadTest, ReadsARegularFile) {
  WriteFile("c.toml", "wpm = 18\n");
  const ConfigReading reading = ReadConfig("c.toml", false, Keys);
  EXPECT_EQ(reading.problem, "");
  EXPECT_EQ(reading.settings, (std::vector<ConfigSetting>{{"wpm", "18", 1}}));
}

TEST_F(ConfigReadTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
  // Opening a pipe to read normally blocks until something opens it to write, and /dev/zero never
  // ends, so the kind of file has to be settled before any reading, or the test would hang.
  ASSERT_EQ(mkfifo("pipe.toml", 0600), 0);
  ASSERT_EQ(mkdir("folder.toml", 0700), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"pipe.toml", "the configuration pipe.toml is a named pipe, not a regular file"},
      {"folder.toml", "the configuration folder.toml is a folder, not a regular file"},
      {"/dev/zero", "the configuration /dev/zero is a device, not a regular file"},
  };
  for (const auto& [path, problem] : cases) {
    // Even the default path, which may be missing: what is there is wrong.
    EXPECT_EQ(ReadConfig(path, false, Keys).problem, problem);
  }
}

TEST_F(ConfigReadTest, UnreadableFileIsAProblem) {
  WriteFile("c.toml", "wpm = 18\n");
  ASSERT_EQ(chmod("c.toml", 0), 0);
  // Root can read a file whatever its mode, so the check has to run as an ordinary user.
  AsOrdinaryUser([] {
    EXPECT_EQ(ReadConfig("c.toml", false, Keys).problem,
              "cannot read the configuration c.toml: Permission denied");
  });
}

TEST_F(ConfigReadTest, RefusesAFileTooLargeForAConfiguration) {
  // 2 << 20 is 2,097,152 bytes of comment, valid TOML with a good setting after it, so the size
  // alone is the reason for the refusal.
  WriteFile("c.toml", "# " + std::string(2 << 20, 'x') + "\nwpm = 18\n");
  EXPECT_EQ(ReadConfig("c.toml", false, Keys).problem,
            "the configuration c.toml is too large for a configuration file");
}

}  // namespace
}  // namespace morsemid
