/*
 * Judges the options that cut a text into chapters or tag its files, and turns them into a rule
 * for the request. ChapterOptionsProblem checks the tags first, because they may stand without a
 * cut, then the way of cutting, then whether the rest of the line suits a set of files.
 * ApplyChapterOptions parses the same texts again and dereferences the results, so it may run only
 * on a line that passed. The help texts draw their figures from the same limits as the checks.
 */
#include "app/options/chapter_options.h"

#include <charconv>
#include <cmath>

#include "app/options/command_line.h"
#include "app/options/output_options.h"
#include "convert/outputs/output_table.h"
#include "core/message_text.h"
#include "core/printable.h"

namespace morsemid {
namespace {

OptionProblem Problem(std::string option, std::string message) {
  return {std::move(option), std::move(message)};
}

// Reads the whole text as a number or gives nothing: "12x" stops early, "1.5" read as an int stops
// at the point, and a value beyond the type's reach comes back as an error.
template <typename Number>
std::optional<Number> Parsed(const std::string& text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars accepts "nan", which would slip through a range check because both of its
    // comparisons are false.
    if (!std::isfinite(number)) return std::nullopt;
  }
  return number;
}

// The option that cuts the text, as the messages name it.
std::string CuttingOption(const ChapterOptions& options) {
  // With several given, the first in this order is named: --split-minutes and --split-words
  // together are reported under --split-minutes. The last name is also what comes out when no cut
  // was asked for, so callers test asked() first.
  return options.chapters ? "--chapters" : options.split_minutes ? "--split-minutes" : "--split-words";
}

std::optional<OptionProblem> CuttingProblem(const CommandLine& line) {
  const ChapterOptions& options = line.book;
  const int ways = (options.chapters ? 1 : 0) + (options.split_minutes ? 1 : 0) + (options.split_words ? 1 : 0);
  if (ways > 1) {
    return Problem(CuttingOption(options),
                   "cut the text one way: give one of --chapters, --split-minutes and --split-words");
  }
  if (options.chapters) {
    std::string why;
    // The compiled pattern is dropped here; the call is made to learn whether it compiles and to
    // fill `why` for the message.
    if (!ChapterHeading::Compile(*options.chapters, why)) {
      return Problem("--chapters", "--chapters '" + *options.chapters + "': " + why);
    }
  }
  if (options.split_minutes) {
    const std::optional<double> minutes = Parsed<double>(*options.split_minutes);
    if (!minutes || *minutes < kFewestSplitMinutes || *minutes > kMostSplitMinutes) {
      return Problem("--split-minutes", "--split-minutes needs a number from " + SplitMinutesRangeText() + ", not '" +
                                            *options.split_minutes + "'");
    }
  }
  if (options.split_words) {
    const std::optional<int> words = Parsed<int>(*options.split_words);
    if (!words || *words < kFewestSplitWords || *words > kMostSplitWords) {
      return Problem("--split-words", "--split-words needs a whole number from " +
                                          RangeText(kFewestSplitWords, kMostSplitWords) + ", not '" +
                                          *options.split_words + "'");
    }
  }
  return std::nullopt;
}

// A book is files of its own, one a chapter, written without the screens.
std::optional<OptionProblem> BookProblem(const CommandLine& line) {
  const std::string option = CuttingOption(line.book);
  const std::string what = option + " writes a file for each chapter";
  if (line.print) return Problem(option, what + ", not with --print");
  if (line.output && *line.output == "-") return Problem(option, what + ", not to the standard output");
  if (line.play) return Problem(option, what + ": it does not play them (give it without --play)");
  if (line.copy) return Problem(option, what + ": give it without --copy");
  if (line.generated()) {
    return Problem(option, what + " of a text; a generated lesson is one file with its key");
  }
  if (!line.batch()) return Problem(option, what + " without the screens: give --wpm N or --cpm N");
  return std::nullopt;
}

std::optional<OptionProblem> TagProblem(const CommandLine& line, const char* option,
                                        const std::optional<std::string>& value) {
  // A tag left out is fine, an empty one is not: --album= arrives here as an empty text and is
  // refused below.
  if (!value) return std::nullopt;
  if (value->empty()) return Problem(option, std::string(option) + " needs a text");
  if (line.print || ChosenFormat(line).Takes(Setting::kRate) == nullptr) {
    return Problem(option, std::string(option) + " tags an audio file: give --format " +
                               FormatsTaking(Setting::kRate));
  }
  return std::nullopt;
}

}  // namespace

std::optional<OptionProblem> ChapterOptionsProblem(const CommandLine& line) {
  if (auto problem = TagProblem(line, "--album", line.book.album)) return problem;
  if (auto problem = TagProblem(line, "--author", line.book.author)) return problem;
  // asked() looks at the three cuts alone, so a line with just --album ends here.
  if (!line.book.asked()) return std::nullopt;
  if (auto problem = CuttingProblem(line)) return problem;
  return BookProblem(line);
}

void ApplyChapterOptions(const CommandLine& line, ConversionRequest& request) {
  const ChapterOptions& options = line.book;
  // The tags are set for an uncut text too, ahead of the return below; an option left out clears
  // its tag.
  request.settings.set.album = options.album ? ControlsReplaced(*options.album) : "";
  request.settings.set.artist = options.author ? ControlsReplaced(*options.author) : "";
  request.chapters.reset();
  if (!options.asked()) return;
  ChapterRule rule;
  std::string why;
  // Compiled a second time, as the check kept nothing; `why` is not read, since the pattern has
  // passed.
  if (options.chapters) rule.heading = ChapterHeading::Compile(*options.chapters, why);
  // The rule counts in seconds: --split-minutes 2.5 gives 150.
  if (options.split_minutes) rule.seconds = *Parsed<double>(*options.split_minutes) * 60;
  if (options.split_words) rule.words = static_cast<std::uint64_t>(*Parsed<int>(*options.split_words));
  request.chapters = std::move(rule);
}

std::string SplitMinutesRangeText() {
  return RangeText(NumberText(kFewestSplitMinutes), NumberText(kMostSplitMinutes));
}

std::string ChaptersHelp() {
  return "start a new file at each line that the POSIX extended regular expression REGEX matches "
         "(its first " + std::to_string(ChapterHeading::kHeadBytes) +
         " bytes; no back-references): NAME-001.EXT and on, with the playlist NAME.m3u "
         "(default: one file)";
}

std::string SplitMinutesHelp() {
  return "start a new file at the first word gap after M minutes of Morse (" + SplitMinutesRangeText() +
         "; default: one file)";
}

std::string SplitWordsHelp() {
  return "start a new file after every N words (" + RangeText(kFewestSplitWords, kMostSplitWords) +
         "; default: one file)";
}

std::string AlbumHelp() {
  return std::string("the album tag of an audio file (default: none; a book's chapters take the text's title)");
}

std::string AuthorHelp() { return std::string("the artist tag of an audio file (default: none)"); }

}  // namespace morsemid
