#pragma once

#include <filesystem>
#include <functional>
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
  /// Runs `body` as an ordinary user, whom permissions stop: as it is when
  /// the tests run as one; as root, in a child process that has become the
  /// user nobody, the directory handed over to that user first. The
  /// child's failed checks are shown as they happen and fail the test.
  void AsOrdinaryUser(const std::function<void()>& body) const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace morsemid::testing
