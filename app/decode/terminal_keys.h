#pragma once

#include <optional>
#include <string>

#include <termios.h>

#include "core/last_resort.h"

namespace morsemid {

/// The keys typed on the terminal while the program listens: the
/// standard input, when it is a terminal, read a byte at a time without
/// echo or lines (Ctrl+C still interrupts), and put back as it was however
/// the program ends. Not a terminal, nothing is read from it.
class TerminalKeys {
 public:
  TerminalKeys();
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  /// Whether the standard input is a terminal the keys are read from.
  bool reading() const { return saved_.has_value(); }
  /// The bytes typed since the last call, without waiting.
  std::string Typed();
  /// Whether the bytes a call to Typed gave are the Esc key alone (the
  /// bytes of another key begin with Esc too, but never stop there).
  static bool IsEsc(const std::string& typed) { return typed == "\x1b"; }

 private:
  std::optional<termios> saved_;
  std::optional<LastResortUndo> undo_;
};

}  // namespace morsemid
