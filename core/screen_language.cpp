/*
 * Produces screen texts as code page 437 bytes of a fixed width. A text is looked up by its
 * original wording, filled with its arguments if it has any, then converted and cut or padded.
 * OpenMessageCatalogues has to run before the lookups for them to search its directory. When no
 * width is given, the untranslated text sets it, so a longer translation is cut rather than
 * shifting what stands beside it.
 */
#include "core/screen_language.h"

#include <libintl.h>

#include <clocale>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/code_page.h"

namespace morsemid {

void OpenMessageCatalogues(const std::string& directory) {
  bindtextdomain(kTextDomain, directory.c_str());
  // The screens turn the text into code page 437 themselves.
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

bool MessagesTranslated() {
  // A null locale only asks for the current setting and changes nothing.
  const char* name = std::setlocale(LC_MESSAGES, nullptr);
  if (name == nullptr) return false;
  const std::string_view locale(name);
  return !(locale == "C" || locale == "POSIX" || locale.starts_with("C."));
}

std::string Translated(std::string_view original) {
  const std::string id(original);
  // An empty id must not reach gettext, which answers it with the catalogue's header entry.
  if (id.empty() || !MessagesTranslated()) return id;
  return dgettext(kTextDomain, id.c_str());
}

// "%2$s: %1$s" filled with "a" and "b" gives "b: a". A directive whose argument is missing leaves
// nothing in the text.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> given(arguments);
  std::string out;
  std::size_t next = 0;
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const std::size_t percent = pattern.find('%', pos);
    // Without a further '%', percent is npos and the count exceeds what is left, so substr takes
    // the whole rest.
    out.append(pattern.substr(pos, percent - pos));
    if (percent == std::string_view::npos) break;
    std::string_view rest = pattern.substr(percent + 1);
    std::size_t index = next;
    std::size_t used = 0;
    if (rest.starts_with("%")) {
      out.push_back('%');
      pos = percent + 2;
      continue;
    }
    if (rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' && rest[1] == '$') {
      // One digit only, so "%10$s" is kept literally.
      index = static_cast<std::size_t>(rest[0] - '1');
      used = 2;
    }
    if (rest.substr(used).starts_with("s")) {
      if (index < given.size()) out.append(given[index]);
      // A numbered directive does not move the position of the plain ones.
      if (used == 0) ++next;
      pos = percent + 1 + used + 1;
    } else {
      out.push_back('%');  // not a directive: kept as it stands
      pos = percent + 1;
    }
  }
  return out;
}

std::string FittedCp437(std::string_view utf8, int width, Alignment alignment) {
  std::string text = Cp437FromUtf8(utf8);
  const auto cells = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (text.size() >= cells) {
    // One byte is one cell here, so the cut cannot split a character.
    text.resize(cells);
    return text;
  }
  const std::size_t blanks = cells - text.size();
  std::size_t before = 0;
  if (alignment == Alignment::kRight) before = blanks;
  // Five blanks give 3 before and 2 after.
  if (alignment == Alignment::kCentre) before = (blanks + 1) / 2;
  return std::string(before, ' ') + text + std::string(blanks - before, ' ');
}

int CellsOf(std::string_view utf8) { return static_cast<int>(Cp437FromUtf8(utf8).size()); }

std::string ScreenText(std::string_view original, Alignment alignment) {
  return FittedCp437(Translated(original), CellsOf(original), alignment);
}

std::string ScreenText(std::string_view original, int width, Alignment alignment) {
  return FittedCp437(Translated(original), width, alignment);
}

std::string ScreenText(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                       Alignment alignment) {
  return ScreenText(pattern, arguments, CellsOf(Filled(pattern, arguments)), alignment);
}

std::string ScreenText(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                       int width, Alignment alignment) {
  // The lookup comes before the filling, because the catalogue knows only the unfilled pattern;
  // the arguments themselves stay untranslated.
  return FittedCp437(Filled(Translated(pattern), arguments), width, alignment);
}

}  // namespace morsemid
