#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/lessons/seeded_random.h"

namespace morsemid {

/// The kinds of QSO --qso makes: a ragchew (RST, names, QTHs, rigs,
/// antennas, weather), a contest (5NN and serial numbers) or a POTA
/// activation (5NN and the park's reference).
enum class QsoKind { kRagchew, kContest, kPota };

/// The kinds by name, for --help and messages: "ragchew, contest or pota".
inline constexpr std::string_view kQsoKindNames = "ragchew, contest or pota";
std::optional<QsoKind> QsoKindNamed(std::string_view name);
std::string_view QsoKindName(QsoKind kind);

/// The country of a town of the QSO table, or nothing.
std::optional<std::string> QthCountry(std::string_view town);

/// Makes whole QSOs of one kind, one after another, from the QSO table
/// (convert/lessons/qso/qso_table.tsv) and the prefix table: two stations
/// whose calls take their countries' prefixes, their QTHs in those
/// countries, the band's prosigns and abbreviations. Each QSO is its
/// overs, one a line. A contest's serial numbers count up from QSO to QSO.
class QsoMaker {
 public:
  explicit QsoMaker(QsoKind kind) : kind_(kind) {}
  std::string Next(SeededRandom& random);

 private:
  std::string Ragchew();
  std::string Contest();
  std::string Pota();

  QsoKind kind_;
  SeededRandom* random_ = nullptr;
  int serial_ = 0;
  std::string activator_;
  std::string park_;
};

}  // namespace morsemid
