/*
 * Pairs generated bytes with the archive and name they are stored under, and ends in the table
 * through which the content tool reaches its generators. Every generator has the same signature
 * and appends to one shared ContentOutput, which keeps the results in memory. The small functions
 * here adapt makers that return bytes, text or lists of named files; the other rows of the table
 * name generators declared in the included content headers.
 */
#include "tools/content/content_generators.hpp"

#include "base/core/types.hpp"
#include "base/draw/unicode_font.hpp"
#include "main/menu/award_display.hpp"
#include "main/show/start_crew.hpp"
#include "tools/content/award_content.hpp"
#include "tools/content/button_picture.hpp"
#include "tools/content/commentary_content.hpp"
#include "tools/content/crew_content.hpp"
#include "tools/content/font_content.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/league_content.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/menu_tables_content.hpp"
#include "tools/content/picture_content.hpp"
#include "tools/content/menu_content.hpp"
#include "tools/content/race_banks.hpp"
#include "tools/content/skeleton_content.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/sprite_banks.hpp"
#include "tools/content/text_tables.hpp"

#include <cstdio>
#include <span>

namespace {

void MakeSoundBanks(ContentOutput& out)
{
  out.Add(ContentArchive::Packfile, "sound/demo_gamesound_pch.snd", MakeGameSoundBank());
  out.Add(ContentArchive::Packfile, "sound/menusound_pch.snd", MakeMenuSoundBank());
}

// Menu tracks carry "_m_" in their names; the race plays the others.
void MakeMusic(ContentOutput& out)
{
  struct Track {
    const char* name;
    float seconds;
  };
  const Track tracks[] = {
      {"sound/music/alpine_m_01.ogg", 24.0f},
      {"sound/music/alpine_m_02.ogg", 20.0f},
      {"sound/music/alpine_r_01.ogg", 30.0f},
  };
  // The seed counts up in list order, so the three tracks get 1, 2 and 3. An entry inserted in the
  // middle shifts the seed of every track after it.
  int seed = 1;
  for (const Track& track : tracks)
    out.AddLoose(track.name, MakeMusicTrack(track.seconds, seed++));
}

void MakePictures(ContentOutput& out)
{
  for (const NamedPicture& picture : MakeScreenPictures())
    out.Add(ContentArchive::Packfile, picture.name, picture.bytes);
}

// The game-data tables go with the text tables.
void MakeLeagueTables(ContentOutput& out)
{
  out.Add(ContentArchive::Packfile, "gamedata/timetable_u.txt", MakeTimeTable());
  out.Add(ContentArchive::Packfile, "gamedata/alpin_cups_u.txt", MakeCupTable());
}

void MakeRaceBankFiles(ContentOutput& out)
{
  for (const NamedBank& bank : MakeRaceBanks())
    out.Add(ContentArchive::Packfile, bank.name, bank.bytes);
  // The start crew drawn with the crew bank.
  const std::string crew = MakeStartCrewText();
  // The bytes are the characters alone, without a closing zero; CheckStartCrew appends one itself
  // before it parses them.
  out.Add(ContentArchive::Packfile, StartCrew::kFileName, std::vector<uint8_t>(crew.begin(), crew.end()));
}

void MakeAwardBankFile(ContentOutput& out)
{
  out.Add(ContentArchive::Packfile, AwardBank::kFile, MakeAwardBank());
}

void MakeFxBankFiles(ContentOutput& out)
{
  // MakeFxFiles runs a broker of its own, so none is made here. Its list is the four effect banks
  // followed by the audience script, which is plain text.
  for (const NamedBank& file : MakeFxFiles())
    out.Add(ContentArchive::Packfile, file.name, file.bytes);
}

void MakeSkierTexts(ContentOutput& out)
{
  // Turns a script into bytes without a closing zero. The texture regions below skip it because
  // their maker already returns bytes.
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  out.Add(ContentArchive::Packfile, "gfx/skier/animations.txt", text(MakeSkierScript()));
  out.Add(ContentArchive::Packfile, "gfx/skier/animations_menu.txt", text(MakeMenuSkierScript()));
  out.Add(ContentArchive::Packfile, "gamedata/shop/texturkoordinaten_u.txt", MakeTextureRegions());
}

void MakeSpriteBankFiles(ContentOutput& out)
{
  std::vector<std::vector<uint8_t>> banks = MakeSpriteBanks();
  // Bank i is stored under the name in row i of kSpriteBanks, so MakeSpriteBanks must return its
  // banks in that table's order and at least kSpriteBankCount of them.
  for (int i = 0; i < kSpriteBankCount; i++)
    out.Add(ContentArchive::Packfile, kSpriteBanks[i].name, banks[size_t(i)]);
}

void MakeMenuFiles(ContentOutput& out)
{
  for (const NamedBank& file : MenuFiles())
    out.Add(ContentArchive::Packfile, file.name, file.bytes);
}

void MakeFontFiles(ContentOutput& out)
{
  // Both font makers below need a running broker; this one lasts until the function returns.
  LevelBroker broker;
  for (const BitmapFontFile& font : std::span(kBitmapFonts, size_t(kBitmapFontCount)))
    out.Add(ContentArchive::Packfile, font.name, MakeBitmapFont(font));
  // The same bytes serve twice: as the picture file in the archive and as the source of the button
  // glyphs in the unicode font, so the two cannot differ.
  std::vector<uint8_t> buttons = MakeButtonPictureFile();
  out.Add(ContentArchive::Packfile, kButtonPicture, buttons);
  out.Add(ContentArchive::Packfile, kUnicodeFontName, MakeUnicodeFont(buttons));
}

}  // namespace

const ContentGenerator kContentGenerators[] = {
    {"text tables", MakeTextTables},
    {"sound banks", MakeSoundBanks},
    {"music", MakeMusic},
    {"loading and intro pictures", MakePictures},
    {"time table and cups", MakeLeagueTables},
    {"sprite banks", MakeSpriteBankFiles},
    {"fonts", MakeFontFiles},
    {"menu tables", MakeMenuTables},
    {"race model and sprite banks", MakeRaceBankFiles},
    {"effect banks", MakeFxBankFiles},
    {"skier scripts and texture regions", MakeSkierTexts},
    {"race levels", MakeRaceLevels},
    {"menu heightmap", MakeMenuFiles},
    {"commentary", MakeCommentaryTakes},
    {"award models", MakeAwardBankFile},
};
// Taken from the table itself, so a new generator needs only its row above.
const int kContentGeneratorCount = sCountOf(kContentGenerators);
