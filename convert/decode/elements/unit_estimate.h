#pragma once

#include <optional>
#include <span>

namespace morsemid {

/// The Morse unit, in seconds, from the lengths of recent marks: they fall
/// in two clusters, dots and dashes, found in the logarithms of the
/// lengths (those under a quarter of the median left out); the unit is the dots' median and a third of the dashes',
/// weighted by how many of each there are. Marks all of one kind are dots
/// or dashes as the unit before them says (`previous`), or else as they
/// compare with the shortest gaps (those between elements, one unit).
/// Nothing without marks.
std::optional<double> EstimateUnit(std::span<const double> marks, std::span<const double> gaps,
                                   std::optional<double> previous);

/// The unit the gaps are judged by: half a dot and a gap inside a sign
/// (the median dot, the median of the gaps under one and a half of it,
/// then of those under two of the unit that gives),
/// which is the mark unit for even keying; `unit` where there is no dot
/// or no such gap.
double GapUnit(std::span<const double> marks, std::span<const double> gaps, double unit);

/// The shortest gap between words, in seconds: five of `gap_unit`, or,
/// where the gaps between signs (two units and longer) fall in two
/// clusters and the shorter are stretched beyond three units (Farnsworth
/// spacing keys the signs fast and the gaps between them long), five
/// thirds of those letter gaps, as five units are of three.
double WordGapAt(std::span<const double> gaps, double gap_unit);

}  // namespace morsemid
