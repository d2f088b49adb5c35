/*
 * Checks where the message catalogues are looked for: CatalogueDirectory turns a program's path
 * into a folder, falling back to a configured one, and RunningProgram gives the path of the
 * running executable.
 */
#include "app/screens/catalogue_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

namespace fs = std::filesystem;

using CatalogueDirectoryTest = testing::TempDirTest;

TEST_F(CatalogueDirectoryTest, TheProgramOfTheBuildTreeReadsTheBuildTreesCatalogues) {
  EXPECT_EQ(CatalogueDirectory(fs::path(MORSEMID_BUILD_DIR) / "morsemid"), MORSEMID_LOCALE_DIR);
  EXPECT_TRUE(fs::exists(fs::path(MORSEMID_LOCALE_DIR) / "en/LC_MESSAGES/morsemid.mo"));
}

TEST_F(CatalogueDirectoryTest, AnInstalledProgramReadsShareLocaleBesideItsBinFolder) {
  // Installed under any prefix: the catalogues are found from the program.
  fs::create_directories(dir() / "bin");
  // Only the folders are made; bin/morsemid need not exist for its path to lead here.
  fs::create_directories(dir() / "share/locale/en/LC_MESSAGES");
  EXPECT_EQ(CatalogueDirectory(dir() / "bin/morsemid"), (dir() / "share/locale").string());
}

TEST_F(CatalogueDirectoryTest, WithoutCataloguesBesideItTheConfiguredFolder) {
  fs::create_directories(dir() / "bin");
  // An empty path gets the same fallback as a program without catalogues beside it.
  for (const fs::path& program : {dir() / "bin/morsemid", fs::path()}) {
    EXPECT_EQ(CatalogueDirectory(program), MORSEMID_INSTALLED_LOCALE_DIR) << program;
  }
}

TEST(RunningProgramTest, IsTheFileOfThisProgram) {
  const fs::path program = RunningProgram();
  EXPECT_TRUE(program.is_absolute()) << program;
  // The name of the test executable; renaming it breaks this check.
  EXPECT_EQ(program.filename(), "app_tests");
}

}  // namespace
}  // namespace morsemid
