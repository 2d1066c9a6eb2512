// The save game: its exact size, a byte-identical round trip, every form of
// damage (kept aside, defaults loaded), an interrupted save, older versions.
#include "base/core/crc32.hpp"
#include "base/core/files.hpp"
#include "base/core/random.hpp"
#include "base/core/word_cursor.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/game_data.hpp"
#include "main/app/league_system.hpp"
#include "main/app/save_game.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Word positions in the stream of version 11 (from the stream's start).
constexpr int kProfileRecords = 2;
// Words 0 to 2 hold the version, the start marker and the number of profile records.
constexpr int kProfile0 = 3;
constexpr int kProfileWords = 328;
constexpr int kUnlockCount = 44;        // within a profile
constexpr int kFirstNameLength = 224;   // within a profile
constexpr int kFirstEquipment = 296;    // item of the first choice, within a profile
// 3 + 12 * 328 = 3939: the 12 records are in the stream whatever the number of profiles in use,
// which is the word that follows them.
constexpr int kProfileCount = kProfile0 + 12 * kProfileWords;
constexpr int kCareerLeague = kProfileCount + 4;
constexpr int kCareerIdCount = kProfileCount + 5;
// The 12 words between the id count and this slot are the room for the career's ids.
constexpr int kCareerSlot = kProfileCount + 18;
constexpr int kLeague = kProfileCount + 20;
constexpr int kLeagueEvents = kLeague + 4;  // league 0, series 0: the event count
// A change in the size of the league block moves this and each position derived from it below.
constexpr int kOptions = kLeague + 77915;
constexpr int kPreset = kOptions + 2;
constexpr int kLanguage = kOptions + 12;
constexpr int kKeys0 = kOptions + 26 + 16;
constexpr int kKeys0Pad1 = kKeys0 + 2;
constexpr int kRecords0 = kKeys0 + 46;
// The last word of the stream: 8 header bytes + 4 * (83427 + 1) = 333720 bytes, the size the first
// test expects.
constexpr int kEndMarker = 83427;

// Gives each test a data folder named after it, an engine with just the system part, the test
// texts and a fixed random seed, so that no test meets another's save.
struct SaveGameTest : testing::Test {
  std::string folder;
  // The save game is written and read through sSystem's memory card.
  std::optional<sEngineScope> engine;
  void SetUp() override
  {
    folder = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    // Set before the engine starts, so that its save folder lies inside the test's own; Path()
    // relies on this.
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("LC_ALL", "en_US", 1);
    engine.emplace(sEngineOptions{.parts = EP_SYSTEM, .installFolder = false});
    InstallTestTexts();
    sSetRandomSeed(99);
  }
  void TearDown() override
  {
    // Undoes SetUp in reverse: the texts go while the engine still stands.
    FreeLanguageTables();
    engine.reset();
    unsetenv("LC_ALL");
  }
  // Without a suffix the save itself; with one a neighbour of it, such as ".tmp" or the file a
  // damaged save is moved to.
  std::string Path(const std::string& suffix = "") { return folder + "/kandrell2006/memcard.raw" + suffix; }
};

// The file image with its 8 header bytes, made in memory. The buffer starts at the largest size
// and is then cut to the length the writer returns.
Bytes Image(const GameData& data)
{
  Bytes buffer(kSaveBufferBytes);
  buffer.resize(size_t(WriteSaveImage(data, buffer.data())));
  return buffer;
}

