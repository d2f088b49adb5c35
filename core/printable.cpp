#include "core/printable.h"

#include <langinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/unsafe_characters.h"

namespace morsemid {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscapedByte(std::uint8_t byte, std::string& out) {
  if (byte == 0x1B) {
    out += "\\e";
    return;
  }
  out += "\\x";
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 15]);
}

// The length of the valid UTF-8 character at `text[pos]` (2 to 4), or 0
// when the bytes there are not one: a stray continuation byte, a lead byte
// without its continuation, an overlong form, a surrogate, or a code point
// beyond U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  if (code_point < minimum || code_point > 0x10FFFF) return 0;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return 0;
  return length;
}

bool IsC1Control(std::string_view character) {
  return character.size() == 2 && static_cast<std::uint8_t>(character[0]) == 0xC2 &&
         static_cast<std::uint8_t>(character[1]) < 0xA0;
}

// The code point of a valid UTF-8 character of 2 to 4 bytes.
char32_t CodePointOf(std::string_view character) {
  constexpr std::uint8_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t code_point = static_cast<std::uint8_t>(character[0]) & kLeadBits[character.size()];
  for (std::size_t i = 1; i < character.size(); ++i) {
    code_point = (code_point << 6) | (static_cast<std::uint8_t>(character[i]) & 0x3Fu);
  }
  return code_point;
}

void AppendEscapedCodePoint(char32_t code_point, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, code_point > 0xFFFF ? "\\U%08x" : "\\u%04x",
                static_cast<unsigned>(code_point));
  out += text;
}

bool IsAsciiLetterOrDigit(std::uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

}  // namespace

std::string Printable(std::string_view bytes, bool keep_utf8) {
  std::string out;
  out.reserve(bytes.size());
  // Whether the last character shown raw can carry a combining mark: a
  // letter or digit, or any character beyond ASCII. Not at the start, not
  // after a blank, a point or a slash, nor after an escape.
  bool after_base = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[pos]);
    if (byte == '\\') {
      out += "\\\\";
      after_base = false;
      ++pos;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(static_cast<char>(byte));
      after_base = IsAsciiLetterOrDigit(byte);
      ++pos;
    } else if (byte < 0x80) {
      AppendEscapedByte(byte, out);
      after_base = false;
      ++pos;
    } else if (const std::size_t length = keep_utf8 ? Utf8Length(bytes, pos) : 0;
               length > 0 && !IsC1Control(bytes.substr(pos, length))) {
      const std::string_view character = bytes.substr(pos, length);
      const char32_t code_point = CodePointOf(character);
      if (IsUnsafeCharacter(code_point) || (IsCombiningMark(code_point) && !after_base)) {
        AppendEscapedCodePoint(code_point, out);
        after_base = false;
      } else {
        out.append(character);
        after_base = true;
      }
      pos += length;
    } else {
      // The whole character when it is a C1 control, else the one byte
      // that cannot start a character; the bytes after it are looked at
      // afresh.
      const std::size_t escaped = length > 0 ? length : 1;
      for (std::size_t i = 0; i < escaped; ++i) {
        AppendEscapedByte(static_cast<std::uint8_t>(bytes[pos + i]), out);
      }
      after_base = false;
      pos += escaped;
    }
  }
  return out;
}

std::string ControlsReplaced(std::string_view bytes) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
    const auto byte = static_cast<std::uint8_t>(bytes[pos]);
    if (byte < 0x20 || byte == 0x7F) {
      out += kReplacement;
    } else if (byte == 0xC2 && pos + 1 < bytes.size() &&
               IsC1Control(bytes.substr(pos, 2))) {
      out += kReplacement;
      ++pos;
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string FitToColumns(std::string_view shown, int columns) {
  std::size_t pos = 0;
  int used = 0;
  while (pos < shown.size()) {
    const std::size_t length = static_cast<std::uint8_t>(shown[pos]) < 0x80 ? 1 : Utf8Length(shown, pos);
    // Printable leaves no invalid byte; one that came some other way counts
    // as one column.
    const std::size_t taken = length == 0 ? 1 : length;
    int width = 1;
    if (length > 1) {
      const int columns_of = wcwidth(static_cast<wchar_t>(CodePointOf(shown.substr(pos, length))));
      width = columns_of < 0 ? 1 : columns_of;
    }
    if (used + width > columns) break;
    used += width;
    pos += taken;
  }
  return std::string(shown.substr(0, pos));
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void WriteLine(std::ostream& out, std::string_view line) {
  out << Printable(line, LocaleIsUtf8()) << '\n';
}

}  // namespace morsemid
