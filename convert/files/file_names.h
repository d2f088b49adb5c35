#pragma once

#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "core/error_stop.h"

namespace morsemid {

/// A file's own name is matched without regard to the case of ASCII
/// letters, as on the PC: "NOTES.TXT" names the file "notes.txt". Only the
/// last component of `path` (after its last '/') is matched so; the folders
/// before it are used exactly as written (absolute and relative paths both
/// work). In its folder ResolveName takes the entry spelt exactly as the
/// user typed it (`as_typed`, the same name before its letters were
/// upper-cased) if there is one, then the entry of exactly the name in
/// `path`, otherwise the first entry in sorted order that differs only in
/// letter case, otherwise the name as given, ready to be created.
std::string ResolveName(const std::string& path, const std::string& as_typed = "");

/// A path for ResolveNames, with its spelling as typed.
struct NameToResolve {
  std::string path;
  std::string as_typed;
};

/// ResolveName of each of `names`, in order: the names in one folder are
/// matched in one listing of it.
std::vector<std::string> ResolveNames(std::span<const NameToResolve> names);

/// The name of an output file for the input `input_name`: the file's own
/// name (after the last '/') up to and including its first point, then
/// `extension`; a name without a point gets one. The folders before it are
/// kept as written: "A.B.TXT" gives "A.MID", "my.dir/PARIS.TXT" gives
/// "my.dir/PARIS.MID".
std::string OutputNameFor(const std::string& input_name, std::string_view extension);

/// `path` with the extension of its file's own name (from its last point,
/// unless that starts the name) replaced by `extension`, or `extension`
/// added when it has none: "x.mp3" and "lessons/x" give "x.srt" and
/// "lessons/x.srt"; the folders are kept as written.
std::string WithExtension(const std::string& path, std::string_view extension);

/// The directory that holds `path`: "." for a bare name, "/" at the root.
std::string ParentDirectory(const std::string& path);

/// The last component of `path`.
std::string BaseName(const std::string& path);

/// The error stop for a failed open or create of `path`: as for any errno,
/// except that a missing file whose directory is missing as well is
/// "Path not found" rather than "File not found".
ErrorStop PathErrorStop(int error_number, const std::string& path, std::string where);

}  // namespace morsemid
