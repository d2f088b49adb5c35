#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "convert/alphabet.h"
#include "convert/conversion_listener.h"
#include "convert/left_out_report.h"
#include "convert/morse_keying.h"
#include "convert/text_encoding.h"
#include "convert/text_stream.h"

namespace morsemid {

/// How the text of a conversion is read.
struct TextReading {
  /// --extended: the extended signs, national letters and prosigns too.
  Alphabet alphabet = Alphabet::kStandard;
  /// --encoding: how its bytes stand for characters. Without it, a text
  /// that is valid UTF-8 is read as UTF-8, any other as code page 437.
  std::optional<TextEncoding> encoding;
  /// --long: a text of up to 1 GiB, read and keyed piece by piece in the
  /// same memory, instead of one of 1 to 32 767 bytes read whole.
  bool long_text = false;
};

/// The text file of a conversion, opened (and, when short, read) as its
/// TextReading says, with the error stops of reading it.
class TextSource {
 public:
  TextSource(const TextReading& reading, const std::string& path, const std::string& name);

  /// A text held in memory (a generated lesson) instead of a file, UTF-8,
  /// read with `reading`'s alphabet; its encoding and length are not
  /// `reading`'s to choose.
  struct InMemory {
    std::string text;
  };
  TextSource(const TextReading& reading, InMemory text);

  /// The text's size in bytes.
  std::uint64_t size() const { return stream_ ? stream_->size() : whole_.size(); }
  /// The encoding it is read in.
  TextEncoding encoding() const { return encoding_; }
  /// The room a long text is read into, in bytes (0 for a short one).
  std::size_t buffer_bytes() const { return stream_ ? stream_->buffer_bytes() : 0; }

  /// Prepares the whole text and keys it onto `keyer`, piece by piece,
  /// counting what has no Morse code in `left_out`; `listener` hears how
  /// far it has come (Progress: the text's bytes keyed so far and in all)
  /// after every kProgressBytes of the text. Each call keys the text from
  /// its start again.
  void Key(Keyer& keyer, ConversionListener& listener, LeftOutReport& left_out);

  static constexpr std::size_t kProgressBytes = 1024;

 private:
  TextReading reading_;
  std::string whole_;
  std::optional<TextStream> stream_;
  TextEncoding encoding_ = TextEncoding::kCp437;
};

/// Text bytes that can never key into more than a MIDI file can hold:
/// every byte gives at most one sign of the longest code, each element
/// and gap one event of at most seven bytes. A longer text is measured
/// before its file is written.
std::uint64_t TextBytesSurelyWithinAMidiFile();

}  // namespace morsemid
