#pragma once

#include <string>

#include "convert/morse/left_out_report.h"

namespace morsemid {

/// The line for standard error that says which characters were left out,
/// with its line end, or "" when none was. It is plain ASCII unless the
/// locale's character set is UTF-8.
std::string LeftOutLine(const LeftOutReport& left_out);

}  // namespace morsemid
