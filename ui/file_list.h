#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morsemid {

/// One entry of the file menu: the text the menu shows (code-page-437
/// bytes) and the name of the file it stands for, as the directory holds
/// it.
struct FileEntry {
  /// The file's name converted for the screen, followed by one blank.
  std::string shown;
  /// The real file name, byte for byte; empty for the menu's filler rows.
  std::string name;

  bool operator==(const FileEntry&) const = default;
};

/// The entries of the file menu, in the order shown.
using FileList = std::vector<FileEntry>;

/// Whether `name` has the extension TXT in any case: the part after its
/// last point is "txt", case-insensitively ("notes.v2.txt" and ".txt" do,
/// "txt" and "notes.txt.bak" do not).
bool HasTxtExtension(const std::string& name);

/// The ".TXT" files of `directory`: its regular files, and
/// links to regular files, whose extension is TXT in any case, sorted by the
/// bytes of their names. Directories are not listed. A name that code page
/// 437 cannot show is shown with stand-in glyphs, its control characters
/// as the PC's glyphs; its entry still keeps the real name. Reading the directory is the only thing it does: no file is
/// written. A directory that cannot be read is an error stop.
FileList BuildFileList(const std::filesystem::path& directory = ".");

}  // namespace morsemid
