#include "console/curses_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "core/code_page.h"
#include "core/interrupt.h"
#include "core/printable.h"
#include "core/program_end.h"
#include "core/shared_library.h"
#include "console/shown_glyph.h"

// The only file that knows ncurses; the wide-character build, for cchar_t.
// Its header gives the types and constants; the library itself is loaded
// when the screens start (see Ncurses), so nothing here names one of its
// functions or variables directly, the header's macros included.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace morsemid {
namespace {

// The shared library's name for the ABI this program is built against; it
// brings its terminfo layer (libtinfo) with it.
constexpr const char* kCursesLibraryName = "libncursesw.so.6";

// What the screens use of ncurses, looked up in the library loaded at run
// time: a batch conversion never shows a screen, and starts without loading
// it (about a third of a millisecond of every start).
struct CursesLibrary {
  decltype(&::newterm) newterm = nullptr;
  decltype(&::delscreen) delscreen = nullptr;
  decltype(&::endwin) endwin = nullptr;
  decltype(&::curs_set) curs_set = nullptr;
  decltype(&::raw) raw = nullptr;
  decltype(&::noecho) noecho = nullptr;
  decltype(&::nonl) nonl = nullptr;
  decltype(&::has_colors) has_colors = nullptr;
  decltype(&::start_color) start_color = nullptr;
  decltype(&::init_pair) init_pair = nullptr;
  decltype(&::beep) beep = nullptr;
  decltype(&::werase) werase = nullptr;
  decltype(&::wmove) wmove = nullptr;
  decltype(&::wadd_wch) wadd_wch = nullptr;
  decltype(&::waddnstr) waddnstr = nullptr;
  decltype(&::wrefresh) wrefresh = nullptr;
  decltype(&::leaveok) leaveok = nullptr;
  decltype(&::clearok) clearok = nullptr;
  decltype(&::resizeterm) resizeterm = nullptr;
  decltype(&::getcchar) getcchar = nullptr;
  decltype(&::setcchar) setcchar = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  // Its variables: the windows, the size, the colours, the line-drawing
  // characters (the WACS_ table).
  WINDOW** stdscr = nullptr;
  WINDOW** curscr = nullptr;
  int* columns = nullptr;
  int* lines = nullptr;
  int* colours = nullptr;
  int* colour_pairs = nullptr;
  cchar_t** line_characters = nullptr;
};

constexpr LibrarySymbol<CursesLibrary> kCursesSymbols[] = {
    Symbol<&CursesLibrary::newterm>("newterm"),
    Symbol<&CursesLibrary::delscreen>("delscreen"),
    Symbol<&CursesLibrary::endwin>("endwin"),
    Symbol<&CursesLibrary::curs_set>("curs_set"),
    Symbol<&CursesLibrary::raw>("raw"),
    Symbol<&CursesLibrary::noecho>("noecho"),
    Symbol<&CursesLibrary::nonl>("nonl"),
    Symbol<&CursesLibrary::has_colors>("has_colors"),
    Symbol<&CursesLibrary::start_color>("start_color"),
    Symbol<&CursesLibrary::init_pair>("init_pair"),
    Symbol<&CursesLibrary::beep>("beep"),
    Symbol<&CursesLibrary::werase>("werase"),
    Symbol<&CursesLibrary::wmove>("wmove"),
    Symbol<&CursesLibrary::wadd_wch>("wadd_wch"),
    Symbol<&CursesLibrary::waddnstr>("waddnstr"),
    Symbol<&CursesLibrary::wrefresh>("wrefresh"),
    Symbol<&CursesLibrary::leaveok>("leaveok"),
    Symbol<&CursesLibrary::clearok>("clearok"),
    Symbol<&CursesLibrary::resizeterm>("resizeterm"),
    Symbol<&CursesLibrary::getcchar>("getcchar"),
    Symbol<&CursesLibrary::setcchar>("setcchar"),
    Symbol<&CursesLibrary::tigetstr>("tigetstr"),
    Symbol<&CursesLibrary::stdscr>("stdscr"),
    Symbol<&CursesLibrary::curscr>("curscr"),
    Symbol<&CursesLibrary::columns>("COLS"),
    Symbol<&CursesLibrary::lines>("LINES"),
    Symbol<&CursesLibrary::colours>("COLORS"),
    Symbol<&CursesLibrary::colour_pairs>("COLOR_PAIRS"),
    Symbol<&CursesLibrary::line_characters>("_nc_wacs"),
};

// Loaded the first time the screens start; where it cannot be, the program
// says so and ends as when there is no terminal.
const CursesLibrary& Ncurses() {
  // Kept loaded to the end of the program: the terminal is restored with
  // it until then. A loader short of memory is "Out of memory".
  static const LoadedLibrary<CursesLibrary> loaded =
      LoadLibrary<CursesLibrary>(kCursesLibraryName, kCursesSymbols);
  if (!loaded.loaded) {
    const std::string shown = Printable(loaded.error, LocaleIsUtf8());
    std::fprintf(stderr, "morsemid: the screens need the ncurses library: %s\n", shown.c_str());
    throw ProgramEnd{kExitUsage};
  }
  return loaded.library;
}

// The end of a run whose terminal went away, as after a hangup.
constexpr int kExitTerminalClosed = 128 + SIGHUP;

// How long the rest of an escape sequence may take to arrive before a lone
// Esc counts as the Esc key.
constexpr std::chrono::milliseconds kEscapeWait(50);

// Whether the locale can write `code_point` as one character cell.
bool LocaleShows(char32_t code_point) {
  const auto wide = static_cast<wchar_t>(code_point);
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1) && wcwidth(wide) == 1;
}

