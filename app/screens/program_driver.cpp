#include "app/screens/program_driver.h"

#include <cstdlib>
#include <new>

#include "app/copy/copy_check.h"
#include "app/drill/drill_run.h"
#include "app/drill/drill_tally.h"
#include "app/batch/left_out_line.h"
#include "app/batch/lesson_run.h"
#include "app/options/output_options.h"
#include "app/screens/playback_control.h"
#include "app/options/request_check.h"
#include "app/screens/screen_echo.h"
#include "app/sources/text_sources.h"
#include "core/error_stop.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/files/file_names.h"
#include "convert/lessons/kinds/drill_lessons.h"
#include "convert/speech/spoken_words.h"
#include "convert/sound/tone_shape.h"
#include "convert/timing/keying_speed.h"
#include "convert/timing/speed_table.h"
#include "ui/file_chooser.h"
#include "ui/notices.h"
#include "ui/speed_dialog.h"
#include "ui/title_banner.h"

namespace morsemid {
namespace {

// Keys typed ahead before the conversion starts are dropped, up to this many.
constexpr int kTypeAheadDropped = 32;

// The speed box accepts the screen's own ranges.
SpeedLimits ScreenSpeedLimits() {
  return {{kScreenWpmRange.lowest, kScreenWpmRange.highest},
          {kScreenCpmRange.lowest, kScreenCpmRange.highest}};
}

// How the title banner and the menu name the output: a file's extension,
// or the name of an output that writes none (--play).
std::string BannerFormat(const OutputHandler& format) {
  return format.writes_file() ? format.Extension() : format.ShownAs();
}

int WpmOf(const SpeedChoice& choice) {
  return choice.unit == SpeedUnit::kWpm ? choice.value : WpmFromCpm(choice.value);
}

// The speed box's speed and, at it, the spacing options. An overall speed
// above the speed chosen is refused as a usage error, said once the
// terminal is restored, as it is when --wpm gives the speed.
void ChooseSpeed(Console& console, const CommandLine& command_line, ConversionRequest& request,
                 RunOutcome& outcome) {
  // The speed box names the format the file is saved in, or says it is
  // only played (--play, --copy); the configuration's speed is offered
  // first, where the box takes it.
  const std::string saved_as = request.format->writes_file() ? request.format->ShownAs() : "";
  std::optional<int> preset = command_line.preset_wpm;
  if (preset && !kScreenWpmRange.Contains(*preset)) preset.reset();
  request.wpm = WpmOf(ReadSpeed(console, ScreenSpeedLimits(), saved_as, preset));
  if (const auto problem = FarnsworthProblem(command_line, request.wpm)) {
    console.screen().Clear();
    outcome.message = command_line.Located(problem->option, problem->message);
    throw ProgramEnd{kExitUsage};
  }
  ApplySpacingOptions(command_line, request);
}

// The copy check of the request's text, at its speed; a history that
// could not be written is said once the terminal is restored.
[[noreturn]] void CheckCopy(Console& console, const CommandLine& command_line,
                            const ConversionRequest& request, RunOutcome& outcome) {
  CopyCheckSetup setup;
  setup.head_copy = command_line.head_copy;
  // The text is heard through the sound server; the check's listener
  // takes each sign as it sounds, and shows none of them.
  setup.play = [](const ConversionRequest& played, ConversionListener& listener) {
    PlayText(played, listener);
  };
  setup.history_path = HistoryPath([](const char* name) { return std::getenv(name); });
  setup.pass_percent = command_line.PassPercent();
  setup.lesson_reached = command_line.lesson.Reached();
  const CopyCheckEnd end = RunCopyCheck(console, request, setup);
  if (end.warning) outcome.warnings.push_back(*end.warning);
  // The summary of a lesson chosen from the history says what comes next.
  if (!end.coming.empty() && !outcome.message.empty()) outcome.message += "; " + end.coming;
  throw ProgramEnd{kExitNormal};
}

// The completion notice: a lesson's names its key file too.
void ShowNotice(Screen& screen, const ConversionRequest& request, const LessonRun* lesson) {
  if (lesson != nullptr && lesson->key_path) {
    ShowCompletionNotice(screen, request.format->Extension(), *lesson->key_path);
  } else {
    ShowCompletionNotice(screen, request.format->Extension());
  }
}

// The conversion as the user sees it: the cleared screen, the speed dialog,
// the file with its echo, the completion notice and a last key. The spacing
// options of the command line apply at the speed chosen; a lesson (`chosen`)
// is made at that speed, its key file put in place with the output. The
// line of what it left out, and a lesson's seed, wait in `outcome` for the
// terminal to be restored.
[[noreturn]] void Convert(Console& console, const CommandLine& command_line,
                          ConversionRequest request, RunOutcome& outcome,
                          const LessonChoice* chosen = nullptr) {
  Screen& screen = console.screen();
  screen.Clear();
  ChooseSpeed(console, command_line, request, outcome);
  if (command_line.copy) CheckCopy(console, command_line, request, outcome);
  std::optional<LessonRun> lesson;
  if (chosen != nullptr) lesson = MakeLessonRun(command_line, *chosen, request);
  KeyFile key(lesson ? &*lesson : nullptr);
  if (!request.format->writes_file()) key.CheckAgainst(request.files_read);
  ScreenEcho echo(screen, [&console] { console.Show(); });
  // Ctrl+C and Esc stop the conversion at once: the temporary file is
  // removed and an earlier output stays as it was. Other keys wait for the
  // completion notice, as typed ahead.
  echo.LookAtKeysWith([&console] {
    if (!console.GatherTypeAhead(keys::kEsc)) return;
    console.screen().Clear();  // as Esc leaves every screen
    throw ProgramEnd{kExitNormal};
  });
  // With --play the echo follows the sound, and the playing's keys act
  // between two pieces of it.
  PlaybackControl control(console, SpeedSummary(request.speed()));
  if (request.play) {
    echo.WhilePlayingWith([&control](double heard, double total) {
      return control.Playing(heard, total);
    });
  }
  ConversionResult result;
  if (request.play && !request.format->writes_file()) {
    result.left_out = PlayText(request, echo);
  } else {
    result = ConvertFile(request, echo, key.Beside());
  }
  key.Commit();
  if (result.last_status_position) echo.ShowLastStatusPosition(*result.last_status_position);
  outcome.left_out = LeftOutLine(result.left_out);
  if (lesson) outcome.message = lesson->lesson.name + LessonSummary(*lesson);
  // Played without a file: nothing was created, and the line at the foot
  // stays as the playing left it until a key.
  if (request.format->writes_file()) ShowNotice(screen, request, lesson ? &*lesson : nullptr);
  console.ReadKey();
  screen.Clear();
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void RunCommandLinePath(Console& console, const CommandLine& command_line,
                                     RunOutcome& outcome) {
  Screen& screen = console.screen();
  DrawTitleBanner(screen, BannerFormat(ChosenFormat(command_line)));
  DrawMenuFrame(screen, 9);
  for (int i = 0; i < kTypeAheadDropped; ++i) console.PollKey();

  const FileNames names = NamesFromCommandLine(CommandLineName(command_line.names));
  if (!names.accepted) {
    console.Show();
    console.Beep();
    outcome.message = names.input + ": not converted, the name of a text file must end in .TXT";
    throw ProgramEnd{kExitNormal};
  }
  ShowChosenFile(screen, names.input);
  console.Show();
  // Options given on the command line apply to the screens' conversion.
  Convert(console, command_line,
          RequestFrom(command_line, names.input,
                      NamesFromCommandLine(TypedName(command_line.names)).input),
          outcome);
}

// --copy with a speed or with --text: the copy check at once, the speed
// box asking only when no speed is given.
[[noreturn]] void RunCopyPath(Console& console, const CommandLine& command_line,
                              RunOutcome& outcome) {
  std::optional<LessonChoice> chosen;
  ConversionRequest request;
  const TextSourceRow& source = SourceOf(command_line);
  if (source.generated) {
    chosen = LessonFrom(command_line);
    if (!chosen->request) {
      outcome.message = chosen->problem;
      throw ProgramEnd{kExitUsage};
    }
    if (!chosen->warning.empty()) outcome.warnings.push_back(chosen->warning);
    request = RequestFrom(command_line, LessonName(*chosen->request), "");
  } else if (source.nameless()) {
    request = RequestOfSource(command_line, source);
  } else {
    const FileNames names = NamesFromCommandLine(CommandLineName(command_line.names));
    if (!names.accepted) {
      outcome.message = names.input + ": not checked, the name of a text file must end in .TXT";
      throw ProgramEnd{kExitUsage};
    }
    request = RequestFrom(command_line, names.input,
                          NamesFromCommandLine(TypedName(command_line.names)).input);
  }
  if (!command_line.batch()) {
    console.screen().Clear();
    ChooseSpeed(console, command_line, request, outcome);
  }
  // A lesson is made at the speed it is played at; a Koch lesson's number
  // lets a good score suggest the next.
  if (chosen) {
    const LessonRun lesson = MakeLessonRun(command_line, *chosen, request);
    if (chosen->request->kind->course) request.koch_lesson = chosen->request->koch_lesson;
    // A lesson chosen from the history says how, once the terminal is
    // restored.
    if (!chosen->chosen_as.empty()) outcome.message = lesson.lesson.name + LessonSummary(lesson);
  }
  CheckCopy(console, command_line, request, outcome);
}

// A generated lesson: no file to choose, the title screen names the lesson
// where it names a file. A word list that cannot be used is the usage
// error it is in a batch run, said once the terminal is restored.
[[noreturn]] void RunLessonPath(Console& console, const CommandLine& command_line,
                                RunOutcome& outcome) {
  const LessonChoice chosen = LessonFrom(command_line);
  if (!chosen.request) {
    outcome.message = chosen.problem;
    throw ProgramEnd{kExitUsage};
  }
  if (!chosen.warning.empty()) outcome.warnings.push_back(chosen.warning);
  Screen& screen = console.screen();
  DrawTitleBanner(screen, BannerFormat(ChosenFormat(command_line)));
  DrawMenuFrame(screen, 9);
  for (int i = 0; i < kTypeAheadDropped; ++i) console.PollKey();
  const std::string name = LessonName(*chosen.request);
  ShowChosenFile(screen, name);
  console.Show();
  Convert(console, command_line, RequestFrom(command_line, name, ""), outcome, &chosen);
}

// --drill: single signs from the lesson's set, at --wpm or the speed box's
// speed, through one stream of the sound server opened for the whole drill.
[[noreturn]] void RunDrillPath(Console& console, const CommandLine& command_line,
                               RunOutcome& outcome) {
  const LessonChoice chosen = LessonFrom(command_line);
  if (!chosen.request) {
    outcome.message = chosen.problem;
    throw ProgramEnd{kExitUsage};
  }
  if (!chosen.warning.empty()) outcome.warnings.push_back(chosen.warning);
  const LessonRequest& lesson = *chosen.request;
  ConversionRequest request = RequestFrom(command_line, LessonName(lesson), "");
  // Without --wpm the speed box asks, as for any text played.
  if (!command_line.wpm) {
    console.screen().Clear();
    ChooseSpeed(console, command_line, request, outcome);
  }
  DrillSetup setup;
  setup.pool = LessonPool(lesson);
  setup.seed = lesson.seed;
  setup.alphabet = lesson.alphabet;
  setup.start_wpm = std::clamp(request.wpm, kDrillWpmRange.lowest, kDrillWpmRange.highest);
  setup.fastest_wpm = DrillFastest(setup.start_wpm, command_line.max_wpm);
  if (command_line.lesson.count) {
    setup.count = lesson.count;
  } else if (command_line.lesson.minutes) {
    setup.minutes = lesson.minutes;
  } else {
    setup.count = kDefaultDrillSigns;
  }
  setup.audio.tone_hz = request.settings.tone_hz;
  setup.audio.sample_rate = request.settings.sample_rate;
  setup.audio.rise_ms = request.settings.rise_ms;
  setup.audio.stages = request.settings.stages;
  const int rate = setup.audio.sample_rate;
  setup.open_sink = [rate] { 
    return std::make_unique<SoundStream>(rate, "morsemid drill", SoundStream::kTargetMilliseconds,
                                         SignPlayer::kPrebufferMilliseconds, SignPlayer::kRequestMilliseconds);
  };
  if (request.speech) {
    const SpeechRequest speech = *request.speech;
    setup.say = [speech, rate](const std::string& sign) {
      const std::string signs[] = {sign};
      const auto clip = SpokenWords::For(speech, rate, kTonePeak).Clip(signs);
      return std::vector<std::int16_t>(clip.begin(), clip.end());
    };
  }
  const bool koch = lesson.kind->course;
  setup.source = koch ? LessonName(lesson) : command_line.lesson.chars ? "--chars" : "--drill";
  setup.koch_lesson = koch ? lesson.koch_lesson : 0;
  setup.history_path = HistoryPath([](const char* name) { return std::getenv(name); });
  if (auto warning = RunDrill(console, setup)) outcome.warnings.push_back(*warning);
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void EndWithNoFilesNotice(Console& console) {
  ShowNoFilesNotice(console.screen());
  console.Pause(2);
  console.screen().Clear();
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void RunMenuPath(Console& console, const CommandLine& command_line, RunOutcome& outcome) {
  const auto files = BuildFileList(".");
  if (files.empty()) EndWithNoFilesNotice(console);
  const FileEntry chosen =
      RunFileChooser(console, files, BannerFormat(ChosenFormat(command_line)));
  // The entry is the file itself, spelt as it stands on the disk. Options
  // given on the command line apply to the screens' conversion.
  Convert(console, command_line, RequestFrom(command_line, chosen.name, chosen.name), outcome);
}

// The error stop: the message where the cursor is, and a key to end.
// Keys typed ahead are dropped first, so the message stays until the user
// has seen it.
RunOutcome EndWithErrorStop(Console& console, const ErrorStop& stop) {
  RunOutcome outcome{kExitErrorStop, stop.what(), {}, ""};
  try {
    ShowErrorStopMessage(console.screen(), stop.what());
    console.DropTypeAhead();
    console.ReadKey();
  } catch (const ProgramEnd& end) {
    // Ctrl+C or a signal while the message waits for its key: the files are
    // already closed; keep the status that says how the program was ended.
    outcome.status = end.status;
  }
  return outcome;
}

}  // namespace

RunOutcome RunInteractive(Console& console, const CommandLine& command_line) {
  RunOutcome outcome;
  try {
    try {
      console.screen().Clear();
      if (command_line.drill()) RunDrillPath(console, command_line, outcome);
      if (command_line.copy &&
          (command_line.batch() || !SourceOf(command_line).origin().names_a_file)) {
        RunCopyPath(console, command_line, outcome);
      }
      if (SourceOf(command_line).generated) RunLessonPath(console, command_line, outcome);
      if (CommandLineName(command_line.names).empty()) RunMenuPath(console, command_line, outcome);
      RunCommandLinePath(console, command_line, outcome);
    } catch (const std::bad_alloc&) {
      throw ErrorStop("Out of memory", "");
    }
  } catch (const ProgramEnd& end) {
    outcome.status = end.status;
  } catch (const FileClash& clash) {
    // Said once the terminal is restored, as a usage error is.
    outcome.status = kExitUsage;
    outcome.message = clash.what();
  } catch (const ErrorStop& stop) {
    outcome = EndWithErrorStop(console, stop);
  }
  return outcome;
}

}  // namespace morsemid
