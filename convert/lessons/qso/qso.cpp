/*
 * Writes the text of whole radio contacts from random draws. A tab-separated table compiled into
 * the program is parsed on first use and then shared unchanged, so stations can point into it.
 * Each contact draws its stations, then fills a fixed script for its kind. A contest or park
 * activation keeps its calling station in the maker from one contact to the next, while a ragchew
 * draws both stations afresh. The draws come from one sequence, so adding, removing or reordering
 * any of them changes what a given seed produces.
 */
#include "convert/lessons/qso/qso.h"

#include <array>
#include <vector>

#include "convert/lessons/callsigns.h"
#include "convert/lessons/lesson_data.h"

namespace morsemid {
namespace {

struct Qth {
  std::string country;
  std::string town;
  std::string parks;  // the reference prefix of its parks
};

struct QsoTable {
  std::vector<Qth> qths;
  std::vector<std::string> names;
  std::vector<std::string> rigs;
  std::vector<std::string> antennas;
  std::vector<std::string> weather;
};

// Splits at each tab and keeps empty fields, so a line with n tabs gives n + 1 fields. There is at
// least one field even without a tab, which lets the caller read f[0] unchecked. The views point
// into the caller's text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.push_back(line);
  return fields;
}

const QsoTable& Table() {
  static const QsoTable table = [] {
    QsoTable read;
    std::string_view text = kQsoTable;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      // The last line may lack its line end: substr then takes the rest of the text, and all of it
      // is removed, which ends the loop.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (line.empty() || line.front() == '#') continue;
      const std::vector<std::string_view> f = Fields(line);
      if (f[0] == "qth" && f.size() == 4) {
        read.qths.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
      } else if (f.size() == 2) {
        // The first field picks the list. A two-field row with a first field other than name, rig
        // or antenna goes to the weather, and rows of other widths are passed over.
        std::vector<std::string>* into = f[0] == "name"      ? &read.names
                                         : f[0] == "rig"     ? &read.rigs
                                         : f[0] == "antenna" ? &read.antennas
                                                             : &read.weather;
        into->emplace_back(f[1]);
      }
    }
    return read;
  }();
  return table;
}

// The list must hold at least one row, as Below needs a count of 1 or more. The reference stays
// valid because the lists passed in belong to the static table.
const std::string& Draw(const std::vector<std::string>& rows, SeededRandom& random) {
  return rows[random.Below(rows.size())];
}

// A station: its QTH and a call of one of its country's prefixes, drawn by
// their weights.
struct Station {
  std::string call;
  const Qth* qth = nullptr;
  std::string name;
};

// Draws the town first, each row equally likely, so a country with more rows comes up more often;
// the prefix then follows from that country.
Station DrawStation(SeededRandom& random) {
  const QsoTable& table = Table();
  Station station;
  station.qth = &table.qths[random.Below(table.qths.size())];
  // The two lists run in step: the index drawn from the weights picks the prefix. Each country in
  // the table therefore needs a prefix row with the same spelling and a weight above 0, or there
  // is nothing to draw from.
  std::vector<std::uint32_t> weights;
  std::vector<const CallsignPrefix*> prefixes;
  for (const CallsignPrefix& row : CallsignPrefixes()) {
    if (row.country != station.qth->country) continue;
    weights.push_back(row.weight);
    prefixes.push_back(&row);
  }
  station.call = HomeCallsign(prefixes[random.Weighted(weights)]->prefix, random);
  station.name = Draw(table.names, random);
  return station;
}

std::string Rst(SeededRandom& random) {
  constexpr std::array<std::string_view, 6> kReports = {"599", "579", "589", "559", "449", "569"};
  return std::string(kReports[random.Below(kReports.size())]);
}

std::string Greeting(SeededRandom& random) {
  constexpr std::array<std::string_view, 3> kGreetings = {"GM", "GA", "GE"};
  return std::string(kGreetings[random.Below(kGreetings.size())]);
}

// A serial number as contesters send it: three figures, the leading
// zeros often cut to T.
std::string Serial(int number, SeededRandom& random) {
  std::string figures = std::to_string(number);
  while (figures.size() < 3) figures.insert(figures.begin(), '0');
  // The draw is made even when there is no zero to cut, so the number of draws doesn't depend on
  // the serial. Half the time 7 goes out as TT7 instead of 007, and 40 as T40; the zero in 40
  // stays because the loop stops at the first other figure. Numbers above 999 keep all their
  // figures.
  if (random.Chance(500)) {
    for (char& c : figures) {
      if (c != '0') break;
      c = 'T';
    }
  }
  return figures;
}

}  // namespace

// The match is exact, and the first row wins if a town is listed more than once.
std::optional<std::string> QthCountry(std::string_view town) {
  for (const Qth& qth : Table().qths) {
    if (qth.town == town) return qth.country;
  }
  return std::nullopt;
}

