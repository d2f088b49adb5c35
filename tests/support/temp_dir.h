#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace morsemid::testing {

/// A fresh, empty directory made the current directory for one test, and
/// removed with everything in it afterwards; the old current directory is
/// restored.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& dir() const { return dir_; }
  /// Writes `bytes` into the file `name` (relative to the directory).
  void WriteFile(const std::string& name, std::string_view bytes) const;
  /// The bytes of the file `name`.
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  /// The names in the directory, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace morsemid::testing
