/*
 * Reads the career's five text tables and gives bounded access to their records.
 * CareerTables::Read opens each file on one shared tokenizer and hands it to that table's reader.
 * The four tables with texts go through ReadRows, which fills a German and an English table side
 * by side, so an index means the same record in both; the level table has no texts and a loop of
 * its own. Values are checked while reading and a bad one ends in a fatal error, so the accessors
 * need only check the index.
 */
#include "main/menu/career_tables.hpp"

#include "base/core/debug.hpp"
#include "base/core/random.hpp"
#include "base/core/types.hpp"
#include "main/app/table_row.hpp"
#include "main/app/text_tokenizer.hpp"

#include <climits>

const char* const kTrainerFile = "gamedata/career_trainers_u.txt";
const char* const kSponsorFile = "gamedata/career_sponsors_u.txt";
const char* const kIncidentFile = "gamedata/career_incidents_u.txt";
const char* const kOfferFile = "gamedata/career_offers_u.txt";
const char* const kLevelFile = "gamedata/career_levels_u.txt";

namespace {

constexpr int kLeagueCount = 3;
// Bounds the picture column and sizes the `taken` array in CheckOffered, which is indexed by
// picture without a further check.
constexpr int kPictures = 32;
constexpr int kPerLeague = 19;
constexpr int kMinLevels = 3;
constexpr int kPercent = 100;

// True when the text holds exactly one "%d" and no other conversion ("%%"
// prints a percent sign).
bool HoldsOneNumber(const char16_t* text)
{
  // "%d%%" counts one number and passes; "%d %d" counts two and "%s" fails at once.
  int numbers = 0;
  for (int i = 0; text[i]; i++) {
    if (text[i] != u'%')
      continue;
    // A lone percent sign at the end fails here too, since the terminator follows it, so the scan
    // never steps past the end of the text.
    if (text[i + 1] != u'%' && text[i + 1] != u'd')
      return false;
    numbers += text[i + 1] == u'd';
    // Skips the second character of the pair; otherwise the "%%d" of a printed percent sign and a
    // d would count as a number.
    i++;
  }
  return numbers == 1;
}

// Never returns, so the code after a failed check can rely on the record being complete.
[[noreturn]] void BadRow(const char* what)
{
  sFatal("Probleme beim Lesen der %s\n", what);
}

// Skips the header, then reads one record a row into the German table
// and a copy of it into the English one: `numbers` reads the columns both
// languages share into the German record, `texts` the columns of each
// language's texts into both. A row either fails is fatal.
template <class Record, class Numbers, class Texts>
void ReadRows(TextTokenizer& tokens, LanguagePair<Record>& pair, const char* what, Numbers numbers, Texts texts)
{
  // Table 0 is German and table 1 English. Both are emptied first, so reading again replaces the
  // old records instead of adding to them.
  std::vector<Record>& german = pair.Table(0);
  std::vector<Record>& english = pair.Table(1);
  german.clear();
  english.clear();
  tokens.SkipRecord();
  TableRow row(tokens);
  while (row.Begin()) {
    // Zeroed for each row, so a field that no column fills starts at 0.
    Record de{};
    if (!numbers(row, de))
      BadRow(what);
    // The copy must come after the shared columns and before the texts: the English record then
    // has the same numbers, and only its texts differ.
    Record en = de;
    if (!texts(row, de, en))
      BadRow(what);
    german.push_back(de);
    english.push_back(en);
    row.End();
  }
}

// Trainers and sponsors: record 0 the entry for none; every other record
// in one league, at most kPerLeague a league, with a picture of its own.
template <class Record>
void CheckOffered(const std::vector<Record>& table, const char* what)
{
  // The test for an empty table comes first, as the others read record 0.
  if (table.empty() || table[0].picture != -1 || table[0].league != 0 || table[0].fee != 0)
    sFatal("Eintrag 0 der %s ist nicht der leere Eintrag!!!\n", what);
  // Leagues count from 1 here, hence the extra element; index 0 stays unused.
  int perLeague[kLeagueCount + 1] = {};
  bool taken[kPictures] = {};
  for (size_t i = 1; i < table.size(); i++) {
    const Record& record = table[i];
    // The column ranges let -1 and league 0 through for the sake of record 0, so every later
    // record has to be checked for them here.
    if (record.league < 1 || record.picture < 0)
      BadRow(what);
    if (taken[record.picture])
      sFatal("Bild %d der %s gibt es zweimal!!!\n", record.picture, what);
    taken[record.picture] = true;
    // Counts before comparing: the 19th entry of a league passes and the 20th is fatal.
    if (++perLeague[record.league] > kPerLeague)
      sFatal("Zu viele %s in Liga %d!!!\n", what, record.league);
  }
}

// The columns every offered record starts with: picture, league, fee.
template <class Record>
bool OfferedColumns(TableRow& row, Record& record)
{
  // The calls follow the column order of the file, and the first failure stops the rest of the
  // chain.
  return row.Int(record.picture, -1, kPictures - 1) && row.Int(record.league, 0, kLeagueCount) &&
         row.Int(record.fee, 0, INT_MAX);
}

// Strings of one text column in German and then in English.
template <class Record, size_t N>
bool TextPair(TableRow& row, char16_t (Record::*field)[N], Record& de, Record& en)
{
  // N comes from the member array itself, so the limit follows the buffer when its size changes.
  // The German column stands before the English one.
  return row.String(de.*field, int(N)) && row.String(en.*field, int(N));
}

// Gives a reference for any index: the record itself, record 0 when the index is outside the
// table, or a blank one when the table is empty. A reference into the table holds only until the
// table is read again or freed.
template <class Record>
const Record& Bounded(const std::vector<Record>& table, int index)
{
  // Static because a reference to it is returned. Picture -1 marks it as none, the way record 0 is
  // marked.
  static const Record none = [] {
    Record record{};
    record.picture = -1;
    return record;
  }();
  if (table.empty())
    return none;
  return index >= 0 && index < int(table.size()) ? table[size_t(index)] : table[0];
}

// The -1 for an empty table is an index that Incident and Offer turn into null, so a draw can be
// passed straight on to them.
int Draw(size_t count)
{
  return count ? sRandom(int(count)) : -1;
}

}  // namespace

