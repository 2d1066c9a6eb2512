// The install folder from the environment or from a one-line file beside the
// executable.
#include "platform/registry.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

// Copies `value` of `length` characters when it is not empty and fits.
bool CopyValue(const char* value, size_t length, char* dest, int size)
{
  if (length == 0 || size <= 0 || length >= size_t(size))
    return false;
  std::memcpy(dest, value, length);
  dest[length] = 0;
  return true;
}

// The first line of "registry.txt" in the executable's folder, without its
// line end.
bool ReadRegistryFile(char* dest, int size)
{
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0)
    return false;
  path[length] = 0;
  char* slash = std::strrchr(path, '/');
  if (!slash)
    return false;
  const char name[] = "registry.txt";
  if (size_t(slash + 1 - path) + sizeof name > sizeof path)
    return false;
  std::memcpy(slash + 1, name, sizeof name);
  FILE* file = std::fopen(path, "rb");
  if (!file)
    return false;
  char line[PATH_MAX + 2];
  bool ok = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  if (!ok)
    return false;
  size_t used = std::strcspn(line, "\r\n");
  return CopyValue(line, used, dest, size);
}

}  // namespace

// An empty variable counts as unset.
bool ReadInstallFolder(char* dest, int size)
{
  const char* value = std::getenv("VARNO2006_PFAD");
  if (value && value[0])
    return CopyValue(value, std::strlen(value), dest, size);
  return ReadRegistryFile(dest, size);
}

}  // namespace platform
