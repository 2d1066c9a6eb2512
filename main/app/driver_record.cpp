/*
 * Holds the driver data and moves it to and from the word stream of a save game. DriverProfile
 * extends DriverRecord: its Reset calls the base version first, its Read and Write call it last.
 * None of these is virtual, so a call through a DriverRecord reference handles just the base part.
 * Read takes later additions only from versions that have them, while Write puts out the newest
 * layout; both must keep the same field order. The award accessors and VisitStats share one byte
 * layout.
 */
#include "main/app/driver_record.hpp"

#include "base/core/word_cursor.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/app/text_table.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// A byte field travels as its sign-extended value in a whole word and is
// read back from the word's low byte.
void WriteByte(sWordWriter& w, uint8_t value)
{
  w.Int(int8_t(value));
}

uint8_t ReadByte(sWordReader& r)
{
  return uint8_t(r.Word());
}

constexpr int kRecordVersion = 7;
constexpr int kProfileVersion = 14;
constexpr int kNameBytes = kNameLength * 2;

// Talents travel in the order downhill, giant slalom, slalom, super-G.
constexpr int kTalentOrder[4] = {0, 2, 3, 1};
// Equipment slots in stream order; versions 3 and 4 end before slot 2.
constexpr int kSlotOrder[kEquipmentSlots] = {0, 1, 3, 4, 5, 6, 7, 2, 8, 9, 10};
constexpr int kSlotsBeforeVersion5 = 7;

// The articles that count for the equipment score: slot, shop category,
// weight.
struct ScoreRow {
  int slot, category, weight;
};
// The weights add up to 40, which is the 200 / 5 of EquipmentScore; change one and the scale
// shifts unless the other follows. Slots 1, 2 and 10 have no row and do not affect the score.
constexpr ScoreRow kScoreRows[] = {
    {0, 0, 15}, {3, 1, 10}, {4, 5, 5}, {9, 2, 3}, {7, 6, 3}, {8, 9, 2}, {6, 4, 1}, {5, 3, 1},
};

void WriteName(sWordWriter& w, const char16_t* name)
{
  w.Int(kNameBytes);
  w.Bytes(name, kNameBytes);
}

// A length word, then that many bytes padded to whole words. The field is
// terminated whatever the stream holds.
bool ReadName(sWordReader& r, char16_t* name)
{
  int length = r.Int();
  if (length < 0 || length > kNameBytes)
    return false;
  std::memset(name, 0, kNameBytes);
  // The padding after length 6 is 2 bytes; after length 8 it is (4 - 0) % 4 = 0.
  if (!r.Bytes(name, size_t(length)) || !r.Skip(size_t((4 - length % 4) % 4)))
    return false;
  // A stored length of 120 fills the field, so the 60th character gives way to the terminator.
  name[kNameLength - 1] = 0;
  return true;
}

// The statistics of one league in stream order: for each of five rows the
// two placing bytes and three pairs of cup bytes, then the four trailing
// bytes (from version 12).
template <class Placing, class Cup, class Visit>
void VisitStats(Placing& p, Cup& c, bool trailing, Visit visit)
{
  // Row 1 visits title bytes 1 and 6, then podium bytes 3, 18, 4, 19, 5 and 20. Five rows of 8
  // make 40 bytes, and the trailing 4 complete the 11 + 33. Reader and writer both come through
  // here, so a new order keeps them in step with each other but not with records already saved.
  for (int i = 0; i < 5; i++) {
    visit(p.bytes[i]);
    visit(p.bytes[5 + i]);
    for (int k = 0; k < 3; k++) {
      visit(c.bytes[3 * i + k]);
      visit(c.bytes[15 + 3 * i + k]);
    }
  }
  if (!trailing)
    return;
  visit(p.bytes[10]);
  visit(c.bytes[30]);
  visit(c.bytes[31]);
  visit(c.bytes[32]);
}

}  // namespace

void CopyName(char16_t* dest, int size, const char16_t* text)
{
  // Stops at size - 1 characters to leave room for the terminator; a null text gives an empty
  // field. The second loop zeroes the rest, because WriteName saves the entire field.
  int n = 0;
  for (; n < size - 1 && text && text[n]; n++)
    dest[n] = text[n];
  for (; n < size; n++)
    dest[n] = 0;
}

