// The two places a user reads about the options, --help and the man page,
// name the same ones: an option added to one and forgotten in the other
// fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/options/command_line.h"
#include "app/copy/copy_check.h"
#include "app/copy/copy_history.h"
#include "app/sources/text_sources.h"
#include "convert/lessons/kinds/lesson_kinds.h"
#include "app/options/option_help.h"
#include "convert/lessons/koch_order.h"
#include "convert/morse/extended_signs.h"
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
std::string RunningText(const std::string& roff) {
  std::string text = std::regex_replace(roff, std::regex(R"(\\\|)"), "");
  text = std::regex_replace(text, std::regex(R"((^|\n)\.[A-Z]+ ?)"), " ");
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// The man page's own entry of each option under OPTIONS: the lines after
// the heading that names it (the line after .TP), up to the next entry or
// section, as roff wrote them.
std::map<std::string, std::string> ManPageEntries(const std::string& page) {
  std::map<std::string, std::string> entries;
  const std::size_t options = page.find("\n.SH OPTIONS\n");
  EXPECT_NE(options, std::string::npos) << "the man page has no OPTIONS";
  if (options == std::string::npos) return entries;
  const std::size_t end = std::min(page.find("\n.SH ", options + 1), page.size());
  std::size_t at = page.find("\n.TP\n", options);
  while (at != std::string::npos && at < end) {
    const std::size_t heading = at + 5;
    const std::size_t body = page.find('\n', heading);
    const std::size_t next = std::min(page.find("\n.TP\n", body), end);
    for (const std::string& option : OptionsNamedIn(page.substr(heading, body - heading))) {
      entries[option] = page.substr(body + 1, next - body - 1);
    }
    at = next < end ? next : std::string::npos;
  }
  return entries;
}

// --help's own text of each option: the words beside its names and the
// lines below them, joined.
std::map<std::string, std::string> HelpEntries(const std::string& usage) {
  std::map<std::string, std::string> entries;
  std::set<std::string> current;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) == 0) {
      const std::size_t gap = line.find("  ", 2);
      current = OptionsNamedIn(line.substr(0, gap));
      line = gap == std::string::npos ? "" : line.substr(gap);
    } else if (line.rfind("                   ", 0) != 0) {
      current.clear();
    }
    for (const std::string& option : current) entries[option] += line + " ";
  }
  for (auto& [option, text] : entries) text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
  return entries;
}

TEST(UsageDocumentationTest, EntriesAreFoundUnderTheirOwnOptions) {
  const std::string page =
      "intro --wpm\n.SH OPTIONS\n.TP\n.BI --wpm \" N\"\nat N, 2 to 60.\n.TP\n"
      ".BR -o \", \" --output \" PATH\"\nwrite PATH.\n.TP\n.B --\nthe end\n.SH FILES\n--seed 5\n";
  const std::map<std::string, std::string> man = ManPageEntries(page);
  EXPECT_EQ(man, (std::map<std::string, std::string>{
                     {"--wpm", "at N, 2 to 60."}, {"-o", "write PATH."}, {"--output", "write PATH."}}));
  const std::string usage =
      "Usage: x --wpm N\n\n  NAME             the file\n  --wpm N          at N (2 to\n"
      "                   60; default 5)\n  -o, --output PATH\n                   write it\n\nKeys: -x\n";
  const std::map<std::string, std::string> help = HelpEntries(usage);
  EXPECT_EQ(help, (std::map<std::string, std::string>{{"--wpm", " at N (2 to 60; default 5) "},
                                                      {"-o", " write it "},
                                                      {"--output", " write it "}}));
}

// The ranges ("2 to 60") and the default that --help gives an option, each
// built from the tables the checks use, stand in that option's own entry
// of the man page: the default as the first word after "Default".
TEST(UsageDocumentationTest, EachOptionsEntryStatesItsRangesAndDefaultAsHelpDoes) {
  const std::map<std::string, std::string> man = ManPageEntries(ManPageText());
  const std::map<std::string, std::string> help = HelpEntries(UsageText());
  ASSERT_FALSE(help.empty());
  static const std::regex kRange(R"((-?[0-9][0-9.]*) to ([0-9][0-9.]*))");
  static const std::regex kDefault(R"(default:? ([^ ,;)]+))", std::regex::icase);
  std::size_t ranges = 0;
  std::size_t defaults = 0;
  for (const auto& [option, text] : help) {
    SCOPED_TRACE(option + ":" + text);
    const auto entry = man.find(option);
    ASSERT_NE(entry, man.end()) << option << " has no entry of its own in the man page";
    const std::string own = RunningText(entry->second);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kRange); it != std::sregex_iterator(); ++it) {
      ++ranges;
      EXPECT_NE(own.find(it->str()), std::string::npos)
          << "the man page's entry of " << option << " does not say \"" << it->str() << "\": " << own;
    }
    std::smatch given;
    if (std::regex_search(text, given, kDefault)) {
      ++defaults;
      const std::regex stated("default:? " + std::regex_replace(given[1].str(), std::regex(R"([.^$|()\[\]{}*+?\\-])"), R"(\$&)") +
                                  "([^0-9A-Za-z]|$)",
                              std::regex::icase);
      EXPECT_TRUE(std::regex_search(own, stated))
          << "the man page's entry of " << option << " does not give the default \"" << given[1] << "\": " << own;
    }
  }
  // --help gives ranges and defaults: a change that loses them all here is
  // a fault of the reading, not a page without figures.
  EXPECT_GT(ranges, 10u);
  EXPECT_GT(defaults, 10u);
}

