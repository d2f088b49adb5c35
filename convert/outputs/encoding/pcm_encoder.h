#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace morsemid {

class EncodedSink;
struct Timing;
class ToneRenderer;
struct AudioSettings;
struct AudioSummary;

/// An encoder the audio writer hands its rendered samples to, block by
/// block and in order, and then finishes: one thread's encoder or one that
/// shares the work out among several.
class PcmEncoder {
 public:
  virtual ~PcmEncoder() = default;

  /// Encodes the next samples of the recording.
  virtual void Encode(std::span<const std::int16_t> pcm) = 0;
  /// Encodes what is left and completes the file. Nothing more can be
  /// encoded after it.
  virtual void Finish() = 0;
  /// Adds what the encoder itself decided to the summary of the file (a
  /// bitrate it had to raise, say).
  virtual void Describe(AudioSummary&) const {}
};

/// What an encoder is made from: the recording to come (its timeline and
/// the renderer that lays it down, for the silences it can be cut in),
/// how it sounds, and where its bytes go.
struct EncoderInputs {
  const Timing& timing;
  const ToneRenderer& renderer;
  const AudioSettings& settings;
  EncodedSink& sink;
  /// "while writing NAME", for the error stops.
  std::string where;
  /// The sink is a pipe: the bytes go out in order, none written over.
  bool in_order = false;
  /// The threads it may encode on: 1 for the caller's thread alone.
  int jobs = 1;
};

/// The shortest silence between two signs, in samples: the shorter of the
/// letter and word gaps, less what the tones on either side render into it
/// (each edge's lead, and the keyed end's own sample) and a sample of
/// rounding. A codec that cuts the recording in silence can cut it
/// anywhere when this holds its seam.
double SilenceBetweenSigns(const EncoderInputs& inputs);

/// Makes a codec's encoder; the codec decides whether the recording is
/// encoded on the caller's thread or in pieces on several.
using EncoderFactory = std::unique_ptr<PcmEncoder> (*)(const EncoderInputs&);

}  // namespace morsemid