bool EquipmentChoice::Read(sWordReader& r)
{
  if (r.Int() != 1)
    return false;
  int32_t article = r.Int();
  int32_t colour = r.Int();
  if (article < 0 || article >= 30 || !r.Ok())
    return false;
  item = article;
  variant = colour;
  return true;
}

void EquipmentChoice::Write(sWordWriter& w) const
{
  w.Int(1);
  w.Int(item);
  w.Int(variant);
}

void DisciplineTalents::Set(int downhill, int superG, int giantSlalom, int slalom)
{
  values[0] = downhill;
  values[1] = superG;
  values[2] = giantSlalom;
  values[3] = slalom;
}

void AthleteStats::Set(float a, float b, float c, float d)
{
  values[0] = a;
  values[1] = b;
  values[2] = c;
  values[3] = d;
}

void AthleteStats::Reset()
{
  Set(5.0f, 5.0f, 5.0f, 5.0f);
}

void DriverRecord::Reset()
{
  human = 0;
  marker = 255;
  id = -1;
  std::memset(firstName, 0, sizeof firstName);
  std::memset(lastName, 0, sizeof lastName);
  nation = 1;
  difficulty = 0;
  ClearEquipment();
  talents.Set(0, 0, 0, 0);
  athlete.Reset();
  rating = 0;
}

void DriverRecord::CopyFrom(const DriverRecord& source, int newId)
{
  marker = 255;
  id = newId;
  std::memcpy(firstName, source.firstName, sizeof firstName);
  std::memcpy(lastName, source.lastName, sizeof lastName);
  nation = source.nation;
  difficulty = source.difficulty;
  rating = source.rating;
  for (int i = 0; i < kEquipmentSlots; i++)
    equipment[i].CopyFrom(source.equipment[i]);
  talents = source.talents;
  athlete = source.athlete;
}

void DriverRecord::ClearEquipment()
{
  for (EquipmentChoice& choice : equipment)
    choice = {0, 0};
}

int DriverRecord::EquipmentScore(const ShopCatalog& shop) const
{
  int sum = 0;
  for (const ScoreRow& row : kScoreRows) {
    // GetItem gets a running number with 30 articles per category: slot 3 with article 4 asks for
    // 1 * 30 + 4 = 34. The range test keeps an article from reaching into a neighbouring category.
    int article = equipment[row.slot].item;
    const ShopItem* item = article >= 0 && article < 30 ? shop.GetItem(row.category * 30 + article) : nullptr;
    sum += row.weight * (item ? item->values[0] : 0);
  }
  // Multiplying before the integer division keeps precision: quality 70 in all eight rows sums to
  // 2800, and 2800 * 5 / 200 = 70, the weighted mean.
  return sum * 5 / 200;
}

bool DriverRecord::Read(sWordReader& r)
{
  // Fields a version lacks keep what the record held on entry; DriverProfile::Read has reset them
  // by then. A failed read can leave the record partly overwritten.
  int version = r.Int();
  if (version < 1 || version > kRecordVersion)
    return false;
  if (version >= 2)
    human = ReadByte(r);
  id = r.Int();
  if (version >= 6)
    nation = r.Int();
  if (version >= 7)
    difficulty = r.Int();
  if (!ReadName(r, firstName) || !ReadName(r, lastName))
    return false;
  for (int t : kTalentOrder)
    talents.values[t] = r.Int();
  rating = r.Float();
  if (version >= 4) {
    for (float& value : athlete.values)
      value = r.Float();
  } else {
    r.Skip(5 * 4);
  }
  int slots = version >= 5 ? kEquipmentSlots : version >= 3 ? kSlotsBeforeVersion5 : 0;
  for (int i = 0; i < slots; i++)
    if (!equipment[kSlotOrder[i]].Read(r))
      return false;
  return r.Ok();
}

void DriverRecord::Write(sWordWriter& w) const
{
  // The 109 words are 5 for the head, 2 * 31 for the names, 4 talents, the rating, 4 athlete
  // values and 11 * 3 for the equipment. A changed layout needs a new version number and a
  // matching branch in Read.
  w.Int(kRecordVersion);
  WriteByte(w, human);
  w.Int(id);
  w.Int(nation);
  w.Int(difficulty);
  WriteName(w, firstName);
  WriteName(w, lastName);
  for (int t : kTalentOrder)
    w.Int(talents.values[t]);
  w.Float(rating);
  for (float value : athlete.values)
    w.Float(value);
  for (int slot : kSlotOrder)
    equipment[slot].Write(w);
}

