#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/morse/alphabet.h"
#include "convert/morse/left_out_report.h"
#include "convert/text/text_encoding.h"
#include "convert/text/text_preparer.h"
#include "convert/text/text_stream.h"

namespace morsemid {

/// How the text of a conversion is read.
struct TextReading {
  /// --extended: the extended signs, national letters and prosigns too.
  Alphabet alphabet = Alphabet::kStandard;
  /// --encoding: how its bytes stand for characters. Without it, a text
  /// that is valid UTF-8 is read as UTF-8, any other as code page 437.
  std::optional<TextEncoding> encoding;
  /// --long: a text of up to kMaxLongTextBytes, read and keyed piece by
  /// piece in the same memory, instead of one read whole.
  bool long_text = false;
};

/// The text of a conversion, opened (and, when short, read) as its
/// TextReading says, with the error stops of reading it. It yields the
/// prepared text piece by piece; the pipeline hands each piece to the
/// keyer, so that reading knows nothing of keying.
class TextSource {
 public:
  /// The text file at `path`; `name` is its name for the error stops.
  TextSource(const TextReading& reading, const std::string& path, const std::string& name);

  /// The words given on the command line, under the same size rule as a
  /// file (kMinTextBytes to kMaxTextBytes, or kMaxLongTextBytes with
  /// --long).
  static TextSource OfWords(const TextReading& reading, std::string words, const std::string& name);
  /// The text on the open descriptor `fd` (the standard input), read to its
  /// end: whole when short; with --long copied first into an unnamed
  /// temporary file, since a long text is read more than once.
  static TextSource OfDescriptor(const TextReading& reading, int fd, const std::string& name);
  /// A generated lesson's text: UTF-8, read with `reading`'s alphabet, as
  /// long as its lesson's own limits let it be (its encoding and the size
  /// rule of a text file are not `reading`'s to choose).
  static TextSource OfLesson(const TextReading& reading, std::string text);

  /// The text's size in bytes (its window's, within one).
  std::uint64_t size() const {
    if (window_end_) return *window_end_ - window_begin_;
    return stream_ ? stream_->size() : whole_.size();
  }
  /// The encoding it is read in.
  TextEncoding encoding() const { return encoding_; }
  /// The alphabet its prepared text is keyed in.
  Alphabet alphabet() const { return reading_.alphabet; }
  /// The room a long text is read into, in bytes (0 for a short one).
  std::size_t buffer_bytes() const { return stream_ ? stream_->buffer_bytes() : 0; }

  /// Starts a reading of the text from its start, counting what has no
  /// Morse code in `left_out`. Each reading prepares the text anew.
  void Begin(LeftOutReport& left_out);
  /// The next piece of the prepared text into `prepared` (whole signs and
  /// blanks, from kProgressBytes of the text at most); false once the
  /// reading is over. The last piece is what the end of the text completes.
  bool Next(std::string& prepared);
  /// The text's bytes prepared so far in this reading.
  std::uint64_t done() const { return piece_start_ + at_; }

  /// The readings after it take only the bytes from `begin` up to `end`
  /// (a chapter of a book), prepared as a text of their own, in the
  /// encoding found for the whole text.
  void Window(std::uint64_t begin, std::uint64_t end);

  /// A reading of the bytes themselves, unprepared, from the start (of the
  /// window): BeginBytes, then NextBytes until it gives nothing.
  void BeginBytes();
  std::string_view NextBytes() { return NextPiece(); }

  static constexpr std::size_t kProgressBytes = 1024;

 private:
  explicit TextSource(const TextReading& reading) : reading_(reading) {}
  void FindEncodingOfWhole();
  std::string_view NextPiece();

  TextReading reading_;
  std::string whole_;
  std::optional<TextStream> stream_;
  TextEncoding encoding_ = TextEncoding::kCp437;
  // The reading under way.
  std::optional<TextPreparer> preparer_;
  std::string_view piece_;
  std::uint64_t piece_start_ = 0;
  std::size_t at_ = 0;
  bool whole_given_ = false;
  std::uint64_t window_begin_ = 0;
  std::optional<std::uint64_t> window_end_;
};

/// Where the text of a conversion comes from, and how it is opened: one
/// for each source of text (a file, the standard input, words given, a
/// generated lesson), which the conversion opens without knowing which.
struct TextOrigin {
  /// The text is a file found by its name: matched in its folder in any
  /// letter case, and never the file written.
  bool names_a_file = false;
  /// An audio file's title is the text's first words rather than its name.
  bool titled_by_words = false;
  /// Opens the text: `path` the file found (a text file's) or else its
  /// name, `name` its name for the error stops, `words` the text a request
  /// holds itself.
  TextSource (*open)(const TextReading& reading, const std::string& path,
                     const std::string& name, const std::string& words);
};

/// A text file, found by its name.
const TextOrigin& TextOfFile();
/// `-`: whatever the standard input holds.
const TextOrigin& TextOfStandardInput();
/// --text: the words given on the command line.
const TextOrigin& TextOfWords();
/// A generated lesson's text, made in memory.
const TextOrigin& TextOfLesson();

}  // namespace morsemid
