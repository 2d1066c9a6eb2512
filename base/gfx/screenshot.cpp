#include "base/gfx/screenshot.hpp"

#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/screen_picture.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

}  // namespace

bool sScreenshotPath(int number, char* dest, int size)
{
  std::filesystem::path folder;
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data && *data)
    folder = data;
  else if (home && *home)
    folder = std::filesystem::path(home) / ".local" / "share";
  else
    return false;
  folder = folder / "kandrell2006" / "screenshots";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return false;
  char name[32];
  std::snprintf(name, sizeof name, "sq%05d.bmp", number);
  std::string path = (folder / name).string();
  if (int(path.size()) >= size)
    return false;
  std::memcpy(dest, path.c_str(), path.size() + 1);
  return true;
}

// Rows bottom to top, blue, green, red, each row padded to whole words.
bool sWriteBmp(const sScreenPicture& picture, const char* path)
{
  if (picture.kind != SPK_ARGB8888 || picture.width <= 0 || picture.height <= 0)
    return false;
  size_t rowBytes = (size_t(picture.width) * 3 + 3) & ~size_t(3);
  size_t imageBytes = rowBytes * size_t(picture.height);
  std::vector<uint8_t> file(54 + imageBytes, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, uint32_t(file.size()));
  Put32(file, 10, 54);
  Put32(file, 14, 40);
  Put32(file, 18, uint32_t(picture.width));
  Put32(file, 22, uint32_t(picture.height));
  Put16(file, 26, 1);
  Put16(file, 28, 24);
  Put32(file, 34, uint32_t(imageBytes));
  Put32(file, 38, 2835);  // 72 dots per inch
  Put32(file, 42, 2835);
  for (int y = 0; y < picture.height; y++) {
    const uint8_t* source = picture.pixels + size_t(picture.height - 1 - y) * size_t(picture.lineBytes);
    uint8_t* row = file.data() + 54 + size_t(y) * rowBytes;
    for (int x = 0; x < picture.width; x++) {
      row[x * 3] = source[x * 4];
      row[x * 3 + 1] = source[x * 4 + 1];
      row[x * 3 + 2] = source[x * 4 + 2];
    }
  }
  return SaveFile(path, file.data(), int(file.size()));
}

bool sSaveScreenshot(int number)
{
  char path[1024];
  if (!sScreenshotPath(number, path, sizeof path))
    return false;
  sScreenPicture* picture = sEng->Screenshot();
  bool ok = sWriteBmp(*picture, path);
  picture->Release();
  return ok;
}
