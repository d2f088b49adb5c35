/*
 * Supplies the table row for whole QSOs, one to a group. The value names a kind of QSO, which
 * check tests and take stores in the request; the name and the makers are then derived from it. A
 * lesson's groups come from the function that drawer returns, which keeps one QsoMaker across
 * them.
 */
#include "convert/lessons/kinds/qso_lessons.h"

#include <memory>

#include "convert/lessons/qso/qso.h"
#include "core/ascii_case.h"

namespace morsemid {
namespace {

constexpr int kDefaultQsos = 5;

}  // namespace

const LessonKind& QsoLessons() {
  static const LessonKind kind{
      .option = "--qso",
      .value_name = "KIND",
      .help = [] {
        return "key whole QSOs of KIND: " + std::string(kQsoKindNames) +
               " (--count QSOs, default " + std::to_string(kDefaultQsos) + ")";
      },
      .counted_with = "",
      .draws = LessonDraws::kWholeGroups,
      .whole_words = true,
      .course = false,
      .reached_value = "",
      .check = [](const std::string& value) -> std::optional<OptionProblem> {
        if (QsoKindNamed(value)) return std::nullopt;
        return OptionProblem{"--qso", "--qso " + value + ": give the kind of QSO, " +
                                          std::string(kQsoKindNames)};
      },
      .take = [](const std::string& value, LessonRequest& request) {
        // Relies on check having accepted the value, as the result is dereferenced untested.
        request.qso = *QsoKindNamed(value);
        request.alphabet = Alphabet::kExtended;  // its prosigns
      },
      .read = nullptr,
      .name = [](const LessonRequest& request) {
        return "QSO " + AsciiUppercase(QsoKindName(request.qso));
      },
      .signs = nullptr,
      .draw = [](const LessonRequest& request, const SignPool&, SeededRandom& random) {
        // A new maker for each call, so nothing carries over from one QSO to the next.
        return QsoMaker(request.qso).Next(random);
      },
      .drawer = [](const LessonRequest& request) -> std::function<std::string(SeededRandom&)> {
        // One maker for the lesson: a contest's serials count up, an
        // activation stays in its park.
        auto maker = std::make_shared<QsoMaker>(request.qso);
        // The shared pointer keeps the maker alive after drawer returns, and copies of the
        // function share it, so they carry on the same sequence instead of starting their own.
        return [maker](SeededRandom& random) { return maker->Next(random); };
      },
      .default_count = kDefaultQsos,
  };
  return kind;
}

}  // namespace morsemid
