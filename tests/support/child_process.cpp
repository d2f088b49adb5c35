/*
 * Forks, runs the action in the child alone and folds the wait status into one number.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morsemid::testing {

int StatusOfChild(const std::function<int()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    int status = 99;
    try {
      status = action();
    } catch (...) {
      status = 98;
    }
    // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers copied from the
    // parent.
    _exit(status);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace morsemid::testing
