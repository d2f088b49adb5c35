#include "console/number_entry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/program_end.h"
#include "core/screen_language.h"

namespace morsemid {
namespace {

constexpr long kLowest = -32768;
constexpr long kHighest = 32767;
// &H and &O integers are 16-bit words: up to &HFFFF, the upper half negative.
constexpr long kLargestWord = 0xFFFF;
constexpr long kWordSpan = 0x10000;
// An exponent this large already takes any entry far past the integer range
// (or far below 1); counting on would only risk overflowing the count.
constexpr long kExponentCap = 10000;

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ParsedNumber Accepted(long value) { return {NumberVerdict::kAccepted, static_cast<int>(value)}; }
ParsedNumber Redo() { return {NumberVerdict::kRedo, 0}; }
ParsedNumber Overflow() { return {NumberVerdict::kOverflow, 0}; }

ParsedNumber InRange(long value) {
  return value < kLowest || value > kHighest ? Overflow() : Accepted(value);
}

// The value of a digit in `base` (8 or 16), or nothing.
std::optional<int> DigitValue(char character, int base) {
  int value = -1;
  if (IsDigit(character)) {
    value = character - '0';
  } else if (character >= 'A' && character <= 'F') {
    value = character - 'A' + 10;
  } else if (character >= 'a' && character <= 'f') {
    value = character - 'a' + 10;
  }
  if (value < 0 || value >= base) return std::nullopt;
  return value;
}

// "&H1F", "&o17": a 16-bit word in hexadecimal or octal.
ParsedNumber ParseWord(std::string_view text) {
  if (text.size() < 3) return Redo();
  const char radix = text[1];
  const int base = (radix == 'H' || radix == 'h') ? 16 : (radix == 'O' || radix == 'o') ? 8 : 0;
  if (base == 0) return Redo();
  long value = 0;
  for (const char character : text.substr(2)) {
    const auto digit = DigitValue(character, base);
    if (!digit) return Redo();
    value = std::min(value * base + *digit, kLargestWord + 1);
  }
  if (value > kLargestWord) return Overflow();
  return Accepted(value > kHighest ? value - kWordSpan : value);
}

// A decimal number as its significant digits and the place of the point:
// the value is 0.digits times 10 to the power `point`.
struct Decimal {
  bool negative = false;
  std::string digits;
  long point = 0;
};

// Appends the digits from `at` on to `digits`; returns how many there were.
std::size_t TakeDigits(std::string_view text, std::size_t& at, std::string& digits) {
  const std::size_t first = at;
  while (at < text.size() && IsDigit(text[at])) digits.push_back(text[at++]);
  return at - first;
}

// The exponent after E or D, if the text has one at `at`; nothing when the
// marker is not followed by digits.
std::optional<long> TakeExponent(std::string_view text, std::size_t& at) {
  const char marker = at < text.size() ? text[at] : '\0';
  if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') return 0;
  ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  long exponent = 0;
  const std::size_t first = at;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    exponent = std::min(exponent * 10 + (text[at] - '0'), kExponentCap);
  }
  if (at == first) return std::nullopt;
  return negative ? -exponent : exponent;
}

// Sign, digits, point, digits, exponent: nothing when the text is not
// exactly one such number.
std::optional<Decimal> ReadDecimal(std::string_view text) {
  Decimal decimal;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    decimal.negative = text[at++] == '-';
  }
  const std::size_t whole = TakeDigits(text, at, decimal.digits);
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') fraction = TakeDigits(text, ++at, decimal.digits);
  if (whole + fraction == 0) return std::nullopt;
  const auto exponent = TakeExponent(text, at);
  if (!exponent || at != text.size()) return std::nullopt;
  decimal.point = static_cast<long>(whole) + *exponent;
  return decimal;
}

// The digit at `index` of 0.digits, zeros outside the digits.
char DigitAt(const Decimal& decimal, long index) {
  if (index < 0 || index >= static_cast<long>(decimal.digits.size())) return '0';
  return decimal.digits[index];
}

// Whether any digit after `index` is not zero.
bool AnyDigitAfter(const Decimal& decimal, long index) {
  for (long at = std::max(index + 1, 0L); at < static_cast<long>(decimal.digits.size()); ++at) {
    if (decimal.digits[at] != '0') return true;
  }
  return false;
}

