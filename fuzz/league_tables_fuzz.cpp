// The league's data tables are outside input: any bytes read as a time
// table or a cup table are taken, refused row by row, or rejected with the
// table's fatal error, never read or written beyond a table. A cup table
// that was taken then fills the calendar, which every later walk over it
// must keep inside the series. Regions of the skier's texture, whatever
// their places and sizes, paste inside the target. The first input byte
// picks the table: 0 the time table; 1 the cup table; 2 the texture
// regions. The rest is the UTF-16 file.
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "main/app/cup_table.hpp"
#include "main/app/league_system.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/app/texture_puzzler.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/app/time_table.hpp"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

void ReadTimeTable(const uint8_t* data, size_t size)
{
  static sTimeTable table;
  TextTokenizer tokens;
  tokens.OpenBytes(data, size);
  table.Read(tokens);
}

void ReadCups(const uint8_t* data, size_t size)
{
  static CupTable table;
  static LeagueSystem leagues;
  TextTokenizer tokens;
  tokens.OpenBytes(data, size);
  ReadCupTable(tokens, table);
  Check(table.count >= 0 && table.count <= kCupRecords);
  leagues.Reset();
  leagues.LoadCalendar(table);
  for (League& league : leagues.leagues) {
    for (EventSeries& series : league.series) {
      Check(series.count >= 0 && series.count <= kSeriesEvents + 1);
      Check(series.RegularCount() <= kSeriesEvents);
      Check(series.AddDriver(7));
    }
    int events = league.EventCount();
    for (int position = 0; position <= events; position++) {
      int series = -1;
      bool special = false;
      RaceEvent* event = league.NthEventByDate(position, &series, &special);
      if (!event)
        break;
      Check(series >= 0 && series < kLeagueSeries && event->HasValidDate());
      league.EnterResult(position, 7, 1, {60000, 0, 0, 1});
    }
    league.ComputeOverallStandings();
  }
}

sBitmap* Picture(int side)
{
  sBitmap* picture = sNEW(sBitmap);
  picture->Create(BK_ARGB8888, side, side, 1);
  picture->Fill(0xFF336699);
  return picture;
}

// Every category's item 0, the design and the number pasted by the
// regions read; the pictures are larger than the target.
void PasteRegions(const uint8_t* data, size_t size)
{
  static ShopCatalog catalog;
  static sBitmap* picture = nullptr;
  static sTexture* texture = nullptr;
  if (!picture) {
    StartFuzzEngine();
    picture = Picture(48);
    for (int category = 0; category < 12; category++)
      for (int slot = 0; slot < ShopItem::kPictures; slot++)
        catalog.GetItem(category * TexturePuzzler::kItemsPerBlock)->SetPicture(slot, picture);
    texture = sNEW(sTexture);
    texture->source = Picture(32);
  }
  TexturePuzzler puzzler;
  if (!puzzler.ParseRegions(data, size, "regions"))
    return;
  puzzler.catalog = &catalog;
  puzzler.designs = &picture;
  puzzler.designCount = 1;
  puzzler.numbers = &picture;
  puzzler.numberCount = 1;
  puzzler.Update(texture);
  for (int category = 0; category < 12; category++)
    puzzler.ApplyItem(category, 0, 0, true);
  puzzler.SetNumber(0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool installed = (InstallFuzzFatalHandler(), true);
  (void)installed;
  if (size == 0)
    return 0;
  try {
    if (data[0] == 0)
      ReadTimeTable(data + 1, size - 1);
    else if (data[0] == 1)
      ReadCups(data + 1, size - 1);
    else if (data[0] == 2)
      PasteRegions(data + 1, size - 1);
  } catch (const FuzzRejected&) {
    // A damaged time-table record or an unclosed string: rejected input.
  }
  return 0;
}
