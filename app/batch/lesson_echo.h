#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "convert/conversion_listener.h"

namespace morsemid {

/// The echo of a generated lesson played without the screens: each group
/// written on `out` once it has sounded (when the gap after it is heard),
/// so the learner copies it first and sees it after; hidden, nothing until
/// the end. Finish writes the last group, ends the line, and then the
/// whole key.
class LessonEcho : public ConversionListener {
 public:
  LessonEcho(std::ostream& out, bool hidden) : out_(out), hidden_(hidden) {}

  void Keyed(std::string_view sign) override;
  /// The lesson has been heard to its end: `key` (one group a line) follows
  /// the groups.
  void Finish(std::string_view key);

 private:
  void WriteGroup();

  std::ostream& out_;
  bool hidden_;
  std::string group_;
  bool line_open_ = false;
};

}  // namespace morsemid
