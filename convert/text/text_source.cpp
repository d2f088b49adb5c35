/*
 * Turns a file, a descriptor, given words or a lesson into one source that hands out prepared text
 * in small pieces. The constructor and the factories leave the bytes either in memory or behind a
 * stream, and settle the encoding before the first reading. Begin then sets up a fresh preparer,
 * and Next feeds it slices of what NextPiece yields until the bytes run out. NextPiece alone knows
 * which storage is used and where the window cuts, so prepared and raw readings share it, along
 * with its position.
 */
#include "convert/text/text_source.h"

#include <unistd.h>

#include <algorithm>

#include "convert/morse/extended_signs.h"
#include "convert/morse/morse_table.h"
#include "convert/text/standard_input_text.h"
#include "convert/text/text_preparation.h"
#include "convert/text/text_preparer.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

TextEncoding EncodingOf(std::string_view whole) {
  Utf8Check check;
  check.Feed(whole);
  return check.Valid() ? TextEncoding::kUtf8 : TextEncoding::kCp437;
}

// A pass of its own over a long text: it must be known to be UTF-8 before
// its first piece is prepared.
TextEncoding EncodingOf(TextStream& stream) {
  Utf8Check check;
  // Stops early once the bytes prove invalid, so the stream may stand anywhere afterwards; the
  // rewind below is needed in either case.
  for (std::string_view piece = stream.Next(); !piece.empty() && check.Valid(); piece = stream.Next()) {
    check.Feed(piece);
  }
  stream.Rewind();
  return check.Valid() ? TextEncoding::kUtf8 : TextEncoding::kCp437;
}

}  // namespace

TextSource::TextSource(const TextReading& reading, const std::string& path, const std::string& name)
    : reading_(reading) {
  if (reading.long_text) {
    stream_.emplace(OpenTextFileAt(path, name), name);
    encoding_ = reading.encoding ? *reading.encoding : EncodingOf(*stream_);
  } else {
    whole_ = ReadTextFileAt(path, name);
    FindEncodingOfWhole();
  }
}

TextSource TextSource::OfWords(const TextReading& reading, std::string words, const std::string& name) {
  TextSource source(reading);
  // Here the long setting only raises the size limit: the words stay in memory, no stream is made,
  // and buffer_bytes() remains 0.
  if (reading.long_text) {
    if (words.empty() || words.size() > kMaxLongTextBytes) {
      throw IllegalFunctionCall("while reading " + name + " (a text holds 1 to " +
                                std::to_string(kMaxLongTextBytes) + " bytes)");
    }
  } else {
    CheckTextSize(words.size(), name);
  }
  source.whole_ = std::move(words);
  source.FindEncodingOfWhole();
  return source;
}

TextSource TextSource::OfDescriptor(const TextReading& reading, int fd, const std::string& name) {
  TextSource source(reading);
  if (reading.long_text) {
    source.stream_.emplace(CopyToUnnamedFile(fd, kMaxLongTextBytes, name), name);
    source.encoding_ = reading.encoding ? *reading.encoding : EncodingOf(*source.stream_);
  } else {
    source.whole_ = ReadTextFrom(fd, name);
    source.FindEncodingOfWhole();
  }
  return source;
}

TextSource TextSource::OfLesson(const TextReading& reading, std::string text) {
  TextSource source(reading);
  // Changes the source's own copy of the settings, not the caller's. No size check follows, so
  // even an empty lesson is accepted.
  source.reading_.long_text = false;
  source.whole_ = std::move(text);
  source.encoding_ = TextEncoding::kUtf8;
  return source;
}

void TextSource::FindEncodingOfWhole() {
  encoding_ = reading_.encoding ? *reading_.encoding : EncodingOf(whole_);
}

// Takes effect with the next Begin or BeginBytes, which moves to the start of the window. `begin`
// must not exceed `end`, because size() subtracts them unsigned.
void TextSource::Window(std::uint64_t begin, std::uint64_t end) {
  window_begin_ = begin;
  window_end_ = end;
}

