#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "convert/convert_file.h"

namespace morsemid {

/// What is wrong with the output options of a command line, as a usage
/// error, or nothing. The format is --format's, or else the extension of
/// -o's path (which then must name one), or else the MIDI file. The tone
/// must lie within 200 to 2000 Hz; --rate and --rise apply to audio files
/// only, --bitrate to a format with a bitrate; every value within the
/// format's range, and a format the installed libsndfile can write.
std::optional<std::string> OutputOptionsProblem(const CommandLine& command_line);

/// The format the options ask for (they must have passed
/// OutputOptionsProblem).
const OutputFormat& ChosenFormat(const CommandLine& command_line);

/// Puts the output options into `request`, whose input name is set: the
/// format, the output's name (-o's path as given, or the input's name with
/// the format's extension in place of TXT), the tone and its encoding.
void ApplyOutputOptions(const CommandLine& command_line, ConversionRequest& request);

/// What an audio file holds, for batch's summary line:
/// "MP3, 20 WPM, 41:02.350 of audio, 9848012 bytes" (with the spacing when
/// it is not the standard one: "MP3, 25 WPM, Farnsworth 15, ..."), and the
/// rise when it had to be cut to a dot, and an MP3 file's bitrate when it
/// had to be raised for the gapless tag.
std::string AudioSummaryText(const OutputFormat& format, const KeyingSpeed& speed,
                             const AudioSummary& audio);

}  // namespace morsemid
