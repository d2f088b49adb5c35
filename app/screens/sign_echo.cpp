/*
 * Turns a keyed sign from UTF-8 into the code page 437 bytes the screen prints, one byte for each
 * decoded character.
 */
#include "app/screens/sign_echo.h"

#include "core/code_page.h"
#include "convert/text/letter_folding.h"
#include "convert/text/text_encoding.h"

namespace morsemid {

std::string EchoedSign(std::string_view sign) {
  if (sign.size() == 1 && static_cast<unsigned char>(sign[0]) < 0x80) return std::string(sign);
  std::string shown;
  for (const char32_t character : DecodeText(sign, TextEncoding::kUtf8)) {
    int byte = Cp437FromUnicode(character);
    if (byte < 0) {
      // A base of 0 means there is no plain letter to fall back on.
      const char32_t base = BaseLetterOf(character);
      byte = base != 0 ? static_cast<int>(base) : kStandIn;
    }
    shown.push_back(static_cast<char>(byte));
  }
  return shown;
}

}  // namespace morsemid