void ReadTrainerTable(TextTokenizer& tokens, LanguagePair<CareerTrainer>& trainers)
{
  const char* what = "Trainer";
  ReadRows(
      tokens, trainers, what,
      [](TableRow& row, CareerTrainer& t) {
        bool read = OfferedColumns(row, t) && row.Int(t.number, 0, INT_MAX);
        // `read` is tested first, so no further column is read once one has failed.
        for (int32_t& rating : t.ratings)
          read = read && row.Int(rating, 0, kPercent);
        return read && row.String(t.firstName, sCountOf(t.firstName)) &&
               row.String(t.lastName, sCountOf(t.lastName));
      },
      [](TableRow& row, CareerTrainer& de, CareerTrainer& en) {
        return TextPair(row, &CareerTrainer::title, de, en) && TextPair(row, &CareerTrainer::description, de, en);
      });
  // Checking the German table is enough: picture, league and fee were copied from it to the
  // English one. The same goes for sponsors.
  CheckOffered(trainers.Table(0), what);
}

void ReadSponsorTable(TextTokenizer& tokens, LanguagePair<CareerSponsor>& sponsors)
{
  const char* what = "Sponsoren";
  ReadRows(
      tokens, sponsors, what,
      [](TableRow& row, CareerSponsor& s) {
        // The names are read with the shared columns, so both languages show the same ones; only
        // text and description come in pairs.
        return OfferedColumns(row, s) && row.Int(s.quality, 0, kPercent) && row.Int(s.reliability, 0, kPercent) &&
               row.Int(s.number, 0, INT_MAX) && row.String(s.firstName, sCountOf(s.firstName)) &&
               row.String(s.lastName, sCountOf(s.lastName));
      },
      [](TableRow& row, CareerSponsor& de, CareerSponsor& en) {
        return TextPair(row, &CareerSponsor::text, de, en) && TextPair(row, &CareerSponsor::description, de, en);
      });
  CheckOffered(sponsors.Table(0), what);
}

