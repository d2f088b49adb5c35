#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A violated one is a finding: it is said
// on standard error and the process aborts, which libFuzzer records with the
// input that led to it.
#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__,  \
                   #condition);                                                      \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)
