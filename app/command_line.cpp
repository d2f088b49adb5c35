#include "app/command_line.h"

#include <charconv>

namespace morsemid {
namespace {

bool ParseSpeed(const std::string& text, std::optional<int>& into) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return false;
  into = value;
  return true;
}

// Takes "--wpm N" or "--wpm=N" at `arguments[i]`; false if it is neither.
bool TakeSpeedOption(const std::vector<std::string>& arguments, std::size_t& i,
                     const std::string& option, std::optional<int>& into, CommandLine& result) {
  const std::string& argument = arguments[i];
  std::string value;
  if (argument == option) {
    if (i + 1 >= arguments.size()) {
      result.action = CommandLine::Action::kUsageError;
      result.error = option + " needs a number";
      return true;
    }
    value = arguments[++i];
  } else if (argument.rfind(option + "=", 0) == 0) {
    value = argument.substr(option.size() + 1);
  } else {
    return false;
  }
  if (!ParseSpeed(value, into)) {
    result.action = CommandLine::Action::kUsageError;
    result.error = option + " needs a whole number, not '" + value + "'";
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      result.names.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      result.action = CommandLine::Action::kHelp;
      return result;
    } else if (argument == "--version" || argument == "-V") {
      result.action = CommandLine::Action::kVersion;
      return result;
    } else if (TakeSpeedOption(arguments, i, "--wpm", result.wpm, result) ||
               TakeSpeedOption(arguments, i, "--cpm", result.cpm, result)) {
      if (result.action == CommandLine::Action::kUsageError) return result;
    } else {
      result.action = CommandLine::Action::kUsageError;
      result.error = "unknown option '" + argument + "'";
      return result;
    }
  }
  if (result.wpm && result.cpm) {
    result.action = CommandLine::Action::kUsageError;
    result.error = "give the speed once, with --wpm or with --cpm";
  }
  return result;
}

std::string CommandLineName(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += names[i];
  }
  const auto first = joined.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string name = joined.substr(first);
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

  FileNames names;
  const auto point = working.find('.');
  if (point == std::string::npos) {
    names.input = working + ".TXT";
    names.output = working + ".MID";
  } else {
    names.input = working;
    names.output = working.substr(0, point + 1) + "MID";
  }
  names.accepted =
      names.input.size() >= 4 && names.input.compare(names.input.size() - 4, 4, ".TXT") == 0;
  return names;
}

std::string UsageText() {
  return "Usage: morsemid [NAME]\n"
         "       morsemid --wpm N NAME | --cpm N NAME\n"
         "\n"
         "Turns a text file into a Standard MIDI File that sounds it as Morse code.\n"
         "\n"
         "  NAME        the text file: NOTES or NOTES.TXT reads NOTES.TXT and writes\n"
         "              NOTES.MID (the name up to its first point, then MID); names\n"
         "              are matched without regard to case. Without NAME, a menu\n"
         "              lists the .TXT files of the current directory.\n"
         "  --wpm N     convert without a screen at N words per minute (2 to 20)\n"
         "  --cpm N     convert without a screen at N characters per minute (10 to 100)\n"
         "  --help      show this text\n"
         "  --version   show the version\n"
         "  --          end of options\n"
         "\n"
         "Keys: in the menu Up, Down, Page Up, Page Down (or + and -), Home, End,\n"
         "Enter to convert, Esc to leave; in the speed box Up and Down (or - and +),\n"
         "Enter, Esc; then type the speed and press Enter. Ctrl+C ends the program.\n"
         "\n"
         "Exit status: 0 done (or left with Esc, or a name not ending in .TXT on the\n"
         "screen), 2 wrong arguments, no terminal, or a refused name or speed in a\n"
         "batch run, 130 Ctrl+C, 255 a file could not be read or written.\n";
}

}  // namespace morsemid
