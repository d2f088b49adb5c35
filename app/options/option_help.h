#pragma once

#include <string>

#include "convert/outputs/output_settings.h"
#include "convert/timing/speed_table.h"

namespace morsemid {

/// The texts of --help that hold figures, each built from the facts the
/// checks use (the speed table, the output table and its rows), so that
/// the usage cannot state a range or a default the program does not hold.

/// "2 to 60".
std::string SpeedRangeText(const SpeedRange& range);

/// --format's text: the file outputs of the table, each with its help line.
std::string FormatHelp();
/// --tone's, --rate's, --rise's and --bitrate's texts: the range and the
/// default of the setting's rows, and the outputs with values of their own.
std::string ToneHelp();
std::string RateHelp();
std::string RiseHelp();
std::string BitrateHelp();

/// The values any output takes for `setting`, from the lowest of its rows
/// to the highest: "6 to 320" (kbit/s).
std::string SettingRangeText(Setting setting);

/// --long's text: the sizes of a text read whole and read piece by piece.
std::string LongHelp();

/// `text` in the usage's column: from column 20, wrapped at column 79.
std::string InColumn(const std::string& text);

/// The opening line of the usage: what the program writes, from the table.
std::string Introduction();

}  // namespace morsemid
