#include "convert/text_source.h"

#include <algorithm>

#include "convert/extended_signs.h"
#include "convert/midi_writer.h"
#include "convert/morse_table.h"
#include "convert/text_preparation.h"
#include "convert/text_preparer.h"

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
  // One invalid piece settles the answer, so the pass stops early instead of reading up to 1 GiB.
  for (std::string_view piece = stream.Next(); !piece.empty() && check.Valid(); piece = stream.Next()) {
    check.Feed(piece);
  }
  // The check has consumed the stream; without this, the reading itself would start part way
  // through or at the end.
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
    encoding_ = reading.encoding ? *reading.encoding : EncodingOf(whole_);
  }
}

TextSource::TextSource(const TextReading& reading, InMemory text)
    : reading_(reading), whole_(std::move(text.text)), encoding_(TextEncoding::kUtf8) {
  reading_.long_text = false;
}

void TextSource::Key(Keyer& keyer, ConversionListener& listener, LeftOutReport& left_out) {
  TextPreparer preparer(PreparationRules{reading_.alphabet, encoding_}, left_out);
  std::string prepared;
  // Each slice is prepared and keyed before the next one is read, and the
  // listener hears how far it has come after each.
  const auto key_piece = [&](std::string_view piece, std::uint64_t done_before) {
    for (std::size_t at = 0; at < piece.size(); at += kProgressBytes) {
      const std::string_view slice = piece.substr(at, kProgressBytes);
      prepared.clear();
      preparer.Feed(slice, prepared);
      KeySigns(prepared, reading_.alphabet, keyer);
      listener.Progress(done_before + at + slice.size(), size());
    }
  };
  if (!stream_) {
    key_piece(whole_, 0);
  } else {
    if (stream_->done() > 0) stream_->Rewind();
    std::uint64_t done = 0;
    for (std::string_view piece = stream_->Next(); !piece.empty(); piece = stream_->Next()) {
      key_piece(piece, done);
      done += piece.size();
    }
  }
  prepared.clear();
  preparer.Finish(prepared);
  KeySigns(prepared, reading_.alphabet, keyer);
}

std::uint64_t TextBytesSurelyWithinAMidiFile() {
  std::size_t longest = 0;
  for (const MorseCode& code : MorseTable()) longest = std::max(longest, code.elements.size());
  for (const MorseCode& code : ExtendedSigns()) longest = std::max(longest, code.elements.size());
  constexpr std::uint64_t kMostEventBytes = 7;  // a delta of four bytes, status, key, velocity
  // Two events per element, one for it and one for its gap: a longest code of 6 elements would
  // give 2 * 6 * 7 = 84 bytes. The division below rounds down, which keeps the bound cautious.
  const std::uint64_t most_per_byte = 2 * longest * kMostEventBytes;
  return (MidiWriter::kMaxFileBytes - kHeaderSize - kEndOfTrack.size()) / most_per_byte;
}

}  // namespace morsemid
