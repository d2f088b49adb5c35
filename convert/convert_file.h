#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "convert/chapters/chapter_split.h"
#include "convert/files/byte_sink.h"
#include "convert/files/file_clash.h"
#include "convert/files/output_file.h"
#include "convert/conversion_listener.h"
#include "convert/timing/keying_speed.h"
#include "convert/morse/left_out_report.h"
#include "convert/outputs/audio_summary.h"
#include "convert/captions/caption_format.h"
#include "convert/outputs/output_table.h"
#include "convert/morse/repeated_words.h"
#include "convert/speech/spoken_words.h"
#include "convert/text/text_source.h"

namespace morsemid {

/// What to convert and how.
struct ConversionRequest {
  /// The text file to read, and its name as the user typed it before its
  /// letters were upper-cased (empty when it was not typed): a file spelt
  /// exactly so is the one read.
  std::string input_name;
  std::string input_as_typed;
  /// Where the text comes from, and how it is opened: the file
  /// `input_name` (then `input_name` is its name), or a source that names
  /// no file (the standard input, `words` given with --text, a generated
  /// lesson whose text `words` holds); for those `input_name` is only the
  /// name the messages (and a lesson's title tag) give: "KOCH 5".
  const TextOrigin* origin = &TextOfFile();
  std::string words;
  /// The file to write; "-" named with -o is the standard output.
  std::string output_name;
  /// True when the output was named with -o: then it is the path exactly as
  /// given, not matched against the directory in any letter case.
  bool output_named = false;
  /// The speed in words per minute.
  int wpm = 8;
  /// Farnsworth spacing: the overall speed (2 to `wpm`), or none.
  std::optional<int> farnsworth_wpm;
  /// Extra units of silence between words (0 to kMaxExtraWordSpace).
  int extra_word_units = 0;
  /// The output to write: a row of the output table (the default one
  /// unless another is asked for).
  const OutputHandler* format = &OutputThat(&OutputHandler::is_default);
  /// --play: heard at once through the sound server; with a file output
  /// the file is written beside the playing.
  bool play = false;
  /// The tone and its encoding, as far as the output takes them (its tags
  /// are filled in by the conversion). In a MIDI file the tone picks the
  /// key. They must have passed the request's check (CheckSettings).
  OutputSettings settings;
  /// How the text is read: its alphabet, its encoding, --long.
  TextReading reading;
  /// The Koch lesson a generated text practises, or none: a copy check of
  /// it that passes suggests the next lesson.
  std::optional<int> koch_lesson;
  /// Captions beside an audio file (--captions), each shown that many
  /// seconds after its word ends (--captions-delay), or at once. Only an
  /// audio output written to a file has them.
  std::optional<CaptionFormat> captions;
  double captions_delay = 0;
  /// The files the run reads besides its text (a word list, the history),
  /// which no file it writes may be.
  std::vector<RunFile> files_read;
  /// Each word said aloud after it is keyed (--speak): only an audio output
  /// sounds it.
  std::optional<SpeechRequest> speech;
  /// Each word keyed this many times in a row (--repeat), kFewestRepeats
  /// to kMostRepeats; with the speech, said after its first time.
  int repeat = kFewestRepeats;

  /// A speed that changes along the text (--ramp, --ramp-step), from
  /// `wpm` on, or none.
  std::optional<SpeedRamp> ramp;
  /// A book in chapters (--chapters, --split-words, --split-minutes):
  /// where it is cut. Only ConvertBook converts one.
  std::optional<ChapterRule> chapters;
  /// The text already open, read instead of the one `origin` opens (a
  /// chapter of a book, windowed on its bytes), and the title tag that
  /// takes the place of the text's own; none and empty otherwise.
  TextSource* open_text = nullptr;
  std::string title;

