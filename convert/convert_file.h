#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "convert/audio_writer.h"
#include "convert/byte_sink.h"
#include "convert/conversion_listener.h"
#include "convert/keying_speed.h"
#include "convert/output_format.h"
#include "convert/left_out_report.h"
#include "convert/outputs/caption_format.h"
#include "convert/text_source.h"

namespace morsemid {

/// What to convert and how.
struct ConversionRequest {
  /// The text file to read, and its name as the user typed it before its
  /// letters were upper-cased (empty when it was not typed): a file spelt
  /// exactly so is the one read.
  std::string input_name;
  std::string input_as_typed;
  /// The file to write.
  std::string output_name;
  /// True when the output was named with -o: then it is the path exactly as
  /// given, not matched against the directory in any letter case.
  bool output_named = false;
  /// The speed in words per minute.
  int wpm = 8;
  /// Farnsworth spacing: the overall speed (2 to `wpm`), or none.
  std::optional<int> farnsworth_wpm;
  /// Extra units of silence between words (0 to 40).
  int extra_word_units = 0;
  /// What kind of file to write: the MIDI file, or an audio file.
  const OutputFormat* format = &MidiFormat();
  /// The tone and the encoding of an audio file (its format and title are
  /// filled in by the conversion). In a MIDI file the tone picks the key.
  AudioSettings audio;
  /// How the text is read: its alphabet, its encoding, --long.
  TextReading reading;
  /// Captions beside an audio file (--captions), each shown that many
  /// seconds after its word ends (--captions-delay), or at once. A MIDI
  /// file has none.
  std::optional<CaptionFormat> captions;
  double captions_delay = 0;
  /// A text held in memory (a generated lesson) that is keyed instead of
  /// the file: `input_name` then names it ("KOCH 5"), no file is read.
  std::optional<std::string> text;

  KeyingSpeed speed() const { return {wpm, farnsworth_wpm, extra_word_units}; }
};

/// What a finished conversion produced.
struct ConversionResult {
  /// The length of the file in bytes.
  std::uint32_t length = 0;
  /// The files read and written, as found on the disk (an existing file
  /// matching a name in any letter case is the one read or replaced).
  std::string input_path;
  std::string output_path;
  /// What an audio file holds (its length, which may pass 4 GiB, is here,
  /// not in `length`); nothing for a MIDI file.
  std::optional<AudioSummary> audio;
  /// The characters of the text that have no Morse code and were left out.
  LeftOutReport left_out;
  /// The caption file written beside the audio file, if any.
  std::string captions_path;
};

/// The conversion, once the speed is chosen. Steps: create the
/// output (under a temporary name) and write the file's header; read and
/// prepare the input; key the text; finish the file; rename the output onto
/// its name. The request's format picks the writer: the MIDI file or an
/// audio file. `listener` hears of each step as it is done. Throws
/// ErrorStop on any failing file operation, leaving no temporary file
/// behind and any earlier output file untouched.
ConversionResult ConvertFile(const ConversionRequest& request, ConversionListener& listener);

/// PrintFile: the same text read and keyed the same way, printed on `out`
/// as dots and dashes (see MorsePrintWriter) instead of written to a file.
/// Returns the characters left out. Throws ErrorStop when the input cannot
/// be read or `out` refuses the text.
LeftOutReport PrintFile(const ConversionRequest& request, std::ostream& out,
                        ConversionListener& listener);

/// The title tag of an audio file: the input's name and the speed,
/// "NOTES.TXT [20 WPM]", with the spacing when it is not the standard one,
/// "NOTES.TXT [25 WPM, Farnsworth 15]".
std::string AudioTitle(const std::string& input_path, const KeyingSpeed& speed);

/// The MIDI file onto any sink, with no file of its own. Returns the length.
std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener, LeftOutReport* left_out = nullptr);

}  // namespace morsemid
