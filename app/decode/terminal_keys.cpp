/*
 * Switches a terminal on standard input to unbuffered, silent reading and back; saved_ holds the
 * old settings and also tells whether there is anything to read or restore.
 */
#include "app/decode/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace morsemid {
namespace {

// TCSAFLUSH also discards input not yet read, so leftover keys do not reach the shell.
void Restore(void* saved) { tcsetattr(STDIN_FILENO, TCSAFLUSH, static_cast<const termios*>(saved)); }

}  // namespace

TerminalKeys::TerminalKeys() {
  termios now{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &now) != 0) return;
  saved_ = now;
  // Registered before the settings change; it points into saved_, which must therefore stay in
  // place.
  undo_.emplace(Restore, &*saved_);
  termios keys = now;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &keys);
}

TerminalKeys::~TerminalKeys() {
  if (saved_) Restore(&*saved_);
}

std::string TerminalKeys::Typed() {
  std::string typed;
  if (!saved_) return typed;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    typed.append(bytes, static_cast<std::size_t>(got));
  }
  return typed;
}

}  // namespace morsemid
