#pragma once

#include "convert/outputs/output_handler.h"

namespace morsemid {

/// The Standard MIDI File, the default output: one note for every dot and
/// dash, the tone picking the key.
const OutputHandler& MidiOutput();

}  // namespace morsemid
