// Least form until the files unit lands.
#include "base/core/files.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates every folder on the way to the last '/' of `path`.
void MakeFolders(char* path)
{
  for (char* p = path + 1; *p; p++) {
    if (*p != '/')
      continue;
    *p = 0;
    mkdir(path, 0755);
    *p = '/';
  }
}

bool WriteAll(int fd, const void* data, int bytes)
{
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = write(fd, p, size_t(bytes));
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      return false;
    }
    p += n;
    bytes -= int(n);
  }
  return true;
}

}  // namespace

bool UserDataPath(char* dest, int size, const char* name)
{
  const char* base = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  int n;
  if (base && *base)
    n = std::snprintf(dest, size_t(size), "%s/kandrell2006/%s", base, name);
  else
    n = std::snprintf(dest, size_t(size), "%s/.local/share/kandrell2006/%s", home ? home : ".", name);
  if (n < 0 || n >= size)
    return false;
  MakeFolders(dest);
  return true;
}

void* LoadSaveFile(const char* path, int* size, void* buffer, int capacity)
{
  sDPrintF("*** LoadSaveFile %s\n", path);
  int fd = open(path, O_RDONLY);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size > 0x7FFFFFFF) {
    if (fd >= 0)
      close(fd);
    sDPrintF("Load %s Failed\n", path);
    return nullptr;
  }
  int fileSize = int(info.st_size);
  int want = buffer ? (fileSize < capacity ? fileSize : capacity) : fileSize;
  void* block = buffer ? buffer : sAllocMem(size_t(fileSize), __FILE__, __LINE__);
  int got = 0;
  while (block && got < want) {
    ssize_t n = read(fd, static_cast<char*>(block) + got, size_t(want - got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += int(n);
  }
  close(fd);
  if (size)
    *size = fileSize;
  if (!block || got < want) {
    sDPrintF("Read Failed with %d (%x)\n", errno, errno);
    if (block && !buffer)
      sFreeMem(block);
    return nullptr;
  }
  return block;
}

bool SaveFile(const char* path, const void* data, int bytes)
{
  char temp[4096];
  int n = std::snprintf(temp, sizeof temp, "%s.tmp", path);
  if (n < 0 || n >= int(sizeof temp) || bytes < 0)
    return false;
  int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0)
    return false;
  bool ok = WriteAll(fd, data, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp, path) == 0;
  if (!ok)
    unlink(temp);
  sDPrintF("saved file %s, result %d\n", path, ok ? 1 : 0);
  return ok;
}

bool RenameFile(const char* newName, const char* oldName)
{
  return std::rename(oldName, newName) == 0;
}

void FindProjectDir(const char* project)
{
  char tried[4096] = "";
  bool found = false;
  for (const char* form : {"projects/%s/CheckOut", "projects/%s"}) {
    char name[512];
    std::snprintf(name, sizeof name, form, project);
    if (UserDataPath(tried, sizeof tried, name) && chdir(tried) == 0) {
      found = true;
      break;
    }
  }
  if (!found)
    sDPrintF("can't find project <%s>", project);
  sDPrintF("Changing to directory <%s>\n", tried);
}
