/*
 * Collects files as packed blocks in memory and lays them out as one PACK image. Adding a file
 * hashes it, looks for a block with the same contents and storage request, and packs a new one if
 * there is none. Entries refer to blocks by index; blocks are only ever appended, so the indices
 * stay valid, and building changes neither list.
 */
#include "base/core/pack_writer.hpp"

#include "base/core/debug.hpp"
#include "base/core/depack.hpp"
#include "base/core/files.hpp"
#include "base/core/pack_format.hpp"
#include "base/core/pack_lz.hpp"
#include "base/core/pack_range.hpp"
#include "base/core/word_cursor.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

using namespace sPackFormat;

namespace {

// 64-bit FNV-1a with the size mixed in at the end. It only narrows the search in FindBlock, which
// still compares the bytes, and it is never written to the archive.
uint64_t HashBytes(const uint8_t* data, size_t size)
{
  uint64_t hash = 0xCBF29CE484222325ull;
  for (size_t i = 0; i < size; i++)
    hash = (hash ^ data[i]) * 0x100000001B3ull;
  return hash ^ size;
}

// The bytes of a block unpacked again, to confirm that two files are equal.
bool Unpack(const std::vector<uint8_t>& bytes, uint8_t type, uint32_t size, std::vector<uint8_t>& out)
{
  if (type == kStored) {
    out = bytes;
    return true;
  }
  out.resize(size);
  int count = int(size);
  switch (type) {
  case kLZ:
    // A file that did not shrink sits here under 'b' with as many bytes as its unpacked size,
    // which sUnpackLZ takes as the bytes themselves.
    return sUnpackLZ(bytes.data(), out.data(), int(bytes.size()), int(size));
  default:
    return sUnpackRange(bytes.data(), out.data(), int(bytes.size()), count) && count == int(size);
  }
}

}  // namespace

bool sPackWriter::FindBlock(const uint8_t* data, size_t size, uint64_t hash, sPackStorage storage, size_t& found) const
{
  std::vector<uint8_t> unpacked;
  for (size_t i = 0; i < blocks_.size(); i++) {
    const Block& block = blocks_[i];
    // Compares the storage asked for, not the type that came out: a file added once as LZ and once
    // as Best gets two blocks, even if both ended up as 'b'.
    if (block.hash != hash || block.unpackedSize != size || block.storage != storage)
      continue;
    if (Unpack(block.bytes, block.type, block.unpackedSize, unpacked) &&
        (size == 0 || std::memcmp(unpacked.data(), data, size) == 0)) {
      found = i;
      return true;
    }
  }
  return false;
}

sPackWriter::Block sPackWriter::Pack(const uint8_t* bytes, size_t size, sPackStorage storage)
{
  sVERIFYMSG(size <= 0x7FFFFFF0u, "file too large for an archive");
  Block block{std::vector<uint8_t>(bytes, bytes + size), kStored, uint32_t(size), HashBytes(bytes, size), storage};
  bool lz = storage == sPackStorage::LZ || storage == sPackStorage::Best;
  bool range = storage == sPackStorage::Range || storage == sPackStorage::Best;
  std::vector<uint8_t> packed;
  if (lz && size > 0) {
    // A 'b' stream is kept only when shorter than the file: one of the
    // file's own length would be read as the file itself, so such a file is
    // kept as it is.
    sPackLZ(bytes, int(size), kPackLZWindow, packed);
    bool shrinks = packed.size() < size;
    if (shrinks)
      block.bytes = std::move(packed);
    if (shrinks || storage == sPackStorage::LZ)
      block.type = kLZ;
  }
  if (range && size > 0) {
    // The buffer may have been moved from above; sPackRange clears it before writing.
    sPackRange(bytes, int(size), packed);
    // Range is kept even when it is longer than the file. Under Best it must be strictly shorter
    // than what is held so far: with 1000 bytes packed to 600 by LZ, a range stream of 550 wins,
    // while one of 600 leaves the block as 'b'.
    if (storage == sPackStorage::Range || packed.size() < block.bytes.size()) {
      block.bytes = std::move(packed);
      block.type = kRange;
    }
  }
  return block;
}

bool sPackWriter::AddShared(const char* name, const uint8_t* bytes, size_t size, uint64_t hash, sPackStorage storage)
{
  size_t index;
  if (!FindBlock(bytes, size, hash, storage, index))
    return false;
  entries_.push_back({name, index});
  return true;
}

