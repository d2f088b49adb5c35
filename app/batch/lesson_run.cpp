#include "app/batch/lesson_run.h"

#include <cstdlib>

#include "app/copy/copy_history.h"
#include "app/options/lesson_options.h"
#include "convert/lessons/code_groups.h"
#include "convert/speech/spoken_words.h"
#include "convert/sound/tone_shape.h"
#include "convert/timing/keying_speed.h"
#include "convert/timing/speed_curve.h"
#include "core/printable.h"

namespace morsemid {

LessonRun MakeLessonRun(const CommandLine& command_line, const LessonChoice& chosen,
                        ConversionRequest& request) {
  LessonRun run;
  run.seed = chosen.request->seed;
  run.seed_given = chosen.seed_given;
  run.key_path = KeyPathFor(command_line);
  run.key_named = command_line.lesson.key.has_value();
  run.chosen_as = chosen.chosen_as;
  // What the lesson was made from is read, never written over.
  if (command_line.weak || command_line.lesson.Reached()) {
    if (const auto history = HistoryPath([](const char* name) { return std::getenv(name); })) {
      request.files_read.push_back({"the history " + *history, *history, false});
    }
  }
  for (const auto& [kind, value] : command_line.lesson.kinds) {
    if (kind->read != nullptr) request.files_read.push_back({std::string(kind->option) + " " + value, value, false});
  }
  // A lesson of so many minutes along a speed ramp is drawn at the mean
  // speed of those minutes: its stretches keep their units, only the unit
  // changes along the ramp.
  Timing timing = TimingFor(request.speed());
  if (request.ramp && !chosen.request->count) {
    timing.unit_microseconds = UnitMicrosecondsAt(
        MeanWpm(request.wpm, *request.ramp, chosen.request->minutes));
  }
  // Spoken, each group lasts its speech and the word gap after it more.
  std::function<double(const std::string&)> spoken;
  if (request.speech) {
    SpokenWords& words =
        SpokenWords::For(*request.speech, request.settings.sample_rate, kTonePeak);
    const Alphabet alphabet = chosen.request->alphabet;
    spoken = [&words, timing, alphabet](const std::string& group) {
      const double seconds =
          static_cast<double>(words.Clip(SignsOf(group, alphabet)).size()) / words.sample_rate();
      return seconds * 1e6 / static_cast<double>(timing.unit_microseconds) +
             timing.UnitsOf(Stretch::kWordGap);
    };
  }
  run.lesson = MakeLesson(*chosen.request, timing, spoken);
  // The lesson is keyed in its own alphabet: a QSO's prosigns (<AR>,
  // <SK>) as the extended signs are.
  request.reading.alphabet = chosen.request->alphabet;
  request.input_name = run.lesson.name;
  request.input_as_typed.clear();
  request.origin = &TextOfLesson();
  request.words = run.lesson.Text();
  return run;
}

std::optional<LessonRun> StartLesson(const CommandLine& command_line, ConversionRequest& request,
                                     std::ostream& err) {
  const LessonChoice choice = LessonFrom(command_line);
  if (!choice.request) {
    WriteLine(err, "morsemid: " + choice.problem);
    return std::nullopt;
  }
  if (!choice.warning.empty()) WriteLine(err, "morsemid: warning: " + choice.warning);
  return MakeLessonRun(command_line, choice, request);
}

KeyFile::KeyFile(const LessonRun* run) {
  if (run == nullptr || !run->key_path) return;
  file_ = std::make_unique<OutputFile>(*run->key_path, *run->key_path);
  file_->Append(run->lesson.Key());
  label_ = (run->key_named ? "--key " : "the key ") + *run->key_path;
}

std::vector<FileBeside> KeyFile::Beside() const {
  if (!file_) return {};
  return {FileBeside{file_.get(), label_}};
}

void KeyFile::CheckAgainst(std::span<const RunFile> files_read) const {
  if (!file_) return;
  std::vector<RunFile> files(files_read.begin(), files_read.end());
  files.push_back({label_, file_->path(), true});
  CheckNoClash(files);
}

void KeyFile::Commit() {
  if (file_ && !file_->committed()) file_->Commit();
}

std::string LessonSummary(const LessonRun& run) {
  std::string text = run.chosen_as;
  if (run.key_path) text += ", key " + *run.key_path;
  if (!run.seed_given) text += ", seed " + std::to_string(run.seed);
  return text;
}

}  // namespace morsemid
