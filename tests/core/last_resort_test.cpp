#include "core/last_resort.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"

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

// A crash while a file is written: the undos prepared for a crash run from
// the signal's handler, a stack overflow included, one line says what
// happened, and the signal still ends the process, so its status (and a
// core dump) are as honest as without the handler.
char crash_file[64];
char undo_log[64];
volatile int deepest = 1 << 30;

int Deeper(int depth) {
  volatile char room[1024];
  room[0] = static_cast<char>(depth);
  if (depth >= deepest) return room[0];
  return Deeper(depth + 1) + room[0];
}

std::string Contents(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LastResortTest, ACrashRunsTheCrashUndosAndEndsWithItsSignal) {
  struct Case {
    const char* name;
    int signal_number;
    void (*crash)();
    const char* line;
  };
  const Case cases[] = {
      {"segmentation fault", SIGSEGV, [] { raise(SIGSEGV); },
       "morsemid: internal error: Segmentation fault\n"},
      {"stack overflow", SIGSEGV, [] { std::exit(Deeper(0)); },
       "morsemid: internal error: Segmentation fault\n"},
      {"abort", SIGABRT, [] { std::abort(); }, "morsemid: internal error: Aborted\n"},
      {"bus error", SIGBUS, [] { raise(SIGBUS); }, "morsemid: internal error: Bus error\n"},
      {"arithmetic", SIGFPE, [] { raise(SIGFPE); },
       "morsemid: internal error: Arithmetic exception\n"},
      {"illegal instruction", SIGILL, [] { raise(SIGILL); },
       "morsemid: internal error: Illegal instruction\n"},
  };
  for (const Case& c : cases) {
    std::snprintf(crash_file, sizeof crash_file, "/tmp/morsemid-crash-XXXXXX");
    std::snprintf(undo_log, sizeof undo_log, "/tmp/morsemid-crash-log-XXXXXX");
    const int file = mkstemp(crash_file);
    const int log = mkstemp(undo_log);
    ASSERT_GE(file, 0);
    ASSERT_GE(log, 0);
    close(file);
    const int status = testing::StatusOfChild([&c, log] {
      dup2(log, STDERR_FILENO);
      InstallLastResort();
      // Never run on a crash: the plain undo has one for a crash beside it.
      LastResortUndo terminal([](void*) { std::abort(); },
                              [](void*) { [[maybe_unused]] auto n = write(2, "restored\n", 9); },
                              nullptr);
      LastResortUndo temporary([](void*) { unlink(crash_file); }, nullptr);
      c.crash();
      return 0;
    });
    close(log);
    EXPECT_EQ(status, 128 + c.signal_number) << c.name;
    EXPECT_NE(access(crash_file, F_OK), 0) << c.name << ": the file was left";
    EXPECT_EQ(Contents(undo_log), std::string("restored\n") + c.line) << c.name;
    unlink(crash_file);
    unlink(undo_log);
  }
}

}  // namespace
}  // namespace morsemid
