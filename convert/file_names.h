#pragma once

#include <string>

#include "console/error_stop.h"

namespace morsemid {

/// File names are matched without regard to the case of ASCII letters, as
/// on the PC: "NOTES.TXT" names the file "notes.txt". ResolveName walks the
/// path one component at a time ('/' separates directories; absolute and
/// relative paths both work) and, within each directory, takes the entry of
/// exactly that name if there is one, otherwise the first entry in sorted
/// order that differs only in letter case, otherwise the component as given.
/// A path naming nothing yet comes back with its existing directories
/// resolved and the rest as given, ready to be created.
std::string ResolveName(const std::string& path);

/// The directory that holds `path`: "." for a bare name, "/" at the root.
std::string ParentDirectory(const std::string& path);

/// The last component of `path`.
std::string BaseName(const std::string& path);

/// The error stop for a failed open or create of `path`: as for any errno,
/// except that a missing file whose directory is missing as well is
/// "Path not found" rather than "File not found".
ErrorStop PathErrorStop(int error_number, const std::string& path, std::string where);

}  // namespace morsemid
