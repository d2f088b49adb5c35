// The text preparer fed any bytes, in any encoding and alphabet, cut into
// two pieces anywhere: the prepared text is the same as the whole text's,
// valid UTF-8, never two blanks in a row, and every sign in it has a Morse
// code in its alphabet (keying it never stops); the report counts the same.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/morse/alphabet.h"
#include "convert/conversion_listener.h"
#include "convert/morse/morse_keying.h"
#include "convert/text/text_encoding.h"
#include "convert/text/text_preparer.h"
#include "convert/timing/timeline.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

class NoWriter : public morsemid::TimelineWriter {
 public:
  void Write(std::span<const morsemid::Stretch>) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morsemid;
  if (size < 2) return 0;
  const PreparationRules rules{(data[0] & 1) != 0 ? Alphabet::kExtended : Alphabet::kStandard,
                               static_cast<TextEncoding>((data[0] >> 1) % 3)};
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t cut = data[1] % (text.size() + 1);

  LeftOutReport whole_report;
  const std::string whole = PrepareText(text, rules, whole_report);

  LeftOutReport report;
  TextPreparer preparer(rules, report);
  std::string pieces;
  preparer.Feed(text.substr(0, cut), pieces);
  preparer.Feed(text.substr(cut), pieces);
  preparer.Finish(pieces);
  FUZZ_CHECK(pieces == whole);
  FUZZ_CHECK(report.total() == whole_report.total());
  FUZZ_CHECK(report.Message(true) == whole_report.Message(true));

  Utf8Check utf8;
  utf8.Feed(whole);
  FUZZ_CHECK(utf8.Valid());
  FUZZ_CHECK(whole.find("  ") == std::string::npos);

  NoWriter writer;
  ConversionListener nobody;
  KeyText(whole, writer, nobody, rules.alphabet);  // throws (and fails) on a sign without code
  return 0;
}
