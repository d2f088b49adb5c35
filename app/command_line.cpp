#include "app/command_line.h"

#include <array>
#include <charconv>
#include <string_view>

#include "convert/file_names.h"

namespace morsemid {
namespace {

using Action = CommandLine::Action;

void Refuse(CommandLine& line, std::string error) {
  line.action = Action::kUsageError;
  line.error = std::move(error);
}

bool ParseWholeNumber(const std::string& text, int& into) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, into);
  return error == std::errc() && stop == end && !text.empty();
}

// Stores a whole number into `field`, or refuses the line.
void TakeNumber(CommandLine& line, std::string_view option, const std::string& value,
                std::optional<int> CommandLine::*field) {
  int number = 0;
  if (!ParseWholeNumber(value, number)) {
    Refuse(line, std::string(option) + " needs a whole number, not '" + value + "'");
    return;
  }
  line.*field = number;
}

// One option: its names, whether a value follows it, what it does, and its
// line in the usage text.
struct OptionRow {
  std::string_view name;
  std::string_view short_name;
  std::string_view value_name;  // empty: the option takes no value
  void (*apply)(CommandLine& line, const std::string& value);
  std::string_view usage;
};

constexpr std::array kOptions = {
    OptionRow{"--wpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--wpm", value, &CommandLine::wpm);
              },
              "convert without a screen at N words per minute (2 to 20)"},
    OptionRow{"--cpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--cpm", value, &CommandLine::cpm);
              },
              "convert without a screen at N characters per minute (10 to 100)"},
    OptionRow{"--extended", "", "",
              [](CommandLine& line, const std::string&) { line.reading.alphabet = Alphabet::kExtended; },
              "key the extended signs too: : ( ) \" + @ ! & ; $ _, the\n"
              "                   national letters (other accented letters as their base\n"
              "                   letter) and prosigns such as <AR> <SK> <BT> (default: off)"},
    OptionRow{"--encoding", "", "NAME",
              [](CommandLine& line, const std::string& value) {
                const std::optional<TextEncoding> encoding = TextEncodingNamed(value);
                if (!encoding) {
                  return Refuse(line, "--encoding: unknown encoding '" + value +
                                          "' (utf-8, cp437 or latin1)");
                }
                line.reading.encoding = encoding;
              },
              "the text's encoding: utf-8, cp437 or latin1 (default:\n"
              "                   utf-8 for a text that is valid UTF-8, else cp437)"},
    OptionRow{"--long", "", "",
              [](CommandLine& line, const std::string&) { line.reading.long_text = true; },
              "a text of 1 byte to 1 GiB instead of 1 to 32767 bytes, read\n"
              "                   piece by piece as it is keyed (default: off)"},
    OptionRow{"--help", "-h", "",
              [](CommandLine& line, const std::string&) { line.action = Action::kHelp; },
              "show this text"},
    OptionRow{"--version", "-V", "",
              [](CommandLine& line, const std::string&) { line.action = Action::kVersion; },
              "show the version"},
};

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.name || (!row.short_name.empty() && name == row.short_name)) return &row;
  }
  return nullptr;
}

// Takes the option at `arguments[i]` (and its value), advancing `i` past
// what it used.
void TakeOption(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
  const std::string& argument = arguments[i];
  const std::size_t equals = argument.find('=');
  const std::string name = argument.substr(0, equals);
  const OptionRow* row = FindOption(name);
  if (row == nullptr) return Refuse(line, "unknown option '" + argument + "'");
  if (row->value_name.empty()) {
    if (equals != std::string::npos) return Refuse(line, name + " takes no value");
    return row->apply(line, "");
  }
  if (equals != std::string::npos) return row->apply(line, argument.substr(equals + 1));
  if (i + 1 >= arguments.size()) {
    return Refuse(line, name + " needs " + (row->value_name == "N" ? "a number" : "a value"));
  }
  row->apply(line, arguments[++i]);
}

bool Ends(const CommandLine& line) { return line.action != Action::kRun; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      line.names.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else {
      TakeOption(arguments, i, line);
      if (Ends(line)) return line;
    }
  }
  if (line.wpm && line.cpm) Refuse(line, "give the speed once, with --wpm or with --cpm");
  return line;
}

std::string TypedName(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += names[i];
  }
  const auto first = joined.find_first_not_of(' ');
  return first == std::string::npos ? "" : joined.substr(first);
}

std::string CommandLineName(const std::vector<std::string>& names) {
  std::string name = TypedName(names);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

FileNames NamesFromCommandLine(const std::string& command_line_name) {
  std::string working = command_line_name;
  const auto last = working.find_last_not_of(' ');
  working.erase(last == std::string::npos ? 0 : last + 1);
  if (const auto blank = working.find(' '); blank != std::string::npos) working[blank] = '.';

  const std::size_t slash = working.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  FileNames names;
  // A name ending in '/' names a folder, not a file: it stays as it is, and
  // is refused below.
  const bool has_point = working.find('.', base) != std::string::npos;
  names.input = has_point || base == working.size() ? working : working + ".TXT";
  names.output = OutputNameFor(names.input, "MID");
  names.accepted = names.input.size() - base >= 4 &&
                   names.input.compare(names.input.size() - 4, 4, ".TXT") == 0;
  return names;
}

std::string UsageText() {
  std::string text =
      "Usage: morsemid [OPTION]... [NAME]\n"
      "       morsemid --wpm N [OPTION]... NAME | --cpm N [OPTION]... NAME\n"
      "\n"
      "Turns a text file into a Standard MIDI File that sounds it as Morse code.\n"
      "\n"
      "  NAME             the text file: NOTES or NOTES.TXT reads NOTES.TXT and\n"
      "                   writes NOTES.MID (the file's name up to its first point,\n"
      "                   then MID); names are matched without regard to case.\n"
      "                   Without NAME, a menu lists the .TXT files of the current\n"
      "                   directory.\n";
  for (const OptionRow& row : kOptions) {
    std::string names(row.short_name);
    if (!names.empty()) names += ", ";
    names += row.name;
    if (!row.value_name.empty()) {
      names += ' ';
      names += row.value_name;
    }
    names.resize(std::max<std::size_t>(names.size() + 1, 17), ' ');
    text += "  ";
    text += names;
    text += row.usage;
    text += '\n';
  }
  text +=
      "  --               end of options\n"
      "\n"
      "Keys: in the menu Up, Down, Page Up, Page Down (or + and -), Home, End,\n"
      "Enter to convert, Esc to leave; in the speed box Up and Down (or - and +),\n"
      "Enter, Esc; then type the speed and press Enter. Ctrl+C ends the program.\n"
      "\n"
      "Exit status: 0 done (or left with Esc, or a name not ending in .TXT on the\n"
      "screen), 1 a write to standard output or standard error failed, 2 wrong\n"
      "arguments, no terminal, or a refused name or speed in a batch run, 70 an\n"
      "internal error, 130 Ctrl+C (128 + the number of any other signal that\n"
      "ends the program), 255 a file could not be read or written.\n";
  return text;
}

}  // namespace morsemid
