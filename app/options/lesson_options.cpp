/*
 * Checks the options of a generated lesson for usage errors, then turns the same options into the
 * request the lesson is generated from. LessonOptionsProblem runs the checks in a fixed order and
 * stops at the first problem: kinds, each kind's value, signs, length, then output or drill rules.
 * LessonFrom comes second, because it reads the typed strings again and dereferences the parsed
 * results without testing them. Both build on SignsRequest, so --weight is checked against the
 * signs the lesson will draw from. Per-kind behaviour comes from the rows of the lesson table,
 * through optional function pointers that are tested for null before each call.
 */
#include "app/options/lesson_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/options/command_line.h"
#include "app/copy/copy_history.h"
#include "app/copy/koch_progress.h"
#include "app/drill/drill_tally.h"
#include "app/sources/text_sources.h"
#include "convert/files/file_names.h"
#include "convert/lessons/seeded_random.h"
#include "convert/captions/caption_format.h"
#include "core/message_text.h"
#include "core/screen_language.h"

namespace morsemid {
namespace {

// Reads the whole of `text` as a number, or gives nothing. std::from_chars skips no leading blanks
// and takes no plus sign, so " 5" and "+5" fail, and a value too large for Number comes back as an
// error instead of wrapping.
template <typename Number>
std::optional<Number> Parsed(const std::string& text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // from_chars succeeds on a numeric prefix: "12x" gives 12 with `stop` at the x. Comparing `stop`
  // with `end` is what refuses such text.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return number;
}

OptionProblem Problem(std::string option, std::string message) {
  return {std::move(option), std::move(message)};
}

// These predicates are handed to LessonKindOptions to choose the rows a message names, so the
// messages follow the table rather than a fixed list of options.
bool AnyKind(const LessonKind&) { return true; }
bool DrawingSigns(const LessonKind& kind) { return kind.DrawsSigns(); }
bool DrawingChosenSigns(const LessonKind& kind) { return kind.draws == LessonDraws::kChosenSigns; }
bool DrawsItsOwnSigns(const LessonKind& kind) { return kind.draws == LessonDraws::kSigns; }
bool DrawingGroupsOfSigns(const LessonKind& kind) { return kind.DrawsSigns() && !kind.drill; }

// A kind given with the one it counts as (--word-list with --words) is
// the same kind.
std::optional<OptionProblem> KindProblem(const LessonOptions& options, bool band) {
  // Holds each counted name once, so more than one entry means the kinds given really conflict. A
  // drill is never entered, which lets it stand beside one other kind.
  std::vector<std::string_view> kinds;
  for (const auto& [kind, value] : options.kinds) {
    // A drill takes the signs of the kind given with it.
    if (kind->drill) {
      // Tested only when something accompanies the drill: a drill alone has no other kind to take
      // signs from and is accepted here.
      if (options.kinds.size() > 1 && !options.Draws(LessonDraws::kSigns)) {
        return Problem(std::string(kind->option), std::string(kind->option) + " drills the signs of " +
                                                      LessonKindOptions(DrawsItsOwnSigns, true) +
                                                      ", of --chars or every sign: give no other lesson");
      }
      continue;
    }
    const std::string_view counted = kind->counted_with.empty() ? kind->option : kind->counted_with;
    if (std::find(kinds.begin(), kinds.end(), counted) == kinds.end()) kinds.push_back(counted);
  }
  const std::string all = LessonKindOptions(AnyKind);
  if (kinds.size() > 1) {
    return Problem(std::string(LessonKinds().front()->option), "give one kind of lesson: " + all);
  }
  // Without a lesson, the first shaping option in this order is the one reported. --seed is let
  // through when the band is in use, since the band draws from it as well.
  if (!options.asked()) {
    const char* shaping = options.chars        ? "--chars"
                          : options.group_size ? "--group-size"
                          : options.count      ? "--count"
                          : options.minutes    ? "--minutes"
                          : options.weight     ? "--weight"
                          : options.seed && !band ? "--seed"
                          : options.key        ? "--key"
                                               : nullptr;
    if (shaping == nullptr) return std::nullopt;
    return Problem(shaping, std::string(shaping) + " shapes a generated lesson: give " + all);
  }
  if (options.chars && !options.Draws(LessonDraws::kChosenSigns)) {
    return Problem("--chars", "--chars goes with " + LessonKindOptions(DrawingChosenSigns));
  }
  // Reached when no kind given draws signs in either way, so there are no groups to size and no
  // signs to make likelier. --count and --minutes are not refused here, as they apply to such
  // lessons too.
  if (!options.Draws(LessonDraws::kChosenSigns) && !options.Draws(LessonDraws::kSigns)) {
    const std::string kinds_drawing_signs = LessonKindOptions(DrawingSigns);
    if (options.group_size) {
      return Problem("--group-size", "--group-size goes with " + LessonKindOptions(DrawingGroupsOfSigns));
    }
    if (options.weight) return Problem("--weight", "--weight goes with " + kinds_drawing_signs);
  }
  return std::nullopt;
}

// Each kind's own value, as its row checks it: a Koch lesson's number.
std::optional<OptionProblem> KindValueProblem(const LessonOptions& options) {
  for (const auto& [kind, value] : options.kinds) {
    // A row without a check accepts its value here; a problem with it can still surface when
    // LessonFrom calls the row's `read`.
    if (kind->check == nullptr) continue;
    if (auto problem = kind->check(value)) return problem;
  }
  return std::nullopt;
}

// "N" or "MIN-MAX", within 1 to kLongestGroup.
std::optional<GroupSize> GroupSizeOf(const std::string& value) {
  // For "5" there is no dash: substr(0, npos) is the whole text and the longest size equals the
  // shortest. "3-7" gives 3 and 7, while "-5" and "3-" leave an empty part, which Parsed refuses.
  const std::size_t dash = value.find('-');
  const auto shortest = Parsed<int>(value.substr(0, dash));
  const auto longest = dash == std::string::npos ? shortest : Parsed<int>(value.substr(dash + 1));
  // Checking the lower bound of one and the upper bound of the other is enough, because the last
  // test keeps them in order. That test also refuses "3--5", whose second part parses as -5.
  if (!shortest || !longest || *shortest < 1 || *longest > kLongestGroup || *shortest > *longest) {
    return std::nullopt;
  }
  return GroupSize{*shortest, *longest};
}

std::optional<OptionProblem> LengthProblem(const LessonOptions& options) {
  if (options.count && options.minutes) {
    return Problem("--minutes", "give the lesson's length once, with --count or with --minutes");
  }
  if (options.count) {
    const auto count = Parsed<int>(*options.count);
    if (!count || *count < 1 || *count > kMostLessonGroups) {
      return Problem("--count", "--count " + *options.count + ": the number of groups must be from 1 to " +
             std::to_string(kMostLessonGroups));
    }
  }
  if (options.minutes) {
    const auto minutes = Parsed<double>(*options.minutes);
    // The range is written as a negated "within" because from_chars accepts "nan" for a double.
    // Every comparison with NaN is false, so this form refuses it, where "below or above" would
    // let it pass.
    if (!minutes || !(*minutes >= kShortestLessonMinutes && *minutes <= kLongestLessonMinutes)) {
      return Problem("--minutes", "--minutes " + *options.minutes + ": the playing time must be from " +
             LessonMinutesRangeText() + " minutes");
    }
  }
  return std::nullopt;
}

std::optional<std::string> TheHistory() {
  return HistoryPath([](const char* name) { return std::getenv(name); });
}

// The lesson's kind and the values of its options (a Koch lesson's number),
// without the weights: the signs it draws, for checking --weight. A course
// at the step reached takes the lesson of `reached`, or of the history
// read here.
LessonRequest SignsRequest(const CommandLine& line, std::optional<int> reached = std::nullopt) {
  LessonRequest request;
  // Null when no kind is given, so callers come here only once a lesson is known to be asked for.
  request.kind = line.lesson.kind();
  request.alphabet = line.reading.alphabet;
  for (const auto& [kind, value] : line.lesson.kinds) {
    if (kind->take == nullptr) continue;
    // A value standing for the step reached is swapped for that lesson's number as text, so `take`
    // gets the same form as a typed number. `reached` keeps the number once found, so one call
    // reads the history at most once.
    if (!kind->reached_value.empty() && value == kind->reached_value) {
      if (!reached) reached = KochProgressOf(TheHistory(), line.PassPercent()).lesson;
      kind->take(std::to_string(*reached), request);
    } else {
      kind->take(value, request);
    }
  }
  // Comes after the loop, so the signs of --chars replace any that a `take` stored, and after the
  // alphabet is set, which SignsOf needs.
  if (line.lesson.chars) request.signs = SignsOf(*line.lesson.chars, request.alphabet);
  return request;
}

std::optional<OptionProblem> SignsProblem(const CommandLine& line) {
  const LessonOptions& options = line.lesson;
  if (options.chars && SignsOf(*options.chars, line.reading.alphabet).empty()) {
    return Problem("--chars", "--chars " + *options.chars + ": the set holds no character that can be keyed");
  }
  if (options.group_size && !GroupSizeOf(*options.group_size)) {
    return Problem("--group-size", "--group-size " + *options.group_size + ": give N or MIN-MAX, from 1 to " +
           std::to_string(kLongestGroup) + " characters");
  }
  if (!options.weight) return std::nullopt;
  const std::vector<std::string> weighted = SignsOf(*options.weight, line.reading.alphabet);
  if (weighted.empty()) {
    return Problem("--weight", "--weight " + *options.weight + ": the set holds no character that can be keyed");
  }
  // The pool is built only when --weight is given, since for a course at the step reached this
  // reads the history. The kinds' values have been checked by then, so `take` is not handed a
  // number its row refuses.
  const SignPool pool = LessonPool(SignsRequest(line));
  for (const std::string& sign : weighted) {
    if (std::find(pool.signs.begin(), pool.signs.end(), sign) == pool.signs.end()) {
      return Problem("--weight", "--weight " + *options.weight + ": " + sign + " is not among the lesson's characters");
    }
  }
  return std::nullopt;
}

std::optional<OptionProblem> SeedProblem(const LessonOptions& options) {
  // Parsing as an unsigned 64-bit number does all the range checking: "-1" is refused for its
  // sign, and 18446744073709551616, one above the largest value, for overflow.
  if (options.seed && !Parsed<std::uint64_t>(*options.seed)) {
    return Problem("--seed", "--seed " + *options.seed + ": the seed must be a whole number from 0 to " +
           std::to_string(UINT64_MAX));
  }
  return std::nullopt;
}

// A drill is on the screens, one sign at a time: it writes nothing and
// keys no groups.
std::optional<OptionProblem> DrillProblem(const CommandLine& line) {
  const LessonOptions& options = line.lesson;
  if (line.print || line.output || line.format || line.play || line.copy) {
    return Problem("--drill", "--drill plays on the screens and writes no file: it takes neither -o, "
                              "--format, --print, --play nor --copy");
  }
  if (options.chars && options.Draws(LessonDraws::kSigns)) {
    return Problem("--chars", "--chars: a drill takes the signs of " + LessonKindOptions(DrawsItsOwnSigns, true) +
                                  " or of --chars, not both");
  }
  if (options.chars) {
    for (const std::string& sign : SignsOf(*options.chars, line.reading.alphabet)) {
      // A drill's answer is a single key press, so a sign that takes several cells could not be
      // answered.
      if (CellsOf(sign) != 1) {
        return Problem("--chars", "--chars " + *options.chars + ": " + sign +
                                      " cannot be typed with one key, as a drill's signs are");
      }
    }
  }
  if (line.cpm) return Problem("--cpm", "a drill's speeds are in words per minute: give --wpm N");
  if (line.wpm && !kDrillWpmRange.Contains(*line.wpm)) {
    return Problem("--wpm", "--wpm " + line.Typed("--wpm") + ": a drill's speed must be from " +
                                std::to_string(kDrillWpmRange.lowest) + " to " +
                                std::to_string(kDrillWpmRange.highest) + " words per minute");
  }
  if (line.max_wpm) {
    if (!kDrillWpmRange.Contains(*line.max_wpm)) {
      return Problem("--max-wpm", "--max-wpm " + line.Typed("--max-wpm") + ": the fastest speed must be from " +
                                      std::to_string(kDrillWpmRange.lowest) + " to " +
                                      std::to_string(kDrillWpmRange.highest) + " words per minute");
    }
    // The two speeds may be equal: --wpm 20 with --max-wpm 20 passes, and 19 does not. Without
    // --wpm only the range above applies.
    if (line.wpm && *line.max_wpm < *line.wpm) {
      return Problem("--max-wpm", "--max-wpm " + line.Typed("--max-wpm") +
                                      ": the fastest speed must not be below --wpm " + line.Typed("--wpm"));
    }
  }
  if (options.group_size) return Problem("--group-size", "--group-size shapes groups: a drill plays single signs");
  if (options.key) return Problem("--key", "--key writes a lesson's answer: a drill shows each answer at once");
  if (line.repeat) return Problem("--repeat", "--repeat keys words again: a drill plays a missed sign again itself");
  if (!line.names.empty()) return Problem("NAME", "a drill plays single signs instead of a text file: give no NAME");
  if (const TextSourceRow* source = NamelessSourceAsked(line)) {
    return Problem(std::string(source->shown_option),
                   "a drill plays single signs instead of a text: give neither " +
                       NamelessSourceOptions(" nor ", " nor "));
  }
  // The seed is checked here as well because OutputProblem hands a drill over before it reaches
  // its own seed check.
  return SeedProblem(options);
}

std::optional<OptionProblem> OutputProblem(const CommandLine& line) {
  const LessonOptions& options = line.lesson;
  // Must come first: the rules below demand an output, which is just what a drill refuses.
  if (options.drill()) return DrillProblem(line);
  if (auto problem = SeedProblem(options)) return problem;
  if (options.key && options.key->empty()) return Problem("--key", "--key needs the name of the file to write");
  if (const TextSourceRow* source = NamelessSourceAsked(line)) {
    return Problem(std::string(source->shown_option),
                   "a generated lesson is keyed instead of a text: give neither " +
                       NamelessSourceOptions(" nor ", " nor "));
  }
  if (!line.names.empty()) return Problem("NAME", "a generated lesson is keyed instead of a text file: give no NAME");
  if (!line.print && !line.output && !line.copy && !line.play) {
    return Problem("-o", "a generated lesson needs -o PATH, --play, --print or --copy");
  }
  // Asking KeyPathFor rather than reading --key means the clashes below are also found for a key
  // path derived from -o.
  const std::optional<std::string> key = KeyPathFor(line);
  if (key && line.output && *key == *line.output) {
    return Problem("--key", "--key " + *key + ": the key must not be the file the Morse is written to");
  }
  // Empty when no caption format is given, which skips the comparison with the caption file.
  const auto captions = line.captions.format ? CaptionFormatNamed(*line.captions.format) : std::nullopt;
  if (key && line.output && captions && *key == CaptionPathFor(*line.output, *captions)) {
    return Problem("--key", "--key " + *key + ": the key must not be the caption file");
  }
  return std::nullopt;
}

}  // namespace

std::optional<OptionProblem> LessonOptionsProblem(const CommandLine& line) {
  const LessonOptions& options = line.lesson;
  // Stands before the kinds are looked at, so it also holds when no lesson is asked for.
  if (line.max_wpm && !options.drill()) return Problem("--max-wpm", "--max-wpm goes with --drill");
  if (auto problem = KindProblem(options, line.band.any())) return problem;
  // KindProblem has already refused the other shaping options without a lesson, so a seed is all
  // that can be left to check.
  if (!options.asked()) {
    // --seed draws the band's conditions too.
    return SeedProblem(options);
  }
  // The order matters from here on: SignsProblem passes the kinds' values to their rows, so they
  // have to be checked before it runs.
  if (auto problem = KindValueProblem(options)) return problem;
  if (auto problem = SignsProblem(line)) return problem;
  if (auto problem = LengthProblem(options)) return problem;
  return OutputProblem(line);
}

const LessonKind* LessonOptions::kind() const {
  // The table is the outer loop, so its order decides and not the order typed. Rows are compared
  // by address, so `kinds` must hold pointers to the table's own rows.
  for (const LessonKind* row : LessonKinds()) {
    for (const auto& [given, value] : kinds) {
      if (given == row) return row;
    }
  }
  return nullptr;
}

bool LessonOptions::Reached() const {
  return std::any_of(kinds.begin(), kinds.end(), [](const auto& given) {
    // A row without such a value leaves it empty. Without the first test, an empty typed value
    // would match it and count as a request for the step reached.
    return !given.first->reached_value.empty() && given.second == given.first->reached_value;
  });
}

bool LessonOptions::drill() const {
  return std::any_of(kinds.begin(), kinds.end(), [](const auto& given) { return given.first->drill; });
}

bool LessonOptions::Draws(LessonDraws draws) const {
  return std::any_of(kinds.begin(), kinds.end(),
                     [draws](const auto& given) { return given.first->draws == draws; });
}


std::string LessonMinutesRangeText() {
  return RangeText(NumberText(kShortestLessonMinutes), NumberText(kLongestLessonMinutes));
}

namespace {

// How many of the signs weighted the summary names, the most missed first.
constexpr std::size_t kWeightedNamed = 10;

// --weak, and a course at the step reached: the signs the last sessions
// missed or confused, each made more likely by how often it went wrong,
// where the lesson draws it at all. Says which, or that none is.
std::string AddWeakSigns(LessonRequest& request, const std::vector<CopyRecord>& recent) {
  // Taken once, before any weak sign is added, so a missed sign outside the lesson is skipped and
  // cannot slip into it.
  const std::vector<std::string> drawn = LessonPool(request).signs;
  std::vector<std::pair<int, std::string>> missed;
  for (const auto& [sign, misses] : WeakSigns(recent)) {
    if (std::find(drawn.begin(), drawn.end(), sign) == drawn.end()) continue;
    // Weight is expressed by repetition: a sign missed three times is appended three times, on top
    // of what --weight already put there.
    for (int i = 0; i < misses; ++i) request.weighted.push_back(sign);
    // The count is negated so that a plain ascending sort puts the most missed first, with ties in
    // the order of the signs: (-5, "Q"), (-3, "B"), (-3, "K").
    missed.emplace_back(-misses, sign);
  }
  const std::string sessions = "the last " + std::to_string(kWeakChecks) + " sessions";
  if (missed.empty()) return ", not weighted: " + sessions + " missed none of its characters";
  std::sort(missed.begin(), missed.end());
  std::string named;
  // Only the summary is cut short: with 12 signs missed, 10 are named but all 12 are weighted.
  for (std::size_t i = 0; i < std::min(missed.size(), kWeightedNamed); ++i) {
    named += (named.empty() ? "" : " ") + missed[i].second;
  }
  return ", weighted to " + named + ", missed most in " + sessions;
}

}  // namespace

LessonChoice LessonFrom(const CommandLine& line) {
  const LessonOptions& options = line.lesson;
  LessonChoice choice;
  // The history is read once: for the step reached and the signs to weight.
  std::optional<KochProgress> progress;
  std::vector<CopyRecord> recent;
  // The step reached takes precedence over --weak, because its progress already carries the recent
  // records to weight by.
  if (options.Reached()) {
    progress = KochProgressOf(TheHistory(), line.PassPercent());
    choice.warning = progress->problem;
    choice.chosen_as = ", " + ReachedText(*progress, line.PassPercent());
    recent = progress->recent;
  } else if (line.weak) {
    if (const auto path = TheHistory()) {
      HistoryReading history = LastRecords(*path, kWeakChecks);
      choice.warning = history.problem;
      recent = std::move(history.records);
    }
  }
  // One prefix serves both sources; when both options are given, the warning is put down to
  // --weak.
  if (!choice.warning.empty()) choice.warning = (line.weak ? "--weak: " : "--koch auto: ") + choice.warning;
  // Passing the lesson already found keeps SignsRequest from reading the history a second time.
  LessonRequest request =
      SignsRequest(line, progress ? std::optional<int>(progress->lesson) : std::nullopt);
  // This assigns while AddWeakSigns appends, so it has to come first or the weak signs would be
  // lost.
  if (options.weight) request.weighted = SignsOf(*options.weight, request.alphabet);
  if (line.weak || progress) choice.chosen_as += AddWeakSigns(request, recent);
  if (options.group_size) request.size = *GroupSizeOf(*options.group_size);
  if (options.count) request.count = *Parsed<int>(*options.count);
  if (options.minutes) request.minutes = *Parsed<double>(*options.minutes);
  // The kind's default length applies only when neither length option is given, and a default of 0
  // leaves the request's count as it was.
  if (!options.count && !options.minutes && request.kind->default_count > 0) {
    request.count = request.kind->default_count;
  }
  choice.seed_given = options.seed.has_value();
  request.seed = line.Seed();
  // Runs last because `read` is given the request itself, by now filled with the alphabet, sizes,
  // length and seed.
  for (const auto& [kind, value] : options.kinds) {
    if (kind->read == nullptr) continue;
    choice.problem = kind->read(value, line.reading.encoding, request);
    // The first failure returns with `request` still empty, which tells the caller there is no
    // lesson; the warning and the summary text gathered so far stay in the choice.
    if (!choice.problem.empty()) return choice;
  }
  choice.request = std::move(request);
  return choice;
}

std::optional<std::string> KeyPathFor(const CommandLine& line) {
  // A typed path wins before the output is considered, so --key also takes effect with --print, or
  // with -o -.
  if (line.lesson.key) return line.lesson.key;
  // No key is written where there is no output file to put it beside, which includes a lesson that
  // is only played or copied.
  if (line.print || !line.output || *line.output == "-") return std::nullopt;
  return WithExtension(*line.output, "key.txt");
}

}  // namespace morsemid
