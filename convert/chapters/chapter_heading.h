#pragma once

#include <regex.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace morsemid {

/// The pattern of --chapters: a POSIX extended regular expression that a
/// chapter's first line matches. What one match can cost is bounded: the
/// pattern holds at most kMostPatternBytes, back-references (which make
/// matching exponential) are refused, and only the first kHeadBytes of a
/// line are matched.
class ChapterHeading {
 public:
  static constexpr std::size_t kMostPatternBytes = 256;
  static constexpr std::size_t kHeadBytes = 256;

  /// The heading `pattern` compiled, or nothing with why not in `problem`
  /// ("unmatched ( or \\(", "back-references are not taken").
  static std::optional<ChapterHeading> Compile(std::string_view pattern, std::string& problem);

  /// Whether `line` (without its line end) is a chapter's first line. Only
  /// its first kHeadBytes bytes are looked at, and none past a NUL.
  bool Matches(std::string_view line) const;

 private:
  struct Compiled;
  explicit ChapterHeading(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace morsemid
