#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "console/key.h"

namespace morsemid {

/// Turns the bytes a terminal in raw mode sends for key presses into PC
/// keys (character and scan code). It does no I/O: the caller feeds it the
/// bytes as they come and tells it when time passed with no byte, which is
/// how a lone Esc is told from the start of an escape sequence.
///
/// Printable ASCII gives its character with the US-keyboard scan code; CR
/// and LF give Enter, DEL and BS give Backspace, Ctrl+letters give 1 to 26
/// with the letter's scan code. The cursor and editing keys and F1 to F10
/// (CSI and SS3 sequences, with or without modifiers) give character 0 and
/// the PC scan code. UTF-8 characters that code page 437 has give their
/// code-page-437 byte with scan code 0. The program has no Alt keys: Esc
/// followed by anything that does not start a sequence ("Esc [" or
/// "Esc O" and more) is the Esc key, then that key, however quickly they
/// came. Sequences it does not know, other characters and invalid bytes
/// are swallowed: no byte of them ever comes out as a character.
class KeyDecoder {
 public:
  /// Takes bytes from the terminal, oldest first.
  void Feed(std::uint8_t byte);
  void Feed(std::string_view bytes);
  /// Time passed with no further byte: a lone Esc becomes the Esc key, and
  /// any other unfinished sequence is dropped.
  void TimePassed();
  /// True while the last bytes may still be the start of a sequence; the
  /// caller then waits only briefly for more before calling TimePassed.
  bool Unfinished() const { return state_ != State::kGround; }
  /// The oldest key decoded and not yet taken.
  std::optional<Key> Take();

 private:
  enum class State { kGround, kEscape, kCsi, kLinuxFunction, kSs3, kUtf8 };

  void Ground(std::uint8_t byte);
  void Escape(std::uint8_t byte);
  void Csi(std::uint8_t byte);
  void LinuxFunction(std::uint8_t byte);
  void Ss3(std::uint8_t byte);
  void Utf8(std::uint8_t byte);
  void StartUtf8(std::uint8_t lead);
  void FinishUtf8();
  void AddParameter(std::uint8_t byte);
  void FinishCsi(std::uint8_t final_byte);
  void FinishSs3(std::uint8_t final_byte);
  void Abandon(std::uint8_t byte);
  bool OnlyIntroducer() const;
  void EmitEscAndIntroducer();
  void StartSequence(State state);
  int FirstParameter() const;
  void Emit(Key key);

  State state_ = State::kGround;
  // Parameter bytes of the CSI or SS3 sequence being read (digits, ';' and
  // the private markers); a longer run only counts, up to one past the end.
  char parameters_[16] = {};
  int parameter_count_ = 0;
  bool intermediate_ = false;
  // The UTF-8 character being read: its bits so far, the continuation
  // bytes still to come, and the smallest code point its length allows.
  char32_t code_point_ = 0;
  int utf8_left_ = 0;
  char32_t utf8_minimum_ = 0;
  std::deque<Key> keys_;
};

}  // namespace morsemid
