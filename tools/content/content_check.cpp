#include "tools/content/content_check.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/types.hpp"
#include "base/draw/animation_script.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/sys/music_stream.hpp"
#include "base/sys/sound_bank.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/app/cup_table.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/league_system.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/texture_puzzler.hpp"
#include "main/app/text_table.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/app/time_table.hpp"
#include "main/menu/award_display.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_tables.hpp"
#include "main/menu/gui/alpine_mountain.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/race_levels.hpp"
#include "main/race/skier_physics.hpp"
#include "main/show/course_objects.hpp"
#include "main/show/start_crew.hpp"
#include "tools/content/award_content.hpp"
#include "tools/content/content_output.hpp"
#include "tools/content/course_objects_content.hpp"
#include "tools/content/crew_content.hpp"
#include "tools/content/font_content.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/race_banks.hpp"
#include "tools/content/sprite_banks.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fatal error of a reader ends only the check of that file.
struct ReaderFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool EndsWith(const std::string& text, const char* suffix)
{
  size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool CheckSoundBank(const uint8_t* data, size_t size)
{
  int count = 0;
  static sSoundBankEntry entries[256];
  return ReadSoundBank(data, size, entries, sCountOf(entries), &count) && count > 0;
}

// Opens the data as the race and the menu open their music, and decodes the
// start of it.
bool CheckOggVorbis(const uint8_t* data, size_t size)
{
  sSoundEngine engine;
  engine.OpenStreamChannel(0, true, false, 44100);
  bool ok = engine.OpenStream(0, data, int(size));
  if (ok) {
    static int16_t frames[2 * 4096];
    engine.LockStreams();
    FillStreamFrames(frames, 4096);
    engine.UnlockStreams();
    ok = std::any_of(std::begin(frames), std::end(frames), [](int16_t s) { return s != 0; });
  }
  engine.CloseStream(0);
  engine.CloseStreamChannel(0);
  return ok;
}

// A text table holds all 873 entries (an unused id as an empty text).
bool CheckTextTable(const uint8_t* data, size_t size)
{
  int entries = 0;
  FreeTextTable(ParseTextTable(data, size, &entries));
  return size >= 2 && data[0] == 0xFF && data[1] == 0xFE && entries == kTextCount;
}

// A data table reads to its end; an unclosed string is the reader's fatal
// error.
bool CheckDataTable(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  tokens.OpenBytes(data, size);
  while (tokens.Next() != TextTokenizer::kEndOfText) {
  }
  return size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
}

// Every venue, discipline and level has its times: splits before the
// finish, a base time, and gaps in order.
bool CheckTimeTable(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  tokens.OpenBytes(data, size);
  sTimeTable table;
  table.Read(tokens);
  for (int venue = 0; venue < kTimeVenues; venue++)
    for (int discipline = 0; discipline < kTimeDisciplines; discipline++)
      for (int level = 0; level < kTimeLevels; level++) {
        const float* v = table.Get(venue, discipline, level);
        if (!(v[TV_SPLIT1] > 0 && v[TV_SPLIT1] < v[TV_SPLIT2] && v[TV_SPLIT2] < v[TV_BASE] && v[TV_GAP_LOW] >= 0 &&
              v[TV_GAP_LOW] <= v[TV_GAP_HIGH]))
          return false;
      }
  return true;
}

bool HasCourse(int venue, int discipline)
{
  VenueList venues;
  venues.Init(discipline);
  return std::find(venues.list, venues.list + venues.count, venue) != venues.list + venues.count;
}

// Every row is taken, every event is raced on a course of its discipline,
// and each league's season fits the career's calendar with one position
// per event (no two events of a league share a date).
bool CheckCupTable(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  tokens.OpenBytes(data, size);
  auto table = std::make_unique<CupTable>();
  if (ReadCupTable(tokens, *table) != 0 || table->count == 0)
    return false;
  for (int i = 0; i < table->count; i++)
    if (!HasCourse(table->events[i].venue, table->events[i].discipline))
      return false;
  auto leagues = std::make_unique<LeagueSystem>();
  leagues->LoadCalendar(*table);
  for (League& league : leagues->leagues) {
    int events = league.EventCount();
    if (events == 0 || events > kCalendarPositions || !league.NthEventByDate(events - 1, nullptr, nullptr))
      return false;
  }
  return true;
}

// ---- the menu's tables, each read by its reader (which is fatal for a
// table it refuses) and held to what the menu's screens ask of it

TextTokenizer& Tokens(TextTokenizer& tokens, const uint8_t* data, size_t size)
{
  tokens.OpenBytes(data, size);
  return tokens;
}

bool CheckComputerDrivers(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  auto drivers = std::make_unique<DriverRecord[]>(kComputerDrivers);
  int count = 0;
  ReadComputerDriverTable(Tokens(tokens, data, size), drivers.get(), count);
  return count == kComputerDrivers;
}

bool CheckStandardDrivers(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  DriverRecord drivers[kStandardDrivers];
  int count = 0;
  ReadStandardDriverTable(Tokens(tokens, data, size), drivers, count);
  return count == kStandardDrivers;
}

using HeldSprites = std::unique_ptr<sSpriteHandler, sReleaseObject>;

// The shop's sprite set and picture list from the archives; null when the
// set is missing or of another class. A broker must exist.
HeldSprites LoadShopSprites()
{
  sSimpleObject* set = sBrokerInstance->LoadFile(kShopSpriteFile);
  if (set && set->GetClass() == sClassCode::SpriteHandler)
    return HeldSprites(static_cast<sSpriteHandler*>(set));
  sRelease(set);
  return nullptr;
}

std::string LoadShopPictureList()
{
  int size = 0;
  void* data = LoadPackFile(kShopPictureListFile, &size);
  std::string list = data ? std::string(static_cast<const char*>(data), size_t(size)) : std::string();
  sFreeMem(data);
  return list;
}

// Every line names a sprite of the set, and the set holds no more.
bool CheckShopPictureList(const uint8_t* data, size_t size)
{
  LevelBroker broker;
  HeldSprites sprites = LoadShopSprites();
  if (!sprites)
    return false;
  ShopPictures pictures(*sprites, reinterpret_cast<const char*>(data), size);
  return sprites->SpriteCount() == int(std::count(data, data + size, uint8_t('\n')));
}

int ShopCategoryOf(const std::string& name)
{
  for (int category = 0; category < SC_COUNT; category++)
    if (name == kShopFiles[category])
      return category;
  return -1;
}

// A category's table reads into its block with every picture found, and
// holds at least two articles (several shop pages offer all but the last).
bool CheckShopTable(int category, const uint8_t* data, size_t size)
{
  LevelBroker broker;
  HeldSprites sprites = LoadShopSprites();
  if (!sprites)
    return false;
  std::string list = LoadShopPictureList();
  ShopPictures pictures(*sprites, list.data(), list.size());
  auto shop = std::make_unique<ShopCatalog>();
  TextTokenizer tokens;
  ReadShopTable(Tokens(tokens, data, size), *shop, category, category < kPricedShopFiles, pictures);
  return shop->Count(category) >= 2;
}

// Every place of every league wins a prize.
bool CheckCompetitionPrizes(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  CompetitionPrizeTable table;
  ReadCompetitionPrizeTable(Tokens(tokens, data, size), table);
  for (const auto& league : table.entries)
    for (const CompetitionPrize& prize : league)
      if (prize.money <= 0 || prize.points <= 0)
        return false;
  return true;
}

// Each league's overall ranking (cup 0) and series ranking (cup 1) pay
// their three places.
bool CheckCupPrizes(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  CupPrizeTable table;
  ReadCupPrizeTable(Tokens(tokens, data, size), table);
  for (const auto& tier : table.entries)
    for (int cup = 0; cup < 2; cup++)
      for (const CupPrize& prize : tier[cup])
        if (prize.money <= 0 || prize.points <= 0)
          return false;
  return true;
}

bool CheckQuickStartPresets(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  QuickStartPreset presets[kQuickStartPresets];
  return ReadQuickStartPresetTable(Tokens(tokens, data, size), presets, kStandardDrivers) == kQuickStartPresets;
}

// Every help text has a title and a body in both languages.
bool CheckInfoTexts(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  LanguagePair<InfoText> texts;
  ReadInfoTextTable(Tokens(tokens, data, size), texts);
  for (int language : {0, 1})
    for (const InfoText& text : texts.Table(language))
      if (!text.title[0] || !text.body[0])
        return false;
  return true;
}

bool CheckWaxTypes(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  std::vector<WaxType> types;
  ReadWaxTypeTable(Tokens(tokens, data, size), types);
  return true;
}

// Record n of each league's block lies in that league: the screens start
// their lists at its first record.
template <class Record>
bool LeagueBlocks(const std::vector<Record>& table, int perLeague)
{
  for (size_t n = 1; n < table.size(); n++)
    if (table[n].league != int(n - 1) / perLeague + 1)
      return false;
  return table.size() == size_t(1 + 3 * perLeague);
}

bool CheckTrainers(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  LanguagePair<CareerTrainer> trainers;
  ReadTrainerTable(Tokens(tokens, data, size), trainers);
  return LeagueBlocks(trainers.Table(0), 8);
}

bool CheckSponsors(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  LanguagePair<CareerSponsor> sponsors;
  ReadSponsorTable(Tokens(tokens, data, size), sponsors);
  return LeagueBlocks(sponsors.Table(0), 5);
}

bool CheckIncidents(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  LanguagePair<CareerIncident> incidents;
  ReadIncidentTable(Tokens(tokens, data, size), incidents);
  return !incidents.Table(0).empty();
}

bool CheckOffers(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  LanguagePair<MoneyOffer> offers;
  ReadOfferTable(Tokens(tokens, data, size), offers);
  return !offers.Table(0).empty();
}

bool CheckLevels(const uint8_t* data, size_t size)
{
  TextTokenizer tokens;
  std::vector<LevelRecord> levels;
  ReadLevelTable(Tokens(tokens, data, size), levels);
  return true;
}

// A whole UTF-16 text (the credits).
bool CheckUnicodeText(const uint8_t* data, size_t size)
{
  return size > 2 && size % 2 == 0 && data[0] == 0xFF && data[1] == 0xFE;
}

// The level's course objects fit the course of the discipline the level
// table gives it (a level the table does not name has none to check).
bool CheckCourseObjects(const std::string& name, const LevelData& level)
{
  const std::string stem = name.substr(0, name.size() - 4);
  for (int number = 0; number < kRaceLevels; number++) {
    if (stem != RaceLevelName(number))
      continue;
    const std::string file = stem + ".obs";
    int size = 0;
    void* data = LoadPackFile(file.c_str(), &size);
    int discipline = LevelTableDiscipline(number);
    CourseObjects objects;
    bool fits = data && !objects.Read(static_cast<const uint8_t*>(data), size_t(size),
                                      level.courses[discipline].nodeCount, discipline == Slalom);
    sFreeMem(data);
    return fits;
  }
  return true;
}

// A level file reads with the race's landscape, its course objects fit,
// and each course the level table names for it has the gates the physics
// needs.
bool CheckLevelFile(const std::string& name, const uint8_t* data, size_t size)
{
  LevelBroker broker;
  auto landscape = std::make_unique<Landscape>();
  landscape->Create(2048, 1024, 2.0f);
  auto level = std::make_unique<LevelData>();
  level->SetDefaults();
  level->landscape = landscape.get();
  sWordReader in(data, size);
  if (!level->ReadFile(in, name.c_str()))
    return false;
  if (!CheckCourseObjects(name, *level))
    return false;
  for (int venue = 0; venue < kRaceVenues; venue++)
    for (int discipline = 0; discipline < kDisciplineCount; discipline++) {
      const char* levelName = RaceLevelName(RaceLevelNumber(venue, discipline));
      if (levelName && name == std::string(levelName) + ".mnt" &&
          level->courses[discipline].nodeCount < SkierPhysics::kMinGates)
        return false;
    }
  return true;
}

// Every level the level table names is in the archives.
int CheckLevelTable()
{
  int failures = 0;
  for (int level = 0; level < kRaceLevels; level++) {
    std::string file = std::string(RaceLevelName(level)) + ".mnt";
    int size = 0;
    void* data = LoadPackFile(file.c_str(), &size);
    if (!data) {
      std::fprintf(stderr, "mkcontent --check: %s: missing level of the level table\n", file.c_str());
      failures++;
    }
    sFreeMem(data);
  }
  return failures;
}

bool CheckAnimationScript(const uint8_t* data, size_t size)
{
  std::string text(reinterpret_cast<const char*>(data), size);
  sAnimationScript script;
  return script.ParseText(text.c_str()) && script.Count() > 0;
}

bool CheckTextureRegions(const uint8_t* data, size_t size)
{
  TexturePuzzler puzzler;
  return puzzler.ParseRegions(data, size, "gamedata/shop/texturkoordinaten_u.txt");
}

// The menu's mountain reads whole from it.
bool CheckMenuHeightmap(const uint8_t* data, size_t size)
{
  sAlpineMountain mountain;
  return mountain.Build(data, size) && size == sAlpineMountain::kHeightmapBytes;
}

struct Reader {
  const char* suffix;
  bool (*check)(const uint8_t* data, size_t size);
};

// The game's reader of each kind of file, by the end of its name.
const Reader kReaders[] = {
    {".snd", CheckSoundBank},
    {".ogg", CheckOggVorbis},
    {"gamedata/demo_ingame_deutsch.txt", CheckTextTable},
    {"gamedata/demo_ingame_englisch.txt", CheckTextTable},
    {"gamedata/timetable_u.txt", CheckTimeTable},
    {"gamedata/alpin_cups_u.txt", CheckCupTable},
    {"gamedata/shop/texturkoordinaten_u.txt", CheckTextureRegions},
    {"gfx/skier/animations.txt", CheckAnimationScript},
    {"gfx/skier/animations_menu.txt", CheckAnimationScript},
    {StartCrew::kFileName, CheckStartCrew},
    {kAudienceScript, CheckAnimationScript},
    {kComputerDriverFile, CheckComputerDrivers},
    {kStandardDriverFile, CheckStandardDrivers},
    {kShopPictureListFile, CheckShopPictureList},
    {kCompetitionPrizeFile, CheckCompetitionPrizes},
    {kCupPrizeFile, CheckCupPrizes},
    {kQuickStartPresetFile, CheckQuickStartPresets},
    {kInfoTextFile, CheckInfoTexts},
    {kCreditsFiles[0], CheckUnicodeText},
    {kCreditsFiles[1], CheckUnicodeText},
    {kWaxTypeFile, CheckWaxTypes},
    {kTrainerFile, CheckTrainers},
    {kSponsorFile, CheckSponsors},
    {kIncidentFile, CheckIncidents},
    {kOfferFile, CheckOffers},
    {kLevelFile, CheckLevels},
    {"gfx/menu/menu.raw", CheckMenuHeightmap},
    {".txt", CheckDataTable},
};

// True when the file passes the reader of its kind (a kind without one
// passes once it loads).
bool CheckByKind(const std::string& name, const uint8_t* data, size_t size)
{
  if (const RaceBank* bank = FindRaceBank(name.c_str()))
    return CheckRaceBank(*bank, data, size);
  if (name == AwardBank::kFile)
    return CheckAwardBank(data, size);
  if (const RaceBank* bank = FindFxBank(name.c_str()))
    return CheckFxBank(*bank, data, size);
  if (EndsWith(name, "_fx.scl"))
    return CheckLevelPlacements(data, size);
  if (EndsWith(name, ".dat"))
    return CheckCourseObjectMaterials(data, size);
  if (const SpriteBankName* bank = FindSpriteBank(name.c_str()))
    return CheckSpriteBank(data, size, bank->sprites);
  if (FindBitmapFont(name.c_str()))
    return CheckBitmapFont(data, size);
  if (name == kUnicodeFontName)
    return CheckUnicodeFont(data, size);
  if (EndsWith(name, ".mnt"))
    return CheckLevelFile(name, data, size);
  if (int category = ShopCategoryOf(name); category >= 0)
    return CheckShopTable(category, data, size);
  for (const Reader& reader : kReaders)
    if (EndsWith(name, reader.suffix))
      return reader.check(data, size);
  return true;
}

int Fail(const std::string& name, const char* why)
{
  std::fprintf(stderr, "mkcontent --check: %s: %s\n", name.c_str(), why);
  return 1;
}

int CheckArchives(const char* folder)
{
  int failures = 0;
  for (const char* archive : kContentArchiveNames) {
    fs::path path = fs::path(folder) / archive;
    if (!fs::exists(path))
      return Fail(path.string(), "missing archive");
    try {
      OpenPackFile(path.string().c_str());
    } catch (const ReaderFatal& fatal) {
      ClosePackFiles();
      return Fail(path.string(), fatal.what());
    }
  }
  for (int slot = 0; slot < kContentArchiveCount; slot++) {
    for (int i = 0; i < PackEntryCount(slot); i++) {
      PackEntryInfo info{};
      if (!GetPackEntryInfo(slot, i, info) || !info.name) {
        failures += Fail(kContentArchiveNames[slot], "an entry without a name");
        continue;
      }
      int size = 0;
      void* data = nullptr;
      try {
        data = LoadPackFile(info.name, &size);
        if (!data)
          failures += Fail(info.name, "cannot be loaded");
        else if (!CheckByKind(info.name, static_cast<uint8_t*>(data), size_t(size)))
          failures += Fail(info.name, "its reader refuses it");
      } catch (const ReaderFatal& fatal) {
        failures += Fail(info.name, fatal.what());
      }
      if (data)
        sFreeMem(data);
    }
  }
  // The race and the application stop at a missing bank or debug font, so
  // every one must be there.
  std::vector<const char*> banks;
  for (const RaceBank& bank : std::span(kRaceBanks, size_t(kRaceBankCount)))
    banks.push_back(bank.name);
  for (const RaceBank& bank : std::span(kFxBanks, size_t(kFxBankCount)))
    banks.push_back(bank.name);
  banks.push_back(kAudienceScript);
  banks.push_back(AwardBank::kFile);
  for (const SpriteBankName& bank : std::span(kSpriteBanks, size_t(kSpriteBankCount)))
    banks.push_back(bank.name);
  for (const BitmapFontFile& font : std::span(kBitmapFonts, size_t(kBitmapFontCount)))
    banks.push_back(font.name);
  for (const char* bank : banks) {
    int size = 0;
    void* data = LoadPackFile(bank, &size);
    if (!data)
      failures += Fail(bank, "missing");
    else
      sFreeMem(data);
  }
  failures += CheckLevelTable();
  ClosePackFiles();
  return failures;
}

int CheckLooseFiles(const char* folder)
{
  int failures = 0;
  fs::path sound = fs::path(folder) / "sound";
  if (!fs::exists(sound))
    return 0;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(sound))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      if (!CheckByKind(path.string(), bytes.data(), bytes.size()))
        failures += Fail(path.string(), "its reader refuses it");
    } catch (const ReaderFatal& fatal) {
      failures += Fail(path.string(), fatal.what());
    }
  }
  return failures;
}

}  // namespace

int CheckContent(const char* folder)
{
  sFatalHandler previous = sSetFatalHandler([](const char* message) { throw ReaderFatal(message ? message : ""); });
  int failures = CheckArchives(folder) + CheckLooseFiles(folder);
  sSetFatalHandler(previous);
  return failures;
}
