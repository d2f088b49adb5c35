/*
 * Turns a written set of signs into a weighted pool and draws random code groups from it. SignsOf
 * cuts prepared text into single signs, which the callers put into a SignPool, and CodeGroup then
 * picks from that pool by weight. The pool's two vectors run in parallel, the weight at an index
 * belonging to the sign at that index, so both must grow together.
 */
#include "convert/lessons/code_groups.h"

#include <algorithm>

#include "convert/morse/left_out_report.h"
#include "convert/text/text_preparer.h"

namespace morsemid {

void SignPool::Add(std::string_view sign, std::uint32_t weight) {
  if (Favour(sign, weight)) return;
  signs.emplace_back(sign);
  weights.push_back(weight);
}

bool SignPool::Favour(std::string_view sign, std::uint32_t extra) {
  const auto found = std::find(signs.begin(), signs.end(), sign);
  if (found == signs.end()) return false;
  weights[static_cast<std::size_t>(found - signs.begin())] += extra;
  return true;
}

std::vector<std::string> SignsOf(std::string_view set, Alphabet alphabet) {
  LeftOutReport not_told;
  TextPreparer preparer(PreparationRules{alphabet, TextEncoding::kUtf8}, not_told);
  std::string prepared;
  preparer.Feed(set, prepared);
  preparer.Finish(prepared);
  std::vector<std::string> signs;
  for (std::size_t at = 0; at < prepared.size();) {
    // A sign can span several characters, as a prosign in its brackets does, so the step is its
    // whole length.
    const std::size_t length = SignLength(prepared, at);
    const std::string sign = prepared.substr(at, length);
    at += length;
    if (sign == " " || std::find(signs.begin(), signs.end(), sign) != signs.end()) continue;
    signs.push_back(sign);
  }
  return signs;
}

std::string CodeGroup(const SignPool& pool, GroupSize size, SeededRandom& random) {
  const int length = random.Between(size.shortest, size.longest);
  std::string group;
  for (int i = 0; i < length; ++i) group += pool.signs[random.Weighted(pool.weights)];
  return group;
}

std::string SignRunsText(std::string_view signs) {
  std::string text;
  for (std::size_t first = 0; first < signs.size();) {
    std::size_t last = first;
    while (last + 1 < signs.size() && signs[last + 1] == signs[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    // Three in a row make the difference 2: "ABC" gives "A-C". For "AB" it is 1, so A is written
    // alone and B follows on the next round: "A, B".
    if (last - first >= 2) {
      text += signs[first];
      text += '-';
      text += signs[last];
      first = last + 1;
    } else {
      text += signs[first];
      ++first;
    }
  }
  return text;
}

}  // namespace morsemid
