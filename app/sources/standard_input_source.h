#pragma once

#include "app/sources/text_sources.h"

namespace morsemid {

/// NAME `-`: whatever the standard input holds, piped in.
const TextSourceRow& StandardInputSource();

}  // namespace morsemid
