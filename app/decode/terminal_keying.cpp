/*
 * Turns the terminal's key events into moves of a straight key. The constructor asks whether the
 * terminal reports releases and switches that on only after a yes; the destructor switches it off
 * again. In between, Take feeds the bytes from TerminalKeys through the same reader and picks out
 * the few keys that matter.
 */
#include "app/decode/terminal_keying.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "app/decode/terminal_keys.h"

namespace morsemid {
namespace {

// A short write goes on from the first byte not taken; an error drops the rest without a word.
void Write(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void Pop(void* terminal) { Write(*static_cast<const int*>(terminal), kKittyPop); }

constexpr int kSpace = 32;
constexpr int kEsc = 27;
constexpr int kLetterC = 99;

}  // namespace

TerminalKeying::TerminalKeying(TerminalKeys& keys) : keys_(keys) {
  if (!keys_.reading()) throw TerminalCannotKey{"the Space bar keys only on a terminal"};
  terminal_ = open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (terminal_ < 0) throw TerminalCannotKey{"the Space bar keys only on a terminal"};
  Write(terminal_, kKittyQuery);
  std::vector<KittyInput> replies;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(kReplySeconds);
  std::optional<bool> supported;
  while (!supported && std::chrono::steady_clock::now() < give_up) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // Waits at most 20 ms for input, so the loop neither spins nor runs far past its deadline.
    poll(&input, 1, 20);
    for (const KittyInput& reply : reader_.Feed(keys_.Typed())) replies.push_back(reply);
    // The replies pile up over the rounds, so each check sees everything that has come so far.
    supported = KittySupported(replies);
  }
  // No answer in time counts as a no. The descriptor is closed here because the destructor does
  // not run when a constructor throws.
  if (!supported.value_or(false)) {
    close(terminal_);
    throw TerminalCannotKey{kTerminalReportsNoReleases};
  }
  undo_.emplace(Pop, &terminal_);
  Write(terminal_, kKittyPush);
}

TerminalKeying::~TerminalKeying() {
  // Dropped before the descriptor is closed, since Pop writes through it.
  undo_.reset();
  Write(terminal_, kKittyPop);
  close(terminal_);
}

int TerminalKeying::fd() const { return STDIN_FILENO; }

void TerminalKeying::Take(std::vector<LeverMove>& moves) {
  for (const KittyInput& key : reader_.Feed(keys_.Typed())) {
    if (key.kind != KittyInput::Kind::kKey) continue;
    // A held key repeats, but the lever moves only on press and release.
    if (key.code == kSpace && key.event != KittyInput::Event::kRepeat) {
      moves.push_back({Lever::kStraight, key.event == KittyInput::Event::kPress, std::nullopt});
    } else if (key.code == kEsc && key.event == KittyInput::Event::kPress) {
      ended_ = true;
    } else if (key.code == kLetterC && key.ctrl() && key.event == KittyInput::Event::kPress) {
      std::raise(SIGINT);  // the interrupt the terminal would have sent
    }
  }
}

}  // namespace morsemid
