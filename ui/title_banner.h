#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace morsemid {

/// Clears the screen and draws the title screen: the large
/// framed box on the right with the green block-letter logo, the credits and
/// the blinking inner box, and the information box at the bottom left.
/// The inner box's third line names the format of the files written,
/// `format` being its extension in capitals ("MID", "MP3", "FLAC"), centred
/// in its 22 cells: "      formato MID     ". Leaves colour 7 on 0 in force.
void DrawTitleBanner(Screen& screen, std::string_view format = "MID");

/// "      formato MP3     ": the banner's line naming `format`, 22 cells.
std::string FormatLine(std::string_view format);

/// The frame of the file menu in columns 1 to 28, from row 1
/// to row `rows` + 1, its right edge the scroll track; with more than 10 rows
/// also the key hint on row 15. Leaves colour 7 on 0 in force.
void DrawMenuFrame(Screen& screen, int rows);

/// The name of the file to convert on the title screen: yellow on blue at
/// row 5, column 5. Leaves colour 7 on 0 in force.
void ShowChosenFile(Screen& screen, std::string_view name);

}  // namespace morsemid
