/*
 * Gives each test an empty working directory of its own and, for tests of permissions, runs a
 * piece of it without root's rights. SetUp remembers the old current directory and enters the new
 * one, and TearDown goes back before it deletes. The file helpers join their names to the
 * directory's full path, so they still work if a test changes the current directory.
 */
#include "support/temp_dir.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

namespace morsemid::testing {

void TempDirTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "morsemid-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and it holds
  // the real name only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

void TempDirTest::TearDown() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  // A test may have taken away its own rights to the directory; without them its entries could not
  // be listed or deleted. The error code keeps a failure here from throwing out of the teardown.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

void TempDirTest::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << name;
}

std::string TempDirTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirTest::Exists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

std::vector<std::string> TempDirTest::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void TempDirTest::AsOrdinaryUser(const std::function<void()>& body) const {
  if (geteuid() != 0) {
    body();
    return;
  }
  constexpr uid_t kNobody = 65534;
  // mkdtemp makes the directory for its owner alone, so nobody could not enter it otherwise. This
  // has to come before the child gives up root, which chown needs.
  ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0) << dir_;
  // What is buffered would be written twice, by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The user id goes last: once it has changed, the process may no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      ADD_FAILURE() << "cannot become the user nobody";
    } else {
      // An exception leaving the child would unwind into the test runner, and a second process
      // would go on with the tests.
      try {
        body();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "as the user nobody: " << e.what();
      }
    }
    std::fflush(nullptr);
    // _exit skips destructors and exit handlers, so the child never runs TearDown on the directory
    // the parent still uses. It does not flush stdio either, hence the fflush before it. The exit
    // code is all that carries a failure to the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code, so WIFEXITED is asked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks made as the user nobody failed (see above)";
}

}  // namespace morsemid::testing