std::array<bool, 256> GlyphsTheLocaleShows() {
  std::array<bool, 256> shown{};
  for (int byte = 0; byte < 256; ++byte) {
    shown[byte] = LocaleShows(UnicodeFromCp437(static_cast<std::uint8_t>(byte)));
  }
  return shown;
}

// One of the line-drawing characters, as WACS_ names it by its letter.
const cchar_t* Line(char letter) {
  return &(*Ncurses().line_characters)[static_cast<unsigned char>(letter)];
}

const cchar_t* LineCharacter(LineSymbol symbol) {
  switch (symbol) {
    case LineSymbol::kUpperLeft:
      return Line('l');
    case LineSymbol::kUpperRight:
      return Line('k');
    case LineSymbol::kLowerLeft:
      return Line('m');
    case LineSymbol::kLowerRight:
      return Line('j');
    case LineSymbol::kHorizontal:
      return Line('q');
    case LineSymbol::kVertical:
      return Line('x');
    case LineSymbol::kLeftTee:
      return Line('t');
    case LineSymbol::kRightTee:
      return Line('u');
    case LineSymbol::kTopTee:
      return Line('w');
    case LineSymbol::kBottomTee:
      return Line('v');
    case LineSymbol::kCross:
      return Line('n');
    case LineSymbol::kCheckerBoard:
      return Line('a');
    case LineSymbol::kBlock:
      return Line('0');
    case LineSymbol::kNone:
      break;
  }
  return nullptr;
}

attr_t Attributes(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.blink) attributes |= A_BLINK;
  return attributes;
}

// The character cell for a glyph in the given attributes and colour pair.
cchar_t CellCharacter(const ShownGlyph& glyph, attr_t attributes, short pair) {
  cchar_t character{};
  wchar_t text[CCHARW_MAX + 1] = {static_cast<wchar_t>(glyph.character), L'\0'};
  attr_t own_attributes = A_NORMAL;
  if (const cchar_t* line = LineCharacter(glyph.line)) {
    // The line symbol may come with the alternate character set attribute.
    short ignored_pair = 0;
    Ncurses().getcchar(line, text, &own_attributes, &ignored_pair, nullptr);
  }
  Ncurses().setcchar(&character, text, attributes | own_attributes, pair, nullptr);
  return character;
}

