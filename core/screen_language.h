#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace morsemid {

/// The screens in the user's language. Their texts were first written in
/// Italian, and the Italian texts are the message ids of the catalogues
/// (DIRECTORY/LANG/LC_MESSAGES/morsemid.mo, looked up by glibc's gettext).
/// A translated text takes the cells of its original: every screen keeps
/// its boxes and columns in any language.

/// The text domain of the program's catalogues.
inline constexpr const char* kTextDomain = "morsemid";

/// Marks a screen text that a table keeps, so that the catalogue template
/// lists it; it is translated where it is shown, with ScreenText.
constexpr std::string_view MessageId(std::string_view original) { return original; }

/// Looks the screens' texts up in the catalogues under `directory`, as
/// UTF-8 whatever the locale's character set.
void OpenMessageCatalogues(const std::string& directory);

/// Whether the locale in force for messages (LC_MESSAGES) takes a
/// catalogue: any but C, C.* and POSIX, which show the original texts
/// even when LANGUAGE names a language (glibc would honour it for C.UTF-8).
bool MessagesTranslated();

/// `original` (UTF-8) in the user's language: its translation, or itself
/// when there is none or the locale takes no catalogue.
std::string Translated(std::string_view original);

/// `pattern` with its "%s" replaced by `arguments` in order; "%N$s" takes
/// the Nth argument (a translation may reorder them), "%%" is "%". Plain
/// substitution: a translated pattern never reaches printf.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> arguments);

/// Where a text shorter than its cells stands among them.
enum class Alignment {
  kLeft,    ///< blanks after it
  kCentre,  ///< blanks on both sides, the odd one on the left
  kRight,   ///< blanks before it
};

/// UTF-8 text as code-page-437 bytes in exactly `width` cells: cut at the
/// end, or padded with blanks. A character code page 437 lacks shows as
/// kStandIn.
std::string FittedCp437(std::string_view utf8, int width, Alignment alignment = Alignment::kLeft);

/// The width of UTF-8 text on the screen: one cell per character.
int CellsOf(std::string_view utf8);

/// The screen text for `original`: translated, in code page 437, in as many
/// cells as the original has characters.
std::string ScreenText(std::string_view original, Alignment alignment = Alignment::kLeft);

/// As above, in `width` cells: for a text that fills a field of its own.
std::string ScreenText(std::string_view original, int width,
                       Alignment alignment = Alignment::kLeft);

/// The screen text built from `pattern` (a format name, speeds ...):
/// translated and filled with `arguments`, in as many cells as the original
/// pattern filled with the same arguments.
std::string ScreenText(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                       Alignment alignment = Alignment::kLeft);

/// As above, in `width` cells: for a text that fills a field of its own.
std::string ScreenText(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                       int width, Alignment alignment = Alignment::kLeft);

}  // namespace morsemid
