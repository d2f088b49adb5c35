#pragma once

namespace morsemid {

/// Thrown wherever the program ends: Esc in a screen, a refused name, the
/// end of a conversion, Ctrl+C, a signal. It unwinds to `main`, so every
/// file is closed and the terminal restored on the way out.
struct ProgramEnd {
  int status = 0;
};

/// Exit statuses the program uses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInternal = 70;  // a failure the program did not foresee
inline constexpr int kExitInterrupted = 130;  // 128 + SIGINT
inline constexpr int kExitErrorStop = 255;

}  // namespace morsemid
