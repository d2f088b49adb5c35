/*
 * Builds a practice lesson from a request: one drawer hands out groups in turn, and they are
 * gathered until a fixed count or a playing time is reached. For a playing time, each group is
 * measured in Morse units by the same timing that gives the target. The drawer keeps a single
 * random sequence for the whole lesson, so the order of the draws decides its content.
 */
#include "convert/lessons/lesson.h"

#include <cmath>

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {
namespace {

// The units of one group's signs and the letter gaps between them; a
// group of words (a QSO) has word gaps between its words.
double GroupUnits(std::string_view group, const Timing& timing, Alphabet alphabet) {
  // A run of blanks or line ends counts as one word gap, which takes the place of the letter gap.
  // K, dash dot dash, adds two dashes, a dot and two element gaps.
  double units = 0;
  std::string room;
  bool word_gap = false;
  for (std::size_t at = 0; at < group.size();) {
    if (group[at] == ' ' || group[at] == '\n') {
      word_gap = true;
      ++at;
      continue;
    }
    const std::size_t length = SignLength(group, at);
    if (word_gap) {
      units += timing.UnitsOf(Stretch::kWordGap);
    } else if (at > 0) {
      units += timing.UnitsOf(Stretch::kLetterGap);
    }
    word_gap = false;
    const std::string_view elements = ElementsOfSign(group.substr(at, length), alphabet, room);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i > 0) units += timing.UnitsOf(Stretch::kElementGap);
      units += timing.UnitsOf(elements[i] == '.' ? Stretch::kDot : Stretch::kDash);
    }
    at += length;
  }
  return units;
}


// Draws one group after another.
class GroupDrawer {
 public:
  explicit GroupDrawer(const LessonRequest& request)
      : request_(request), random_(request.seed), pool_(LessonPool(request)) {
    // The kind's drawer is made once for the lesson, so whatever it remembers carries over from
    // group to group; without one, Next() draws each group from the pool.
    if (request.kind->drawer != nullptr) drawer_ = request.kind->drawer(request);
  }

  std::string Next() {
    if (drawer_) return drawer_(random_);
    return request_.kind->draw(request_, pool_, random_);
  }

 private:
  const LessonRequest& request_;
  SeededRandom random_;
  SignPool pool_;
  std::function<std::string(SeededRandom&)> drawer_;
};

}  // namespace

std::string LessonName(const LessonRequest& request) { return request.kind->name(request); }

std::string Lesson::Text() const {
  std::string text;
  for (const std::string& group : groups) {
    if (!text.empty()) text += ' ';
    text += group;
  }
  return text;
}

std::string Lesson::Key() const {
  std::string key;
  for (const std::string& group : groups) (key += group) += '\n';
  return key;
}

SignPool LessonPool(const LessonRequest& request) {
  SignPool pool;
  if (request.kind->signs != nullptr) request.kind->signs(request, pool);
  for (const std::string& sign : request.weighted) pool.Favour(sign, 1);
  return pool;
}

Lesson MakeLesson(const LessonRequest& request, const Timing& timing,
                  const std::function<double(const std::string& group)>& after_group) {
  Lesson lesson;
  lesson.name = LessonName(request);
  GroupDrawer drawer(request);
  if (request.count) {
    for (int i = 0; i < *request.count; ++i) lesson.groups.push_back(drawer.Next());
    return lesson;
  }
  // Minutes become Morse units: 5 minutes at 100000 us a unit are 300e6 / 100000 = 3000 units.
  const double target = request.minutes * 60e6 / static_cast<double>(timing.unit_microseconds);
  const double edges = 2 * timing.UnitsOf(Stretch::kLetterGap);
  double units = edges;
  double before = units;
  while (units < target && lesson.groups.size() < static_cast<std::size_t>(kMostLessonGroups)) {
    // Keeps the length without the newest group for the check after the loop: with a target of
    // 3000, 2990 before and 3015 after, the overshoot of 15 exceeds the shortfall of 10 and the
    // group goes.
    before = units;
    lesson.groups.push_back(drawer.Next());
    if (lesson.groups.size() > 1) units += timing.UnitsOf(Stretch::kWordGap);
    units += GroupUnits(lesson.groups.back(), timing, request.alphabet);
    if (after_group) units += after_group(lesson.groups.back());
  }
  // The last group may overshoot by more than it would fall short without it.
  if (lesson.groups.size() > 1 && units - target > target - before) lesson.groups.pop_back();
  return lesson;
}

}  // namespace morsemid
