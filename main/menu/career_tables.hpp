#pragma once
// The career's tables: trainers, sponsors, incidents, money offers (the
// first four language table pairs of the menu) and the level table. Each
// is a UTF-16 table of its own under "gamedata/", read with TextTokenizer
// and TableRow like the other game-data tables, one record a row behind a
// header, each row holding the texts of both languages. The menu reads
// them at every Enter and frees them at Exit.
//
// Trainers and sponsors: record 0 is the entry for none (picture -1, so
// that its menu sprite is the "none" picture 20 or 53, league 0, offered in
// every league, no fee). Every other record is offered in one league (1 to
// 3, the league + 1) and has a picture 0 to 31 that no other record has,
// since the screens identify an entry by its picture; a league offers at
// most 19 besides record 0. The screens start their list on trainer
// 8 x league + 1 and sponsor 5 x league + 1, so the tables hold the
// trainers of league L at 8L + 1 to 8L + 8 and its sponsors at 5L + 1 to
// 5L + 5.
//
// Incidents and money offers (pairs 3 and 4): every text holds exactly one
// "%d" (the money) and no other conversion, since the screens format it
// with one number. The level table holds at least three records (the level
// choice of a new profile reads records 0 to 2) with rising thresholds.
//
// A table that breaks these rules is refused as it is read, with a fatal
// error naming it.

#include "main/app/driver_record.hpp"
#include "main/menu/language_pair.hpp"

#include <cstdint>
#include <vector>

class TextTokenizer;

struct CareerTrainer {
  int32_t picture;  // menu sprite 21 + picture
  char16_t firstName[kNameLength];
  char16_t lastName[kNameLength];
  char16_t title[40];  // shown after text 246
  int32_t number;      // shown between texts 244 and 245
  int32_t ratings[4];  // one per athlete stat, 0 to 100
  int32_t league;      // the league + 1 that offers him
  int32_t fee;         // charged after each workout
  char16_t description[512];
};

struct CareerSponsor {
  int32_t picture;      // menu sprite 54 + picture
  int32_t quality;      // 0 to 100
  int32_t reliability;  // 0 to 100
  int32_t fee;          // charged for each service
  char16_t firstName[kNameLength];
  char16_t lastName[kNameLength];
  int32_t number;  // shown between texts 259 and 260
  int32_t league;  // the league + 1 that offers it
  char16_t text[60];  // shown after text 261
  char16_t description[512];
};

struct CareerIncident {
  char16_t text[384];  // with one %d for the money
  int32_t league;      // the league + 1 it happens in; 0 any
  // The overall rank indices and levels it needs; 0 no bound.
  int32_t highestRank, lowestRank;
  int32_t blocked;  // nonzero: it never happens
  int32_t lowestLevel, highestLevel;
  uint8_t used;
  int32_t statChanges[4];
  int32_t moneyChange;
};

struct MoneyOffer {
  char16_t text[256];  // with one %d for the amount
  int32_t league;      // the league + 1 it is offered in
  int32_t amount;
};

struct LevelRecord {
  int32_t threshold;        // the points that reach the level
  int32_t talentPoints[3];  // granted at the level, by difficulty 0 to 2
};

extern const char* const kTrainerFile;
extern const char* const kSponsorFile;
extern const char* const kIncidentFile;
extern const char* const kOfferFile;
extern const char* const kLevelFile;

// The readers of the five tables, over an opened tokenizer; each replaces
// what its tables held.
void ReadTrainerTable(TextTokenizer& tokens, LanguagePair<CareerTrainer>& trainers);
void ReadSponsorTable(TextTokenizer& tokens, LanguagePair<CareerSponsor>& sponsors);
void ReadIncidentTable(TextTokenizer& tokens, LanguagePair<CareerIncident>& incidents);
void ReadOfferTable(TextTokenizer& tokens, LanguagePair<MoneyOffer>& offers);
void ReadLevelTable(TextTokenizer& tokens, std::vector<LevelRecord>& levels);

class CareerTables {
public:
  // Reads the five tables from the archives.
  void Read();
  void Free();
  // The tables of language 1 English, any other German.
  void SetLanguage(int language);

  // Indices come from the save game's profiles and from random draws, so
  // every access is bounded: a trainer or sponsor outside the table is
  // record 0 (none); an incident or offer outside it is null.
  const CareerTrainer& Trainer(int index) const;
  const CareerSponsor& Sponsor(int index) const;
  CareerIncident* Incident(int index);
  const MoneyOffer* Offer(int index) const;
  int TrainerCount() const { return int(trainers.Current().size()); }
  int SponsorCount() const { return int(sponsors.Current().size()); }
  // A random index of the table; -1, drawing nothing, when it is empty.
  int DrawIncident() const;
  int DrawOffer() const;

  LanguagePair<CareerTrainer> trainers;
  LanguagePair<CareerSponsor> sponsors;
  LanguagePair<CareerIncident> incidents;
  LanguagePair<MoneyOffer> offers;
  std::vector<LevelRecord> levels;
};
