#include "core/interrupt.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "core/program_end.h"
#include "support/child_process.h"

namespace morsemid {
namespace {

// Signal handlers belong to the whole process: each case runs in a child
// of its own and comes back as its exit status (0 when all held).
using testing::StatusOfChild;

// What the program makes of one signal: 0 when it is recorded and ends
// the program with 128 + its number, 1 when it went unnoticed, 2 when it
// ended the program with another status.
int Outcome(int signal_number, void (*before)(int)) {
  return StatusOfChild([signal_number, before] {
    std::signal(signal_number, before);
    InstallSignalHandlers();
    raise(signal_number);
    if (PendingSignal() == 0) return 1;
    try {
      EndIfSignalled();
    } catch (const ProgramEnd& end) {
      return end.status == 128 + signal_number && PendingSignal() == signal_number ? 0 : 2;
    }
    return 3;
  });
}

TEST(InterruptTest, EverySignalThatWouldEndTheProgramEndsItCleanly) {
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"SIGINT", SIGINT},       {"SIGTERM", SIGTERM},     {"SIGHUP", SIGHUP},
      {"SIGQUIT", SIGQUIT},     {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},
      {"SIGALRM", SIGALRM},     {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
      {"SIGPIPE", SIGPIPE},     {"SIGXCPU", SIGXCPU},     {"SIGPOLL", SIGPOLL},
      {"SIGPWR", SIGPWR},       {"SIGSTKFLT", SIGSTKFLT}, {"SIGRTMIN", SIGRTMIN},
      {"SIGRTMIN+5", SIGRTMIN + 5}, {"SIGRTMAX", SIGRTMAX},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.number, SIG_DFL), 0) << c.name;
}

TEST(InterruptTest, SignalsStartedIgnoredStayIgnored) {
  // As under nohup: the hangup does not end the program.
  for (const int signal_number : {SIGHUP, SIGINT, SIGUSR1, SIGPIPE}) {
    EXPECT_EQ(Outcome(signal_number, SIG_IGN), 1) << signal_number;
  }
}

TEST(InterruptTest, FileSizeLimitAndResizeDoNotEndTheProgram) {
  for (const int signal_number : {SIGXFSZ, SIGWINCH}) {
    EXPECT_EQ(Outcome(signal_number, SIG_DFL), 1) << signal_number;
  }
  EXPECT_EQ(StatusOfChild([] {
              InstallSignalHandlers();
              raise(SIGWINCH);
              return TakeResize() && !TakeResize() ? 0 : 1;
            }),
            0);
}

TEST(InterruptTest, TheFirstSignalDecidesTheStatus) {
  EXPECT_EQ(StatusOfChild([] {
              std::signal(SIGUSR1, SIG_DFL);
              std::signal(SIGTERM, SIG_DFL);
              InstallSignalHandlers();
              raise(SIGUSR1);
              raise(SIGTERM);
              return PendingSignal() == SIGUSR1 ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace morsemid
