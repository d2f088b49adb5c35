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

}  // namespace morsemid