// The integer nearest to the decimal, a tie going to the even one.
ParsedNumber RoundDecimal(Decimal decimal) {
  const auto first = decimal.digits.find_first_not_of('0');
  if (first == std::string::npos) return Accepted(0);
  decimal.digits.erase(0, first);
  decimal.point -= static_cast<long>(first);
  // Six digits before the point are at least 100000: past any integer.
  if (decimal.point > 5) return Overflow();
  long magnitude = 0;
  for (long index = 0; index < decimal.point; ++index) {
    magnitude = magnitude * 10 + (DigitAt(decimal, index) - '0');
  }
  const char next = DigitAt(decimal, decimal.point);
  const bool tie = next == '5' && !AnyDigitAfter(decimal, decimal.point);
  if (next > '5' || (next == '5' && !tie) || (tie && magnitude % 2 == 1)) ++magnitude;
  return InRange(decimal.negative ? -magnitude : magnitude);
}

// The characters of one entry and the cells they occupy: from the start
// position on, wrapping at column 80. The screen may scroll under the
// entry, so its start row follows the screen's scroll count.
class EntryLine {
 public:
  explicit EntryLine(Screen& screen);

  const std::string& text() const { return text_; }

  // Overwrites the character at the cursor, or appends one at the end;
  // false when the entry is full.
  bool Type(char character);
  void Backspace();
  void Delete();
  void Erase();
  void MoveCursor(std::size_t index);
  std::size_t cursor() const { return cursor_; }
  // Column 1 of the row after the entry's last row.
  void EndLine();

 private:
  int StartRow() const;
  int RowOf(std::size_t index) const;
  int ColumnOf(std::size_t index) const;
  std::size_t Capacity() const;
  void GoToCell(std::size_t index);
  void Repaint(std::size_t from);

  Screen& screen_;
  int start_row_ = 1;
  int start_column_ = 1;
  long start_scrolls_ = 0;
  std::string text_;
  std::size_t cursor_ = 0;
  std::size_t painted_ = 0;  // cells from the start that show the entry
};

EntryLine::EntryLine(Screen& screen) : screen_(screen) {
  // A cursor waiting at the end of a row puts the first character on the
  // next row: start there.
  if (screen_.CursorWaiting()) screen_.LineEnd();
  start_row_ = screen_.CursorRow();
  start_column_ = screen_.CursorColumn();
  start_scrolls_ = screen_.ScrollCount();
}

bool EntryLine::Type(char character) {
  if (cursor_ == text_.size()) {
    if (text_.size() >= Capacity()) return false;
    text_.push_back(character);
  } else {
    text_[cursor_] = character;
  }
  ++cursor_;
  Repaint(cursor_ - 1);
  return true;
}

void EntryLine::Backspace() {
  if (cursor_ == 0) return;
  text_.erase(--cursor_, 1);
  Repaint(cursor_);
}

void EntryLine::Delete() {
  if (cursor_ == text_.size()) return;
  text_.erase(cursor_, 1);
  Repaint(cursor_);
}

void EntryLine::Erase() {
  text_.clear();
  cursor_ = 0;
  Repaint(0);
}

void EntryLine::MoveCursor(std::size_t index) {
  cursor_ = std::min(index, text_.size());
  GoToCell(cursor_);
}

void EntryLine::EndLine() {
  screen_.MoveCursor(text_.empty() ? StartRow() : RowOf(text_.size() - 1), 1);
  screen_.LineEnd();
}

int EntryLine::StartRow() const {
  // Row 25 never scrolls, so an entry there stays where it began.
  if (start_row_ > Screen::kScrollRows) return start_row_;
  return start_row_ - static_cast<int>(screen_.ScrollCount() - start_scrolls_);
}

int EntryLine::RowOf(std::size_t index) const {
  return StartRow() + static_cast<int>((start_column_ - 1 + index) / Screen::kColumns);
}

int EntryLine::ColumnOf(std::size_t index) const {
  return static_cast<int>((start_column_ - 1 + index) % Screen::kColumns) + 1;
}

std::size_t EntryLine::Capacity() const {
  // Row 25 cannot wrap into a next row: an entry there keeps to the rest
  // of the row, leaving a cell for the cursor after its last character.
  if (start_row_ > Screen::kScrollRows) {
    return static_cast<std::size_t>(Screen::kColumns - start_column_);
  }
  return kMaxEntryLength;
}

