// The career tables: the content tool's tables read back in both
// languages, the rules a table must keep, and accesses bounded for indices
// from the save game and from random draws.
#include "base/core/random.hpp"
#include "main/menu/career_tables.hpp"
#include "tests/main/menu/menu_fixture.hpp"
#include "tools/content/menu_tables_content.hpp"

#include <functional>
#include <string>

namespace {

// The trainer columns that the cases vary. The fee and the ratings default to values the reader
// accepts, so a case names only what it wants to break. Where a case gives fewer than four
// ratings, the rest are zero: {1, 101} becomes 1, 101, 0, 0.
struct TrainerColumns {
  int picture, league, fee = 100;
  int ratings[4] = {50, 50, 50, 50};
};

// Writes one record in the column order that ReadTrainerTable reads: eight integers, then six
// texts. The 3 and the texts are the same in every record, so they can't be what makes one case
// differ from another.
void TrainerRow(DataTableWriter& w, const TrainerColumns& c)
{
  for (int value : {c.picture, c.league, c.fee, 3})
    w.Integer(value);
  for (int rating : c.ratings)
    w.Integer(rating);
  for (const char16_t* text : {u"Ada", u"Quarn", u"Technik", u"Technique", u"Beschreibung", u"Description"})
    w.String(text);
  w.EndRecord();
}

// Record 0, then `rows` more written by `row` (given the record number).
DataTableWriter Trainers(int rows, const std::function<TrainerColumns(int)>& row)
{
  // Record 0 stands for no trainer and has its own rule: picture -1, league 0 and fee 0, values
  // that are refused in later records. Its ratings stay at the default 50, which the reader
  // accepts.
  DataTableWriter w = TableWithHeader();
  TrainerRow(w, {.picture = -1, .league = 0, .fee = 0});
  for (int n = 1; n <= rows; n++)
    TrainerRow(w, row(n));
  return w;
}

// Reads the five tables in turn through one tokenizer, reopened for each file, and then checks
// fixed records and the switch of language.
TEST(CareerTables, TheContentToolsTablesReadInBothLanguages)
{
  CareerTables tables;
  TextTokenizer tokens;
  OpenContent(tokens, kTrainerFile);
  ReadTrainerTable(tokens, tables.trainers);
  OpenContent(tokens, kSponsorFile);
  ReadSponsorTable(tokens, tables.sponsors);
  OpenContent(tokens, kIncidentFile);
  ReadIncidentTable(tokens, tables.incidents);
  OpenContent(tokens, kOfferFile);
  ReadOfferTable(tokens, tables.offers);
  OpenContent(tokens, kLevelFile);
  ReadLevelTable(tokens, tables.levels);
  for (int league = 0; league < 3; league++) {
    // The loop counts leagues from 0, the tables from 1. The first trainers stand at records 1, 9
    // and 17, the first sponsors at 1, 6 and 11; record 0 is the entry for none and shifts them by
    // one.
    EXPECT_EQ(tables.Trainer(8 * league + 1).league, league + 1) << "the first trainer of league " << league;
    EXPECT_EQ(tables.Sponsor(5 * league + 1).league, league + 1) << "the first sponsor of league " << league;
  }
  EXPECT_EQ(tables.Trainer(0).fee, 0);
  EXPECT_EQ(tables.Sponsor(0).picture, -1);
  EXPECT_GE(tables.levels.size(), 3u);
  tables.SetLanguage(1);
  // Copied into a string of its own, because the same call gives the other language's title after
  // the switch back.
  std::u16string english = tables.Trainer(1).title;
  tables.SetLanguage(0);
  EXPECT_NE(english, std::u16string(tables.Trainer(1).title));
  // Names don't depend on the language: the current table is that of language 0, compared here
  // with record 1 of language 1.
  EXPECT_EQ(std::u16string(tables.Trainer(1).firstName), std::u16string(tables.trainers.Table(1)[1].firstName));
  ASSERT_NE(tables.Incident(0), nullptr);
  EXPECT_NE(std::u16string(tables.Incident(0)->text).find(u"%d"), std::u16string::npos);
}

TEST(CareerTables, TablesThatBreakTheRulesAreRefused)
{
  const char* const kBad = "Probleme beim Lesen der Trainer";
  // Each table breaks one rule and keeps the others, so the message shows which check refused it.
  // The 20 trainers, for example, have the pictures 1 to 20, all different and below 32, which
  // leaves only their number in league 2 to object to.
  const struct {
    const char* what;
    DataTableWriter table;
    const char* message;
  } cases[] = {
      {"20 trainers in one league", Trainers(20, [](int n) { return TrainerColumns{.picture = n, .league = 2}; }),
       "Zu viele Trainer in Liga 2!!!"},
      {"a picture twice", Trainers(2, [](int) { return TrainerColumns{.picture = 4, .league = 1}; }),
       "Bild 4 der Trainer gibt es zweimal!!!"},
      {"picture 32", Trainers(1, [](int) { return TrainerColumns{.picture = 32, .league = 1}; }), kBad},
      {"picture -1 beyond record 0", Trainers(1, [](int) { return TrainerColumns{.picture = -1, .league = 1}; }),
       kBad},
      {"league 0 beyond record 0", Trainers(1, [](int) { return TrainerColumns{.picture = 0, .league = 0}; }), kBad},
      {"league 4", Trainers(1, [](int) { return TrainerColumns{.picture = 0, .league = 4}; }), kBad},
      {"rating 101", Trainers(1, [](int) { return TrainerColumns{.picture = 0, .league = 1, .ratings = {1, 101}}; }),
       kBad},
      {"a negative fee", Trainers(1, [](int) { return TrainerColumns{.picture = 0, .league = 1, .fee = -1}; }),
       kBad},
      {"no record", TableWithHeader(), "Eintrag 0 der Trainer ist nicht der leere Eintrag!!!"},
  };
  for (const auto& c : cases) {
    // A new tokenizer and a new pair for each case, so that nothing a refused read leaves behind
    // reaches the next one.
    TextTokenizer tokens;
    Open(tokens, c.table);
    LanguagePair<CareerTrainer> trainers;
    SCOPED_TRACE(c.what);
    EXPECT_FATAL(ReadTrainerTable(tokens, trainers), c.message);
  }
  // A record 0 with a fee is no entry for none.
  DataTableWriter w = TableWithHeader();
  TrainerRow(w, {.picture = -1, .league = 0, .fee = 5});
  TextTokenizer tokens;
  Open(tokens, w);
  LanguagePair<CareerTrainer> trainers;
  EXPECT_FATAL(ReadTrainerTable(tokens, trainers), "Eintrag 0 der Trainer");
  // Nineteen a league are enough.
  Open(tokens, Trainers(19, [](int n) { return TrainerColumns{.picture = n, .league = 3}; }));
  ReadTrainerTable(tokens, trainers);
  // Nineteen rows and record 0 make 20 entries, although the refused read before used the same
  // pair.
  EXPECT_EQ(trainers.Table(1).size(), 20u);
}

// A text is taken when it holds exactly one plain %d. A doubled percent sign is a literal one and
// doesn't count, so "100%% sure: %d." passes, while a second %d, another conversion, a width or a
// percent sign at the end is refused.
TEST(CareerTables, IncidentAndOfferTextsHoldOneNumber)
{
  const struct {
    std::u16string text;
    bool taken;
  } cases[] = {
      {u"Costs %d.", true},       {u"100%% sure: %d.", true}, {u"No number.", false},
      {u"%d and %d.", false},     {u"A %s.", false},          {u"Cut %", false},
      {u"%5d wide.", false},
  };
  for (const auto& c : cases) {
    DataTableWriter incidents = TableWithHeader();
    for (int value : {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -50})
      incidents.Integer(value);
    incidents.String(u"Kostet %d.");
    // The case's text goes into the second language here and into the first one in the offers
    // below, with a valid text in the other column. Between them the two tables show that both
    // languages are checked.
    incidents.String(c.text);
    incidents.EndRecord();
    DataTableWriter offers = TableWithHeader();
    offers.Integer(2);
    offers.Integer(500);
    offers.String(c.text);
    offers.String(u"Bietet %d.");
    offers.EndRecord();
    TextTokenizer tokens;
    LanguagePair<CareerIncident> incidentPair;
    LanguagePair<MoneyOffer> offerPair;
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    if (c.taken) {
      Open(tokens, incidents);
      ReadIncidentTable(tokens, incidentPair);
      EXPECT_EQ(incidentPair.Table(1).size(), 1u);
      Open(tokens, offers);
      ReadOfferTable(tokens, offerPair);
      EXPECT_EQ(std::u16string(offerPair.Table(0)[0].text), c.text);
    } else {
      Open(tokens, incidents);
      EXPECT_FATAL(ReadIncidentTable(tokens, incidentPair), "Ereignisse");
      Open(tokens, offers);
      EXPECT_FATAL(ReadOfferTable(tokens, offerPair), "Geldangebote");
    }
  }
}

TEST(CareerTables, LevelsRiseFromAtLeastThree)
{
  // Builds a level table with one record for each threshold: the threshold itself, then the talent
  // points 5, 4 and 3.
  auto levels = [](std::initializer_list<int> thresholds) {
    DataTableWriter w = TableWithHeader();
    for (int threshold : thresholds) {
      for (int value : {threshold, 5, 4, 3})
        w.Integer(value);
      w.EndRecord();
    }
    return w;
  };
  std::vector<LevelRecord> table;
  TextTokenizer tokens;
  Open(tokens, levels({0, 100}));
  EXPECT_FATAL(ReadLevelTable(tokens, table), "Zu wenige Levelstufen!!!");
  // Three records are enough, but the thresholds must rise strictly, so the repeated 100 is
  // refused; with 250 in its place the table is read.
  Open(tokens, levels({0, 100, 100}));
  EXPECT_FATAL(ReadLevelTable(tokens, table), "Probleme beim Lesen der Levelstufen");
  Open(tokens, levels({0, 100, 250}));
  ReadLevelTable(tokens, table);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table[2].talentPoints[2], 3);
}

