#pragma once

#include <string>

#include "app/stats/history_stats.h"

namespace morsemid {

/// The statistics as an SVG image a browser opens: a bar chart of the
/// sessions (a bar each, its height the accuracy, labelled with it and
/// the date), one of the signs (a bar each, labelled with the accuracy and
/// the sign), and the Koch lesson at each step. Every text from the
/// history is made printable and escaped for XML.
std::string StatsSvg(const HistoryStats& stats);

}  // namespace morsemid
