#pragma once

#include <optional>
#include <string>

#include "convert/convert_file.h"
#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// A book in chapters and the tags of its files, as typed: --chapters
/// REGEX, --split-minutes M, --split-words N, --album TITLE, --author
/// NAME; checked once the whole command line is read.
struct ChapterOptions {
  std::optional<std::string> chapters;
  std::optional<std::string> split_minutes;
  std::optional<std::string> split_words;
  std::optional<std::string> album;
  std::optional<std::string> author;

  /// The text is cut into chapters.
  bool asked() const { return chapters || split_minutes || split_words; }
};

/// The ranges of --split-minutes (decimals) and --split-words.
inline constexpr double kFewestSplitMinutes = 1;
inline constexpr double kMostSplitMinutes = 600;
inline constexpr int kFewestSplitWords = 1;
inline constexpr int kMostSplitWords = 1'000'000;

/// What is wrong with the chapter options of `line` (whose output options
/// passed), or nothing: one way of cutting, a pattern that compiles (and
/// takes no back-reference), a length in range; a text cut into files of
/// its own, so no --print, -o -, --play, --copy or generated lesson, and
/// only without the screens; --album and --author for an audio output,
/// not empty. Part of CheckCommandLine.
std::optional<OptionProblem> ChapterOptionsProblem(const CommandLine& line);

/// Puts the chapter options (which passed) into `request`: the rule that
/// cuts the text, the album and the artist (control characters replaced).
void ApplyChapterOptions(const CommandLine& line, ConversionRequest& request);

/// The range of --split-minutes, as --help and the messages write it.
std::string SplitMinutesRangeText();

/// --help's texts of the options.
std::string ChaptersHelp();
std::string SplitMinutesHelp();
std::string SplitWordsHelp();
std::string AlbumHelp();
std::string AuthorHelp();

}  // namespace morsemid