void TextSource::BeginBytes() {
  if (stream_ && stream_->done() != window_begin_) stream_->Rewind(window_begin_);
  // The old view points into the stream's buffer, which the next read overwrites.
  piece_ = {};
  piece_start_ = 0;
  at_ = 0;
  whole_given_ = false;
}

// `left_out` is held by reference, so it must outlive the reading.
void TextSource::Begin(LeftOutReport& left_out) {
  BeginBytes();
  preparer_.emplace(PreparationRules{reading_.alphabet, encoding_}, left_out);
}

std::string_view TextSource::NextPiece() {
  if (stream_) {
    if (window_end_ && stream_->done() >= *window_end_) return {};
    std::string_view piece = stream_->Next();
    // The piece ends where the window does.
    if (window_end_ && stream_->done() > *window_end_) {
      // The stream counts from the start of the text, not of the window. With a window from 100 to
      // 70000, the first piece ends at 65636; a full second one ends at 131172 and loses 61172
      // bytes, leaving 4364.
      piece.remove_suffix(static_cast<std::size_t>(stream_->done() - *window_end_));
    }
    return piece;
  }
  if (whole_given_) return {};
  whole_given_ = true;
  if (!window_end_) return whole_;
  const std::string_view whole = whole_;
  const std::size_t begin = static_cast<std::size_t>(std::min<std::uint64_t>(window_begin_, whole.size()));
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(*window_end_, whole.size()));
  // Clamped at both ends: for 500 bytes and a window from 400 to 900 this gives the last 100. A
  // window wholly past the end gives an empty view, which ends the reading.
  return whole.substr(begin, end - std::min(begin, end));
}

// True may come with `prepared` empty, for instance when a slice holds only characters left out,
// so callers must go by the result and not by the text.
bool TextSource::Next(std::string& prepared) {
  prepared.clear();
  if (!preparer_) return false;
  // Each slice is prepared on its own, so that the keyer gets the text in
  // small pieces and the listener hears how far it has come after each.
  while (at_ >= piece_.size()) {
    const std::string_view next = NextPiece();
    if (next.empty()) {
      preparer_->Finish(prepared);
      // Dropping the preparer makes the following call return false, so Finish runs once per
      // reading.
      preparer_.reset();
      return true;
    }
    // Must come before the piece is replaced, since done() adds `at_` to it: 1024 bytes into the
    // second piece after one of 65536, it gives 66560.
    piece_start_ += piece_.size();
    piece_ = next;
    at_ = 0;
  }
  // A slice may cut a character in two; the preparer carries the rest over to the next Feed.
  const std::string_view slice = piece_.substr(at_, kProgressBytes);
  preparer_->Feed(slice, prepared);
  at_ += slice.size();
  return true;
}

const TextOrigin& TextOfFile() {
  static const TextOrigin origin{
      .names_a_file = true,
      .titled_by_words = false,
      .open = [](const TextReading& reading, const std::string& path, const std::string& name,
                 const std::string&) { return TextSource(reading, path, name); }};
  return origin;
}

const TextOrigin& TextOfStandardInput() {
  static const TextOrigin origin{
      .names_a_file = false,
      .titled_by_words = false,
      .open = [](const TextReading& reading, const std::string&, const std::string& name,
                 const std::string&) { return TextSource::OfDescriptor(reading, STDIN_FILENO, name); }};
  return origin;
}

const TextOrigin& TextOfWords() {
  static const TextOrigin origin{
      .names_a_file = false,
      .titled_by_words = true,
      .open = [](const TextReading& reading, const std::string&, const std::string& name,
                 const std::string& words) { return TextSource::OfWords(reading, words, name); }};
  return origin;
}

const TextOrigin& TextOfLesson() {
  static const TextOrigin origin{
      .names_a_file = false,
      .titled_by_words = false,
      .open = [](const TextReading& reading, const std::string&, const std::string&,
                 const std::string& words) { return TextSource::OfLesson(reading, words); }};
  return origin;
}

}  // namespace morsemid
