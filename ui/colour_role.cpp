/*
 * Maps each screen role to a foreground and background pair in a single switch and sets that pair
 * on a Screen, so a colour changed here changes on every screen that uses the role.
 */
#include "ui/colour_role.h"

namespace morsemid {

PcColours ColoursOf(ColourRole role) {
  switch (role) {
    case ColourRole::kPlain:
      return {7, 0};
    case ColourRole::kHighlight:
    case ColourRole::kNoticeBar:
    case ColourRole::kCopyTitle:
      return {0, 7};
    case ColourRole::kMenuFrame:
    case ColourRole::kRangeHint:
    case ColourRole::kNoticeText:
      return {11, 0};
    case ColourRole::kScrollArrow:
      return {11, 1};
    case ColourRole::kBlinkingFrame:
      return {23, 0};
    case ColourRole::kHint:
    case ColourRole::kTypedEntry:
    case ColourRole::kNoticeMessage:
      return {14, 0};
    case ColourRole::kChosenFile:
      return {14, 1};
    case ColourRole::kLogo:
      return {2, 0};
    case ColourRole::kUnitName:
      return {15, 0};
    case ColourRole::kCopyConfused:
      return {12, 0};
    case ColourRole::kCopyMissed:
      return {4, 7};
    case ColourRole::kCopyExtra:
      return {13, 0};
  }
  // Every enumerator returns above, so only a value outside the enumeration gets here; it is shown
  // in the plain colours.
  return {7, 0};
}

void UseColours(Screen& screen, ColourRole role) {
  const PcColours colours = ColoursOf(role);
  screen.SetColours(colours.foreground, colours.background);
}

}  // namespace morsemid
