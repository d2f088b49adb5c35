#pragma once

#include "app/sources/text_sources.h"

namespace morsemid {

/// NAME: a text file, found by its name (or chosen in the menu).
const TextSourceRow& FileSource();

}  // namespace morsemid
