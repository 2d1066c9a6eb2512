/*
 * Replaces the pack archive functions with a map of files held in memory, so that code which loads
 * game content can run without real archives. A test fills the map by name, or with
 * InstallFakeGameContent, and the load functions then hand out copies from it. Opened archive
 * paths and names asked of LoadPackFile are noted in two lists for the test to check. Map and
 * lists last for the whole process, so ClearFakePackFiles must run between tests that should not
 * see each other's files.
 */
#include "tests/main/app/fake_pack_archive.hpp"

#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"

#include <cstring>
#include <map>

namespace {

// Built on the first call, so files can be added even while other static objects are still being
// set up.
std::map<std::string, std::vector<uint8_t>>& Files()
{
  static std::map<std::string, std::vector<uint8_t>> files;
  return files;
}

std::vector<std::string>& Opened()
{
  static std::vector<std::string> opened;
  return opened;
}

std::vector<std::string>& Loaded()
{
  static std::vector<std::string> loaded;
  return loaded;
}

// A copy of the file with `extra` zero bytes behind it.
uint8_t* Copy(const std::vector<uint8_t>& bytes, size_t extra)
{
  uint8_t* block = static_cast<uint8_t*>(sALLOC(bytes.size() + extra));
  // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
  if (!bytes.empty())
    std::memcpy(block, bytes.data(), bytes.size());
  std::memset(block + bytes.size(), 0, extra);
  return block;
}

}  // namespace

void AddFakePackFile(const std::string& name, std::vector<uint8_t> bytes)
{
  Files()[name] = std::move(bytes);
}

void ClearFakePackFiles()
{
  Files().clear();
  Opened().clear();
  Loaded().clear();
}

const std::vector<std::string>& FakeLoadedFiles()
{
  return Loaded();
}

// A reference to the live list: later opens and a clear change it.
const std::vector<std::string>& FakeOpenedArchives()
{
  return Opened();
}

void OpenPackFile(const char* path)
{
  Opened().push_back(path);
}

// Files and lists stay, so a test can still look at them after the game code has closed its
// archives.
void ClosePackFiles() {}

bool PackFileExists(const char* name)
{
  return Files().count(name) != 0;
}

void* LoadPackFile(const char* name, int* size, void* buffer)
{
  // Noted before the search, so names that are not found appear too. The two text loaders note
  // nothing.
  Loaded().push_back(name);
  auto it = Files().find(name);
  if (it == Files().end())
    return nullptr;
  if (size)
    *size = int(it->second.size());
  if (buffer) {
    std::memcpy(buffer, it->second.data(), it->second.size());
    return buffer;
  }
  return Copy(it->second, 0);
}

char* LoadPackText(const char* name)
{
  auto it = Files().find(name);
  // Two zero bytes end the text.
  return it == Files().end() ? nullptr : reinterpret_cast<char*>(Copy(it->second, 2));
}

char16_t* LoadPackUnicodeText(const char* name)
{
  auto it = Files().find(name);
  if (it == Files().end())
    return nullptr;
  const std::vector<uint8_t>& bytes = it->second;
  // A leading FF FE, the UTF-16 little-endian mark, is left out of the copy; a file without it is
  // taken from its first byte.
  bool mark = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  return reinterpret_cast<char16_t*>(Copy(std::vector<uint8_t>(bytes.begin() + (mark ? 2 : 0), bytes.end()), 2));
}

void InstallFakeGameContent()
{
  std::string english = "\xFF\xFE", german = "\xFF\xFE";
  // Widens each character to two bytes, low byte first, which is right for the plain ASCII used
  // here.
  auto add = [](std::string& bytes, const std::string& text) {
    for (char c : text) {
      bytes += c;
      bytes += '\0';
    }
  };
  // Each text holds its own number, so a wrong row or language shows at once: row 5 is "EN 5" or
  // "DE 5".
  for (int id = 0; id < 873; id++) {
    add(english, "\"EN " + std::to_string(id) + "\"\r\n");
    add(german, "\"DE " + std::to_string(id) + "\"\r\n");
  }
  AddFakePackFile("gamedata/demo_ingame_englisch.txt", std::vector<uint8_t>(english.begin(), english.end()));
  AddFakePackFile("gamedata/demo_ingame_deutsch.txt", std::vector<uint8_t>(german.begin(), german.end()));
  const char* const pictures[] = {
      "gfx/main/zub_intro_pch.raw",         "gfx/main/vx_intro_pch.raw",       "gfx/main/demo_intro_pch.raw",
      "gfx/main/demo_extro_pch.raw",        "gfx/main/demo_extro2_pch.raw",    "gfx/main/demo_intro_en_pch.raw",
      "gfx/main/demo_extro_en_pch.raw",     "gfx/main/demo_extro2_en_pch.raw", "gfx/main/demo_controls_pch.raw",
      "gfx/main/demo_controls_en_pch.raw",
  };
  for (const char* picture : pictures)
    AddFakePackFile(picture, std::vector<uint8_t>(0xA0000, 0x40));
}