// Says on standard error why the terminal cannot show the screens, and ends
// the program as main does when there is no terminal at all.
[[noreturn]] void RefuseTerminal(const char* problem) {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') {
    std::fprintf(stderr, "morsemid: TERM is not set, so the screens cannot be shown\n");
  } else {
    // TERM comes from the environment and may hold anything, escapes too.
    const std::string shown = Printable(name, LocaleIsUtf8());
    std::fprintf(stderr, "morsemid: the terminal type \"%s\" %s\n", shown.c_str(), problem);
  }
  throw ProgramEnd{kExitUsage};
}

// A screen needs cursor addressing; a dumb terminal or a printer has none.
bool CanPlaceCursor() {
  const char* cursor_address = Ncurses().tigetstr(const_cast<char*>("cup"));
  return cursor_address != nullptr && cursor_address != reinterpret_cast<char*>(-1);
}

// What a crash gives back of the terminal, prepared while all is well,
// for a signal handler that may only write bytes and set the modes: the
// modes the terminal had before the screens, and the escapes that end
// them (plain attributes, the cursor shown, the screen it showed before).
struct CrashRestore {
  termios modes{};
  bool have_modes = false;
  char escapes[256] = {};
  std::size_t length = 0;
};
CrashRestore crash_restore;

void PrepareCrashRestore() {
  crash_restore = {};
  crash_restore.have_modes = tcgetattr(STDIN_FILENO, &crash_restore.modes) == 0;
}

void AddCrashEscape(const char* capability) {
  const char* escape = Ncurses().tigetstr(const_cast<char*>(capability));
  if (escape == nullptr || escape == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(escape);
  if (crash_restore.length + length > sizeof crash_restore.escapes) return;
  std::memcpy(crash_restore.escapes + crash_restore.length, escape, length);
  crash_restore.length += length;
}

void RestoreAfterCrash(void*) {
  [[maybe_unused]] const auto ignored =
      write(STDOUT_FILENO, crash_restore.escapes, crash_restore.length);
  if (crash_restore.have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &crash_restore.modes);
}

}  // namespace

struct CursesTerminal::Curses {
  SCREEN* screen = nullptr;

  // Gives the terminal back as it was before newterm: modes, cursor, and
  // the screen it showed.
  void End() {
    const CursesLibrary& curses = Ncurses();
    curses.curs_set(1);
    curses.endwin();
    curses.delscreen(screen);
  }
};

// ---------------------------------------------------------------------------
// Setting up and restoring the terminal

CursesTerminal::CursesTerminal()
    : curses_(std::make_unique<Curses>()), glyph_shown_(GlyphsTheLocaleShows()) {
  const CursesLibrary& library = Ncurses();
  PrepareCrashRestore();
  errno = 0;
  curses_->screen = library.newterm(nullptr, stdout, stdin);
  // A terminal description that could not be read for want of memory is
  // not an unknown terminal.
  if (curses_->screen == nullptr && errno == ENOMEM) throw std::bad_alloc();
  if (curses_->screen == nullptr) RefuseTerminal("is unknown");
  if (!CanPlaceCursor()) {
    curses_->End();
    RefuseTerminal("cannot place the cursor");
  }
  try {
    SetUp();
  } catch (...) {
    curses_->End();
    throw;
  }
  for (const char* capability : {"sgr0", "cnorm", "rmcup"}) AddCrashEscape(capability);
  last_resort_ = std::make_unique<LastResortUndo>(
      [](void* curses) { static_cast<Curses*>(curses)->End(); }, RestoreAfterCrash,
      curses_.get());
}

// Every call tolerates a terminal that has gone away: its writes fail and
// are left at that.
CursesTerminal::~CursesTerminal() {
  last_resort_.reset();
  curses_->End();
}

void CursesTerminal::SetUp() {
  const CursesLibrary& curses = Ncurses();
  curses.raw();  // Ctrl+C, Ctrl+S, Ctrl+Z ... arrive as bytes
  curses.noecho();
  curses.nonl();  // Enter arrives as CR, and line ends are not translated
  SetCursorVisible(false);
  SetUpColours();
  size_ = TerminalSize{*curses.columns, *curses.lines};
}