void sPackWriter::Insert(const char* name, Block&& block)
{
  blocks_.push_back(std::move(block));
  entries_.push_back({name, blocks_.size() - 1});
}

void sPackWriter::Add(const char* name, const void* data, size_t size, sPackStorage storage)
{
  auto* bytes = static_cast<const uint8_t*>(data);
  if (!AddShared(name, bytes, size, HashBytes(bytes, size), storage))
    Insert(name, Pack(bytes, size, storage));
}

void sPackWriter::AddAll(const std::vector<File>& files, sPackStorage storage)
{
  // Packing is the slow part and depends on the file alone: the files are
  // packed on worker threads, then entered in their order, so the archive
  // is the same as with Add one by one.
  std::vector<Block> blocks(files.size());
  // Hands out each index once; the block list already has its full size, so a worker writes only
  // its own elements and needs no lock.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < files.size();)
      blocks[i] = Pack(files[i].second.data(), files[i].second.size(), storage);
  };
  // hardware_concurrency may return 0; the clamp then leaves all the work to the calling thread,
  // which counts as the first worker.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; i++)
    threads.emplace_back(work);
  work();
  for (std::thread& thread : threads)
    thread.join();
  // Equal files within the list have each been packed by now; sharing is settled only here, on one
  // thread, and surplus blocks are dropped.
  for (size_t i = 0; i < files.size(); i++) {
    const auto& [name, bytes] = files[i];
    if (!AddShared(name.c_str(), bytes.data(), bytes.size(), blocks[i].hash, storage))
      Insert(name.c_str(), std::move(blocks[i]));
  }
}

bool sPackWriter::Build(std::vector<uint8_t>& out) const
{
  // Summed in 64 bits so that the size check below sees the true end. Entries named "a" and "bc"
  // give 16 + 48 + 2 + 3 = 69: names start at 64, data at 69.
  uint64_t directorySize = kHeaderSize + uint64_t(kEntrySize) * entries_.size();
  for (const Entry& entry : entries_)
    directorySize += entry.name.size() + 1;
  // Data offsets of the blocks, in the order of their first use.
  std::vector<uint64_t> offsets(blocks_.size(), 0);
  std::vector<size_t> order;
  std::vector<bool> placed(blocks_.size(), false);
  uint64_t end = directorySize;
  for (const Entry& entry : entries_) {
    if (placed[entry.block])
      continue;
    placed[entry.block] = true;
    order.push_back(entry.block);
    offsets[entry.block] = end;
    end += blocks_[entry.block].bytes.size();
  }
  // Past this check every size and offset below fits 32 bits, so the narrowing casts lose nothing.
  if (end > 0xFFFFFFFFu)
    return false;

  // The zero fill also supplies the unused word and bytes of each entry, which are not written
  // below.
  out.assign(size_t(end), 0);
  sWordWriter header(out.data(), kHeaderSize);
  header.Word(kMagic);
  header.Word(kVersion);
  header.Int(int32_t(entries_.size()));
  header.Word(uint32_t(directorySize));
  uint32_t nameOffset = kHeaderSize + kEntrySize * uint32_t(entries_.size());
  for (size_t i = 0; i < entries_.size(); i++) {
    const Entry& entry = entries_[i];
    const Block& block = blocks_[entry.block];
    uint8_t* record = out.data() + kHeaderSize + kEntrySize * i;
    sWordWriter fields(record, kEntrySize);
    fields.Word(uint32_t(block.bytes.size()));
    fields.Word(block.unpackedSize);
    fields.Word(uint32_t(offsets[entry.block]));
    fields.Word(nameOffset);
    record[kTypeOffset] = block.type;
    std::memcpy(out.data() + nameOffset, entry.name.c_str(), entry.name.size() + 1);
    nameOffset += uint32_t(entry.name.size() + 1);
  }
  for (size_t index : order) {
    const std::vector<uint8_t>& bytes = blocks_[index].bytes;
    if (!bytes.empty())
      std::memcpy(out.data() + offsets[index], bytes.data(), bytes.size());
  }
  return true;
}

bool sPackWriter::Save(const char* path) const
{
  std::vector<uint8_t> image;
  return Build(image) && SaveFile(path, image.data(), image.size());
}