// A file that cannot be opened reads as empty, so callers that expect an empty file have to check
// that it exists as well.
Bytes ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the folder first, since a test may write a save before the engine has made one, or after
// removing it. An existing file is replaced.
void WriteFile(const std::string& path, const Bytes& bytes)
{
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Positions count 4-byte words from behind the 8-byte header: word 3 is at byte 20.
uint32_t Word(const Bytes& b, int word)
{
  uint32_t v;
  std::memcpy(&v, &b[size_t(8 + 4 * word)], 4);
  return v;
}

// Leaves the header's CRC as it was. Without a Reseal afterwards the load stops at the checksum
// and never reaches the changed value.
void SetWord(Bytes& b, int word, uint32_t value)
{
  std::memcpy(&b[size_t(8 + 4 * word)], &value, 4);
}

// Writes a new header (length and CRC) for the bytes as they are.
void Reseal(Bytes& b)
{
  // Needs at least the 8 header bytes; with fewer, the size handed to the CRC below would wrap
  // around.
  uint32_t length = uint32_t(b.size());
  std::memcpy(&b[0], &length, 4);
  // The CRC covers the stream alone, not the header, so length and CRC can be written in either
  // order.
  uint32_t crc = Crc32Update(b.data() + 8, b.size() - 8, kSaveCrcStart);
  std::memcpy(&b[4], &crc, 4);
}

// A state unlike the defaults in every kind of field.
GameData Populated()
{
  // Used both as the state to save and as the state a load must replace, so its values differ from
  // what SetDefaults gives: value is 12345 here and -1 there, profileCount 2 and not 0.
  GameData g;
  g.SetDefaults();
  g.profileCount = 2;
  for (int i = 0; i < 2; i++) {
    DriverProfile& p = g.profiles[i];
    p.InitNew();
    p.id = i;
    p.money = 1000 + i;
    p.offerIndex = 4;
    p.waxStock[7] = 5;
    p.participation[3] = 1;
    p.placing[2].bytes[10] = 200;  // a byte above 127 travels sign-extended
    p.cups[1].bytes[32] = 255;
    p.declineDue = 9;
    p.talents.Set(1, 2, 3, 4);
    p.athlete.Set(10.5f, 20, 30, 40);
    p.rating = 0.75f;
    p.equipment[2] = {29, 3};
    p.equipment[10] = {7, 1};
  }
  g.career.active = 1;
  g.career.league = 1;
  g.career.calendarPosition = 3;
  g.career.AddPlayer(1);
  g.career.currentSlot = 0;
  g.records[1].Insert(3, 0.5f, 17, 3);
  g.options.detail[0].i = 0;
  g.options.detail[3].f = 0.25f;
  g.options.language = 0;
  g.options.flags[2] = 1;
  g.options.volume.raceMusic = 0.1f;
  g.options.volume.on[5] = 0;
  g.hints[15] = 1;
  g.keys[0].keys[6] = 'q';
  g.keys[1].device = 0;
  g.value = 12345;
  std::strcpy(g.address, "10.0.0.1");
  return g;
}

TEST_F(SaveGameTest, FileHoldsExactlyItsLengthOf333720Bytes)
{
  GameData g;
  g.SetDefaults();
  Bytes image = Image(g);
  ASSERT_EQ(image.size(), size_t(kSaveGameBytes));
  uint32_t length, crc;
  std::memcpy(&length, &image[0], 4);
  std::memcpy(&crc, &image[4], 4);
  EXPECT_EQ(length, uint32_t(kSaveGameBytes));
  // Computed here from the bytes rather than read back through the loader, which checks the header
  // separately from the reading code.
  EXPECT_EQ(crc, Crc32Update(image.data() + 8, image.size() - 8, kSaveCrcStart));
  EXPECT_EQ(Word(image, 0), 11u);
  EXPECT_EQ(Word(image, 1), kSaveStartMarker);
  EXPECT_EQ(Word(image, kProfileRecords), 12u);
  EXPECT_EQ(Word(image, kProfile0), 14u) << "profile version";
  EXPECT_EQ(Word(image, kProfile0 + 219), 7u) << "driver record version";
  EXPECT_EQ(Word(image, kProfileCount + 1), 4u) << "career version";
  EXPECT_EQ(Word(image, kLeague), 1u) << "league system version";
  EXPECT_EQ(Word(image, kOptions), 3u);
  EXPECT_EQ(Word(image, kKeys0), 6u);
  EXPECT_EQ(Word(image, kRecords0), 2u);
  EXPECT_EQ(Word(image, kEndMarker), kSaveEndMarker);

  // The file on the card must be the image byte for byte, with no padding or extra header around
  // it.
  ASSERT_EQ(g.Save(0, 0, 0), 0);
  EXPECT_EQ(ReadFile(Path()), image);
}

TEST_F(SaveGameTest, SaveLoadSaveIsByteIdentical)
{
  GameData first = Populated();
  ASSERT_EQ(first.Save(0, 0, 0), 0);
  Bytes saved = ReadFile(Path());
  // The + 3 picks the top byte of a little-endian word. 200 is 0xC8 and sign-extends to
  // 0xFFFFFFC8, whose top byte is 0xFF; zero-extended it would be 0.
  EXPECT_EQ(saved[8 + 4 * (kProfile0 + 86 + 3 * 44 - 4) + 3], 0xFF) << "byte 200 travels sign-extended";

  GameData second;
  second.SetDefaults();
  ASSERT_EQ(second.Load(), 0);
  EXPECT_EQ(second.profileCount, 2);
  EXPECT_EQ(second.profiles[1].money, 1001);
  EXPECT_EQ(second.profiles[1].placing[2].bytes[10], 200);
  EXPECT_EQ(second.profiles[0].equipment[2].item, 29);
  EXPECT_EQ(second.options.detail[3].f, 0.25f);
  EXPECT_EQ(second.options.flags[2], 1);
  EXPECT_STREQ(second.address, "10.0.0.1");
  // sLeagues is shared state outside GameData; after the load it has to agree with the saved
  // career's league, 1.
  EXPECT_EQ(sLeagues.CurrentLeague(), 1);
  // The first argument differs from that of the first save, yet the bytes must not.
  ASSERT_EQ(second.Save(1, 0, 0), 0);
  EXPECT_EQ(ReadFile(Path()), saved);
}

// One way to spoil a good image. apply edits the bytes in place, and fault is what the load must
// find, which also decides the suffix of the file kept aside.
struct Damage {
  const char* name;
  SaveFault fault;
  void (*apply)(Bytes&);
};

// The faults build on each other: length, then checksum, then version, then content. An entry
// aimed at one of the later two must therefore Reseal after its edit, while the checksum entries
// leave the header stale on purpose. A new entry that changes the size without Reseal ends as a
// Length fault.
const Damage kDamage[] = {
    {"empty file", SaveFault::Length, [](Bytes& b) { b.clear(); }},
    {"cut in the header", SaveFault::Length, [](Bytes& b) { b.resize(7); }},
    {"only the header", SaveFault::Length, [](Bytes& b) { b.resize(8); }},
    {"cut in the profiles", SaveFault::Length, [](Bytes& b) { b.resize(5000); }},
    {"cut before the end marker", SaveFault::Length, [](Bytes& b) { b.resize(b.size() - 4); }},
    {"cut, header resealed", SaveFault::Damaged, [](Bytes& b) { b.resize(200000); Reseal(b); }},
    {"length below 8", SaveFault::Length, [](Bytes& b) { b[0] = 4; b[1] = b[2] = b[3] = 0; }},
    {"length above the limit", SaveFault::Length, [](Bytes& b) { uint32_t l = 409604; std::memcpy(&b[0], &l, 4); }},
    {"length other than the file", SaveFault::Length, [](Bytes& b) { b.push_back(0); b.push_back(0); b.push_back(0); b.push_back(0); }},
    {"a flipped bit", SaveFault::Checksum, [](Bytes& b) { b[1000] ^= 0x10; }},
    {"a wrong check value", SaveFault::Checksum, [](Bytes& b) { b[4] ^= 1; }},
    {"version 12", SaveFault::Version, [](Bytes& b) { SetWord(b, 0, 12); Reseal(b); }},
    {"version 0", SaveFault::Version, [](Bytes& b) { SetWord(b, 0, 0); Reseal(b); }},
    {"13 profile records", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kProfileRecords, 13); Reseal(b); }},
    {"profile count 13", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kProfileCount, 13); Reseal(b); }},
    {"41 participation flags", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kProfile0 + kUnlockCount, 41); Reseal(b); }},
    {"name of 121 bytes", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kProfile0 + kFirstNameLength, 121); Reseal(b); }},
    {"equipment item 30", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kProfile0 + kFirstEquipment, 30); Reseal(b); }},
    {"league 3", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kCareerLeague, 3); Reseal(b); }},
    {"13 career ids", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kCareerIdCount, 13); Reseal(b); }},
    {"current slot 12", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kCareerSlot, 12); Reseal(b); }},
    {"17 events in a series", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kLeagueEvents, 17); Reseal(b); }},
    {"detail preset 5", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kPreset, 5); Reseal(b); }},
    {"language 2", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kLanguage, 2); Reseal(b); }},
    {"pad button 16", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kKeys0Pad1, 16); Reseal(b); }},
    {"19 venues", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kRecords0 + 1, 19); Reseal(b); }},
    {"no end marker", SaveFault::Damaged, [](Bytes& b) { SetWord(b, kEndMarker, 0); Reseal(b); }},
};

