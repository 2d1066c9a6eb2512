#pragma once
// Fixtures of the menu's table tests: tables made with the content tool's
// table writer and read from memory, and a whole menu on an archive of the
// content tool's menu tables.

#include "base/sys/engine_scope.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/menu/menu.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_content.hpp"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A table with a header record of one column.
DataTableWriter TableWithHeader();
// Opens the writer's bytes.
void Open(TextTokenizer& tokens, const DataTableWriter& table);
void Open(TextTokenizer& tokens, const std::vector<uint8_t>& bytes);
// The content tool's table of that name, opened.
void OpenContent(TextTokenizer& tokens, const char* name);

// The menu made (its constructor's tables read) on the content tool's
// tables, with a broker and sSystem; the save game lives in a data folder
// of the test's own, empty at the start, so that no test reads another's.
class MenuTest : public testing::Test {
protected:
  using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

  void SetUp() override { Start({}); }
  void TearDown() override { Stop(); }
  // The menu anew with `replaced` files in place of the content tool's.
  void Start(const Files& replaced);
  void Stop();

  std::optional<ScopedEnvironment> dataHome;
  std::optional<sEngineScope> engine;
  std::unique_ptr<Menu> menu;
};