TEST(CareerTables, IndicesOutsideATableAreBounded)
{
  CareerTables tables;
  EXPECT_EQ(tables.Trainer(3).picture, -1) << "no table: the entry for none";
  EXPECT_EQ(tables.Sponsor(0).fee, 0);
  TextTokenizer tokens;
  OpenContent(tokens, kTrainerFile);
  ReadTrainerTable(tokens, tables.trainers);
  OpenContent(tokens, kOfferFile);
  ReadOfferTable(tokens, tables.offers);
  // Below the table, one past its end and far beyond it. Comparing addresses shows that the very
  // entry for none comes back, not a copy or a similar record.
  for (int index : {-1, tables.TrainerCount(), 1 << 30})
    EXPECT_EQ(&tables.Trainer(index), &tables.Trainer(0)) << index;
  EXPECT_EQ(tables.Incident(0), nullptr);
  // Offers have no entry for none: record 0 is a real offer, so an index outside the table gives a
  // null pointer that callers must check.
  EXPECT_EQ(tables.Offer(-1), nullptr);
  EXPECT_EQ(tables.Offer(int(tables.offers.Current().size())), nullptr);
  EXPECT_NE(tables.Offer(0), nullptr);

  // An empty table draws nothing, and takes no random number.
  sSetRandomSeed(5);
  // No incidents were read into these tables. Had the draw used up a random number, the next bits
  // would be the second number after seed 5 and differ from the first one, drawn below after
  // seeding again.
  EXPECT_EQ(tables.DrawIncident(), -1);
  int next = sRandomBits();
  sSetRandomSeed(5);
  EXPECT_EQ(sRandomBits(), next);
  int drawn = tables.DrawOffer();
  EXPECT_GE(drawn, 0);
  EXPECT_LT(drawn, int(tables.offers.Current().size()));
}

}  // namespace