void CursesTerminal::SetUpColours() {
  colour_mode_ = ColourMode::kMonochrome;
  const CursesLibrary& curses = Ncurses();
  if (!curses.has_colors() || curses.start_color() == ERR) return;
  colour_mode_ = ChooseColourMode(*curses.colours, *curses.colour_pairs);
  for (const PairColours& pair : PairsFor(colour_mode_)) {
    curses.init_pair(static_cast<short>(pair.pair), static_cast<short>(pair.foreground),
              static_cast<short>(pair.background));
  }
}

// ---------------------------------------------------------------------------
// Showing the screen

void CursesTerminal::Show(const Screen& screen) {
  wanted_ = screen;
  if (TakeResize()) TakeNewSize();
  Redraw();
}

void CursesTerminal::Beep() { Ncurses().beep(); }

void CursesTerminal::Redraw() {
  WaitUntilLargeEnough();
  if (wanted_) Draw(*wanted_);
}

void CursesTerminal::Draw(const Screen& screen) {
  // Only the cells that changed are written into the window; refresh then
  // sends the terminal only what differs from what it shows.
  if (!drawn_) Ncurses().werase(*Ncurses().stdscr);
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      if (!drawn_ || drawn_->At(row, column) != cell) PutCell(row, column, cell);
    }
  }
  drawn_ = screen;
  PlaceCursor(screen);
}

void CursesTerminal::PutCell(int row, int column, const Cell& cell) {
  const CellStyle style = StyleForCell(cell.foreground, cell.background, colour_mode_);
  const ShownGlyph glyph = ShownGlyphFor(cell.glyph, glyph_shown_[cell.glyph]);
  const cchar_t character =
      CellCharacter(glyph, Attributes(style), static_cast<short>(style.pair));
  const CursesLibrary& curses = Ncurses();
  if (curses.wmove(*curses.stdscr, row - 1, column - 1) != ERR) {
    curses.wadd_wch(*curses.stdscr, &character);
  }
}

void CursesTerminal::PlaceCursor(const Screen& screen) {
  const bool shown = screen.CursorShown();
  if (shown) {
    // After column 80 the cursor waits at the end of its row.
    const int column = screen.CursorWaiting() ? Screen::kColumns : screen.CursorColumn();
    Ncurses().wmove(*Ncurses().stdscr, screen.CursorRow() - 1, column - 1);
  } else {
    SetCursorVisible(false);  // before the refresh, so it does not flit about
  }
  const CursesLibrary& curses = Ncurses();
  curses.leaveok(*curses.stdscr, shown ? FALSE : TRUE);
  curses.wrefresh(*curses.stdscr);
  if (shown) SetCursorVisible(true);
}

void CursesTerminal::SetCursorVisible(bool visible) {
  if (cursor_visible_ == static_cast<int>(visible)) return;
  Ncurses().curs_set(visible ? 1 : 0);
  cursor_visible_ = visible ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The terminal's size

void CursesTerminal::TakeNewSize() {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size_ = TerminalSize{window.ws_col, window.ws_row};
    Ncurses().resizeterm(window.ws_row, window.ws_col);
  }
  // The terminal may have moved or dropped what it showed: paint it all.
  Ncurses().clearok(*Ncurses().curscr, TRUE);
  drawn_.reset();
}

void CursesTerminal::WaitUntilLargeEnough() {
  if (size_.HoldsScreen()) return;
  while (!size_.HoldsScreen()) {
    ShowSizeNotice();
    // An Esc is told from the start of a longer key by the wait after it.
    AwaitInput(decoder_.Unfinished() ? static_cast<int>(kEscapeWait.count()) : -1);
    EndIfSignalled();
    if (TakeResize()) TakeNewSize();
    EndLoneEscape();
    DropKeysTypedBlind();
  }
  // An Esc typed just before the enlargement was typed blind as well.
  decoder_.TimePassed();
  DropKeysTypedBlind();
}

