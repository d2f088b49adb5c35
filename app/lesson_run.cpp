/*
 * Makes a practice lesson and puts it in the conversion request in place of typed input.
 * StartLesson reads the options and reports their problems, and MakeLessonRun does the making.
 * KeyFile then writes the lesson's key in two steps, and LessonSummary words what the user should
 * be told.
 */
#include "app/lesson_run.h"

#include "app/lesson_options.h"
#include "convert/lessons/code_groups.h"
#include "convert/speech/spoken_words.h"
#include "convert/sound/tone_shape.h"
#include "convert/timing/keying_speed.h"
#include "core/printable.h"

namespace morsemid {

// Reads chosen.request without a check, so the caller must have made sure it holds a value, as
// StartLesson does.
LessonRun MakeLessonRun(const CommandLine& command_line, const LessonChoice& chosen,
                        ConversionRequest& request) {
  LessonRun run;
  run.seed = chosen.request->seed;
  run.seed_given = chosen.seed_given;
  run.key_path = KeyPathFor(command_line);
  const Timing timing = TimingFor(request.speed());
  // Spoken, each group lasts its speech and the word gap after it more.
  std::function<double(const std::string&)> spoken;
  if (request.speech) {
    SpokenWords& words =
        SpokenWords::For(*request.speech, request.settings.sample_rate, kTonePeak);
    const Alphabet alphabet = chosen.request->alphabet;
    spoken = [&words, timing, alphabet](const std::string& group) {
      const double seconds =
          static_cast<double>(words.Clip(SignsOf(group, alphabet)).size()) / words.sample_rate();
      // Speech time is turned into Morse units, so both kinds of lesson are measured alike: 1.2 s
      // at 60,000 microseconds a unit is 20 units, plus the word gap.
      return seconds * 1e6 / static_cast<double>(timing.unit_microseconds) +
             timing.UnitsOf(Stretch::kWordGap);
    };
  }
  // Without speech, `spoken` is an empty function here.
  run.lesson = MakeLesson(*chosen.request, timing, spoken);
  request.input_name = run.lesson.name;
  request.input_as_typed.clear();
  request.origin = TextOrigin::kGenerated;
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
  // With no lesson or no key path file_ stays null, and Commit then does nothing.
  if (run == nullptr || !run->key_path) return;
  file_ = std::make_unique<OutputFile>(*run->key_path, *run->key_path);
  file_->Append(run->lesson.Key());
}

void KeyFile::Commit() {
  if (file_) file_->Commit();
}

// Each part begins with a comma, to follow other text: ", key k.txt, seed 42". The seed is named
// only when the user did not give it, as otherwise they know it already.
std::string LessonSummary(const LessonRun& run) {
  std::string text;
  if (run.key_path) text += ", key " + *run.key_path;
  if (!run.seed_given) text += ", seed " + std::to_string(run.seed);
  return text;
}

}  // namespace morsemid
