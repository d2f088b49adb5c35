/*
 * Scores a copy against its text by running the same edit distance at two levels. Both strings are
 * cut into words and the words into signs; one cost table then pairs up whole words, its
 * substitution cost being the sign distance of the two words. The way back through that table
 * gives the order of the word pairs, and each pair is aligned again sign by sign. The marks that
 * result are tallied last into the totals and the error list from which the percentages are worked
 * out.
 */
#include "convert/copy/copy_alignment.h"

#include <algorithm>
#include <cstddef>

namespace morsemid {
namespace {

using Signs = std::vector<std::string>;

std::vector<Signs> WordsOf(std::string_view text) {
  std::vector<Signs> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    // The last word may have no blank after it; the search then gives npos, which the minimum
    // turns into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    words.push_back(SignsOf(text.substr(start, end - start)));
    at = end;
  }
  return words;
}

// A table of edit costs, (rows + 1) x (columns + 1), filled by the
// classic recurrence with the costs of a deletion, an insertion and a
// substitution given for each place.
template <class Deleted, class Inserted, class Substituted>
std::vector<std::vector<int>> EditTable(std::size_t rows, std::size_t columns, Deleted deleted,
                                        Inserted inserted, Substituted substituted) {
  // Row 0 and column 0 stand for an empty prefix, so place i of the table belongs to item i - 1,
  // and two empty inputs still give one cell.
  std::vector<std::vector<int>> cost(rows + 1, std::vector<int>(columns + 1, 0));
  for (std::size_t i = 1; i <= rows; ++i) cost[i][0] = cost[i - 1][0] + deleted(i - 1);
  for (std::size_t j = 1; j <= columns; ++j) cost[0][j] = cost[0][j - 1] + inserted(j - 1);
  for (std::size_t i = 1; i <= rows; ++i) {
    for (std::size_t j = 1; j <= columns; ++j) {
      cost[i][j] = std::min({cost[i - 1][j - 1] + substituted(i - 1, j - 1),
                             cost[i - 1][j] + deleted(i - 1), cost[i][j - 1] + inserted(j - 1)});
    }
  }
  return cost;
}

// One step of the way back through an edit table.
enum class Step { kPair, kDelete, kInsert };

// The way back from the table's far corner, in the order of the texts; a
// pair is taken before a deletion or an insertion of the same cost.
template <class Deleted, class Substituted>
std::vector<Step> Path(const std::vector<std::vector<int>>& cost, Deleted deleted,
                       Substituted substituted) {
  std::vector<Step> steps;
  std::size_t i = cost.size() - 1;
  std::size_t j = cost[0].size() - 1;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && cost[i][j] == cost[i - 1][j - 1] + substituted(i - 1, j - 1)) {
      steps.push_back(Step::kPair);
      --i;
      --j;
    } else if (i > 0 && cost[i][j] == cost[i - 1][j] + deleted(i - 1)) {
      steps.push_back(Step::kDelete);
      --i;
    } else {
      // Only an insertion is left here: with j at 0 the first column always matches the deletion
      // above.
      steps.push_back(Step::kInsert);
      --j;
    }
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

int SignDistance(const Signs& a, const Signs& b) {
  const auto one = [](std::size_t) { return 1; };
  const auto differ = [&](std::size_t i, std::size_t j) { return a[i] == b[j] ? 0 : 1; };
  return EditTable(a.size(), b.size(), one, one, differ)[a.size()][b.size()];
}

AlignedWord AlignSigns(const Signs& sent, const Signs& copied) {
  const auto one = [](std::size_t) { return 1; };
  const auto differ = [&](std::size_t i, std::size_t j) { return sent[i] == copied[j] ? 0 : 1; };
  const auto steps = Path(EditTable(sent.size(), copied.size(), one, one, differ), one, differ);
  AlignedWord word;
  std::size_t i = 0;
  std::size_t j = 0;
  for (const Step step : steps) {
    switch (step) {
      case Step::kPair: {
        // Compared before the indices move on in the next line.
        const bool right = sent[i] == copied[j];
        word.signs.push_back({sent[i++], copied[j++], right ? CopyMark::kRight : CopyMark::kConfused});
        break;
      }
      case Step::kDelete:
        word.signs.push_back({sent[i++], "", CopyMark::kMissed});
        break;
      case Step::kInsert:
        word.signs.push_back({"", copied[j++], CopyMark::kExtra});
        break;
    }
  }
  return word;
}

std::vector<AlignedWord> AlignWords(const std::vector<Signs>& sent,
                                    const std::vector<Signs>& copied) {
  // A missed word costs its sign count, so for "CQ DE K" copied as "CQ K" dropping DE costs 2,
  // while pairing DE with K and dropping the last K would cost 3.
  const auto deleted = [&](std::size_t i) { return static_cast<int>(sent[i].size()); };
  const auto inserted = [&](std::size_t j) { return static_cast<int>(copied[j].size()); };
  const auto substituted = [&](std::size_t i, std::size_t j) {
    return SignDistance(sent[i], copied[j]);
  };
  const auto cost = EditTable(sent.size(), copied.size(), deleted, inserted, substituted);
  std::vector<AlignedWord> words;
  std::size_t i = 0;
  std::size_t j = 0;
  for (const Step step : Path(cost, deleted, substituted)) {
    switch (step) {
      case Step::kPair:
        words.push_back(AlignSigns(sent[i++], copied[j++]));
        break;
      case Step::kDelete:
        words.push_back(AlignSigns(sent[i++], {}));
        break;
      case Step::kInsert:
        words.push_back(AlignSigns({}, copied[j++]));
        break;
    }
  }
  return words;
}

void Count(CopyScore& score) {
  for (const AlignedWord& word : score.words) {
    for (const AlignedSign& sign : word.signs) {
      // Extra signs are not part of the text, so they lower neither the accuracy nor add an error
      // entry.
      if (sign.mark == CopyMark::kExtra) continue;
      ++score.signs_in_text;
      if (sign.mark == CopyMark::kRight) {
        ++score.signs_right;
        continue;
      }
      auto found = std::find_if(score.errors.begin(), score.errors.end(),
                                [&](const SignErrors& errors) { return errors.sign == sign.sent; });
      if (found == score.errors.end()) found = score.errors.insert(score.errors.end(), {sign.sent});
      ++(sign.mark == CopyMark::kMissed ? found->missed : found->confused);
    }
  }
  // Stable, so that signs with equal totals stay in the order of their first error.
  std::stable_sort(score.errors.begin(), score.errors.end(),
                   [](const SignErrors& a, const SignErrors& b) { return a.total() > b.total(); });
}

}  // namespace

