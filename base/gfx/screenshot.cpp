#include "base/gfx/screenshot.hpp"

#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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

bool sSaveScreenshot(int number)
{
  char path[1024];
  if (!sScreenshotPath(number, path, sizeof path))
    return false;
  sBitmap* picture = sEng->Screenshot();
  bool ok = sSaveBitmap(picture, path);
  picture->Release();
  return ok;
}
