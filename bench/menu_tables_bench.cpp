// The menu's table readers on the content tool's tables: the tables the
// menu's constructor reads (cups, drivers, shop, prizes, presets) and those
// of one Enter (help texts, credits, wax types, career tables), read from
// an archive of the same rows, against the budget of one loading-screen
// redraw, 500 ms: the menu reads them behind the loading screen.
#include "base/core/pack_archive.hpp"
#include "base/sys/application.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/menu/menu.hpp"
#include "tests/main/app/game_archives.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class QuietApp : public sApplication {
public:
  void DebugPrint(const char*) override {}
};

void MenuTables(benchmark::State& state)
{
  // A folder of the benchmark's own: the archive, and the user's data
  // folder the menu saves its game into.
  std::string folder = (std::filesystem::temp_directory_path() / "kandrell_menu_tables_bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  WriteMenuArchive(folder + "/menu.pak");
  QuietApp quiet;
  {
    sEngineScope engine(sEngineOptions{.parts = EP_BROKER | EP_SYSTEM, .installFolder = false, .application = &quiet});
    OpenPackFile((folder + "/menu.pak").c_str());
    auto menu = std::make_unique<Menu>(true);
    for (auto _ : state) {
      menu->ReadCups();
      menu->ReadTables();
      menu->ReadEnterTables();
      menu->FreeEnterTables();
    }
  }
  std::filesystem::remove_all(folder);
}

// The budget: one redraw of the loading screen.
void LoadingRedraw(benchmark::State& state)
{
  for (auto _ : state) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}

}  // namespace

BENCHMARK(MenuTables)->Name("MenuTables/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadingRedraw)->Name("MenuTables/ref:loading-redraw")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
