#pragma once

#include "app/sources/text_sources.h"

namespace morsemid {

/// --text WORDS: the words given on the command line.
const TextSourceRow& WordsSource();

}  // namespace morsemid