TEST_F(SaveGameTest, DamagedSaveLoadsDefaultsAndIsKeptAside)
{
  GameData good = Populated();
  Bytes original = Image(good);
  GameData fresh;
  fresh.SetDefaults();
  for (const Damage& d : kDamage) {
    // Clears what the case before left. Several cases share a suffix, so an old file kept aside
    // could otherwise pass for this one's.
    fs::remove_all(folder + "/kandrell2006");
    Bytes damaged = original;
    d.apply(damaged);
    WriteFile(Path(), damaged);

    GameData loaded = Populated();
    // 5 is neither the default 0 nor the 2 in the image, so the count afterwards tells a reset
    // from a restored state and from a half-read stream.
    loaded.profileCount = 5;
    EXPECT_EQ(loaded.Load(), -3) << d.name;
    // Length and check failures leave the defaults; a stream that broke
    // off restores the state from before the load. Either way the game
    // then starts from the defaults (the menu sets them after a failure).
    int expectedCount = d.fault == SaveFault::Length || d.fault == SaveFault::Checksum ? 0 : 5;
    EXPECT_EQ(loaded.profileCount, expectedCount) << d.name;
    // The damaged file is moved, not copied: nothing is left under the save's own name.
    EXPECT_FALSE(fs::exists(Path())) << d.name;
    std::string aside = Path(std::string(".") + SaveFaultSuffix(d.fault));
    // Needed besides the comparison below: in the "empty file" case a missing file would read as
    // equal.
    EXPECT_TRUE(fs::exists(aside)) << d.name << ": " << aside;
    EXPECT_EQ(ReadFile(aside), damaged) << d.name;

    // The next save does not touch the file kept aside.
    fresh.Save(0, 0, 0);
    EXPECT_EQ(ReadFile(aside), damaged) << d.name;
  }
}

