/*
 * Keeps the table of text sources and answers questions about it: which source a line asks for,
 * what request it makes, and how messages and usage name the sources. Lookups walk the rows in
 * order and take the first that says yes, so the order is the precedence. The table is shared,
 * unguarded state that a TextSourceRegistration changes while it lives.
 */
#include "app/sources/text_sources.h"

#include <algorithm>
#include <vector>

#include "app/options/command_line.h"
#include "app/options/output_options.h"
#include "app/sources/file_source.h"
#include "app/sources/lesson_source.h"
#include "app/sources/standard_input_source.h"
#include "app/sources/words_source.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// Built on first use, so a static registration in another file can rely on it. The text file must
// stay last: its `asked` is always true and would hide any row after it.
std::vector<const TextSourceRow*>& Table() {
  static std::vector<const TextSourceRow*> table{&LessonSource(), &WordsSource(),
                                                 &StandardInputSource(), &FileSource()};
  return table;
}

std::string Joined(std::span<const std::string_view> names, std::string_view between,
                   std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // `last` goes before the final name only: a, b, c with ", " and " or " give "a, b or c", while
    // two names use `last` alone.
    if (i > 0) text += i + 1 == names.size() ? last : between;
    text += names[i];
  }
  return text;
}

}  // namespace

std::span<const TextSourceRow* const> TextSources() { return Table(); }

const TextSourceRow& SourceOf(const CommandLine& line) {
  for (const TextSourceRow* source : Table()) {
    if (source->asked(line)) return *source;
  }
  return FileSource();
}

// Unlike SourceOf, this passes over a lesson, so a line asking for both a lesson and a nameless
// text can be noticed.
const TextSourceRow* NamelessSourceAsked(const CommandLine& line) {
  for (const TextSourceRow* source : Table()) {
    if (source->nameless() && source->asked(line)) return source;
  }
  return nullptr;
}

ConversionRequest RequestOfSource(const CommandLine& line, const TextSourceRow& source) {
  const std::string name(source.input_name);
  ConversionRequest request = RequestFrom(line, name, name);
  // The request keeps only the address, so the origin must outlive it.
  request.origin = &source.origin();
  if (source.words != nullptr) request.words = source.words(line);
  return request;
}

std::string NamelessSourceOptions(std::string_view between, std::string_view last) {
  std::vector<std::string_view> options;
  for (const TextSourceRow* source : Table()) {
    if (source->nameless()) options.push_back(source->shown_option);
  }
  return Joined(options, between, last);
}

std::string NamelessSourceUsage() {
  std::vector<std::string_view> usages;
  for (const TextSourceRow* source : Table()) {
    if (source->nameless()) usages.push_back(source->usage);
  }
  return Joined(usages, " | ", " | ");
}

std::string CopySourcesText() {
  std::vector<std::string_view> sources;
  for (const TextSourceRow* source : Table()) {
    if (!source->takes_the_keyboard) sources.push_back(source->usage.empty() ? source->name : source->usage);
  }
  return JoinedWithOr(sources);
}

std::optional<OptionProblem> NamelessTextProblem(const CommandLine& line,
                                                 const TextSourceRow& source) {
  const std::string option(source.shown_option);
  const std::string what(source.name);
  // The copy check plays the text, on the screens or with a speed given.
  if (line.copy) return std::nullopt;
  // Tested before the output, so a line lacking both a speed and an output hears about the screen
  // first.
  if (!line.batch()) {
    return OptionProblem{option, what + " is for runs without a screen: give --wpm N (or --cpm N) "
                                        "with -o PATH or --play, or --print"};
  }
  if (!line.print && !line.play && !line.output) {
    return OptionProblem{option, what + " has no name to write to: give -o PATH (-o - for the "
                                        "standard output), or --play"};
  }
  return std::nullopt;
}

TextSourceRegistration::TextSourceRegistration(const TextSourceRow& source) : source_(source) {
  auto& table = Table();
  // The table holds the row's address, not a copy: the row must outlive the registration.
  table.insert(std::find(table.begin(), table.end(), &FileSource()), &source_);
}

TextSourceRegistration::~TextSourceRegistration() {
  auto& table = Table();
  // Removes every entry with this address, so registering one row twice would lose both when the
  // first registration ends.
  table.erase(std::remove(table.begin(), table.end(), &source_), table.end());
}

}  // namespace morsemid
