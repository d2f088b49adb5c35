#pragma once

#include <optional>

#include "app/options/command_line.h"
#include "convert/option_problem.h"

namespace morsemid {

/// The one check of what the command line asks for, made once, before
/// anything is created, for the screens and batch runs alike; every
/// range it holds a value to comes from the facts the conversion uses
/// (the speed table, the output table and its rows). In order:
/// - the speed: --wpm or --cpm within the command line's range, not both;
/// - the spacing: a Farnsworth speed within --wpm's range, not above the
///   speed given with --wpm or --cpm, or a printed lesson's
///   (FarnsworthProblem; without them, not above the speed box's highest,
///   and the screens ask FarnsworthProblem once the speed is chosen), and
///   at most kMaxExtraWordSpace extra units between words;
/// - the speed ramp: --ramp or --ramp-step, not both; --ramp's speed
///   within --wpm's range (--cpm's with --cpm), the step and its minutes
///   within theirs;
/// - the output: --print takes neither -o nor --format; -o's extension
///   names an output unless --format does, and is not another output's
///   when --format does; each setting given is one the output takes, and
///   within its row's range, and the output's own check agrees; `-o -`
///   only for an output that streams, and not into a terminal;
/// - the copy check: --weak only for generated groups; --copy with no
///   file (neither -o, --format nor --print), not from the standard
///   input, with a text named or given with a speed, and on a terminal;
/// - the pass mark: --pass within its range, for a course's lesson at the
///   step reached (--koch auto) or copied;
/// - the captions: a format of their own, for an audio file written to a
///   file, a delay in range (CaptionOptionsProblem);
/// - a book in chapters: one way of cutting it, in range, into files of
///   their own, and the tags of an audio file (ChapterOptionsProblem);
/// - the spoken words: --speak for an audio output, by a
///   voice espeak-ng has (the libraries loaded), --voice only with it;
/// - a generated lesson: one kind, its options in range, -o or --print,
///   no other text (LessonOptionsProblem);
/// - the text: --text and `-` only without a screen, with -o or --print,
///   and `-` not from a terminal (--text with --copy on the screens too).
/// A value in a message is written as it was typed.
std::optional<OptionProblem> CheckCommandLine(const CommandLine& line);

/// The rule of Farnsworth spacing for characters at `wpm`: --farnsworth,
/// when given, not above it (at it, the spacing is the standard one). Part
/// of CheckCommandLine where the line gives the speed; the screens ask it
/// once the speed box has chosen one.
std::optional<OptionProblem> FarnsworthProblem(const CommandLine& line, int wpm);

}  // namespace morsemid