TEST_F(SaveGameTest, MissingSaveLoadsDefaultsAndKeepsNothing)
{
  GameData g = Populated();
  // The same result as for a damaged save; callers cannot tell the two apart by it.
  EXPECT_EQ(g.Load(), -3);
  EXPECT_EQ(g.profileCount, 0);
  EXPECT_EQ(g.value, -1);
  EXPECT_FALSE(fs::exists(Path(".unreadable")));
}

TEST_F(SaveGameTest, InterruptedSaveLeavesTheOldSave)
{
  GameData old = Populated();
  ASSERT_EQ(old.Save(0, 0, 0), 0);
  Bytes before = ReadFile(Path());

  // The writer was killed between writing the temporary file and renaming
  // it: a part-written temporary file is left beside the old save.
  WriteFile(Path(".tmp"), Bytes(before.begin(), before.begin() + 1000));
  GameData loaded;
  loaded.SetDefaults();
  // The stray temporary file must be neither read nor taken for damage.
  EXPECT_EQ(loaded.Load(), 0);
  EXPECT_EQ(loaded.value, 12345);

  // A save that cannot write (its temporary file cannot be made) fails and
  // leaves the old save as it was.
  fs::remove(Path(".tmp"));
  // A directory under the temporary file's name makes opening it for writing fail whatever the
  // user's rights, which a read-only file would not do for root.
  fs::create_directory(Path(".tmp"));
  GameData other;
  other.SetDefaults();
  // The state differs from the saved one, so a partial or direct write to the save would show in
  // the comparison below.
  EXPECT_EQ(other.Save(0, 0, 0), -1);
  EXPECT_EQ(ReadFile(Path()), before);
}

