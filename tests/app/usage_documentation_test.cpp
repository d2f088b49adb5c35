// The two places a user reads about the options, --help and the man page,
// name the same ones: an option added to one and forgotten in the other
// fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line.h"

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

}  // namespace
}  // namespace morsemid
