#pragma once

#include <string_view>

#include "console/screen.h"

namespace morsemid {

/// The completion notice on row 25: a light grey bar with
/// "  Creato File.MID  " in light cyan on black from column 30, the
/// extension being that of the file written. Leaves the colours at light
/// grey on black.
void ShowCompletionNotice(Screen& screen, std::string_view extension = "MID");

/// The completion notice of a generated lesson, which names its key file
/// too (`key_name`, as the program names it):
/// "  Creato File.WAV, soluzione in K.KEY.TXT  ", cut at the end of the
/// row when the name is too long for it.
void ShowCompletionNotice(Screen& screen, std::string_view extension, std::string_view key_name);

/// The notice for a directory without a .TXT file: " Nessun  file.TXT " in
/// a blinking box at rows 9 to 11 from column 30. Leaves colour 7 on 0.
void ShowNoFilesNotice(Screen& screen);

/// The error stop's message where the cursor is: after a line end, the
/// message and where it happened, a line end, then
/// "Hit any key to return to system". The screen is not cleared, so the
/// user sees what led to it.
void ShowErrorStopMessage(Screen& screen, std::string_view message);

}  // namespace morsemid