void EntryLine::GoToCell(std::size_t index) {
  while (start_row_ <= Screen::kScrollRows && RowOf(index) > Screen::kScrollRows) {
    // The cell lies below row 24: scroll one row up, the entry with it.
    screen_.MoveCursor(Screen::kScrollRows, 1);
    screen_.LineEnd();
  }
  screen_.MoveCursor(RowOf(index), ColumnOf(index));
}

void EntryLine::Repaint(std::size_t from) {
  const std::size_t end = std::max(text_.size(), painted_);
  for (std::size_t index = from; index < end; ++index) {
    GoToCell(index);
    screen_.PrintText(std::string(1, index < text_.size() ? text_[index] : ' '));
  }
  painted_ = text_.size();
  GoToCell(cursor_);
}

// Shows the cursor while a number is typed, and hides it on every way out.
class CursorShown {
 public:
  explicit CursorShown(Screen& screen) : screen_(screen) { screen_.ShowCursor(true); }
  ~CursorShown() { screen_.ShowCursor(false); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  Screen& screen_;
};

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;

bool IsTypable(std::uint8_t character) { return character >= ' ' && character != 127; }

// The keys without a character: cursor movement and Delete.
void MoveOrDelete(EntryLine& line, std::uint8_t scan_code) {
  switch (scan_code) {
    case scan::kLeft:
      if (line.cursor() > 0) line.MoveCursor(line.cursor() - 1);
      break;
    case scan::kRight:
      line.MoveCursor(line.cursor() + 1);
      break;
    case scan::kHome:
      line.MoveCursor(0);
      break;
    case scan::kEnd:
      line.MoveCursor(std::string::npos);
      break;
    case scan::kDelete:
      line.Delete();
      break;
    default:
      break;  // other keys do nothing in the entry
  }
}

void EditEntry(Console& console, EntryLine& line, Key key) {
  if (key.character == kEscape) {
    line.Erase();
  } else if (key.character == kBackspace) {
    line.Backspace();
  } else if (IsTypable(key.character)) {
    if (!line.Type(static_cast<char>(key.character))) console.Beep();
  } else if (key.character == 0) {
    MoveOrDelete(line, key.scan_code);
  }
}

// Ctrl+C: the break message below the entry, a key, the end of the program.
[[noreturn]] void Break(Console& console, EntryLine& line) {
  Screen& screen = console.screen();
  line.EndLine();
  screen.PrintText(ScreenText("*Break*"), true);
  screen.LineEnd();
  screen.PrintText(ScreenText("Hit any key to return to system"));
  screen.ShowCursor(false);
  console.ReadKeyOrBreak();
  throw ProgramEnd{kExitInterrupted};
}

// One entry, typed until Enter; the cursor ends below it.
std::string ReadEntry(Console& console, std::string_view typed) {
  EntryLine line(console.screen());
  for (const char character : typed) line.Type(character);
  for (;;) {
    const Key key = console.ReadKeyOrBreak();
    if (key.character == keys::kBreak.character) Break(console, line);
    if (key.character == kEnter) break;
    EditEntry(console, line, key);
  }
  line.EndLine();
  return line.text();
}

// The answer to an entry that is not a number; the next entry starts at
// column 1 of the row after it.
void AnswerBadEntry(Screen& screen, NumberVerdict verdict) {
  screen.LineEnd();
  if (verdict == NumberVerdict::kOverflow) {
    screen.PrintText(ScreenText("Overflow"), true);
  }
  screen.PrintText(ScreenText("Redo from start"), true);
}

}  // namespace

ParsedNumber ParseNumber(std::string_view text) {
  const std::string_view number = TrimBlanks(text);
  if (number.empty()) return Accepted(0);
  if (number.front() == '&') return ParseWord(number);
  const auto decimal = ReadDecimal(number);
  return decimal ? RoundDecimal(*decimal) : Redo();
}

int ReadNumber(Console& console, std::string_view typed) {
  const CursorShown cursor(console.screen());
  for (;; typed = {}) {
    const ParsedNumber number = ParseNumber(ReadEntry(console, typed));
    if (number.verdict == NumberVerdict::kAccepted) return number.value;
    AnswerBadEntry(console.screen(), number.verdict);
  }
}

}  // namespace morsemid