// Builds a stream word by word and wraps it in a sealed header.
struct StreamBuilder {
  std::vector<uint32_t> words;
  // Returns the builder so that words can be chained; ints are converted to 32-bit words on the
  // way.
  StreamBuilder& operator<<(uint32_t w)
  {
    words.push_back(w);
    return *this;
  }
  // Adds what a record's own writer produces, so long blocks need not be spelled out. It takes a
  // plain function pointer, so the callback cannot capture anything. Written() is in bytes and the
  // copy goes word by word.
  StreamBuilder& Append(void (*write)(sWordWriter&))
  {
    Bytes buffer(kSaveBufferBytes);
    sWordWriter w(buffer.data(), buffer.size());
    write(w);
    for (size_t i = 0; i < w.Written() / 4; i++) {
      uint32_t v;
      std::memcpy(&v, &buffer[4 * i], 4);
      words.push_back(v);
    }
    return *this;
  }
  Bytes Sealed() const
  {
    // The first 8 bytes stay zero until Reseal fills in length and CRC.
    Bytes b(8 + 4 * words.size());
    std::memcpy(&b[8], words.data(), 4 * words.size());
    Reseal(b);
    return b;
  }
};

// A free function because Append takes a plain function pointer.
void WriteLeagues(sWordWriter& w)
{
  sLeagues.Write(w);
}

TEST_F(SaveGameTest, OlderVersionsReadWhatTheyHold)
{
  // Version 4: no profiles, a career of version 1, options with part 1 and a
  // part 2 of version 2, which clears all four flags.
  StreamBuilder s;
  // Version 4, the marker, then zero profile records and a profile count of 0.
  s << 4 << kSaveStartMarker << 0 << 0;
  s << 1 << 7;  // career version 1: the position only
  // The league block comes from the current writer; the blocks around it are the old ones.
  s.Append(WriteLeagues);
  s << 2;                                  // options version 2: parts 1 and 2
  // Behind the version the six words go to detail[0] to detail[5]: 0, then five times 9. detail[6]
  // gets none and keeps its default.
  s << 1 << 0 << 9 << 9 << 9 << 9 << 9;    // part 1 version 1: six words
  s << 2 << 0;                             // part 2 version 2: language only
  // Follows the options directly: a stream this old has no key sets or records in between.
  s << kSaveEndMarker;
  WriteFile(Path(), s.Sealed());
  GameData g;
  g.SetDefaults();
  ASSERT_EQ(g.Load(), 0);
  EXPECT_EQ(g.career.calendarPosition, 7);
  // Version 1 of the career has no league, so it reads as none.
  EXPECT_EQ(g.career.league, -1);
  EXPECT_EQ(g.options.detail[0].i, 0);
  EXPECT_EQ(g.options.detail[5].i, 9);
  EXPECT_EQ(g.options.detail[6].i, 1) << "not in version 1 of part 1";
  EXPECT_EQ(g.options.language, 0);
  for (uint8_t flag : g.options.flags)
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(g.keys[1].keys[5], 27) << "key sets of version 6 and up keep their defaults";
  EXPECT_EQ(g.value, -1);
}

TEST_F(SaveGameTest, StreamWithoutStartMarkerLoadsAsSuccessWithDefaults)
{
  StreamBuilder s;
  // The version is the current one and the header is sealed, so the marker alone is wrong.
  s << 11 << 0x12345678;
  WriteFile(Path(), s.Sealed());
  GameData g = Populated();
  // Unlike a damaged file this reports success, yet the populated state is still replaced by the
  // defaults.
  EXPECT_EQ(g.Load(), 0);
  EXPECT_EQ(g.profileCount, 0);
  EXPECT_EQ(g.value, -1);
}

