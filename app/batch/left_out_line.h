#pragma once

#include <string>

#include "convert/morse/left_out_report.h"

namespace morsemid {

/// The lines for standard error that say which characters were left out,
/// each with its line end, or "" when none was: the report, wrapped
/// between its characters so that no line passes kLeftOutColumns columns
/// (a further line starts with two blanks), then what --extended would
/// key of them on a line of its own. It is plain ASCII unless `utf8` (the
/// locale's character set is UTF-8).
std::string LeftOutLine(const LeftOutReport& left_out, bool utf8);

/// The same in the locale's character set.
std::string LeftOutLine(const LeftOutReport& left_out);

inline constexpr std::size_t kLeftOutColumns = 80;

}  // namespace morsemid
