#include "console/key_decoder.h"

#include <array>

#include "core/code_page.h"

namespace morsemid {
namespace {

constexpr std::uint8_t kEscByte = 0x1B;

// F1 to F10 give scan codes 59 to 68.
constexpr std::uint8_t kF1 = 59;

Key FunctionKey(int number) { return Key{0, static_cast<std::uint8_t>(kF1 + number - 1)}; }

// Ctrl+\ Ctrl+] Ctrl+^ Ctrl+_ give bytes 28 to 31, on the keys of
// backslash, right bracket, 6 and minus.
constexpr std::array<std::uint8_t, 4> kControlSymbolScanCodes = {43, 27, 7, 12};

// The keys of the "ESC [ n ~" family (also ending in $ ^ @ when rxvt adds
// Shift, Ctrl or both), by n; nothing for numbers no key sends.
std::optional<Key> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kInsert;
    case 3:
      return keys::kDelete;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPageUp;
    case 6:
      return keys::kPageDown;
    default:
      break;
  }
  if (number >= 11 && number <= 15) return FunctionKey(number - 10);  // F1-F5
  if (number >= 17 && number <= 21) return FunctionKey(number - 11);  // F6-F10
  return std::nullopt;
}

// The keys whose sequence ends in a letter: the same letters follow
// "ESC [" and "ESC O", with or without a modifier before them.
std::optional<Key> LetterKey(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final_byte - 'P' + 1);  // F1-F4
    default:
      return std::nullopt;
  }
}

bool IsParameterByte(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::Feed(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      return Ground(byte);
    case State::kEscape:
      return Escape(byte);
    case State::kCsi:
      return Csi(byte);
    case State::kLinuxFunction:
      return LinuxFunction(byte);
    case State::kSs3:
      return Ss3(byte);
    case State::kUtf8:
      return Utf8(byte);
  }
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char byte : bytes) Feed(static_cast<std::uint8_t>(byte));
}

void KeyDecoder::TimePassed() {
  if (state_ == State::kEscape) {
    Emit(keys::kEsc);
  } else if (OnlyIntroducer()) {
    EmitEscAndIntroducer();
  }
  state_ = State::kGround;
}

bool KeyDecoder::OnlyIntroducer() const {
  return (state_ == State::kCsi || state_ == State::kSs3) && parameter_count_ == 0 &&
         !intermediate_;
}

void KeyDecoder::EmitEscAndIntroducer() {
  // "Esc [" or "Esc O" and nothing that continues a sequence: Esc, then
  // the key typed after it.
  Emit(keys::kEsc);
  Emit(KeyForCharacter(state_ == State::kCsi ? '[' : 'O'));
}

std::optional<Key> KeyDecoder::Take() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Ground(std::uint8_t byte) {
  if (byte == kEscByte) {
    state_ = State::kEscape;
  } else if (byte == '\r' || byte == '\n') {
    Emit(keys::kEnter);
  } else if (byte == 127 || byte == '\b') {
    Emit(keys::kBackspace);
  } else if (byte >= 28 && byte <= 31) {
    Emit(Key{byte, kControlSymbolScanCodes[byte - 28]});
  } else if (byte >= 1 && byte < 127) {
    Emit(KeyForCharacter(byte));  // Tab, Ctrl+letters, printable ASCII
  } else if (byte >= 0x80) {
    StartUtf8(byte);
  }
  // Byte 0 (Ctrl+Space) is no key of the PC keyboard: dropped.
}

void KeyDecoder::Escape(std::uint8_t byte) {
  if (byte == '[') {
    StartSequence(State::kCsi);
  } else if (byte == 'O') {
    StartSequence(State::kSs3);
  } else if (byte == kEscByte) {
    Emit(keys::kEsc);  // Esc twice: the first one is complete
  } else {
    // No sequence starts so: the program has no Alt keys, so this is Esc
    // typed quickly before another key, and both count.
    Emit(keys::kEsc);
    state_ = State::kGround;
    Ground(byte);
  }
}

void KeyDecoder::StartSequence(State state) {
  state_ = state;
  parameter_count_ = 0;
  intermediate_ = false;
}

void KeyDecoder::Csi(std::uint8_t byte) {
  if (byte == '[' && parameter_count_ == 0 && !intermediate_) {
    state_ = State::kLinuxFunction;  // the Linux console's F1-F5: ESC [ [ A..E
  } else if (IsParameterByte(byte)) {
    // After an intermediate byte the sequence is no key anyway.
    if (!intermediate_) AddParameter(byte);
  } else if (byte == '$' && FirstParameter() > 0) {
    FinishCsi(byte);  // rxvt's Shift form of ESC [ n ~
  } else if (IsIntermediateByte(byte)) {
    intermediate_ = true;
  } else if (IsFinalByte(byte)) {
    FinishCsi(byte);
  } else {
    Abandon(byte);
  }
}