void CursesTerminal::ShowSizeNotice() {
  const CursesLibrary& curses = Ncurses();
  curses.werase(*curses.stdscr);
  int row = 0;
  for (const std::string& line : SizeNotice(size_)) {
    if (curses.wmove(*curses.stdscr, row++, 0) != ERR) {
      curses.waddnstr(*curses.stdscr, line.c_str(), size_.columns);
    }
  }
  SetCursorVisible(false);
  curses.wrefresh(*curses.stdscr);
  drawn_.reset();
}

void CursesTerminal::DropKeysTypedBlind() {
  // The screen cannot be seen, so keys would act on what the user does not
  // know; only the ways out the notice names keep their meaning: Ctrl+C,
  // and Esc or q, which end the program as Esc does on any screen.
  while (const auto key = decoder_.Take()) {
    if (*key == keys::kBreak) throw ProgramEnd{kExitInterrupted};
    if (*key == keys::kEsc || key->character == 'q' || key->character == 'Q') {
      throw ProgramEnd{kExitNormal};
    }
  }
}

// ---------------------------------------------------------------------------
// Reading the keyboard

std::optional<Key> CursesTerminal::NextKey(std::optional<std::chrono::milliseconds> limit) {
  std::optional<Clock::time_point> deadline;
  if (limit) deadline = Clock::now() + *limit;
  for (bool first = true;; first = false) {
    EndIfSignalled();
    if (TakeResize()) {
      TakeNewSize();
      Redraw();
    }
    EndLoneEscape();
    if (auto key = decoder_.Take()) return key;
    // A wait with a time limit looks at the keyboard at least once.
    if (!first && deadline && Clock::now() >= *deadline) return std::nullopt;
    AwaitInput(WaitLength(deadline));
  }
}

void CursesTerminal::EndLoneEscape() {
  if (decoder_.Unfinished() && Clock::now() - last_byte_ >= kEscapeWait) decoder_.TimePassed();
}

int CursesTerminal::WaitLength(std::optional<Clock::time_point> deadline) const {
  using std::chrono::ceil;
  using std::chrono::milliseconds;
  const Clock::time_point now = Clock::now();
  std::optional<Clock::time_point> until = deadline;
  if (decoder_.Unfinished()) {
    const Clock::time_point escape_end = last_byte_ + kEscapeWait;
    if (!until || escape_end < *until) until = escape_end;
  }
  if (!until) return -1;  // no limit: wait for a byte or a signal
  if (*until <= now) return 0;
  const auto wait = ceil<milliseconds>(*until - now).count();
  return wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
}

void CursesTerminal::AwaitInput(int wait_ms) {
  // The screen's side is watched too: a terminal whose output has gone
  // away is as lost as one whose keyboard has.
  pollfd watched[3] = {{STDIN_FILENO, POLLIN, 0}, {STDOUT_FILENO, 0, 0}, {SignalWakeFd(), POLLIN, 0}};
  const nfds_t count = SignalWakeFd() >= 0 ? 3 : 2;
  if (poll(watched, count, wait_ms) < 0) {
    if (errno == EINTR) return;  // a signal: the caller looks at it
    throw ProgramEnd{kExitTerminalClosed};
  }
  if (count == 3 && (watched[2].revents & POLLIN) != 0) DrainSignalWakeFd();
  if ((watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw ProgramEnd{kExitTerminalClosed};
  }
  const short keyboard = watched[0].revents;
  if ((keyboard & POLLIN) != 0) {
    ReadKeyboard();
  } else if ((keyboard & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw ProgramEnd{kExitTerminalClosed};  // hung up, with nothing left to read
  }
}

void CursesTerminal::ReadKeyboard() {
  char bytes[256];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input, or EIO once the terminal has hung up.
  if (count <= 0) throw ProgramEnd{kExitTerminalClosed};
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
  last_byte_ = Clock::now();
}

}  // namespace morsemid
