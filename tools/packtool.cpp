// The archive tool: makes a PACK archive of a folder, lists one, or takes a
// file out of one.
//
//   packtool create OUT.pak DIR [--type 0|b|k|best]
//   packtool list ARCHIVE
//   packtool extract ARCHIVE NAME OUTFILE
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "platform/files.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
  std::fprintf(stderr,
               "usage: packtool create OUT.pak DIR [--type 0|b|k|best]\n"
               "       packtool list ARCHIVE\n"
               "       packtool extract ARCHIVE NAME OUTFILE\n");
  return 2;
}

// Fails on a file above 0x7FFFFFF0 bytes, just under 2 GiB, and on a read that returns fewer bytes
// than the size asked for. An empty file gives an empty vector.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& data)
{
  platform::File* file = platform::OpenFileRead(path.c_str());
  uint64_t size = 0;
  bool ok = file && platform::GetFileSize(file, size) && size <= 0x7FFFFFF0u;
  if (ok) {
    data.resize(size_t(size));
    ok = platform::ReadFile(file, data.data(), data.size()) == int64_t(size);
  }
  platform::CloseFile(file);
  return ok;
}

// Adds every file below `folder` in name order, named by its path below the
// top folder with '/' between the parts.
bool AddFolder(sPackWriter& writer, const std::string& folder, const std::string& prefix, sPackStorage storage)
{
  DirEntry* list = ListDir(folder.c_str());
  if (!list) {
    std::fprintf(stderr, "packtool: cannot list %s\n", folder.c_str());
    return false;
  }
  SortDirList(list, false);
  bool ok = true;
  // The list ends at an entry with an empty name. The first failure stops the loop through ok
  // rather than a return, so the list is still freed below.
  for (DirEntry* entry = list; ok && entry->name[0]; entry++) {
    std::string path = folder + "/" + entry->name;
    std::string name = prefix + entry->name;
    if (entry->dir) {
      // With DIR "data", the file data/a/b.txt is reached with prefix "a/" and stored as
      // "a/b.txt". A folder gets no entry itself, so an empty one leaves no trace in the archive.
      ok = AddFolder(writer, path, name + "/", storage);
      continue;
    }
    std::vector<uint8_t> data;
    ok = ReadWhole(path, data);
    if (!ok)
      std::fprintf(stderr, "packtool: cannot read %s\n", path.c_str());
    else
      writer.Add(name.c_str(), data.data(), data.size(), storage);
  }
  sFreeMem(list);
  return ok;
}

// The argument count includes the program and the command: 4 without --type, 6 with it and its
// value. Anything else prints the usage.
int Create(int argc, char** argv)
{
  sPackStorage storage = sPackStorage::Best;
  if (argc == 6 && !std::strcmp(argv[4], "--type")) {
    struct Choice {
      const char* word;
      sPackStorage storage;
    };
    const Choice choices[] = {{"0", sPackStorage::Stored}, {"b", sPackStorage::LZ},
                              {"k", sPackStorage::Range}, {"best", sPackStorage::Best}};
    const Choice* chosen = nullptr;
    for (const Choice& choice : choices)
      if (!std::strcmp(argv[5], choice.word))
        chosen = &choice;
    if (!chosen)
      return Usage();
    storage = chosen->storage;
  } else if (argc != 4) {
    return Usage();
  }
  std::string folder = argv[3];
  // "data//" becomes "data", while a lone "/" is kept because the loop stops at one character.
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
    folder.pop_back();
  sPackWriter writer;
  // The archive is saved only once every file has been read, so an unreadable file ends the run
  // before Save.
  if (!AddFolder(writer, folder, "", storage))
    return 1;
  if (!writer.Save(argv[2])) {
    std::fprintf(stderr, "packtool: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %d files\n", argv[2], writer.Count());
  return 0;
}

int List(int argc, char** argv)
{
  if (argc != 3)
    return Usage();
  OpenPackFile(argv[2]);
  PackEntryInfo info;
  // Archive 0 is the one just opened; the entries run from 0 until the lookup returns false.
  for (int i = 0; GetPackEntryInfo(0, i, info); i++)
    std::printf("%s\t%c\t%u\t%u\n", info.name ? info.name : "<damaged name>", info.type, info.storedSize,
                info.unpackedSize);
  ClosePackFiles();
  return 0;
}

int Extract(int argc, char** argv)
{
  if (argc != 5)
    return Usage();
  OpenPackFile(argv[2]);
  int size = 0;
  void* data = LoadPackFile(argv[3], &size);
  // A name that does not load gives null, so OUTFILE is not touched and the exit status is 1. The
  // loaded block belongs to this function, which frees it whether or not the save worked.
  bool ok = data && SaveFile(argv[4], data, size_t(size));
  if (data)
    sFreeMem(data);
  ClosePackFiles();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
    return Usage();
  if (!std::strcmp(argv[1], "create"))
    return Create(argc, argv);
  if (!std::strcmp(argv[1], "list"))
    return List(argc, argv);
  if (!std::strcmp(argv[1], "extract"))
    return Extract(argc, argv);
  return Usage();
}
