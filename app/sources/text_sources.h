#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/convert_file.h"
#include "convert/option_problem.h"
#include "convert/text/text_source.h"

namespace morsemid {

struct CommandLine;

/// A source of the text a run keys: one row of the source table. The
/// command line, its check, --help, the usage and the runs read the rows.
struct TextSourceRow {
  /// What the messages call it ("- (the standard input)"), the option
  /// they name for it ("-") and how the usage writes it ("--text WORDS",
  /// "NAME"); the option empty for a source that has none (a text file, a
  /// generated lesson), the usage too where the usage names it otherwise
  /// (a lesson, by its kinds).
  std::string_view name = {};
  std::string_view shown_option = {};
  std::string_view usage = {};
  /// The name a request of it gives its text, in the summary and the
  /// error stops ("standard input"), for a source that names no file.
  std::string_view input_name = {};
  /// Its own option in the option table, its value's name and its text in
  /// --help; an empty name for a source without one.
  std::string_view option = {};
  std::string_view value_name = {};
  std::string (*help)() = nullptr;
  /// Whether the line asks for it.
  bool (*asked)(const CommandLine& line);
  /// Its text is made by a kind of lesson (the lesson table), at the
  /// run's speed, its key and seed beside it.
  bool generated = false;
  /// Its text comes in on the standard input, where the copy check reads
  /// the copy typed: no copy check takes it.
  bool takes_the_keyboard = false;
  /// What is wrong with the line for it, or nothing (null: nothing to
  /// check); part of the request's one check.
  std::optional<OptionProblem> (*check)(const CommandLine& line) = nullptr;
  /// How the conversion opens its text.
  const TextOrigin& (*origin)();
  /// The text a request of it holds itself (null: none), for a source
  /// that is neither a file nor a lesson.
  std::string (*words)(const CommandLine& line) = nullptr;

  /// The text is not a file found by its name, nor a lesson: a request
  /// of it is made from the line alone (RequestOfSource).
  bool nameless() const { return !generated && !origin().names_a_file; }
};

/// Every source, in the order they are asked for: the first a line asks
/// for is its source; the text file, last, is the source of a line that
/// asks for no other.
std::span<const TextSourceRow* const> TextSources();

/// The source `line` asks for.
const TextSourceRow& SourceOf(const CommandLine& line);

/// The first nameless source the line asks for, beside any other (a
/// lesson), or none.
const TextSourceRow* NamelessSourceAsked(const CommandLine& line);

/// The request of a nameless source: the line's request, its text the
/// source's own, its name the source's name in messages ("--text",
/// "standard input").
ConversionRequest RequestOfSource(const CommandLine& line, const TextSourceRow& source);

/// The options of the nameless sources, for a message, joined by
/// `between` and `last`: "--text nor -".
std::string NamelessSourceOptions(std::string_view between, std::string_view last);
/// The usage of the nameless sources: "--text WORDS | -".
std::string NamelessSourceUsage();

/// The sources a copy check takes, for a message, each by its usage or
/// else its name: "NAME, --text WORDS or a generated lesson".
std::string CopySourcesText();

/// The check every nameless source shares: without a screen (save for the
/// copy check), with -o, --play or --print.
std::optional<OptionProblem> NamelessTextProblem(const CommandLine& line,
                                                 const TextSourceRow& source);

/// A row added to the table while it lives, before the text file: for a
/// source that is not built in (a test's own). Not for use while another
/// thread reads the table.
class TextSourceRegistration {
 public:
  explicit TextSourceRegistration(const TextSourceRow& source);
  ~TextSourceRegistration();
  TextSourceRegistration(const TextSourceRegistration&) = delete;
  TextSourceRegistration& operator=(const TextSourceRegistration&) = delete;

 private:
  const TextSourceRow& source_;
};

}  // namespace morsemid
