#include "base/core/files.hpp"

#include <cstdio>

bool SaveFile(const char* path, const void* data, int bytes)
{
  std::FILE* file = std::fopen(path, "wb");
  if (!file)
    return false;
  bool ok = bytes <= 0 || std::fwrite(data, 1, size_t(bytes), file) == size_t(bytes);
  ok = std::fclose(file) == 0 && ok;
  if (!ok)
    std::remove(path);
  return ok;
}
