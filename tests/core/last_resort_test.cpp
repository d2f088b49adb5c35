#include "core/last_resort.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <string>

namespace morsemid {
namespace {

TEST(LastResortTest, RegisteredUndosRunNewestFirstAndOnlyOnce) {
  std::string log;
  struct Entry {
    std::string* log;
    char name;
  };
  auto append = [](void* context) {
    auto* entry = static_cast<Entry*>(context);
    *entry->log += entry->name;
  };
  Entry a{&log, 'a'}, b{&log, 'b'}, c{&log, 'c'};
  LastResortUndo first(append, &a);
  {
    LastResortUndo released(append, &c);
  }
  LastResortUndo second(append, &b);
  RunLastResortUndos();
  EXPECT_EQ(log, "ba");
  RunLastResortUndos();
  EXPECT_EQ(log, "ba");
}

// Termination without unwinding: the undos still run, and the program
// ends with status 70.
TEST(LastResortTest, TerminateRunsTheUndosAndExitsWithSeventy) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    InstallLastResort();
    static int fd = pipe_ends[1];
    LastResortUndo undo([](void*) { [[maybe_unused]] auto n = write(fd, "undone", 6); }, nullptr);
    std::terminate();
  }
  close(pipe_ends[1]);
  char buffer[16] = {};
  const auto count = read(pipe_ends[0], buffer, sizeof buffer);
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0), "undone");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 70);
}

}  // namespace
}  // namespace morsemid
