/*
 * Compiles a chapter pattern with the POSIX regex functions and tests lines against it. Compile
 * turns down some patterns before regcomp sees them and says why in `problem`. An object is made
 * only from a pattern that compiled, and its copies share that pattern, which is freed with the
 * last of them.
 */
#include "convert/chapters/chapter_heading.h"

#include <algorithm>

namespace morsemid {

struct ChapterHeading::Compiled {
  regex_t regex{};
  ~Compiled() { regfree(&regex); }
};

std::optional<ChapterHeading> ChapterHeading::Compile(std::string_view pattern, std::string& problem) {
  if (pattern.empty()) {
    problem = "the pattern is empty";
    return std::nullopt;
  }
  if (pattern.size() > kMostPatternBytes) {
    problem = "the pattern holds more than " + std::to_string(kMostPatternBytes) + " bytes";
    return std::nullopt;
  }
  // regcomp reads a C string and would silently drop all that follows a NUL.
  if (pattern.find('\0') != std::string_view::npos) {
    problem = "the pattern holds a NUL";
    return std::nullopt;
  }
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '\\') continue;
    // A backslash and a 1 are refused; two backslashes and a 1 pass, as the pair is skipped whole.
    if (pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      problem = "back-references (\\1 to \\9) are not taken";
      return std::nullopt;
    }
    ++i;  // an escaped backslash escapes nothing after it
  }
  auto compiled = std::make_shared<Compiled>();
  const std::string text(pattern);
  if (const int error = regcomp(&compiled->regex, text.c_str(), REG_EXTENDED | REG_NOSUB);
      error != 0) {
    char message[256];
    regerror(error, &compiled->regex, message, sizeof message);
    // A failed regcomp leaves nothing to free: the destructor's regfree
    // finds nothing.
    compiled->regex = regex_t{};
    problem = message;
    return std::nullopt;
  }
  return ChapterHeading(std::move(compiled));
}

// The pattern may match anywhere in the line unless it is anchored with ^.
bool ChapterHeading::Matches(std::string_view line) const {
  line = line.substr(0, std::min(line.size(), kHeadBytes));
  line = line.substr(0, std::min(line.size(), line.find('\0')));
  const std::string head(line);
  return regexec(&compiled_->regex, head.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace morsemid
