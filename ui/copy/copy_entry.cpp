#include "ui/copy/copy_entry.h"

#include <algorithm>
#include <vector>

#include "core/ascii_case.h"
#include "core/code_page.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

constexpr int kFirstCopyRow = 5;
constexpr int kLastCopyRow = 21;
constexpr int kCopyColumn = 2;
constexpr int kCopyWidth = 78;
constexpr int kPlayedRow = 22;
constexpr int kHintRow = 23;

constexpr int kHeadingRow = 2;

}  // namespace

void CopyEntry::DrawFrame(Screen& screen, std::string_view what, std::string_view keys) const {
  UseColours(screen, ColourRole::kPlain);
  screen.Clear();
  UseColours(screen, ColourRole::kCopyTitle);
  // TRANSLATORS: the title bar of the copy check, centred on 80 cells.
  screen.PrintAt(1, 1, ScreenText("PROVA DI COPIA", Screen::kColumns, Alignment::kCentre));
  UseColours(screen, ColourRole::kPlain);
  if (!heading_.empty()) screen.PrintAt(kHeadingRow, kCopyColumn, heading_);
  screen.PrintAt(3, kCopyColumn, std::string(what));
  UseColours(screen, ColourRole::kHint);
  screen.PrintAt(kHintRow, kCopyColumn, std::string(keys));
  UseColours(screen, ColourRole::kPlain);
}

CopyEntryOutcome CopyEntry::Take(Key key) {
  if (key == keys::kEnter) return CopyEntryOutcome::kDone;
  if (key == keys::kEsc) return CopyEntryOutcome::kCancelled;
  if (key == keys::kBackspace) {
    if (lengths_.empty()) return CopyEntryOutcome::kIgnored;
    copy_.resize(copy_.size() - lengths_.back());
    lengths_.pop_back();
    return CopyEntryOutcome::kHandled;
  }
  const std::uint8_t c = key.character;
  // Printable characters only: a blank, ASCII, and the letters of the code
  // page beyond it; Tab and the other control keys are no part of a copy.
  if (c < ' ' || c == 0x7F || c == 0xFF || lengths_.size() >= kLongestCopy) {
    return CopyEntryOutcome::kIgnored;
  }
  const std::size_t before = copy_.size();
  if (AsciiUpper(static_cast<char>(c)) != static_cast<char>(c)) {
    copy_ += AsciiUpper(static_cast<char>(c));
  } else {
    copy_ += Utf8FromCp437(std::string(1, static_cast<char>(c)));
  }
  lengths_.push_back(static_cast<unsigned char>(copy_.size() - before));
  return CopyEntryOutcome::kHandled;
}

void CopyEntry::Draw(Screen& screen) const {
  // TRANSLATORS: row 3 of the copy screen; the keys on row 23.
  DrawFrame(screen, ScreenText("Scrivi ciò che hai sentito, come su carta:"),
            ScreenText("Spazio tra le parole, Backspace cancella, Invio conclude, Esc esce"));
  DrawCopy(screen);
}

void CopyEntry::DrawWhileSounding(Screen& screen, const PlayedTime& time, bool shown) const {
  if (shown) {
    // TRANSLATORS: row 3 of the copy screen while the text sounds and the
    // copy is typed as it is heard; the keys on row 23.
    DrawFrame(screen, ScreenText("Scrivi ciò che senti, come su carta:"),
              ScreenText("Spazio tra le parole, Backspace cancella, Invio conclude, Esc esce"));
  } else {
    // TRANSLATORS: row 3 of the copy screen while the text sounds with
    // --head-copy (the copy is typed but not shown); the keys on row 23.
    DrawFrame(screen, ScreenText("Ascolta e scrivi a memoria: la copia appare quando il testo finisce."),
              ScreenText("Invio conclude, Esc esce"));
  }
  DrawPlayedTime(screen, kPlayedRow, kCopyColumn, time);
  if (shown) {
    DrawCopy(screen);
  } else {
    screen.ShowCursor(false);
  }
}

void CopyEntry::DrawCopy(Screen& screen) const {
  const std::string shown = Cp437FromUtf8(copy_);
  // The copy in rows of the area's width; only its last rows when it is
  // longer than the area, so the cursor stays in sight.
  constexpr std::size_t kRowsShown = kLastCopyRow - kFirstCopyRow + 1;
  const std::size_t rows = shown.size() / kCopyWidth + 1;
  const std::size_t first = rows > kRowsShown ? rows - kRowsShown : 0;
  UseColours(screen, ColourRole::kTypedEntry);
  for (std::size_t row = first; row < rows; ++row) {
    const std::string part = shown.substr(std::min(shown.size(), row * kCopyWidth), kCopyWidth);
    screen.PrintAt(kFirstCopyRow + static_cast<int>(row - first), kCopyColumn, part);
  }
  UseColours(screen, ColourRole::kPlain);
  screen.MoveCursor(kFirstCopyRow + static_cast<int>(rows - 1 - first),
                    kCopyColumn + static_cast<int>(shown.size() % kCopyWidth));
  screen.ShowCursor(true);
}

}  // namespace morsemid
