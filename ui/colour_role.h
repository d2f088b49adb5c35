#pragma once

#include "console/screen.h"

namespace morsemid {

/// What a colour on the screens is for. Every screen sets its colours by
/// role; the PC colours of each role stand in one table.
enum class ColourRole {
  kPlain,          ///< text, boxes and the cleared screen
  kHighlight,      ///< the chosen menu entry or unit, the scroll thumb
  kMenuFrame,      ///< the menu frame and its scroll track
  kScrollArrow,    ///< the scroll bar's arrows
  kBlinkingFrame,  ///< the title's inner box, the no-files notice's box
  kHint,           ///< the menu's key hint
  kChosenFile,     ///< the name of the file on the title screen
  kLogo,           ///< the block letters of the logo
  kUnitName,       ///< the unit on the speed entry line
  kRangeHint,      ///< the accepted speeds on the entry line
  kTypedEntry,     ///< what the user types
  kNoticeBar,      ///< the completion notice's bar
  kNoticeText,     ///< the completion notice's text
  kNoticeMessage,  ///< the no-files notice's text
  kCopyTitle,      ///< the title bar of the copy check's screens
  kCopyConfused,   ///< a sign copied as another
  kCopyMissed,     ///< a sign of the text not copied
  kCopyExtra,      ///< a sign copied that the text does not have
};

/// A PC text colour pair: foreground 0 to 31 (16 to 31 blink) on
/// background 0 to 7.
struct PcColours {
  int foreground = 7;
  int background = 0;
};

/// The colours of `role`.
PcColours ColoursOf(ColourRole role);

/// Sets the screen's colours to those of `role`.
void UseColours(Screen& screen, ColourRole role);

}  // namespace morsemid
