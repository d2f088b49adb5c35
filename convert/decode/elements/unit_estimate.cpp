#include "convert/decode/elements/unit_estimate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morsemid {
namespace {

// Two clusters this far apart (dashes at least this many times the dots)
// are dots and dashes; closer, the marks are all of one kind.
constexpr double kClusterRatio = 1.9;
// Gaps between letters and between words this far apart are two kinds.
constexpr double kWordToLetterRatio = 1.7;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

}  // namespace

double GapUnit(std::span<const double> marks, std::span<const double> gaps, double unit) {
  std::vector<double> dots;
  for (const double mark : marks) {
    if (mark >= unit / 3 && mark < 2 * unit) dots.push_back(mark);
  }
  if (dots.empty()) return unit;
  const double dot = Median(dots);
  // The gaps inside signs: first those under one and a half dots, then
  // those under two of the unit they give.
  double limit = 1.5 * dot;
  double gap_unit = unit;
  for (int round = 0; round < 2; ++round) {
    std::vector<double> inside;
    for (const double gap : gaps) {
      if (gap >= unit / 3 && gap < limit) inside.push_back(gap);
    }
    if (inside.size() < 2) return gap_unit;
    gap_unit = (dot + Median(inside)) / 2;
    limit = 2 * gap_unit;
  }
  return gap_unit;
}

double WordGapAt(std::span<const double> gaps, double gap_unit) {
  const double standard = 5 * gap_unit;
  std::vector<double> logs;
  for (const double gap : gaps) {
    if (gap >= 2 * gap_unit) logs.push_back(std::log(gap));
  }
  if (logs.size() < 2) return standard;
  std::sort(logs.begin(), logs.end());
  // Two means in the logarithms, from the extremes, as for the marks.
  double low = logs.front();
  double high = logs.back();
  std::size_t split = 0;
  for (int round = 0; round < 8; ++round) {
    const double middle = 0.5 * (low + high);
    split = static_cast<std::size_t>(std::upper_bound(logs.begin(), logs.end(), middle) - logs.begin());
    if (split == 0 || split == logs.size()) return standard;
    double lower_sum = 0;
    for (std::size_t i = 0; i < split; ++i) lower_sum += logs[i];
    double upper_sum = 0;
    for (std::size_t i = split; i < logs.size(); ++i) upper_sum += logs[i];
    low = lower_sum / static_cast<double>(split);
    high = upper_sum / static_cast<double>(logs.size() - split);
  }
  // Letter gaps and word gaps stand about seven to three apart; closer,
  // the gaps are of one kind.
  if (high - low < std::log(kWordToLetterRatio)) return standard;
  const double letters = std::exp(Median({logs.begin(), logs.begin() + static_cast<std::ptrdiff_t>(split)}));
  return std::max(standard, letters * 5 / 3);
}

std::optional<double> EstimateUnit(std::span<const double> marks, std::span<const double> gaps,
                                   std::optional<double> previous) {
  // Fragments (a key's bounce, a click) would make a cluster of their
  // own: marks under a quarter of the median are left out.
  std::vector<double> kept;
  for (const double mark : marks) {
    if (mark > 0) kept.push_back(mark);
  }
  const double floor = kept.empty() ? 0 : Median(kept) / 4;
  std::vector<double> logs;
  for (const double mark : kept) {
    if (mark >= floor) logs.push_back(std::log(mark));
  }
  if (logs.empty()) return previous;
  std::sort(logs.begin(), logs.end());
  // Two means in the logarithms, from the extremes, a few rounds.
  double low = logs.front();
  double high = logs.back();
  std::size_t split = 0;  // the first of the upper cluster
  for (int round = 0; round < 8; ++round) {
    const double middle = 0.5 * (low + high);
    split = static_cast<std::size_t>(std::upper_bound(logs.begin(), logs.end(), middle) - logs.begin());
    if (split == 0 || split == logs.size()) break;
    double lower_sum = 0;
    for (std::size_t i = 0; i < split; ++i) lower_sum += logs[i];
    double upper_sum = 0;
    for (std::size_t i = split; i < logs.size(); ++i) upper_sum += logs[i];
    low = lower_sum / static_cast<double>(split);
    high = upper_sum / static_cast<double>(logs.size() - split);
  }
  if (split > 0 && split < logs.size() && high - low > std::log(kClusterRatio)) {
    const double dots = std::exp(Median({logs.begin(), logs.begin() + static_cast<std::ptrdiff_t>(split)}));
    const double dashes = std::exp(Median({logs.begin() + static_cast<std::ptrdiff_t>(split), logs.end()}));
    const double dot_count = static_cast<double>(split);
    const double dash_count = static_cast<double>(logs.size() - split);
    return (dot_count * dots + dash_count * dashes / 3) / (dot_count + dash_count);
  }
  // One kind only.
  const double typical = std::exp(Median(logs));
  double reference = 0;
  if (previous) {
    reference = *previous;
  } else if (!gaps.empty()) {
    std::vector<double> sorted(gaps.begin(), gaps.end());
    std::sort(sorted.begin(), sorted.end());
    reference = sorted[sorted.size() / 4];  // a gap between elements, most likely
  }
  if (reference > 0 && typical > 2 * reference) return typical / 3;
  return typical;
}

}  // namespace morsemid
