#include "ui/file_chooser.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/program_end.h"
#include "ui/colour_role.h"
#include "ui/title_banner.h"

namespace morsemid {
namespace {

constexpr int kPageRows = 10;
constexpr int kFrameRows = 12;
constexpr int kFirstListRow = 3;
constexpr int kNumberColumn = 2;
constexpr int kEntryColumn = 7;
// The scroll track in the frame's right edge; the list never writes here.
constexpr int kTrackColumn = 28;
constexpr int kUpArrowRow = 2;
constexpr int kDownArrowRow = 12;

// The commands a key can give, as the characters they stand for.
constexpr std::uint8_t kCommandUp = 24;    // "↑"
constexpr std::uint8_t kCommandDown = 25;  // "↓"
constexpr std::uint8_t kCommandPageDown = '+';
constexpr std::uint8_t kCommandPageUp = '-';
constexpr std::uint8_t kCommandConfirm = 13;

// Code-page-437 glyphs of the scroll bar.
constexpr std::string_view kTrackGlyph = "\xB1";  // "▒"
constexpr std::string_view kThumbGlyph = "\xB0";  // "░"
constexpr std::string_view kUpArrowGlyph = "\x18";
constexpr std::string_view kDownArrowGlyph = "\x19";

// The row a list position stands on: 3 to 12, ten positions a page.
int RowForPosition(int position) {
  const int on_page = position % kPageRows;
  return (on_page == 0 ? kPageRows : on_page) + 2;
}

// The column an entry starts in: 7, after the position number right-aligned
// in three columns and two blanks. A longer number gives up blanks, but
// one always stays between the number and the name: four digits keep the
// entry in column 7, five move it to column 8.
int EntryColumn(int position) {
  const int digits = static_cast<int>(std::to_string(position).size());
  return std::max(kEntryColumn, kNumberColumn + digits + 1);
}

// The position number in front of an entry, with its blanks up to the
// entry's column.
std::string PositionNumber(int position) {
  std::string digits = std::to_string(position);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
  digits.resize(static_cast<std::size_t>(EntryColumn(position) - kNumberColumn), ' ');
  return digits;
}

// An entry's text as far as it fits before the scroll track, starting in
// its position's column.
std::string_view FittedEntry(const FileEntry& entry, int position) {
  const auto width = static_cast<std::size_t>(kTrackColumn - EntryColumn(position));
  return std::string_view(entry.shown).substr(0, width);
}

}  // namespace

FileChooser::FileChooser(FileList files, std::string_view format)
    : file_list_(std::move(files)), format_(format) {
  if (file_list_.empty()) throw std::invalid_argument("the file menu needs at least one file");
  state_.file_count = static_cast<int>(file_list_.size());
  state_.padded_count = state_.file_count / kPageRows * kPageRows + kPageRows;
  // Filler rows complete the last page, so every page has ten rows to show.
  file_list_.resize(state_.padded_count, FileEntry{".           ", ""});
  row_table_.reserve(state_.padded_count);
  for (int position = 1; position <= state_.padded_count; ++position) {
    row_table_.push_back(RowForPosition(position));
  }
}

void FileChooser::Start(Screen& screen) {
  DrawTitleBanner(screen, format_);
  StartPageView(screen);
}

ChooserOutcome FileChooser::HandleKey(Screen& screen, Key key) {
  // The scan code decides first; any other key is the command its
  // character stands for.
  switch (key.scan_code) {
    case scan::kEsc:
      screen.Clear();
      return ChooserOutcome::kCancelled;
    case scan::kUp:
      return ActOnCommand(screen, kCommandUp);
    case scan::kDown:
      return ActOnCommand(screen, kCommandDown);
    case scan::kPageDown:
      return ActOnCommand(screen, kCommandPageDown);
    case scan::kPageUp:
      return ActOnCommand(screen, kCommandPageUp);
    case scan::kHome:
      StartPageView(screen);
      return ChooserOutcome::kHandled;
    case scan::kEnd:
      ShowLastPage(screen);
      return ChooserOutcome::kHandled;
    default:
      return ActOnCommand(screen, key.character);
  }
}

const FileEntry& FileChooser::Selected() const { return EntryAt(state_.selected_index); }

ChooserOutcome FileChooser::ActOnCommand(Screen& screen, std::uint8_t command) {
  switch (command) {
    case kCommandPageDown:
      PageDown(screen);
      break;
    case kCommandPageUp:
      PageUp(screen);
      break;
    case kCommandUp:
      MoveUp(screen);
      break;
    case kCommandDown:
      MoveDown(screen);
      break;
    case kCommandConfirm:
      return ChooserOutcome::kChosen;
    default:
      // A key without a command is not refused: the page is shown again.
      ShowPageAndSelectTop(screen);
      break;
  }
  return ChooserOutcome::kHandled;
}

void FileChooser::StartPageView(Screen& screen) {
  state_.top_index = 1;
  state_.selected_index = 1;
  state_.thumb_row = kFirstListRow;
  DrawMenuFrame(screen, kFrameRows);
  ShowPageAndSelectTop(screen);
}

void FileChooser::ShowPageAndSelectTop(Screen& screen) {
  ShowPage(screen);
  state_.selected_index = state_.top_index;
  ShowSelection(screen);
}

void FileChooser::ShowPage(Screen& screen) {
  UseColours(screen, ColourRole::kPlain);
  for (int position = state_.top_index; position < state_.top_index + kPageRows; ++position) {
    screen.MoveCursor(RowOf(position), kNumberColumn);
    screen.PrintText(PositionNumber(position));
    screen.PrintText(FittedEntry(EntryAt(position), position));
    // Blanks up to the track, which stays as the scroll bar left it.
    screen.PrintText(std::string(kTrackColumn - screen.CursorColumn(), ' '));
  }
}

void FileChooser::ShowSelection(Screen& screen) {
  UseColours(screen, ColourRole::kHighlight);
  WriteEntry(screen, state_.selected_index);
  DrawScrollBar(screen);
  UseColours(screen, ColourRole::kPlain);
}

void FileChooser::HideSelection(Screen& screen) {
  UseColours(screen, ColourRole::kPlain);
  WriteEntry(screen, state_.selected_index);
}

void FileChooser::WriteEntry(Screen& screen, int position) {
  screen.MoveCursor(RowOf(position), EntryColumn(position));
  screen.PrintText(FittedEntry(EntryAt(position), position));
}

void FileChooser::DrawScrollBar(Screen& screen) {
  // The track goes back where the thumb stood.
  UseColours(screen, ColourRole::kMenuFrame);
  screen.PrintAt(state_.thumb_row, kTrackColumn, kTrackGlyph);
  // The arrows are only ever drawn here; the frame's next drawing (Home)
  // removes them.
  UseColours(screen, ColourRole::kScrollArrow);
  if (state_.top_index > 1) screen.PrintAt(kUpArrowRow, kTrackColumn, kUpArrowGlyph);
  if (state_.top_index + kPageRows - 1 < state_.file_count) {
    screen.PrintAt(kDownArrowRow, kTrackColumn, kDownArrowGlyph);
  }
  state_.thumb_row = 12 * state_.top_index / state_.file_count + 2;
  UseColours(screen, ColourRole::kHighlight);
  screen.PrintAt(state_.thumb_row, kTrackColumn, kThumbGlyph);
}

void FileChooser::PageDown(Screen& screen) {
  if (state_.top_index + kPageRows - 1 < state_.file_count) state_.top_index += kPageRows;
  ShowPageAndSelectTop(screen);
}

void FileChooser::PageUp(Screen& screen) {
  if (state_.top_index > kPageRows) state_.top_index -= kPageRows;
  ShowPageAndSelectTop(screen);
}

void FileChooser::MoveUp(Screen& screen) {
  HideSelection(screen);
  if (state_.selected_index > state_.top_index) {
    --state_.selected_index;
  } else if (state_.selected_index > 1) {
    // From a page's first entry to the previous page's last.
    state_.top_index -= kPageRows;
    ShowPage(screen);
    state_.selected_index = state_.top_index + kPageRows - 1;
  }
  ShowSelection(screen);
}

void FileChooser::MoveDown(Screen& screen) {
  HideSelection(screen);
  const bool on_page = state_.selected_index < state_.top_index + kPageRows - 1;
  if (on_page && state_.selected_index < state_.file_count) {
    ++state_.selected_index;
  } else if (state_.selected_index < state_.file_count) {
    // From a page's last row to the next page, whose first entry follows.
    state_.top_index += kPageRows;
    ShowPageAndSelectTop(screen);
    return;
  }
  ShowSelection(screen);
}

void FileChooser::ShowLastPage(Screen& screen) {
  state_.top_index = (state_.file_count - 1) / kPageRows * kPageRows + 1;
  ShowPageAndSelectTop(screen);
}

FileEntry RunFileChooser(Console& console, FileList files, std::string_view format) {
  FileChooser chooser(std::move(files), format);
  chooser.Start(console.screen());
  for (;;) {
    switch (chooser.HandleKey(console.screen(), console.ReadKey())) {
      case ChooserOutcome::kHandled:
        break;
      case ChooserOutcome::kChosen:
        return chooser.Selected();
      case ChooserOutcome::kCancelled:
        console.Show();
        throw ProgramEnd{kExitNormal};
    }
  }
}

}  // namespace morsemid
