#include "core/last_resort.h"

#include <unistd.h>

#include <array>
#include <exception>

#include "core/program_end.h"

namespace morsemid {
namespace {

struct Undo {
  void (*undo)(void*) = nullptr;
  void* context = nullptr;
};

std::array<Undo, 8> undos;

[[noreturn]] void OnTerminate() {
  RunLastResortUndos();
  constexpr char kMessage[] = "morsemid: internal error: the program could not go on\n";
  [[maybe_unused]] const auto ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kExitInternal);
}

}  // namespace

void InstallLastResort() { std::set_terminate(OnTerminate); }

LastResortUndo::LastResortUndo(void (*undo)(void*), void* context) {
  for (std::size_t i = 0; i < undos.size(); ++i) {
    if (undos[i].undo == nullptr) {
      undos[i] = {undo, context};
      slot_ = static_cast<int>(i);
      return;
    }
  }
}

LastResortUndo::~LastResortUndo() {
  if (slot_ >= 0) undos[static_cast<std::size_t>(slot_)] = {};
}

void RunLastResortUndos() {
  // Newest first: the slots fill from the front, so the highest is newest
  // as long as nothing registered was released in between, which holds for
  // the terminal (first) and the output file (after it).
  for (std::size_t i = undos.size(); i-- > 0;) {
    const Undo undo = undos[i];
    undos[i] = {};
    if (undo.undo != nullptr) undo.undo(undo.context);
  }
}

}  // namespace morsemid
