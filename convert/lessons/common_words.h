#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/morse/alphabet.h"
#include "convert/text/text_encoding.h"

namespace morsemid {

/// The built-in list of --words (convert/lessons/common_words.txt): 500
/// common English words, in capitals.
std::span<const std::string> CommonWords();

/// The words of a word list's text (one a line, or any text): read as
/// `encoding` (without one, UTF-8 when valid, else code page 437) and
/// prepared for `alphabet` as any text is, then parted at blanks, the
/// punctuation at each word's ends dropped ("(often)," is OFTEN). Empty
/// when it holds no keyable word.
std::vector<std::string> WordsOf(std::string_view text, Alphabet alphabet,
                                 std::optional<TextEncoding> encoding);

/// The most a word list may hold: 64 MiB.
inline constexpr std::size_t kMaxWordListBytes = std::size_t{64} << 20;

/// The words of a list read from its file.
struct WordList {
  std::vector<std::string> words;
  /// The list holds more than kMaxWordListBytes: it was not read further.
  bool too_long = false;
};

/// The words of the word list at `path`: a regular file, or a pipe
/// (--word-list <(command)) read once; throws ErrorStop when it cannot be
/// read, as a text file is, and ProgramEnd when a signal asks the program
/// to end meanwhile. Read and prepared in pieces, in time that grows with
/// its length alone.
WordList ReadWordList(const std::string& path, Alphabet alphabet,
                      std::optional<TextEncoding> encoding);

}  // namespace morsemid
