#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "app/options/command_line.h"
#include "convert/convert_file.h"
#include "convert/lessons/lesson.h"
#include "convert/files/file_clash.h"
#include "convert/files/output_file.h"

namespace morsemid {

/// A generated lesson on its way through a batch run: its groups, how it
/// was made and where its answer goes.
struct LessonRun {
  Lesson lesson;
  std::uint64_t seed = 0;
  bool seed_given = false;
  /// The key file, or nothing for standard error.
  std::optional<std::string> key_path;
  /// The key's path was given with --key (else it is the output's name's).
  bool key_named = false;
  /// How the history chose it (LessonChoice::chosen_as), or empty.
  std::string chosen_as;
};

/// Makes the lesson `chosen` (as LessonFrom chose it for `command_line`)
/// and puts its text into `request` (whose speed and spacing are set) in
/// place of a file. Its minutes are counted at the request's timing: the
/// screens make it once the speed is chosen.
LessonRun MakeLessonRun(const CommandLine& command_line, const LessonChoice& chosen,
                        ConversionRequest& request);

/// LessonFrom, then MakeLessonRun. Nothing after a line on `err` when the
/// word list cannot be used (a usage error).
std::optional<LessonRun> StartLesson(const CommandLine& command_line, ConversionRequest& request,
                                     std::ostream& err);

/// The answer of a lesson, one group a line: written to its file under a
/// temporary name at once (so that a key that cannot be written stops the
/// run before the Morse is), put in place by Commit(); without a key file,
/// Commit writes nothing and the run writes the key to standard error.
class KeyFile {
 public:
  /// Nothing to write without a lesson (`run` null).
  explicit KeyFile(const LessonRun* run);
  /// The key file, to be put in place with the conversion's own files
  /// (ConvertFile's `beside`); none without one.
  std::vector<FileBeside> Beside() const;
  /// Where the run writes no output file of its own (--print, --play
  /// alone), ConvertFile checks nothing: a key file that is one of
  /// `files_read` (the word list) is refused here (FileClash) before
  /// anything is written.
  void CheckAgainst(std::span<const RunFile> files_read) const;
  /// Puts the key file in place, unless the conversion did already.
  void Commit();

 private:
  std::unique_ptr<OutputFile> file_;
  std::string label_;
};

/// What the summary adds for a lesson: how the history chose it, the key
/// file and, without --seed, the seed used (", after 96 % of 25 groups of
/// lesson 6, key x.key.txt, seed 42"); empty when there is none of them.
std::string LessonSummary(const LessonRun& run);

}  // namespace morsemid
