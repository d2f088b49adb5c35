#pragma once

#include <string>

#include "app/options/command_line.h"
#include "convert/convert_file.h"
#include "convert/outputs/output_handler.h"

namespace morsemid {

/// The output the options ask for: --print's, or --format's, or else the
/// one whose extension ends -o's path, or else the MIDI file. (The options must have
/// passed CheckCommandLine, which refuses a -o whose extension names no
/// output without --format.)
const OutputHandler& ChosenFormat(const CommandLine& command_line);

/// The settings the options give, each one not given at `handler`'s
/// default.
OutputSettings SettingsFrom(const CommandLine& command_line, const OutputHandler& handler);

/// Puts the output options into `request`, whose input name is set: the
/// output, the output's name (-o's path as given, or the input's name with
/// the output's extension in place of TXT), the tone and its encoding.
void ApplyOutputOptions(const CommandLine& command_line, ConversionRequest& request);

/// The one request of a conversion, as the command line asks for it, for
/// the text `input` (as found or derived) and `input_as_typed`: the output
/// and its settings, how the text is read, the captions, and, when a speed
/// is given, the speed and the spacing (the screens and a lesson printed
/// without a speed set them once the speed is known, with
/// ApplySpacingOptions).
ConversionRequest RequestFrom(const CommandLine& command_line, const std::string& input,
                              const std::string& input_as_typed);

/// What an audio file holds, for batch's summary line:
/// "MP3, 20 WPM, 41:02.350 of audio, 9848012 bytes" (with the spacing when
/// it is not the standard one: "MP3, 25 WPM, Farnsworth 15, ..."), and the
/// rise when it had to be cut to a dot, and an MP3 file's bitrate when it
/// had to be raised for the gapless tag.
std::string AudioSummaryText(const OutputHandler& format, const KeyingSpeed& speed,
                             const AudioSummary& audio);

}  // namespace morsemid