TEST_F(SaveGameTest, OldRecordVersionsFollowTheirLadders)
{
  // Key bindings of version 1: device, pads 1-2, keys 1-3.
  {
    StreamBuilder s;
    s << 1 << 0 << 5 << 6 << 100 << 101 << 102;
    Bytes b = s.Sealed();
    // Read takes a bare record, so the reader starts behind the 8 header bytes; their CRC plays no
    // part here.
    sWordReader r(b.data() + 8, b.size() - 8);
    KeyBindings k;
    // Must come before Read: fields that version 1 lacks keep what is set here, such as pad[2] = 6
    // and keys[3] = 'a' below.
    k.SetDefaults(1);
    ASSERT_TRUE(k.Read(r));
    EXPECT_EQ(k.device, 0);
    EXPECT_EQ(k.pad[1], 6);
    EXPECT_EQ(k.pad[2], 6) << "from version 3";
    EXPECT_EQ(k.keys[2], 102);
    EXPECT_EQ(k.keys[3], 'a') << "from version 2";
    // Nothing left over shows that the old version took exactly its own words.
    EXPECT_EQ(r.Remaining(), 0u);
  }
  // A driver record of version 3: no nation or difficulty, five skipped
  // words for the athlete values, choices of slots 0, 1 and 3 to 7.
  {
    StreamBuilder s;
    // The 4 is the first name's length in bytes, and 0x00410041 holds its two UTF-16 letters "AA".
    s << 3 << 1 << 42 << 4 << 0x00410041 << 0 << 1 << 2 << 3 << 4 << 0;
    for (int i = 0; i < 5; i++)
      s << 0xFFFFFFFF;
    // Slot 2 is missing from this version, so the third choice (i = 2) belongs to slot 3:
    // equipment[3].item is 2 and equipment[2] keeps 0.
    for (int i = 0; i < 7; i++)
      s << 1 << uint32_t(i) << 0;
    Bytes b = s.Sealed();
    sWordReader r(b.data() + 8, b.size() - 8);
    DriverRecord d;
    d.Reset();
    ASSERT_TRUE(d.Read(r));
    EXPECT_EQ(d.human, 1);
    EXPECT_EQ(d.id, 42);
    EXPECT_EQ(d.nation, 1);
    EXPECT_EQ(std::u16string(d.firstName), u"AA");
    EXPECT_EQ(d.talents.values[1], 4) << "super-G travels last";
    // The talents come as 1, 2, 3, 4, and the fourth word goes to values[1], not to values[3].
    EXPECT_EQ(d.athlete.values[0], 5.0f);
    EXPECT_EQ(d.equipment[3].item, 2);
    EXPECT_EQ(d.equipment[2].item, 0) << "from version 5";
    EXPECT_EQ(r.Remaining(), 0u);
  }
  // Unknown record versions read nothing.
  StreamBuilder s;
  // One above the current version 6 of the key bindings.
  s << 7;
  Bytes b = s.Sealed();
  sWordReader r(b.data() + 8, b.size() - 8);
  KeyBindings k;
  EXPECT_FALSE(k.Read(r));
}

// A profile's career values the screens index with are refused out of
// their ranges; the profile of a career in progress reads back.
TEST_F(SaveGameTest, CareerValuesOutOfRangeFailTheProfile)
{
  // The first case sits on the allowed edges (league 3, race place 47, cup place -1); the others
  // each put a single value just or clearly outside its range.
  const struct {
    const char* what;
    void (*change)(DriverProfile&);
    bool reads;
  } cases[] = {
      {"in range", [](DriverProfile& p) { p.leagueReached = 3; p.racePlace = 47; p.cupPlace = -1; }, true},
      {"league reached below 0", [](DriverProfile& p) { p.leagueReached = -1; }, false},
      {"league reached above 3", [](DriverProfile& p) { p.leagueReached = 4; }, false},
      {"difficulty above 2", [](DriverProfile& p) { p.difficulty = 3; }, false},
      {"difficulty below 0", [](DriverProfile& p) { p.difficulty = -1; }, false},
      {"race place 48", [](DriverProfile& p) { p.racePlace = 48; }, false},
      {"cup place -2", [](DriverProfile& p) { p.cupPlace = -2; }, false},
      {"a bet below 0", [](DriverProfile& p) { p.bet = -10; }, false},
      {"a wax stock below 0", [](DriverProfile& p) { p.waxStock[13] = -1; }, false},
  };
  for (const auto& c : cases) {
    DriverProfile profile;
    profile.InitNew();
    profile.UnlockAll();
    profile.money = 900;
    c.change(profile);
    // One profile record of 328 words plus some spare bytes, which the reader leaves unread.
    Bytes bytes(4 * kProfileWords + 64);
    sWordWriter w(bytes.data(), bytes.size());
    // The writer stores the bad value as it is; refusing it is the reader's task.
    profile.Write(w);
    sWordReader r(bytes.data(), bytes.size());
    DriverProfile back;
    EXPECT_EQ(back.Read(r), c.reads) << c.what;
    if (c.reads) {
      EXPECT_EQ(back.money, 900) << c.what;
    }
  }
}

