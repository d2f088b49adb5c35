#include "convert/outputs/sndfile/sndfile_library.h"
#include "core/shared_library.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

// A library that is not there is a usage error (install it); one the
// loader found but had no memory for is "Out of memory", whichever library
// of libsndfile's chain it was.
TEST(SndfileLibraryTest, TheLoaderLackingMemoryIsNoMissingLibrary) {
  const struct {
    const char* loader_error;
    bool lacked_memory;
  } cases[] = {
      {"libsndfile.so.1: cannot open shared object file: No such file or directory", false},
      {"libFLAC.so.12: cannot open shared object file: No such file or directory", false},
      {"libsndfile.so.1: undefined symbol: sf_open_virtual", false},
      {"libsndfile.so.1: cannot open shared object file: Cannot allocate memory", true},
      {"libmp3lame.so.0: failed to map segment from shared object", true},
      {"libvorbisenc.so.2: cannot allocate memory in static TLS block", true},
      {"cannot create shared object descriptor: Cannot allocate memory", true},
      {"cannot allocate TLS data structures for initial thread", true},
  };
  for (const auto& c : cases) EXPECT_EQ(LoaderLackedMemory(c.loader_error), c.lacked_memory) << c.loader_error;
}

TEST(SndfileLibraryTest, LoadsOnceAndResolvesEveryFunction) {
  std::string why;
  const SndfileLibrary* library = Sndfile(&why);
  ASSERT_NE(library, nullptr) << why;
  EXPECT_EQ(Sndfile(), library);
  EXPECT_NE(library->write_short, nullptr);
  EXPECT_NE(std::string(library->version_string()).find("libsndfile"), std::string::npos);
}

}  // namespace
}  // namespace morsemid