// Every option that takes a value states in --help what stands without it
// ("default 740", "default: none"), but the options that choose what is
// keyed (a text source, a kind of lesson): without them NAME is read.
TEST(UsageDocumentationTest, EveryOptionWithAValueStatesItsDefault) {
  static const std::regex kOptionLine(R"(^  (?:-[A-Za-z], )?(--[a-z-]+) [^ ])");
  std::set<std::string> with_values;
  std::istringstream usage(UsageText());
  for (std::string line; std::getline(usage, line);) {
    std::smatch option;
    if (std::regex_search(line, option, kOptionLine)) with_values.insert(option[1]);
  }
  std::set<std::string> what_is_keyed;
  for (const TextSourceRow* source : TextSources()) what_is_keyed.insert(std::string(source->option));
  for (const LessonKind* kind : LessonKinds()) what_is_keyed.insert(std::string(kind->option));
  const std::map<std::string, std::string> help = HelpEntries(UsageText());
  ASSERT_GT(with_values.size(), 20u);
  for (const std::string& option : with_values) {
    if (what_is_keyed.count(option) != 0) continue;
    const std::string& text = help.at(option);
    EXPECT_NE(text.find("default"), std::string::npos) << option << " states no default:" << text;
  }
}

// Every range and default the program holds its values to stands in the
// option's own entry of the man page as the constants and the output table
// have it: a range changed in one place and not the other fails here.
TEST(UsageDocumentationTest, ManPageStatesTheRangesAndDefaultsOfTheTable) {
  const std::map<std::string, std::string> man = ManPageEntries(ManPageText());
  const std::string page = RunningText(ManPageText());
  const auto states = [&](const std::string& option, const std::string& figure) {
    const auto entry = man.find(option);
    ASSERT_NE(entry, man.end()) << option << " has no entry of its own in the man page";
    EXPECT_NE(RunningText(entry->second).find(figure), std::string::npos)
        << "the man page's entry of " << option << " does not say \"" << figure << "\"";
  };
  states("--wpm", "words per minute, " + SpeedRangeText(kCommandLineWpmRange));
  states("--cpm", "characters per minute, " + SpeedRangeText(kCommandLineCpmRange));
  states("--word-space", "between words: 0 to " + std::to_string(kMaxExtraWordSpace));
  for (const OutputHandler* handler : OutputHandlers()) {
    SCOPED_TRACE(handler->name);
    if (handler->writes_file()) states("--format", std::string(handler->name));
    for (const std::string_view extension : handler->extensions) {
      EXPECT_NE(page.find(std::string(extension)), std::string::npos) << extension;
    }
    for (const SettingRow& row : handler->settings) {
      const std::string option(OptionOf(row.setting));
      states(option, "Default: " + NumberText(row.range.fallback));
      if (row.setting == Setting::kBitrate && handler->bitrates_at != nullptr) {
        for (const int rate : {8000, 16000, 32000}) {
          const SettingRange at = handler->bitrates_at(rate);
          states(option, NumberText(at.lowest) + " to " + NumberText(at.highest));
        }
      } else {
        states(option, ValuesText(row));
      }
    }
  }
  // The copy check's figures.
  states("--copy", "with " + std::to_string(kDefaultPassPercent) + "\\ % or more suggests the next lesson");
  states("--pass", "of at least " + std::to_string(kPassGroups) + " groups");
  states("--copy", "Up to " + std::to_string(kLongestScoredText) + " characters of the text are scored");
  states("--weak", "in the last " + std::to_string(kWeakChecks) + " copy checks");
}

// The Koch order printed in --koch's entry is the one the lessons draw
// from, sign for sign.
TEST(UsageDocumentationTest, ManPagePrintsTheKochOrderOfTheLessons) {
  const std::map<std::string, std::string> man = ManPageEntries(ManPageText());
  ASSERT_EQ(man.count("--koch"), 1u);
  std::string order;
  for (const std::string_view sign : KochOrder()) order += std::string(order.empty() ? "" : " ") + std::string(sign);
  ASSERT_EQ(KochOrder().size(), static_cast<std::size_t>(LastKochLesson()) + 1);
  const std::string entry = RunningText(man.at("--koch"));
  EXPECT_NE(entry.find(" " + order + " "), std::string::npos) << "the code's order: " << order << "\nthe page: " << entry;
}

// The extended punctuation that --extended's entry lists in bold, in
// order, is the code's (its letters aside).
TEST(UsageDocumentationTest, ManPageListsTheExtendedPunctuationOfTheCode) {
  const std::map<std::string, std::string> man = ManPageEntries(ManPageText());
  ASSERT_EQ(man.count("--extended"), 1u);
  std::string listed;
  std::istringstream lines(man.at("--extended"));
  static const std::regex kBoldQuoted(R"re(^\.BR? "([^"]*)")re");
  for (std::string line; std::getline(lines, line);) {
    std::smatch quoted;
    if (!std::regex_search(line, quoted, kBoldQuoted)) continue;
    std::istringstream signs(std::regex_replace(quoted[1].str(), std::regex(R"(\\\(dq)"), "\""));
    for (std::string sign; signs >> sign;) {
      if (sign.size() == 1) listed += (listed.empty() ? "" : " ") + sign;
    }
  }
  EXPECT_EQ(listed, ExtendedPunctuationText());
}

}  // namespace
}  // namespace morsemid
