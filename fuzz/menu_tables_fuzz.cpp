// The menu's data tables are outside input: any bytes read as one of them
// are taken, passed over row by row, or rejected with the table's fatal
// error, never read or written beyond a table or a record. The first input
// byte picks the reader; the rest is the UTF-16 table:
//   0 computer drivers, 1 standard drivers, 2 competition prizes, 3 cup
//   prizes, 4 quick-start presets, 5 help texts, 6 wax types, 7 trainers,
//   8 sponsors, 9 incidents, 10 money offers, 11 levels;
//   12 a shop table: then the category (mod 13), the sprite count of a set
//      the target makes, the 8-bit picture name list up to a zero byte, and
//      the table.
#include "base/core/memory.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/bitmap.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_tables.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

template <class Record>
void CheckPair(const LanguagePair<Record>& pair)
{
  Check(pair.Table(0).size() == pair.Table(1).size());
}

void ReadTable(int reader, TextTokenizer& tokens)
{
  static DriverRecord drivers[kComputerDrivers];
  int count = 0;
  switch (reader) {
  case 0:
    ReadComputerDriverTable(tokens, drivers, count);
    Check(count >= 0 && count <= kComputerDrivers);
    break;
  case 1:
    ReadStandardDriverTable(tokens, drivers, count);
    Check(count >= 0 && count <= kStandardDrivers);
    break;
  case 2: {
    static CompetitionPrizeTable table;
    ReadCompetitionPrizeTable(tokens, table);
    break;
  }
  case 3: {
    static CupPrizeTable table;
    ReadCupPrizeTable(tokens, table);
    break;
  }
  case 4: {
    QuickStartPreset presets[kQuickStartPresets];
    count = ReadQuickStartPresetTable(tokens, presets, kStandardDrivers);
    Check(count >= 0 && count <= kQuickStartPresets);
    break;
  }
  case 5: {
    LanguagePair<InfoText> texts;
    ReadInfoTextTable(tokens, texts);
    Check(texts.Table(0).size() == size_t(kInfoTexts) && texts.Table(1).size() == size_t(kInfoTexts));
    break;
  }
  case 6: {
    std::vector<WaxType> types;
    ReadWaxTypeTable(tokens, types);
    Check(types.size() == size_t(kWaxTypes));
    break;
  }
  case 7: {
    CareerTables tables;
    ReadTrainerTable(tokens, tables.trainers);
    CheckPair(tables.trainers);
    Check(tables.Trainer(-1).picture == -1);
    break;
  }
  case 8: {
    CareerTables tables;
    ReadSponsorTable(tokens, tables.sponsors);
    CheckPair(tables.sponsors);
    break;
  }
  case 9: {
    CareerTables tables;
    ReadIncidentTable(tokens, tables.incidents);
    CheckPair(tables.incidents);
    Check(tables.Incident(tables.DrawIncident()) || tables.incidents.Current().empty());
    break;
  }
  case 10: {
    CareerTables tables;
    ReadOfferTable(tokens, tables.offers);
    CheckPair(tables.offers);
    break;
  }
  case 11: {
    std::vector<LevelRecord> levels;
    ReadLevelTable(tokens, levels);
    break;
  }
  default:
    break;
  }
}

void ReadShop(const uint8_t* data, size_t size)
{
  if (size < 2)
    return;
  int category = data[0] % SC_COUNT;
  std::unique_ptr<sSpriteHandler, sReleaseObject> sprites(sNEW(sSpriteHandler));
  sprites->Allocate(data[1], 0);
  for (int n = 0; n < data[1]; n++) {
    sBitmap* picture = sNEW(sBitmap);
    picture->Create(BK_ARGB8888, 1, 1, 1);
    sprites->AddSprite(picture, -1);
    picture->Release();
  }
  data += 2;
  size -= 2;
  const void* end = std::memchr(data, 0, size);
  size_t listSize = end ? size_t(static_cast<const uint8_t*>(end) - data) : size;
  ShopPictures pictures(*sprites, reinterpret_cast<const char*>(data), listSize);
  size_t skip = end ? listSize + 1 : size;
  TextTokenizer tokens;
  tokens.OpenBytes(data + skip, size - skip);
  auto shop = std::make_unique<ShopCatalog>();
  ReadShopTable(tokens, *shop, category, category < kPricedShopFiles, pictures);
  Check(shop->Count(category) <= ShopCatalog::BlockSize(category));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool started = (StartFuzzEngine(), true);
  (void)started;
  if (size == 0)
    return 0;
  try {
    if (data[0] == 12) {
      ReadShop(data + 1, size - 1);
    } else {
      TextTokenizer tokens;
      tokens.OpenBytes(data + 1, size - 1);
      ReadTable(data[0], tokens);
    }
  } catch (const FuzzRejected&) {
    // A damaged table: rejected input.
  }
  return 0;
}
