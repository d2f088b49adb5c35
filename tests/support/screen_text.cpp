/*
 * Helpers that read text off a screen and queue scripted keys on a terminal.
 */
#include "support/screen_text.h"

#include "core/code_page.h"

namespace morsemid::testing {

std::string Columns(const Screen& screen, int row, int first, int last) {
  // Columns count from 1: 3..5 takes substr(2, 3). Cutting comes before conversion, while one byte
  // is still one column.
  return Utf8FromCp437(screen.RowText(row).substr(first - 1, last - first + 1));
}

std::string Trimmed(std::string text) {
  // With nothing but blanks, npos + 1 wraps to 0 and the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Play(ScriptedTerminal& terminal, const std::vector<Stroke>& strokes) {
  for (const Stroke& stroke : strokes) {
    if (const auto* text = std::get_if<std::string_view>(&stroke)) {
      terminal.Type(*text);
    } else {
      terminal.Press(std::get<Key>(stroke));
    }
  }
}

}  // namespace morsemid::testing