int CopyScore::percent() const {
  if (signs_in_text == 0) return 100;
  // Widened before multiplying, as an int could overflow; 199 right of 200 gives 99.
  return static_cast<int>(static_cast<long long>(signs_right) * 100 / signs_in_text);
}

bool CopyScore::AtLeast(int percent_wanted) const {
  // Multiplied out instead of divided, so a text without signs passes.
  return static_cast<long long>(signs_right) * 100 >=
         static_cast<long long>(signs_in_text) * percent_wanted;
}

std::vector<std::string> SignsOf(std::string_view word) {
  std::vector<std::string> signs;
  std::size_t at = 0;
  while (at < word.size()) {
    std::size_t length = 1;
    const std::size_t close = word.find('>', at);
    // A '<' with no '>' after it is a sign by itself.
    if (word[at] == '<' && close != std::string_view::npos) {
      length = close - at + 1;
    } else {
      // Takes in the UTF-8 continuation bytes (10xxxxxx), so the two bytes of É stay one sign.
      while (at + length < word.size() &&
             (static_cast<unsigned char>(word[at + length]) & 0xC0) == 0x80) {
        ++length;
      }
    }
    signs.emplace_back(word.substr(at, length));
    at += length;
  }
  return signs;
}

CopyScore ScoreCopy(std::string_view text, std::string_view copy) {
  CopyScore score;
  score.words = AlignWords(WordsOf(text), WordsOf(copy));
  Count(score);
  return score;
}

}  // namespace morsemid
