// An archive file of any content: opening either fails with a fatal error
// (rejected input) or succeeds, and then every entry loads or fails alone,
// within its buffers.

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Larger entries are skipped: they only cost time.
constexpr uint32_t kMaxLoad = 1 << 20;

void LoadEntries()
{
  PackEntryInfo info;
  for (int i = 0; GetPackEntryInfo(0, i, info); i++) {
    if (!info.name || info.unpackedSize > kMaxLoad)
      continue;
    // A name may stand twice: the first entry that holds it is loaded.
    int slot, entry, size = -1;
    PackEntryInfo first;
    if (!FindPackEntry(info.name, &slot, &entry) || !GetPackEntryInfo(slot, entry, first))
      std::abort();
    if (first.unpackedSize > kMaxLoad)
      continue;
    if (void* data = LoadPackFile(info.name, &size)) {
      if (uint32_t(size) != first.unpackedSize)
        std::abort();
      sFreeMem(data);
    }
    if (char* text = LoadPackText(info.name))
      sFreeMem(text);
    if (char16_t* text = LoadPackUnicodeText(info.name))
      sFreeMem(text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string path = "/tmp/pack_archive_fuzz_" + std::to_string(getpid()) + ".pak";
  static bool ready = [] {
    InstallFuzzFatalHandler();
    // Keeps the debug lines off the terminal: every lookup prints one.
    sSetDebugOutput([](const char*) {});
    return true;
  }();
  (void)ready;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  try {
    OpenPackFile(path.c_str());
    LoadEntries();
  } catch (const FuzzRejected&) {
  }
  ClosePackFiles();
  std::remove(path.c_str());
  return 0;
}