void PlacingStats::Clear()
{
  std::memset(bytes, 0, sizeof bytes);
}

void CupStats::Clear()
{
  std::memset(bytes, 0, sizeof bytes);
}

namespace {
int ClampLeague(int league)
{
  return std::clamp(league, 0, 2);
}
int ClampSeries(int series)
{
  return std::clamp(series, 0, 4);
}
int ClampPlace(int place)
{
  return std::clamp(place, 0, 2);
}
// A league's placing bytes: series titles 0-4, special titles 5-9, the
// overall title 10. Its cup bytes: series podiums 0-14, special podiums
// 15-29, overall podium 30-32, three places each.
constexpr int kSpecialTitles = 5, kOverallTitle = 10, kSpecialPodiums = 15, kOverallPodium = 30;
}  // namespace

uint8_t& DriverProfile::SeriesTitle(int league, int series)
{
  return placing[ClampLeague(league)].bytes[ClampSeries(series)];
}

uint8_t& DriverProfile::SpecialTitle(int league, int series)
{
  return placing[ClampLeague(league)].bytes[kSpecialTitles + ClampSeries(series)];
}

uint8_t& DriverProfile::OverallTitle(int league)
{
  return placing[ClampLeague(league)].bytes[kOverallTitle];
}

uint8_t& DriverProfile::SeriesPodium(int league, int series, int place)
{
  return cups[ClampLeague(league)].bytes[3 * ClampSeries(series) + ClampPlace(place)];
}

uint8_t& DriverProfile::SpecialPodium(int league, int series, int place)
{
  // Series 2, place 1 gives byte 15 + 3 * 2 + 1 = 22, which VisitStats reaches in row 2 with k =
  // 1.
  return cups[ClampLeague(league)].bytes[kSpecialPodiums + 3 * ClampSeries(series) + ClampPlace(place)];
}

uint8_t& DriverProfile::OverallPodium(int league, int place)
{
  return cups[ClampLeague(league)].bytes[kOverallPodium + ClampPlace(place)];
}

void DriverProfile::Reset()
{
  DriverRecord::Reset();
  money = points = bet = leagueReached = sponsorIndex = trainerIndex = 0;
  overallRank = -1;
  racePlace = cupPlace = offerIndex = incidentIndex = -1;
  std::memset(waxStock, 0, sizeof waxStock);
  std::memset(participation, 0, sizeof participation);
  participationChanged = 0;
  for (int l = 0; l < 3; l++) {
    placing[l].Clear();
    cups[l].Clear();
  }
  workoutDone = skiServiceDone = preparationActive = offerPending = feeUnpaid = sponsorLost = feePaid = sponsorFeeSettled = betPlaced = levelGained = declineDue = 0;
  noRaceYet = 1;
}

void DriverProfile::InitNew()
{
  Reset();
  human = 1;
  CopyName(firstName, kNameLength, GetText(355));
  CopyName(lastName, kNameLength, GetText(356));
  waxStock[0] = 20;
  waxStock[10] = 20;
}

void DriverProfile::UnlockAll()
{
  // Works on an existing profile without a Reset, so money, points, league, wax stock and awards
  // stay.
  workoutDone = skiServiceDone = preparationActive = offerPending = feeUnpaid = sponsorLost = feePaid = sponsorFeeSettled = betPlaced = levelGained = 0;
  bet = trainerIndex = 0;
  overallRank = 72;
  noRaceYet = 1;
  racePlace = cupPlace = offerIndex = incidentIndex = -1;
  std::memset(participation, 1, kCalendarPositions);
}

int DriverProfile::NextUnlocked(int position) const
{
  // A negative start searches from 0, and a start of 40 or more finds nothing. The start itself
  // counts, so a caller moving on passes the last result + 1.
  for (int p = position < 0 ? 0 : position; p < kCalendarPositions; p++)
    if (participation[p])
      return p;
  return -1;
}

