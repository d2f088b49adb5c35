/*
 * Puts a test into one message language and compares a translated screen with the original, cell
 * by cell. The constructor saves LC_MESSAGES and LANGUAGE before changing either and the
 * destructor writes both back, so a test's language lasts as long as the object its fixture holds.
 * Both belong to the whole process, so nested objects have to end in the reverse order of their
 * making.
 */
#include "support/cannot_run.h"
#include "support/screen_language.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "core/code_page.h"
#include "core/screen_language.h"

namespace morsemid::testing {

MessagesIn::MessagesIn(const char* locale, const char* language_variable) {
  // With nullptr setlocale only asks. The answer is copied into a string because a later setlocale
  // call may overwrite the text it points to.
  previous_locale_ = std::setlocale(LC_MESSAGES, nullptr);
  if (const char* language = std::getenv("LANGUAGE")) {
    had_language_ = true;
    previous_language_ = language;
  }
  if (language_variable != nullptr) {
    setenv("LANGUAGE", language_variable, 1);
  } else {
    unsetenv("LANGUAGE");
  }
  OpenMessageCatalogues(MORSEMID_LOCALE_DIR);
  // A locale that is not installed gives null and leaves the old one in force; LANGUAGE has
  // changed by then, so the destructor restores it in that case too.
  entered_ = std::setlocale(LC_MESSAGES, locale) != nullptr;
}

MessagesIn::~MessagesIn() {
  std::setlocale(LC_MESSAGES, previous_locale_.c_str());
  if (had_language_) {
    setenv("LANGUAGE", previous_language_.c_str(), 1);
  } else {
    unsetenv("LANGUAGE");
  }
}

void InLanguage::SetUp() {
  messages_ = std::make_unique<MessagesIn>(GetParam().locale, GetParam().language_variable);
  if (messages_->entered()) return;
  const std::string missing = std::string("the locale ") + GetParam().locale +
                              " is not installed (generate it with locale-gen)";
  MORSEMID_CANNOT_RUN_HERE(missing);
}

namespace {

// Frame lines, blocks and shades, and the PC's arrows: what holds a
// screen's boxes and columns together.
bool IsLayoutGlyph(std::uint8_t glyph) {
  return (glyph >= 0xB0 && glyph <= 0xDF) || (glyph >= 0x18 && glyph <= 0x1B);
}

}  // namespace

::testing::AssertionResult SameLayout(const Screen& translated, const Screen& original) {
  std::ostringstream faults;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& shown = translated.At(row, column);
      const Cell& first = original.At(row, column);
      // Either side counts, so a frame glyph overwritten by a longer text and one drawn where the
      // original has none are both found.
      const bool layout = IsLayoutGlyph(shown.glyph) || IsLayoutGlyph(first.glyph);
      if (shown.foreground != first.foreground || shown.background != first.background) {
        faults << " colours at " << row << "," << column << ";";
      } else if (layout && shown.glyph != first.glyph) {
        faults << " glyph at " << row << "," << column << ";";
      } else if (shown.glyph == kStandIn && first.glyph != kStandIn) {
        faults << " stand-in at " << row << "," << column << ";";
      }
    }
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "layout differs:" << faults.str();
}

}  // namespace morsemid::testing
