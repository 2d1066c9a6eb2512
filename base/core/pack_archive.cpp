// Least form until the archive reader lands: opens the file and keeps it.
#include "base/core/pack_archive.hpp"

#include "base/core/debug.hpp"

#include <cstdio>

namespace {
FILE* gSlots[16];
}

void OpenPackFile(const char* path)
{
  int slot = 0;
  while (slot < 16 && gSlots[slot])
    slot++;
  if (slot == 16)
    sFatal("to many pakfiles");
  sDPrintF("*** opening file for read %s\n", path);
  gSlots[slot] = std::fopen(path, "rb");
  if (!gSlots[slot]) {
    sDPrintF("File %s open Failed\n", path);
    sFatal("could not read packfile");
  }
}

void ClosePackFiles()
{
  for (FILE*& slot : gSlots) {
    if (slot)
      std::fclose(slot);
    slot = nullptr;
  }
}

bool PackFileExists(const char* name)
{
  sDPrintF("file <%s> not found!\n", name);
  return false;
}

void* LoadPackFile(const char* name, int*, void*)
{
  PackFileExists(name);
  return nullptr;
}

char* LoadPackText(const char* name)
{
  PackFileExists(name);
  return nullptr;
}

char16_t* LoadPackUnicodeText(const char* name)
{
  PackFileExists(name);
  return nullptr;
}
