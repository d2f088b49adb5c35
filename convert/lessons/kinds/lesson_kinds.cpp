/*
 * Holds the table of lesson kinds and answers lookups on it. The built-in rows come first, and a
 * LessonKindRegistration appends its own row for as long as it lives. The table stores pointers
 * only, so a registered kind must outlive its registration.
 */
#include "convert/lessons/kinds/lesson_kinds.h"

#include <algorithm>
#include <vector>

#include "convert/lessons/kinds/call_lessons.h"
#include "convert/lessons/kinds/drill_lessons.h"
#include "convert/lessons/kinds/group_lessons.h"
#include "convert/lessons/kinds/koch_lessons.h"
#include "convert/lessons/kinds/qso_lessons.h"
#include "convert/lessons/kinds/word_lessons.h"
#include "convert/lessons/kinds/word_list_lessons.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// Being local to the function, the table is filled on first use, whichever caller comes first.
std::vector<const LessonKind*>& Table() {
  static std::vector<const LessonKind*> table{&KochLessons(), &GroupLessons(), &CallLessons(),
                                              &WordLessons(), &WordListLessons(), &QsoLessons(),
                                              &DrillLessons()};
  return table;
}

}  // namespace

std::string LessonKind::Usage() const {
  std::string usage(option);
  if (!value_name.empty()) (usage += ' ') += value_name;
  return usage;
}

// The span looks into the vector itself, so adding or removing a row can leave an earlier span
// stale.
std::span<const LessonKind* const> LessonKinds() { return Table(); }

const LessonKind* LessonKindOf(std::string_view option) {
  for (const LessonKind* kind : Table()) {
    if (kind->option == option) return kind;
  }
  return nullptr;
}

std::string LessonKindOptions(bool (*which)(const LessonKind& kind), bool values) {
  std::vector<std::string> options;
  for (const LessonKind* kind : Table()) {
    // A kind that counts as another is left out, as it is not a choice of its own.
    if (kind->counted_with.empty() && which(*kind)) {
      options.push_back(values ? kind->Usage() : std::string(kind->option));
    }
  }
  return JoinedWithOr(options);
}

LessonKindRegistration::LessonKindRegistration(const LessonKind& kind) : kind_(kind) {
  Table().push_back(&kind_);
}

LessonKindRegistration::~LessonKindRegistration() {
  auto& table = Table();
  // Found by address, not by option, so a row with the same option stays and the others keep their
  // order.
  table.erase(std::remove(table.begin(), table.end(), &kind_), table.end());
}

}  // namespace morsemid
