#pragma once

#include <filesystem>
#include <string>

namespace morsemid {

/// The folder of the screens' message catalogues for the program at
/// `program`: the build tree's own when it is the program built there (the
/// tests run it), else share/locale beside the bin folder it stands in
/// (wherever it was installed), else the configured install folder.
std::string CatalogueDirectory(const std::filesystem::path& program);

/// The running program's own file, or an empty path when it cannot be
/// read.
std::filesystem::path RunningProgram();

}  // namespace morsemid
