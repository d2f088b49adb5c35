#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "console/screen.h"
#include "ui/file_list.h"

namespace morsemid {

/// The menu's working values. Positions count from 1.
struct MenuState {
  /// How many files the menu offers (at least 1).
  int file_count = 0;
  /// The next multiple of ten strictly above file_count: the list is padded
  /// with filler rows up to here, so that every page has ten rows.
  int padded_count = 0;
  /// The position on the page's first row: 1, 11, 21, ...
  int top_index = 1;
  /// The highlighted position, on the page and never beyond file_count.
  int selected_index = 1;
  /// The row on which the scroll thumb was drawn last.
  int thumb_row = 3;
};

/// What a key did to the menu.
enum class ChooserOutcome {
  kHandled,    ///< The menu moved or was shown again; it waits for a key.
  kChosen,     ///< Enter: the selected file is the one to convert.
  kCancelled,  ///< Esc: the screen is cleared; the program is to end.
};

/// The paged menu of files: ten entries a page inside the menu frame, the
/// position numbers before them, a scroll bar in the frame's right edge.
/// It draws onto a screen and takes one key at a time.
class FileChooser {
 public:
  /// The menu over `files`, which must hold at least one file.
  /// `format`: the extension in capitals the title banner names.
  explicit FileChooser(FileList files, std::string_view format = "MID");

  /// Draws the title screen and starts the page view: frame, first page,
  /// first entry highlighted. The menu then waits for a key.
  void Start(Screen& screen);
  /// Acts on one key, leaving the screen ready for the next one.
  ChooserOutcome HandleKey(Screen& screen, Key key);
  /// The highlighted entry.
  const FileEntry& Selected() const;

  const MenuState& state() const { return state_; }
  /// FileList, filler rows included; position p is element p - 1.
  const FileList& file_list() const { return file_list_; }

 private:
  void StartPageView(Screen& screen);
  void ShowPageAndSelectTop(Screen& screen);
  void ShowPage(Screen& screen);
  void ShowSelection(Screen& screen);
  void HideSelection(Screen& screen);
  void DrawScrollBar(Screen& screen);
  void WriteEntry(Screen& screen, int position);
  void PageDown(Screen& screen);
  void PageUp(Screen& screen);
  void MoveUp(Screen& screen);
  void MoveDown(Screen& screen);
  void ShowLastPage(Screen& screen);
  ChooserOutcome ActOnCommand(Screen& screen, std::uint8_t command);

  const FileEntry& EntryAt(int position) const { return file_list_[position - 1]; }
  int RowOf(int position) const { return row_table_[position - 1]; }

  FileList file_list_;
  std::vector<int> row_table_;
  MenuState state_;
  std::string format_;
};

/// Shows the title screen and the menu of `files` (at least
/// one) and reads keys until one is chosen with Enter, which returns it. Esc
/// clears the screen and ends the program (ProgramEnd, status 0).
FileEntry RunFileChooser(Console& console, FileList files, std::string_view format = "MID");

}  // namespace morsemid
