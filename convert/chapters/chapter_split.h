#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/chapters/chapter_heading.h"
#include "convert/morse/left_out_report.h"
#include "convert/text/text_preparer.h"
#include "convert/text/text_source.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// Where a book is cut into chapters: at each line its heading matches
/// (--chapters), or at the first word gap once a chapter holds `words`
/// words (--split-words) or lasts `seconds` of Morse at the request's
/// timing (--split-minutes). One of the three.
struct ChapterRule {
  std::optional<ChapterHeading> heading;
  std::uint64_t words = 0;
  double seconds = 0;
};

/// One chapter: its bytes of the text, from `begin` up to `end`, and the
/// start of its text as it is keyed (capitals, signs only, single blanks;
/// its first kOpeningBytes bytes, and no more than its heading's line when
/// it starts at one that has signs), which its title is made from.
struct ChapterBounds {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::string opening;
  /// It starts at a line the heading matches.
  bool headed = false;
};

inline constexpr std::size_t kOpeningBytes = 256;

/// The most chapters a book is cut into: a text that would make more is
/// refused ("Illegal function call") before any is written.
inline constexpr std::size_t kMostChapters = 9999;

/// Cuts a text into chapters as its bytes come, piece by piece, in
/// constant memory: each chapter is prepared on its own, so that its first
/// words and whether it holds any sign at all are known, and the words are
/// counted and timed as they are keyed (a word that has no sign is no
/// word). Text before the first heading is a chapter of its own; a chapter
/// with no sign in it (blank lines before the first heading) is no chapter.
/// Words are parted by blanks, tabs and line ends; a heading is matched
/// against each line without its line end.
class ChapterSplitter {
 public:
  /// `rules` prepares the text as the conversion will; `timing` times its
  /// words (only --split-minutes looks at it); the characters that have no
  /// Morse code are counted in `left_out`.
  ChapterSplitter(const ChapterRule& rule, const PreparationRules& rules, const Timing& timing,
                  LeftOutReport& left_out);
  ~ChapterSplitter();

  /// The next bytes of the text.
  void Feed(std::string_view bytes);
  /// The end of the text: the chapters, in order, those with no sign left
  /// out.
  std::vector<ChapterBounds> Finish();

 private:
  class Part;
  void Cut(std::uint64_t at);
  void FeedLines(std::string_view bytes);
  void FeedWords(std::string_view bytes);
  void DecideLine();

  const ChapterRule& rule_;
  PreparationRules rules_;
  Timing timing_;
  LeftOutReport& left_out_;
  std::unique_ptr<Part> part_;
  std::vector<ChapterBounds> chapters_;
  std::uint64_t offset_ = 0;
  // --chapters: the start of the line being read, its first bytes (held
  // back from the chapter until the line is decided), and whether it has
  // been decided.
  std::uint64_t line_start_ = 0;
  std::string line_head_;
  bool line_decided_ = false;
  // Word cuts: whether the last byte was within a word.
  bool in_word_ = false;
};

/// The chapters of `text` (read through once from its start) as `rule`
/// cuts them; the characters left out are counted in `left_out`.
std::vector<ChapterBounds> SplitIntoChapters(TextSource& text, const ChapterRule& rule,
                                             const Timing& timing, LeftOutReport& left_out);

}  // namespace morsemid
