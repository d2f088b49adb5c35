// The two places a user reads about the options, --help and the man page,
// name the same ones: an option added to one and forgotten in the other
// fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "app/copy/copy_check.h"
#include "app/copy/copy_history.h"
#include "convert/timing/extra_word_space.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_table.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// Every option named in `text`: "--" or "-" and a letter, standing after a
// blank, a bracket or the start of a line ("square-wave" is no option).
std::set<std::string> OptionsNamedIn(const std::string& text) {
  static const std::regex kOption(R"((^|[\s(\[|,])(--?[A-Za-z][A-Za-z-]*))");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

// The man page as it reads: roff's escaped hyphens made plain, its font
// changes dropped.
std::string ManPageText() {
  std::ifstream file(MORSEMID_MAN_PAGE);
  EXPECT_TRUE(file) << "cannot read " << MORSEMID_MAN_PAGE;
  std::stringstream roff;
  roff << file.rdbuf();
  std::string text = std::regex_replace(roff.str(), std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

TEST(UsageDocumentationTest, OptionsAreFoundAsWrittenInEither) {
  const std::string roff = ".B \\-\\-wpm\n.BI \\-\\-word\\-space \" N\"\n\\fB\\-V\\fR, square\\-wave\n";
  const std::string plain = std::regex_replace(
      std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), ""), std::regex(R"(\\-)"), "-");
  EXPECT_EQ(OptionsNamedIn(plain), (std::set<std::string>{"--wpm", "--word-space", "-V"}));
  EXPECT_EQ(OptionsNamedIn("  -h, --help  show (--cpm N | --print)"),
            (std::set<std::string>{"-h", "--help", "--cpm", "--print"}));
}

TEST(UsageDocumentationTest, HelpAndManPageNameTheSameOptions) {
  const std::set<std::string> in_help = OptionsNamedIn(UsageText());
  const std::set<std::string> in_man = OptionsNamedIn(ManPageText());
  ASSERT_FALSE(in_help.empty());
  for (const std::string& option : in_help) {
    EXPECT_EQ(in_man.count(option), 1u) << option << " is in --help but not in the man page";
  }
  for (const std::string& option : in_man) {
    EXPECT_EQ(in_help.count(option), 1u) << option << " is in the man page but not in --help";
  }
}

TEST(UsageDocumentationTest, EveryOptionOfHelpIsOneTheProgramTakes) {
  for (const std::string& option : OptionsNamedIn(UsageText())) {
    SCOPED_TRACE(option);
    // With a value where one is needed: anything but "unknown option".
    const CommandLine line = ParseCommandLine({option, "5", "X"});
    EXPECT_EQ(line.error.find("unknown option"), std::string::npos) << line.error;
  }
}

// The man page as running text: its lines joined with blanks, roff's thin
// spaces ("1\\|200") dropped.
std::string ManPageRunningText() {
  std::string text = std::regex_replace(ManPageText(), std::regex(R"(\\\|)"), "");
  text = std::regex_replace(text, std::regex(R"(\n\.[A-Z]+ ?)"), " ");
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// Every range and default the program holds its values to stands in the
// man page as the constants and the output table have it: a range changed
// in one place and not the other fails here.
TEST(UsageDocumentationTest, ManPageStatesTheRangesAndDefaultsOfTheTable) {
  const std::string man = ManPageRunningText();
  const auto states = [&](const std::string& figure) {
    EXPECT_NE(man.find(figure), std::string::npos) << "the man page does not say \"" << figure
                                                   << "\"";
  };
  const auto range = [](const SpeedRange& r) {
    return std::to_string(r.lowest) + " to " + std::to_string(r.highest);
  };
  states("words per minute, " + range(kCommandLineWpmRange));
  states("characters per minute, " + range(kCommandLineCpmRange));
  states("between words: 0 to " + std::to_string(kMaxExtraWordSpace));
  for (const OutputHandler* handler : OutputHandlers()) {
    SCOPED_TRACE(handler->name);
    if (handler->writes_file()) states(std::string(handler->name));
    for (const std::string_view extension : handler->extensions) states(std::string(extension));
    for (const SettingRow& row : handler->settings) {
      states("Default: " + NumberText(row.range.fallback));
      if (row.setting == Setting::kBitrate && handler->bitrates_at != nullptr) {
        for (const int rate : {8000, 16000, 32000}) {
          const SettingRange at = handler->bitrates_at(rate);
          states(NumberText(at.lowest) + " to " + NumberText(at.highest));
        }
      } else {
        states(ValuesText(row));
      }
    }
  }
  // The copy check's figures.
  states("with " + std::to_string(kLessonPassPercent) + "\\ % or more suggests the next lesson");
  states("Up to " + std::to_string(kLongestScoredText) + " characters of the text are scored");
  states("in the last " + std::to_string(kWeakChecks) + " copy checks");
}

}  // namespace
}  // namespace morsemid
