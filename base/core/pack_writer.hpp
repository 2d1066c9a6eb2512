#pragma once
// Writes PACK archives: the content tool, the archive tool and the tests
// make every archive with it. Entries keep the order in which they are
// added; entries whose files are equal share one stored block.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// How an entry is stored. An empty file is always stored as it is.
enum class sPackStorage {
  Stored,  // '0', the file itself
  LZ,      // 'b'; a file that does not shrink is kept as it is under 'b'
  Range,   // 'k'
  Best,    // whichever of the three is smallest
};

class sPackWriter {
public:
  // Adds a file under `name` (folders separated by '/'). The data is packed
  // at once; the writer keeps only the stored bytes.
  void Add(const char* name, const void* data, size_t size, sPackStorage storage = sPackStorage::Best);
  // Adds files under their names in their order, as Add would, packing them
  // on several threads.
  using File = std::pair<std::string, std::vector<uint8_t>>;
  void AddAll(const std::vector<File>& files, sPackStorage storage = sPackStorage::Best);
  // The whole archive; false when it would not fit the format's 32-bit
  // offsets.
  bool Build(std::vector<uint8_t>& out) const;
  // Builds the archive and saves it with SaveFile.
  bool Save(const char* path) const;

  int Count() const { return int(entries_.size()); }

private:
  struct Block {
    std::vector<uint8_t> bytes;
    uint8_t type;
    uint32_t unpackedSize;
    uint64_t hash;  // of the unpacked file
    sPackStorage storage;
  };
  struct Entry {
    std::string name;
    size_t block;
  };
  static Block Pack(const uint8_t* bytes, size_t size, sPackStorage storage);
  // Enters a file under `name` as an equal block already stored, if there is
  // one.
  bool AddShared(const char* name, const uint8_t* bytes, size_t size, uint64_t hash, sPackStorage storage);
  void Insert(const char* name, Block&& block);
  // A block already holding these file bytes, stored the same way.
  bool FindBlock(const uint8_t* data, size_t size, uint64_t hash, sPackStorage storage, size_t& found) const;

  std::vector<Block> blocks_;
  std::vector<Entry> entries_;
};