// The fuzz target's seed of a career in progress: the words in which our
// writer's stream of such a career differs from a default save's, as
// patches (word index, value). Remake it with KANDRELL_REMAKE_FUZZ_SEEDS=1.
TEST_F(SaveGameTest, FuzzSeedOfACareerInProgressIsTheWritersStream)
{
  // Drops the 8 header bytes, so that word 0 is the version and the indexes of the patches count
  // from there.
  auto stream = [](const GameData& data) {
    Bytes buffer(kSaveBufferBytes);
    int length = WriteSaveImage(data, buffer.data());
    return Bytes(buffer.begin() + kSaveHeaderBytes, buffer.begin() + length);
  };
  static GameData plain, career;
  sSetRandomSeed(sRANDOM_START_SEED);
  plain.SetDefaults();
  // The same seed as before the plain state's defaults: whatever they draw at random comes out
  // equal in both, and the difference holds just the fields set below.
  sSetRandomSeed(sRANDOM_START_SEED);
  career.SetDefaults();
  career.profileCount = 2;
  for (int i = 0; i < 2; i++) {
    DriverProfile& profile = career.profiles[i];
    profile.InitNew();
    profile.UnlockAll();
    profile.id = i;
    profile.money = 2500 - 700 * i;
    profile.points = 340;
    profile.bet = 200;
    profile.betPlaced = profile.workoutDone = 1;
    profile.racePlace = 4;
    profile.trainerIndex = 2;
    profile.overallRank = 11 + i;
    profile.participation[0] = profile.participation[1] = 0;
    profile.SeriesPodium(0, 1, 2) = 1;
  }
  career.career.active = 1;
  career.career.league = 0;
  career.career.calendarPosition = 3;
  career.career.currentSlot = 1;
  career.career.extra = 2;
  career.career.activeIds[0] = 0;
  career.career.activeIds[1] = 1;
  Bytes a = stream(plain), b = stream(career);
  // The comparison goes word by word, so the two streams must line up.
  ASSERT_EQ(a.size(), b.size());
  // The seed is a leading byte of 1 and then 8 bytes for each differing word: its index and its
  // new value, in the machine's byte order. Two patches make 1 + 2 * 8 = 17 bytes.
  Bytes seed = {1};
  for (size_t word = 0; word < a.size() / 4; word++)
    if (std::memcmp(&a[4 * word], &b[4 * word], 4) != 0) {
      uint32_t index = uint32_t(word);
      seed.insert(seed.end(), reinterpret_cast<uint8_t*>(&index), reinterpret_cast<uint8_t*>(&index) + 4);
      seed.insert(seed.end(), b.begin() + long(4 * word), b.begin() + long(4 * word + 4));
    }
  // At 8 bytes a patch this leaves room for 511 differing words.
  EXPECT_LE(seed.size(), 4096u) << "within the fuzzing frame's longest input";
  std::string path = std::string(FUZZ_CORPUS_DIR) + "/save_game_fuzz/career_in_progress";
  std::string bytes(seed.begin(), seed.end());
  // Written before the file is read below, so a run that remakes the seed compares the new file.
  if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
    std::ofstream(path, std::ios::binary) << bytes;
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes) << path;
  // The stream has no header any more, so Parse starts at the version word. This proves that the
  // seed's career is one the reader accepts.
  sWordReader r(b.data(), b.size());
  GameData back;
  back.SetDefaults();
  ASSERT_TRUE(back.Parse(r)) << "the career reads back";
  EXPECT_EQ(back.career.calendarPosition, 3);
  // 2500 - 700 * 1 for the second profile.
  EXPECT_EQ(back.profiles[1].money, 1800);
}

}  // namespace
