/*
 * Builds numbered file paths, probes them for a free number and saves the window's picture under a
 * given one.
 */
#include "base/gfx/screenshot.hpp"

#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "platform/files.hpp"

#include <cstdio>

namespace {

// Five digits in the name.
constexpr int kLastScreenshot = 99999;

}  // namespace

bool sScreenshotPath(int number, char* dest, int size)
{
  char name[32];
  std::snprintf(name, sizeof name, "screenshots/sq%05d.bmp", number);
  return platform::UserDataPath(name, dest, size);
}

int sFreeScreenshotNumber(int from)
{
  char path[1024];
  for (int number = from; number <= kLastScreenshot; number++) {
    if (!sScreenshotPath(number, path, sizeof path))
      return -1;
    if (!platform::PathExists(path))
      return number;
  }
  // Also reached when each number up to 99999 is taken or `from` lies beyond it.
  return -1;
}

bool sSaveScreenshot(int number)
{
  char path[1024];
  if (!sScreenshotPath(number, path, sizeof path))
    return false;
  sBitmap* picture = sEng->Screenshot();
  bool ok = sSaveBitmap(picture, path);
  // The reference from Screenshot is given back even when saving failed.
  picture->Release();
  return ok;
}
