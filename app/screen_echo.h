#pragma once

#include "console/screen.h"
#include "convert/conversion_listener.h"

namespace morsemid {

/// The conversion as the screen shows it: a line end once the text is
/// read, each sign echoed once it is written, two line ends when the text
/// is keyed, and the MIDI file's last event position on a line of its own.
class ScreenEcho : public ConversionListener {
 public:
  explicit ScreenEcho(Screen& screen) : screen_(screen) {}

  void TextRead() override;
  void Keyed(std::string_view sign) override;
  void TextKeyed() override;
  void MidiFinished(std::uint32_t last_status_position) override;

 private:
  Screen& screen_;
};

}  // namespace morsemid