bool DriverProfile::Read(sWordReader& r)
{
  int version = r.Int();
  if (version < 1 || version > kProfileVersion)
    return false;
  // Follows the version test, so an unknown version leaves the profile untouched, and precedes the
  // fields, so whatever an older record lacks has its default, such as noRaceYet 1 before version
  // 13.
  Reset();
  money = r.Int();
  points = r.Int();
  if (version >= 2) {
    bet = r.Int();
    cupPlace = r.Int();
    racePlace = r.Int();
    trainerIndex = r.Int();
    overallRank = r.Int();
    workoutDone = ReadByte(r);
    skiServiceDone = ReadByte(r);
    offerPending = ReadByte(r);
  }
  // The branches from here on follow the stream, not the version numbers: the participation block
  // of version 3 comes after the flag of version 13. Sorting them by version would read the wrong
  // words.
  if (version >= 4)
    offerIndex = r.Int();
  if (version >= 6)
    incidentIndex = r.Int();
  if (version >= 5) {
    feeUnpaid = ReadByte(r);
    sponsorLost = ReadByte(r);
    feePaid = ReadByte(r);
    sponsorFeeSettled = ReadByte(r);
    preparationActive = ReadByte(r);
  }
  if (version >= 7) {
    betPlaced = ReadByte(r);
    sponsorIndex = r.Int();
    leagueReached = r.Int();
    r.Skip(4);  // the wax stock's count word
    for (int32_t& value : waxStock)
      value = r.Int();
  }
  if (version >= 10)
    levelGained = ReadByte(r);
  if (version >= 13)
    noRaceYet = ReadByte(r);
  if (version >= 3) {
    int count = r.Int();
    if (count < 0 || count > kCalendarPositions)
      return false;
    // Reset left the flags 0, so only set ones need storing, any non-zero word as 1.
    for (int i = 0; i < count; i++)
      if (r.Word())
        participation[i] = 1;
  }
  if (version >= 8)
    r.Skip(4);
  // Versions 9 to 11 lack the four trailing bytes, which then keep the 0 from Reset.
  if (version >= 9)
    for (int l = 0; l < 3; l++)
      VisitStats(placing[l], cups[l], version >= 12, [&](uint8_t& b) { b = ReadByte(r); });
  if (version >= 14)
    declineDue = ReadByte(r);
  // A damaged driver record leaves the stream out of step: it fails the
  // profile too.
  return DriverRecord::Read(r) && r.Ok() && CareerInRange();
}

// The career values the screens index tables and lists with.
bool DriverProfile::CareerInRange() const
{
  // The difficulty tested below arrives with the base record, so this check has to run after
  // DriverRecord::Read.
  auto place = [](int value) { return value >= -1 && value < 48; };
  return leagueReached >= 0 && leagueReached <= 3 && difficulty >= 0 && difficulty <= 2 && place(racePlace) &&
         place(cupPlace) && bet >= 0 && std::all_of(std::begin(waxStock), std::end(waxStock), [](int v) { return v >= 0; });
}

void DriverProfile::Write(sWordWriter& w) const
{
  w.Int(kProfileVersion);
  // The order is that of Read, not of the declaration: cupPlace goes before racePlace.
  for (int32_t value : {money, points, bet, cupPlace, racePlace, trainerIndex, overallRank})
    w.Int(value);
  for (uint8_t value : {workoutDone, skiServiceDone, offerPending})
    WriteByte(w, value);
  w.Int(offerIndex);
  w.Int(incidentIndex);
  for (uint8_t value : {feeUnpaid, sponsorLost, feePaid, sponsorFeeSettled, preparationActive, betPlaced})
    WriteByte(w, value);
  w.Int(sponsorIndex);
  w.Int(leagueReached);
  w.Int(20);
  for (int32_t value : waxStock)
    w.Int(value);
  WriteByte(w, levelGained);
  WriteByte(w, noRaceYet);
  w.Int(kCalendarPositions);
  for (int i = 0; i < kCalendarPositions; i++)
    WriteByte(w, participation[i]);
  w.Int(0);
  for (int l = 0; l < 3; l++)
    VisitStats(placing[l], cups[l], true, [&](uint8_t b) { WriteByte(w, b); });
  WriteByte(w, declineDue);
  DriverRecord::Write(w);
}