std::optional<QsoKind> QsoKindNamed(std::string_view name) {
  // Comparing against QsoKindName keeps the spellings in one place, but a new kind must be added
  // to this list as well to be found by name.
  for (const QsoKind kind : {QsoKind::kRagchew, QsoKind::kContest, QsoKind::kPota}) {
    if (QsoKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

std::string_view QsoKindName(QsoKind kind) {
  switch (kind) {
    case QsoKind::kRagchew:
      return "ragchew";
    case QsoKind::kContest:
      return "contest";
    case QsoKind::kPota:
      break;
  }
  return "pota";
}

std::string QsoMaker::Next(SeededRandom& random) {
  // The overs read the generator through this pointer, so it is set anew before each contact and
  // the caller's generator only has to outlive the call.
  random_ = &random;
  switch (kind_) {
    case QsoKind::kRagchew:
      return Ragchew();
    case QsoKind::kContest:
      return Contest();
    case QsoKind::kPota:
      break;
  }
  return Pota();
}

std::string QsoMaker::Ragchew() {
  const QsoTable& table = Table();
  // Everything is drawn into named values before the text is joined. C++ doesn't fix the order in
  // which the operands of + are evaluated, so draws inside the long expressions could differ
  // between compilers for the same seed.
  const Station a = DrawStation(*random_);
  const Station b = DrawStation(*random_);
  const std::string greeting = Greeting(*random_);
  const std::string rst_a = Rst(*random_);
  const std::string rst_b = Rst(*random_);
  const std::string& rig_b = Draw(table.rigs, *random_);
  const std::string& ant_b = Draw(table.antennas, *random_);
  const std::string& wx_b = Draw(table.weather, *random_);
  const std::string& rig_a = Draw(table.rigs, *random_);
  const std::string& ant_a = Draw(table.antennas, *random_);
  const std::string& wx_a = Draw(table.weather, *random_);
  std::string qso = "CQ CQ CQ DE " + a.call + " " + a.call + " " + a.call + " K\n";
  qso += a.call + " DE " + b.call + " " + b.call + " K\n";
  qso += b.call + " DE " + a.call + " " + greeting + " OM ES TNX FER CALL = UR RST " + rst_a + " " +
         rst_a + " = NAME " + a.name + " " + a.name + " = QTH " + a.qth->town + " " + a.qth->town +
         " = HW? <AR> " + b.call + " DE " + a.call + " KN\n";
  qso += a.call + " DE " + b.call + " R FB " + a.name + " TNX FER RPT = UR RST " + rst_b +
         " = NAME " + b.name + " " + b.name + " = QTH " + b.qth->town + " " + b.qth->town +
         " = RIG " + rig_b + " ES ANT " + ant_b + " = WX " + wx_b + " = HW? <AR> " + a.call +
         " DE " + b.call + " KN\n";
  qso += b.call + " DE " + a.call + " R TNX " + b.name + " FER FB QSO = RIG HR " + rig_a +
         " ES ANT " + ant_a + " = WX " + wx_a + " = HPE CUAGN 73 <SK> " + b.call + " DE " +
         a.call + " TU\n";
  qso += a.call + " DE " + b.call + " TNX " + a.name + " 73 GL <SK> E E";
  return qso;
}

std::string QsoMaker::Contest() {
  // One station runs the contest, calling CQ; the others answer.
  if (activator_.empty()) activator_ = DrawStation(*random_).call;
  // The caller is new in each contact, while the running station and its serial stay in the maker:
  // the first contact sends 001, the next 002. The caller's own number is random, from 1 to 900.
  const Station caller = DrawStation(*random_);
  ++serial_;
  const std::string sent = Serial(serial_, *random_);
  const std::string received = Serial(static_cast<int>(random_->Below(900)) + 1, *random_);
  std::string qso = "CQ TEST " + activator_ + " " + activator_ + "\n";
  qso += caller.call + "\n";
  qso += caller.call + " 5NN " + sent + "\n";
  qso += "TU 5NN " + received + "\n";
  qso += "TU " + activator_ + " TEST";
  return qso;
}

std::string QsoMaker::Pota() {
  // One activator in one park; the hunters call in.
  if (activator_.empty()) {
    // The call and the park are set together, so a call that isn't empty also means the park is
    // known. The park number runs from 1 to 9999 and is padded to four figures: 42 becomes 0042
    // after the town's park prefix and a hyphen.
    const Station activator = DrawStation(*random_);
    activator_ = activator.call + (random_->Chance(500) ? "/P" : "");
    std::string number = std::to_string(random_->Below(9999) + 1);
    while (number.size() < 4) number.insert(number.begin(), '0');
    park_ = activator.qth->parks + "-" + number;
  }
  const Station hunter = DrawStation(*random_);
  std::string qso = "CQ POTA CQ POTA DE " + activator_ + " " + activator_ + " K\n";
  qso += hunter.call + " " + hunter.call + "\n";
  qso += hunter.call + " " + Greeting(*random_) + " TU UR 5NN 5NN " + park_ + " " + park_ + " BK\n";
  qso += "BK R R TU UR 5NN 5NN QTH " + hunter.qth->town + " 73 BK\n";
  qso += "BK TU 73 E E";
  return qso;
}

}  // namespace morsemid
