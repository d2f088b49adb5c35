/*
 * Renders a timeline to 16-bit samples and copies them into a WAV file in pieces, each at an
 * offset computed from its index, so pieces may land in any order. The constructor writes the
 * header from a sample count known beforehand. Write and Speak feed the renderer, whose blocks
 * come back through Gather, which cuts them into pieces and submits them to the workers. Finish
 * must come last: it drains the renderer, checks the count, submits the remainder and puts the
 * tags behind the samples.
 */
#include "convert/outputs/audio/wav_pieces.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "convert/outputs/audio/wav_writer.h"
#include "core/error_stop.h"
#include "core/interrupt.h"

namespace morsemid {

WavPieceWriter::WavPieceWriter(int fd, std::string shown_name, const Timing& timing,
                               const AudioSettings& settings, std::int64_t total_samples, int jobs)
    : fd_(fd),
      where_("while writing " + shown_name),
      sample_rate_(settings.sample_rate),
      total_samples_(total_samples),
      tags_(WavTags(settings.title, settings.comment, settings.set)),
      renderer_(timing, settings.tone_hz, settings.sample_rate, settings.rise_ms,
                [this](std::span<const std::int16_t> block) { Gather(block); },
                ToneRenderer::kBlockSamples, settings.stages) {
  // Set before the workers exist, because WritePiece reads the header's size on their threads to
  // place each piece.
  header_ = WavHeader(total_samples, sample_rate_, tags_.size());
  workers_.emplace(
      jobs,
      [this](std::int64_t index, std::vector<std::int16_t> samples) {
        // The piece's bytes go straight into the file here, so the EncodedPiece returned is empty
        // and the callback after it has nothing to do.
        return WritePiece(index, std::move(samples));
      },
      [](std::int64_t, EncodedPiece&) {}, where_, "WAV");
  piece_.reserve(static_cast<std::size_t>(kPieceSamples));
  WriteAt(0, header_);
}

void WavPieceWriter::Write(std::span<const Stretch> stretches) {
  EndIfSignalled();
  renderer_.Write(stretches);
}

void WavPieceWriter::Speak(std::span<const std::int16_t> samples, int) {
  EndIfSignalled();
  renderer_.Speak(samples);
}

void WavPieceWriter::Gather(std::span<const std::int16_t> block) {
  // A block may straddle pieces: with room for 100 samples and a block of 256, 100 complete this
  // piece and 156 begin the next.
  while (!block.empty()) {
    const std::size_t room = static_cast<std::size_t>(kPieceSamples) - piece_.size();
    const std::size_t taken = std::min(room, block.size());
    piece_.insert(piece_.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(taken));
    block = block.subspan(taken);
    if (piece_.size() == static_cast<std::size_t>(kPieceSamples)) {
      std::vector<std::int16_t> full = std::move(piece_);
      // A moved-from vector has no guaranteed contents, so it is replaced before its size is
      // counted on again.
      piece_ = {};
      piece_.reserve(static_cast<std::size_t>(kPieceSamples));
      workers_->Submit(std::move(full));
    }
  }
  workers_->WriteFinished();
}

// Every piece but the last is kPieceSamples long: piece `index` starts
// that many samples after the one before.
EncodedPiece WavPieceWriter::WritePiece(std::int64_t index,
                                        std::vector<std::int16_t> samples) const {
  std::string scratch;
  const std::int64_t offset =
      static_cast<std::int64_t>(header_.size()) + index * kPieceSamples * 2;
  WriteAt(offset, LittleEndianSamples(samples, scratch));
  return {};
}

// The workers take no signals, so a write is never interrupted; one that
// takes less than all is taken up where it stopped.
void WavPieceWriter::WriteAt(std::int64_t offset, std::string_view bytes) const {
  while (!bytes.empty()) {
    // pwrite leaves the descriptor's file position alone, so threads sharing it do not disturb
    // each other.
    const ssize_t count = pwrite(fd_, bytes.data(), bytes.size(), offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw ErrorStopFromErrno(errno, where_);
    // A write that takes nothing would never finish: the disk is full.
    if (count == 0) throw ErrorStopFromErrno(ENOSPC, where_);
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
}

AudioSummary WavPieceWriter::Finish() {
  renderer_.Finish();
  EndIfSignalled();
  // The header's lengths and the tags' offset both rest on the counted total, so a different
  // number rendered would leave the file inconsistent.
  if (renderer_.samples() != total_samples_) {
    throw IllegalFunctionCall(where_ + " (" + std::to_string(renderer_.samples()) +
                              " samples keyed, " + std::to_string(total_samples_) + " counted)");
  }
  // Empty when the total is an exact multiple of kPieceSamples.
  if (!piece_.empty()) workers_->Submit(std::move(piece_));
  piece_ = {};
  workers_->Finish();
  const std::int64_t end = static_cast<std::int64_t>(header_.size()) + total_samples_ * 2;
  WriteAt(end, tags_);
  // The positioned writes never moved the file position; this leaves it at the end, as sequential
  // writing would.
  if (lseek(fd_, 0, SEEK_END) < 0) throw ErrorStopFromErrno(errno, where_);
  AudioSummary summary;
  summary.samples = renderer_.samples();
  summary.seconds = static_cast<double>(renderer_.samples()) / sample_rate_;
  summary.bytes = end + static_cast<std::int64_t>(tags_.size());
  // The edge used, turned back into milliseconds: 80 samples at 16000 Hz are 5 ms.
  summary.rise_ms = renderer_.edge().samples * 1000.0 / sample_rate_;
  summary.rise_shortened = renderer_.edge().shortened;
  return summary;
}

}  // namespace morsemid
