/*
 * Keeps the screen-size index in a small file of its own and checks its range on writing as well
 * as on reading.
 */
#include "main/app/screen_size_file.hpp"

#include "base/core/files.hpp"

#include <cstdint>

namespace {

constexpr char kScreenSizeFile[] = "res.sav";
constexpr int kPathSize = 4096;

}  // namespace

bool LoadScreenSizeIndex(int& index)
{
  char path[kPathSize];
  int32_t word = 0;
  int size = 0;
  if (!platform::UserDataPath(kScreenSizeFile, path, sizeof path) || !LoadSaveFile(path, &size, &word, sizeof word))
    return false;
  if (size != int(sizeof word) || word < 0 || word >= kScreenSizeCount)
    return false;
  // Assigned after all checks have passed, so on failure the caller's variable keeps its earlier
  // value.
  index = word;
  return true;
}

bool SaveScreenSizeIndex(int index)
{
  char path[kPathSize];
  int32_t word = index;
  return index >= 0 && index < kScreenSizeCount && platform::UserDataPath(kScreenSizeFile, path, sizeof path) &&
         SaveFile(path, &word, sizeof word);
}
