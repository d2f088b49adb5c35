/*
 * Writes each word several times in a row, holding an unfinished word across pieces until a blank
 * or Rest ends it.
 */
#include "convert/morse/repeated_words.h"

namespace morsemid {

void RepeatedWords::AddWord() {
  for (int copy = 0; copy < times_; ++copy) {
    if (copy > 0) out_ += ' ';
    out_ += word_;
  }
  word_.clear();
}

std::string_view RepeatedWords::Next(std::string_view piece) {
  out_.clear();
  // With nothing to repeat, the piece itself is returned uncopied and word_ stays empty.
  if (times_ <= 1) return piece;
  for (const char c : piece) {
    if (c != ' ') {
      word_ += c;
      continue;
    }
    if (!word_.empty()) AddWord();
    out_ += ' ';
  }
  return out_;
}

std::string_view RepeatedWords::Rest() {
  out_.clear();
  if (!word_.empty()) AddWord();
  return out_;
}

}  // namespace morsemid
