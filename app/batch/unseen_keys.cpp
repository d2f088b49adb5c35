#include "app/batch/unseen_keys.h"

#include <unistd.h>

#include "core/last_resort.h"

namespace morsemid {
namespace {

// The settings as they were, the keys typed meanwhile dropped; safe in a
// signal handler.
void PutBack(void* context) { tcsetattr(STDIN_FILENO, TCSAFLUSH, static_cast<const termios*>(context)); }

}  // namespace

UnseenKeys::UnseenKeys() {
  if (isatty(STDIN_FILENO) == 0 || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  termios quiet = saved_;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  last_resort_ = std::make_unique<LastResortUndo>(PutBack, &saved_);
  active_ = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
  if (!active_) last_resort_.reset();
}

UnseenKeys::~UnseenKeys() {
  if (!active_) return;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  last_resort_.reset();
}

}  // namespace morsemid