// Reading also clears every `used` mark: no column fills it, so each record starts with 0. Stat
// and money changes have no range, as they may be negative.
void ReadIncidentTable(TextTokenizer& tokens, LanguagePair<CareerIncident>& incidents)
{
  ReadRows(
      tokens, incidents, "Ereignisse",
      [](TableRow& row, CareerIncident& c) {
        bool read = row.Int(c.league, 0, kLeagueCount) && row.Int(c.highestRank, 0, INT_MAX) &&
                    row.Int(c.lowestRank, 0, INT_MAX) && row.Int(c.blocked) && row.Int(c.lowestLevel, 0, INT_MAX) &&
                    row.Int(c.highestLevel, 0, INT_MAX);
        for (int32_t& change : c.statChanges)
          read = read && row.Int(change);
        return read && row.Int(c.moneyChange);
      },
      [](TableRow& row, CareerIncident& de, CareerIncident& en) {
        // Both languages are tested, since either text may be the one formatted with the money.
        return TextPair(row, &CareerIncident::text, de, en) && HoldsOneNumber(de.text) && HoldsOneNumber(en.text);
      });
}

// Unlike an incident, an offer must name a league from 1 to 3; 0 for any league is refused, and so
// is an amount below 1.
void ReadOfferTable(TextTokenizer& tokens, LanguagePair<MoneyOffer>& offers)
{
  ReadRows(
      tokens, offers, "Geldangebote",
      [](TableRow& row, MoneyOffer& o) { return row.Int(o.league, 1, kLeagueCount) && row.Int(o.amount, 1, INT_MAX); },
      [](TableRow& row, MoneyOffer& de, MoneyOffer& en) {
        return TextPair(row, &MoneyOffer::text, de, en) && HoldsOneNumber(de.text) && HoldsOneNumber(en.text);
      });
}

void ReadLevelTable(TextTokenizer& tokens, std::vector<LevelRecord>& levels)
{
  const char* what = "Levelstufen";
  levels.clear();
  tokens.SkipRecord();
  TableRow row(tokens);
  while (row.Begin()) {
    LevelRecord level{};
    bool read = row.Int(level.threshold, 0, INT_MAX);
    for (int32_t& points : level.talentPoints)
      read = read && row.Int(points, 0, kPercent);
    // Thresholds must rise strictly: after 100, another 100 is refused. The check for an empty
    // list keeps back() from being called before the first record is stored.
    if (!read || (!levels.empty() && level.threshold <= levels.back().threshold))
      BadRow(what);
    levels.push_back(level);
    row.End();
  }
  if (levels.size() < size_t(kMinLevels))
    sFatal("Zu wenige %s!!!\n", what);
}

void CareerTables::Read()
{
  // One tokenizer serves all five files, so each table must be read completely before the next
  // Open.
  TextTokenizer tokens;
  tokens.Open(kTrainerFile);
  ReadTrainerTable(tokens, trainers);
  tokens.Open(kSponsorFile);
  ReadSponsorTable(tokens, sponsors);
  tokens.Open(kIncidentFile);
  ReadIncidentTable(tokens, incidents);
  tokens.Open(kOfferFile);
  ReadOfferTable(tokens, offers);
  tokens.Open(kLevelFile);
  ReadLevelTable(tokens, levels);
}

void CareerTables::Free()
{
  trainers.Free();
  sponsors.Free();
  incidents.Free();
  offers.Free();
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<LevelRecord>().swap(levels);
}

// The levels are left out because they hold no texts.
void CareerTables::SetLanguage(int language)
{
  trainers.Select(language);
  sponsors.Select(language);
  incidents.Select(language);
  offers.Select(language);
}

const CareerTrainer& CareerTables::Trainer(int index) const
{
  return Bounded(trainers.Current(), index);
}

const CareerSponsor& CareerTables::Sponsor(int index) const
{
  return Bounded(sponsors.Current(), index);
}

// Not const, so that the caller can mark the record as used. The pointer is valid only until the
// tables are read again or freed.
CareerIncident* CareerTables::Incident(int index)
{
  std::vector<CareerIncident>& table = incidents.Current();
  return index >= 0 && index < int(table.size()) ? &table[size_t(index)] : nullptr;
}

const MoneyOffer* CareerTables::Offer(int index) const
{
  const std::vector<MoneyOffer>& table = offers.Current();
  return index >= 0 && index < int(table.size()) ? &table[size_t(index)] : nullptr;
}

int CareerTables::DrawIncident() const
{
  return Draw(incidents.Current().size());
}

int CareerTables::DrawOffer() const
{
  return Draw(offers.Current().size());
}
