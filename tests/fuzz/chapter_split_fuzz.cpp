// A text of any bytes cut into chapters at a heading, after a number of
// words or after a time, fed whole or cut into two pieces anywhere: the
// same chapters, in order, apart, each within the text and holding a sign;
// the characters left out are counted the same, and the heading is never
// matched past its bound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/chapters/chapter_split.h"
#include "convert/timing/timing.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::vector<morsemid::ChapterBounds> Split(const morsemid::ChapterRule& rule,
                                           const morsemid::PreparationRules& rules,
                                           std::string_view text, std::size_t cut,
                                           morsemid::LeftOutReport& left_out) {
  morsemid::ChapterSplitter splitter(rule, rules, morsemid::StandardTiming(20), left_out);
  splitter.Feed(text.substr(0, cut));
  splitter.Feed(text.substr(cut));
  return splitter.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morsemid;
  if (size < 3) return 0;
  const PreparationRules rules{(data[0] & 1) != 0 ? Alphabet::kExtended : Alphabet::kStandard,
                               static_cast<TextEncoding>((data[0] >> 1) % 3)};
  ChapterRule rule;
  switch ((data[0] >> 3) % 3) {
    case 0: {
      std::string why;
      rule.heading = ChapterHeading::Compile("^(CHAPTER|[0-9]+)", why);
      break;
    }
    case 1:
      rule.words = 1 + data[1] % 8;
      break;
    default:
      rule.seconds = 1 + data[1] % 8;
      break;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t cut = data[2] % (text.size() + 1);

  LeftOutReport whole_report;
  const std::vector<ChapterBounds> whole = Split(rule, rules, text, text.size(), whole_report);
  LeftOutReport report;
  const std::vector<ChapterBounds> pieces = Split(rule, rules, text, cut, report);
  FUZZ_CHECK(pieces.size() == whole.size());
  FUZZ_CHECK(report.total() == whole_report.total());
  std::uint64_t end = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    FUZZ_CHECK(pieces[i].begin == whole[i].begin && pieces[i].end == whole[i].end);
    FUZZ_CHECK(pieces[i].opening == whole[i].opening && pieces[i].headed == whole[i].headed);
    FUZZ_CHECK(whole[i].begin >= end && whole[i].begin < whole[i].end && whole[i].end <= text.size());
    FUZZ_CHECK(whole[i].opening.find_first_not_of(' ') != std::string::npos);
    FUZZ_CHECK(whole[i].opening.size() <= kOpeningBytes);
    end = whole[i].end;
  }
  return 0;
}