  KeyingSpeed speed() const { return {wpm, farnsworth_wpm, extra_word_units, ramp}; }
};

/// What a finished conversion produced.
struct ConversionResult {
  /// The length of the file in bytes (an audio file's, which may pass
  /// 4 GiB, is in `audio`).
  std::uint32_t length = 0;
  /// The files read and written, as found on the disk (an existing file
  /// whose own name matches in any letter case, in the folder named, is
  /// the one read or replaced).
  std::string input_path;
  std::string output_path;
  /// The figures only some outputs have: a MIDI file's last status
  /// position (for the screen), an audio file's summary.
  std::optional<std::uint32_t> last_status_position;
  std::optional<AudioSummary> audio;
  /// The characters of the text that have no Morse code and were left out.
  LeftOutReport left_out;
  /// The caption file written beside the audio file, if any.
  std::string captions_path;
};

/// The conversion, once the speed is chosen. Steps: create the
/// output (under a temporary name) and write the file's header; read and
/// prepare the input; key the text; finish the file; rename the output onto
/// its name. The request's output handler makes the writer. `listener`
/// hears of each step as it is done.
/// The request must have passed its check. Throws
/// ErrorStop on any failing file operation, leaving no temporary file
/// behind and any earlier output file untouched. To the standard output
/// (`-o -`) the timeline is keyed once into a counter first, so that every
/// length is known before the first byte and nothing is written back (the
/// check let only a format that streams go there); a failing write there
/// is a StandardOutputFailure.
///
/// `beside` are the other files of the run (a lesson's key), written in
/// full already: they are put in place with the output and its captions,
/// all or none (CommitTogether). No two of the files written, the text and
/// the files read may be one file: that is a FileClash, thrown before
/// anything is written.
struct FileBeside {
  OutputFile* file = nullptr;
  /// How the user named it: "--key x.txt", "the key x.key.txt".
  std::string label;
};
ConversionResult ConvertFile(const ConversionRequest& request, ConversionListener& listener,
                             std::span<const FileBeside> beside = {});

/// PrintFile: the same text read and keyed the same way, printed on `out`
/// as dots and dashes (see MorsePrintWriter) instead of written to a file.
/// Returns the characters left out. Throws ErrorStop when the input cannot
/// be read or `out` refuses the text.
LeftOutReport PrintFile(const ConversionRequest& request, std::ostream& out,
                        ConversionListener& listener);

/// PlayText: the same text read and keyed the same way, heard at once
/// through the sound server (see PlayWriter): `listener` hears of each
/// sign as it sounds. Returns the characters left out. Throws ErrorStop
/// when the text cannot be read or the sound server cannot be reached or
/// goes away, and ProgramEnd when a signal or the listener stops it.
/// ConvertFile of a request with `play` plays it so while it writes the
/// file.
LeftOutReport PlayText(const ConversionRequest& request, ConversionListener& listener);

/// The title tag of an audio file: the input's name and the speed,
/// "NOTES.TXT [20 WPM]", with the spacing when it is not the standard one,
/// "NOTES.TXT [25 WPM, Farnsworth 15]".
std::string AudioTitle(const std::string& input_path, const KeyingSpeed& speed);

/// The title tag of an audio file of words given on the command line:
/// its first words, up to kTitleCharacters characters (a first word longer
/// than that cut there), and the speed: "CQ DE IW0ABC [20 WPM]".
std::string AudioTitleOfWords(std::string_view words, const KeyingSpeed& speed);
inline constexpr std::size_t kTitleCharacters = 30;

/// The first words of `words`, as many as fit in `most` characters (UTF-8
/// code points) with one blank between each two; a first word longer than
/// that is cut there.
std::string FirstWords(std::string_view words, std::size_t most = kTitleCharacters);

/// The title tag the request's output gets when no other is given: the
/// text's name (or its first words) and the speed (AudioTitle,
/// AudioTitleOfWords).
std::string TitleOf(const ConversionRequest& request, const std::string& input_path);

/// The path of the request's text as its folder spells it (its name for a
/// text that names no file).
std::string InputPath(const ConversionRequest& request);

/// Whether the request writes to the standard output (`-o -`).
bool WritesStandardOutput(const ConversionRequest& request);

/// The name the summary and the messages give the standard output.
inline constexpr const char* kStandardOutputName = "standard output";

/// Where ConvertText writes besides its sink: the sink's descriptor, for an
/// encoder that writes through one (-1: none); its name in messages
/// (empty: the request's output name); whether it is written in order and
/// never sought back over (a pipe: every length is counted first).
struct SinkPlace {
  int fd = -1;
  std::string shown_name = {};
  bool in_order = false;
};

/// The request's output onto a sink with no file of its own: the standard
/// output (`-o -`), or memory. The result names no paths but the text's.
ConversionResult ConvertText(const ConversionRequest& request, ByteSink& sink,
                             ConversionListener& listener, const SinkPlace& place = {});

}  // namespace morsemid
