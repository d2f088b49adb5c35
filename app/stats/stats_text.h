#pragma once

#include <string>

#include "app/stats/history_stats.h"

namespace morsemid {

/// A bar of `fraction` (0 to 1) of `width` cells, rounded down so that
/// only the whole fills it: block characters to an eighth of a cell when
/// `utf8`, else '#' a cell.
std::string Bar(double fraction, int width, bool utf8);

/// The statistics as --stats prints them, lines for a terminal: the
/// sessions by date with a bar of their accuracy, each sign's accuracy
/// with a bar and its median answer time, the Koch lesson over time with a
/// bar of its number. The fields from the history are made printable
/// (UTF-8 kept when `utf8`); the charts are drawn with block characters
/// when `utf8`, else in ASCII.
std::string StatsText(const HistoryStats& stats, bool utf8);

}  // namespace morsemid