void KeyDecoder::AddParameter(std::uint8_t byte) {
  const int capacity = static_cast<int>(sizeof parameters_);
  if (parameter_count_ < capacity) parameters_[parameter_count_] = static_cast<char>(byte);
  if (parameter_count_ <= capacity) ++parameter_count_;
}

void KeyDecoder::LinuxFunction(std::uint8_t byte) {
  if (byte >= 'A' && byte <= 'E') {
    state_ = State::kGround;
    Emit(FunctionKey(byte - 'A' + 1));
  } else if (IsFinalByte(byte) || IsIntermediateByte(byte) || IsParameterByte(byte)) {
    state_ = State::kGround;  // unknown: swallowed
  } else {
    Abandon(byte);
  }
}

void KeyDecoder::Ss3(std::uint8_t byte) {
  if (IsParameterByte(byte)) {
    // A modifier some terminals put before the letter: kept only to know
    // that the sequence went on.
    AddParameter(byte);
  } else if (IsFinalByte(byte)) {
    FinishSs3(byte);
  } else {
    Abandon(byte);
  }
}

void KeyDecoder::Abandon(std::uint8_t byte) {
  // A byte that cannot continue the sequence: what came so far is dropped
  // and the byte starts afresh (an Esc, a control key, a character). Right
  // after "Esc [" or "Esc O" nothing was a sequence yet: those were keys.
  if (OnlyIntroducer()) EmitEscAndIntroducer();
  state_ = State::kGround;
  Ground(byte);
}

int KeyDecoder::FirstParameter() const {
  if (parameter_count_ > static_cast<int>(sizeof parameters_)) return -1;
  int number = 0;
  for (int i = 0; i < parameter_count_ && parameters_[i] != ';'; ++i) {
    const char digit = parameters_[i];
    if (digit < '0' || digit > '9') return -1;  // a private marker: a report, not a key
    if (number > 999) return -1;                  // no key has such a number
    number = number * 10 + (digit - '0');
  }
  return number;
}

void KeyDecoder::FinishCsi(std::uint8_t final_byte) {
  state_ = State::kGround;
  const int first = FirstParameter();
  if (first < 0 || intermediate_) return;
  std::optional<Key> key;
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
    key = TildeKey(first);
  } else if (final_byte == 'Z') {
    key = Key{0, scan::kTab};  // Shift+Tab
  } else if (final_byte >= 'P' && final_byte <= 'S') {
    // Modern F1-F4 with a modifier: ESC [ 1 ; 2 P. Another first number is
    // no key.
    if (first <= 1) key = LetterKey(final_byte);
  } else {
    key = LetterKey(final_byte);
  }
  if (key) Emit(*key);
}

void KeyDecoder::FinishSs3(std::uint8_t final_byte) {
  state_ = State::kGround;
  if (final_byte == 'M') {
    Emit(keys::kEnter);  // Enter on the keypad in application mode
  } else if (const auto key = LetterKey(final_byte)) {
    Emit(*key);
  }
}

void KeyDecoder::StartUtf8(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    code_point_ = lead & 0x1Fu;
    utf8_left_ = 1;
    utf8_minimum_ = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    code_point_ = lead & 0x0Fu;
    utf8_left_ = 2;
    utf8_minimum_ = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    code_point_ = lead & 0x07u;
    utf8_left_ = 3;
    utf8_minimum_ = 0x10000;
  } else {
    return;  // a stray continuation byte, or no UTF-8 lead at all
  }
  state_ = State::kUtf8;
}

void KeyDecoder::Utf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) return Abandon(byte);
  code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
  if (--utf8_left_ == 0) FinishUtf8();
}

void KeyDecoder::FinishUtf8() {
  state_ = State::kGround;
  // Overlong forms, surrogates and code points beyond Unicode are invalid.
  if (code_point_ < utf8_minimum_ || code_point_ > 0x10FFFF) return;
  if (code_point_ >= 0xD800 && code_point_ <= 0xDFFF) return;
  // Only the upper half of code page 437: a glyph of the lower half (such
  // as the smiley of byte 1) would arrive as a control key.
  const int byte = Cp437FromUnicode(code_point_);
  if (byte >= 0x80) Emit(Key{static_cast<std::uint8_t>(byte), 0});
}

void KeyDecoder::Emit(Key key) { keys_.push_back(key); }

}  // namespace morsemid
