#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "console/screen.h"

namespace morsemid::testing {

/// A language the screens are tested in: the locale of its messages and
/// the LANGUAGE variable beside it.
struct TestLanguage {
  const char* name;
  const char* locale;
  const char* language_variable;  // nullptr: LANGUAGE unset
  bool english;
};

/// The original Italian, in C.UTF-8 with LANGUAGE=en set, which the C
/// locales must ignore (every end-to-end test runs in C.UTF-8).
inline constexpr TestLanguage kItalian{"Italian", "C.UTF-8", "en", false};
/// The English catalogue, as a user with LANG=en_US.UTF-8 sees it.
inline constexpr TestLanguage kEnglish{"English", "en_US.UTF-8", nullptr, true};

inline std::ostream& operator<<(std::ostream& out, const TestLanguage& language) {
  return out << language.name;
}

/// For the time of one object: the messages (LC_MESSAGES) of `locale`, with
/// the build tree's catalogues open and LANGUAGE as given; the locale and
/// LANGUAGE in force before come back afterwards.
class MessagesIn {
 public:
  MessagesIn(const char* locale, const char* language_variable = nullptr);
  ~MessagesIn();
  MessagesIn(const MessagesIn&) = delete;
  MessagesIn& operator=(const MessagesIn&) = delete;

  /// Whether the locale is installed and in force.
  bool entered() const { return entered_; }

 private:
  std::string previous_locale_;
  std::string previous_language_;
  bool had_language_ = false;
  bool entered_ = false;
};

/// What `draw` returns with the original texts in force (the C locale).
template <class Draw>
auto Original(Draw draw) {
  const MessagesIn messages("C");
  return draw();
}

/// A fixture that runs each test in the language of its parameter. A
/// missing locale fails the test under CI (CI=true) and skips it elsewhere,
/// naming the locale to generate.
class InLanguage : public ::testing::TestWithParam<TestLanguage> {
 protected:
  void SetUp() override;
  void TearDown() override { messages_.reset(); }

  bool english() const { return GetParam().english; }
  /// `italian` or `english`, as the test's language has it.
  std::string Expected(const std::string& italian, const std::string& english_text) const {
    return english() ? english_text : italian;
  }

 private:
  std::unique_ptr<MessagesIn> messages_;
};

/// The parameters of InLanguage's tests, and their names.
inline auto Languages() { return ::testing::Values(kItalian, kEnglish); }
inline std::string LanguageName(const ::testing::TestParamInfo<TestLanguage>& info) {
  return info.param.name;
}

/// Whether `translated` keeps the layout of `original`, the same screen in
/// Italian: the same colours in every cell, the same frame, block and arrow
/// glyphs wherever either has one, and no stand-in for a character code
/// page 437 lacks where the original has none.
::testing::AssertionResult SameLayout(const Screen& translated, const Screen& original);

}  // namespace morsemid::testing
