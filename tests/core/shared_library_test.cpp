#include "core/shared_library.h"

#include <cmath>
#include <gtest/gtest.h>

#include <string>

namespace morsemid {
namespace {

// What a test asks of the C library's mathematics: two functions and a
// variable, each a row of the table.
struct Maths {
  decltype(&::cos) cosine = nullptr;
  decltype(&::hypot) hypotenuse = nullptr;
  decltype(&::lgamma) log_gamma = nullptr;
  // Set by lgamma to the sign of the gamma function.
  int* sign_of_gamma = nullptr;
};

constexpr const char* kMathsName = "libm.so.6";

constexpr LibrarySymbol<Maths> kMathsSymbols[] = {
    Symbol<&Maths::cosine>("cos"),
    Symbol<&Maths::hypotenuse>("hypot"),
    Symbol<&Maths::log_gamma>("lgamma"),
    Symbol<&Maths::sign_of_gamma>("signgam"),
};

TEST(SharedLibraryTest, EveryRowOfTheTableLandsInItsOwnMember) {
  const LoadedLibrary<Maths> loaded = LoadLibrary<Maths>(kMathsName, kMathsSymbols);
  std::string why;
  const Maths* maths = loaded.Found(&why);
  ASSERT_NE(maths, nullptr) << why;
  EXPECT_EQ(maths->cosine(0.0), 1.0);
  EXPECT_EQ(maths->hypotenuse(3.0, 4.0), 5.0);
  // The variable is the one the library's own functions write.
  for (const double x : {-0.5, 0.5, -1.5}) {
    maths->log_gamma(x);
    EXPECT_EQ(*maths->sign_of_gamma, std::tgamma(x) < 0 ? -1 : 1) << x;
  }
}

// The first symbol that is missing, or the loader's own message, says why
// nothing is loaded; no function is handed out then.
TEST(SharedLibraryTest, AMissingLibraryOrSymbolLoadsNothingAndSaysWhich) {
  constexpr LibrarySymbol<Maths> with_a_gap[] = {
      Symbol<&Maths::cosine>("cos"),
      Symbol<&Maths::hypotenuse>("morsemid_no_such_function"),
      Symbol<&Maths::sign_of_gamma>("also_not_there"),
  };
  const struct {
    const char* library;
    std::span<const LibrarySymbol<Maths>> symbols;
    std::string error;
  } cases[] = {
      {kMathsName, with_a_gap, "libm.so.6 has no morsemid_no_such_function"},
      {"libmorsemid-absent.so.9", kMathsSymbols,
       "libmorsemid-absent.so.9: cannot open shared object file: No such file or directory"},
  };
  for (const auto& c : cases) {
    const LoadedLibrary<Maths> loaded = LoadLibrary<Maths>(c.library, c.symbols);
    std::string why = "unchanged";
    EXPECT_EQ(loaded.Found(&why), nullptr) << c.library;
    EXPECT_EQ(why, c.error);
    EXPECT_EQ(loaded.Found(nullptr), nullptr);
  }
}

}  // namespace
}  // namespace morsemid
