#pragma once

#include <string_view>

namespace morsemid {

/// The data files of the lessons, compiled in whole (CMake makes a source
/// file of each): itu_prefixes.tsv and common_words.txt.
extern const std::string_view kItuPrefixesTable;
extern const std::string_view kCommonWordsList;

}  // namespace morsemid
