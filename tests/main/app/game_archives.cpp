/*
 * Builds the four archives from generated content, saves them in a folder and makes that folder
 * the process's current one for as long as a GameFolder lives. WriteGameArchives first gathers the
 * files of "packfile.pak" in one list, then writes them through a single filter, so a test can
 * drop a file by name whichever generator made it. The race levels go to their own archive and are
 * not filtered. WriteMenuArchive makes a smaller archive by itself and shares only the content
 * generators.
 */
#include "tests/main/app/game_archives.hpp"

#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "main/app/cup_table.hpp"
#include "main/menu/award_display.hpp"
#include "main/show/start_crew.hpp"
#include "tools/content/award_content.hpp"
#include "tools/content/crew_content.hpp"
#include "tools/content/font_content.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/league_content.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/menu_content.hpp"
#include "tools/content/menu_tables_content.hpp"
#include "tools/content/race_banks.hpp"
#include "tools/content/skeleton_content.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/sprite_banks.hpp"
#include "tools/content/text_content.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Each text is the language and its own id, so table "EN" holds "EN 355" at index 355. A test can
// thus tell from the shown text both which table and which entry was read. Ids run from 0 to 872.
std::vector<uint8_t> TextTable(const char* language)
{
  std::vector<std::u16string> texts;
  for (int id = 0; id < 873; id++) {
    std::string text = std::string(language) + " " + std::to_string(id);
    texts.emplace_back(text.begin(), text.end());
  }
  return WriteTextTable(texts);
}

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

using NamedFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

NamedFiles MakeLevelFiles(const std::vector<int>& numbers)
{
  NamedFiles files;
  LevelBroker broker;
  for (int level : numbers)
    for (auto& file : RaceLevelFiles(level))
      files.push_back(std::move(file));
  return files;
}

// The levels the application's races use (the first venue's downhill and
// the courses of the cup tests), made once a process.
const NamedFiles& RaceLevels()
{
  // The static is filled at the first call and kept to the end of the process, so each later
  // archive set reuses the same bytes. WriteGameArchives may therefore hold a pointer to it.
  static const NamedFiles files = MakeLevelFiles({0, 8, 18});
  return files;
}

}  // namespace

void WriteGameArchives(const std::string& folder, const ArchiveChanges& changes)
{
  struct File {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<File> files = {
      {"gamedata/demo_ingame_englisch.txt", TextTable("EN")},
      {"gamedata/demo_ingame_deutsch.txt", TextTable("DE")},
      {"gamedata/timetable_u.txt", MakeTimeTable()},
      {kCupTableFile, MakeCupTable()},
      {"sound/demo_gamesound_pch.snd", MakeGameSoundBank()},
      {"gamedata/shop/texturkoordinaten_u.txt", MakeTextureRegions()},
  };
  const std::string script = MakeSkierScript();
  files.push_back({"gfx/skier/animations.txt", std::vector<uint8_t>(script.begin(), script.end())});
  const char* const pictures[] = {
      "gfx/main/zub_intro_pch.raw",     "gfx/main/vx_intro_pch.raw",       "gfx/main/demo_intro_pch.raw",
      "gfx/main/demo_extro_pch.raw",    "gfx/main/demo_extro2_pch.raw",    "gfx/main/demo_intro_en_pch.raw",
      "gfx/main/demo_extro_en_pch.raw", "gfx/main/demo_extro2_en_pch.raw", "gfx/main/demo_controls_pch.raw",
      "gfx/main/demo_controls_en_pch.raw",
  };
  for (NamedBank& bank : MakeRaceBanks())
    files.push_back({bank.name, std::move(bank.bytes)});
  const std::string crew = MakeStartCrewText();
  files.push_back({StartCrew::kFileName, std::vector<uint8_t>(crew.begin(), crew.end())});
  for (NamedBank& file : MakeFxFiles())
    files.push_back({file.name, std::move(file.bytes)});
  for (NamedBank& file : MenuFiles())
    files.push_back({file.name, std::move(file.bytes)});
  files.push_back({AwardBank::kFile, MakeAwardBank()});
  {
    LevelBroker broker;
    for (int i = 0; i < kBitmapFontCount; i++)
      files.push_back({kBitmapFonts[i].name, MakeBitmapFont(kBitmapFonts[i])});
  }
  std::vector<std::vector<uint8_t>> spriteBanks = MakeSpriteBanks();
  for (int i = 0; i < kSpriteBankCount; i++)
    files.push_back({kSpriteBanks[i].name, std::move(spriteBanks[size_t(i)])});
  for (MenuTableFile& table : MakeMenuTableFiles())
    files.push_back({table.first, std::move(table.second)});
  // A picture is 640 x 512 pixels of 2 bytes, which is 0xA0000 bytes, and the fill makes each
  // pixel 0x4040. A name in `unshowable` still gets its file, but with 1000 bytes, too few for
  // that size.
  for (const char* picture : pictures)
    files.push_back({picture, std::vector<uint8_t>(Listed(changes.unshowable, picture) ? 1000 : 0xA0000, 0x40)});

  sPackWriter main;
  // Names are compared exactly, so a misspelt entry in `missing` drops nothing.
  for (const File& file : files)
    if (!Listed(changes.missing, file.name))
      main.Add(file.name.c_str(), file.bytes.data(), file.bytes.size(), sPackStorage::Stored);
  main.Save((folder + "/packfile.pak").c_str());
  sPackWriter levels;
  const NamedFiles more = MakeLevelFiles(changes.moreLevels);
  // Nothing checks for repeats here: `moreLevels` should name levels other than 0, 8 and 18, or
  // the same file names are added twice.
  for (const NamedFiles* set : {&RaceLevels(), &more})
    for (const auto& [name, bytes] : *set)
      levels.Add(name.c_str(), bytes.data(), bytes.size(), sPackStorage::Stored);
  levels.Save((folder + "/levels.pak").c_str());
  // Written without any entries, so that all four archive files exist in the folder.
  for (const char* empty : {"balance.pak", "speech.pak"})
    sPackWriter().Save((folder + "/" + empty).c_str());
}

void WriteMenuArchive(const std::string& path,
                      const std::vector<std::pair<std::string, std::vector<uint8_t>>>& replaced)
{
  std::vector<MenuTableFile> files = MakeMenuTableFiles();
  files.emplace_back(kCupTableFile, MakeCupTable());
  // The cup table joins the list before this loop so that it can be replaced too. A name that
  // matches no file is ignored; it does not add one.
  for (const auto& [name, bytes] : replaced)
    for (MenuTableFile& file : files)
      if (file.first == name)
        file.second = bytes;
  sPackWriter archive;
  for (const MenuTableFile& file : files)
    archive.Add(file.first.c_str(), file.second.data(), file.second.size(), sPackStorage::Stored);
  archive.Save(path.c_str());
}

// `before` is set by its member initialiser ahead of this body, so it still holds the former
// folder. The archives are written before the switch, because a relative `path` would otherwise be
// resolved inside the new folder.
GameFolder::GameFolder(const std::string& path, const ArchiveChanges& changes) : folder(path)
{
  if (!changes.written)
    WriteGameArchives(folder, changes);
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::filesystem::current_path(folder);
}

GameFolder::~GameFolder()
{
  // The open archives belong to the process, not to this object, and would otherwise stay open
  // into the next test.
  ClosePackFiles();
  std::filesystem::current_path(before);
}
