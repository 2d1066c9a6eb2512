/*
 * Makes menu tables in memory for the readers and starts and ends a whole menu for each test.
 * Start needs its order: the archive and the data folder exist before the engine, and the engine
 * before the menu that reads its tables.
 */
#include "tests/main/menu/menu_fixture.hpp"

#include "base/core/pack_archive.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tools/content/menu_tables_content.hpp"

DataTableWriter TableWithHeader()
{
  DataTableWriter table;
  table.String(u"header");
  table.EndRecord();
  return table;
}

void Open(TextTokenizer& tokens, const DataTableWriter& table)
{
  Open(tokens, table.Bytes());
}

void Open(TextTokenizer& tokens, const std::vector<uint8_t>& bytes)
{
  tokens.OpenBytes(bytes.data(), bytes.size());
}

void OpenContent(TextTokenizer& tokens, const char* name)
{
  Open(tokens, MenuTableBytes(name));
}

void MenuTest::Start(const Files& replaced)
{
  Stop();
  std::string folder = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string archive = folder + "/menu.pak";
  WriteMenuArchive(archive, replaced);
  dataHome.emplace("XDG_DATA_HOME", folder.c_str());
  engine.emplace(sEngineOptions{.parts = EP_BROKER | EP_SYSTEM, .installFolder = false});
  OpenPackFile(archive.c_str());
  menu = std::make_unique<Menu>(true);
}

void MenuTest::Stop()
{
  // The menu goes first, while the engine it was made on still exists.
  menu.reset();
  engine.reset();  // closes the archive too
  dataHome.reset();
}
