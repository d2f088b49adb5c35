#include "app/batch/left_out_line.h"

#include <cwchar>

#include "core/printable.h"

namespace morsemid {
namespace {

constexpr std::string_view kPrefix = "morsemid: ";
constexpr std::string_view kFurtherLine = "  ";

// The columns `text` takes on a terminal: one for each character (two for
// a wide one) of UTF-8, one for each byte of ASCII.
std::size_t Columns(std::string_view text, bool utf8) {
  if (!utf8) return text.size();
  std::size_t columns = 0;
  std::mbstate_t state{};
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, at, static_cast<std::size_t>(end - at), &state);
    if (length == 0 || length > static_cast<std::size_t>(end - at)) {
      // Not a character of the locale's (the report's characters are UTF-8
      // and the locale's may differ): a column for each lead byte.
      state = std::mbstate_t{};
      if ((static_cast<unsigned char>(*at) & 0xC0) != 0x80) ++columns;
      ++at;
      continue;
    }
    const int width = wcwidth(character);
    columns += width < 0 ? 1 : static_cast<std::size_t>(width);
    at += length;
  }
  return columns;
}

}  // namespace

std::string LeftOutLine(const LeftOutReport& left_out, bool utf8) {
  if (left_out.empty()) return "";
  // The report breaks after its opening colon and after each comma that
  // ends a character's count: no character shown in quotes holds a blank.
  const std::string message = left_out.Message(utf8);
  std::string lines(kPrefix);
  std::size_t columns = kPrefix.size();
  std::size_t at = 0;
  while (at < message.size()) {
    std::size_t end = message.find_first_of(":,", at);
    while (end != std::string::npos && end + 1 < message.size() && message[end + 1] != ' ') {
      end = message.find_first_of(":,", end + 1);
    }
    end = end == std::string::npos ? message.size() : end + 1;
    const std::string_view piece = std::string_view(message).substr(at, end - at);
    const std::size_t width = Columns(piece, utf8);
    if (at > 0 && columns + 1 + width > kLeftOutColumns) {
      lines += '\n';
      lines += kFurtherLine;
      columns = kFurtherLine.size();
    } else if (at > 0) {
      lines += ' ';
      ++columns;
    }
    lines += piece;
    columns += width;
    at = end < message.size() && message[end] == ' ' ? end + 1 : end;
  }
  lines += '\n';
  if (const std::string hint = left_out.ExtendedHint(); !hint.empty()) {
    lines += std::string(kPrefix) + hint + "\n";
  }
  return lines;
}

std::string LeftOutLine(const LeftOutReport& left_out) { return LeftOutLine(left_out, LocaleIsUtf8()); }

}  // namespace morsemid
