/*
 * Chains three stages, each handing what it finds to the one declared before it, and feeds them
 * block by block until the source gives no more samples.
 */
#include "convert/decode/decode_sound.h"

#include <utility>

#include "convert/decode/elements/received_text.h"
#include "convert/decode/sound/sound_decoder.h"
#include "convert/sound/sample_source.h"

namespace morsemid {

HeardMorse DecodeSound(SampleSource& source, std::optional<double> tone_hz,
                       std::function<void(std::string_view)> shown) {
  ReceivedText received(std::move(shown));
  ElementDecoder elements(received.Listener());
  // The unit is fetched through a call because it changes as more marks are judged.
  SoundDecoder sound(source.rate(), tone_hz, elements, [&elements] { return elements.unit(); });
  std::vector<float> block(8192);
  while (const std::size_t got = source.Read(block)) sound.Feed(std::span<const float>(block).first(got));
  sound.Finish();
  return {received.text(), received.elements(), sound.pitch(), elements.judged(), received.signs()};
}

}  // namespace morsemid
