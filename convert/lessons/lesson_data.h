#pragma once

#include <string_view>

namespace morsemid {

/// The data files of the lessons, compiled in whole (CMake makes a source
/// file of each): itu_prefixes.tsv, common_words.txt and qso/qso_table.tsv.
extern const std::string_view kItuPrefixesTable;
extern const std::string_view kCommonWordsList;
/// The QSOs' names, QTHs, rigs, antennas and weather: qso/qso_table.tsv.
extern const std::string_view kQsoTable;

}  // namespace morsemid
