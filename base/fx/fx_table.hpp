#pragma once
// FxTable: the optional table of tuning records the effects look up by
// keys. The file is one chunk (tag 0x4000001, version 1) whose data begins
// with the entry count, the change stamp and two spare words, followed by
// the 8-byte entries: 16-bit key A, 16-bit key B, byte key C, byte with the
// disabled flag in bit 7 and key D in the low bits, 16-bit offset of the
// entry's data in words from the start of the file.

#include <cstdint>
#include <span>
#include <vector>

struct FxTableEntry {
  uint16_t a;
  uint16_t b;
  uint8_t c;
  uint8_t d;  // bit 7: disabled
  uint16_t offset;  // words from the start of the file

  bool Disabled() const { return (d & 0x80) != 0; }
  int Variants() const { return d & 0x7F; }
};
static_assert(sizeof(FxTableEntry) == 8);

class FxTable {
public:
  static constexpr uint32_t kTag = 0x4000001;

  // Takes the file's words; false (and the table empty) when the chunk is
  // bad or an entry or its data lies outside the file.
  bool Load(std::vector<uint32_t> words);
  void Clear();
  bool Loaded() const { return !words_.empty(); }
  // The change stamp, -1 when nothing is loaded.
  int32_t Stamp() const;
  int Count() const { return int(entries_.size()); }

  // Key D of the first enabled entry with keys A and B, its data (the words
  // from its offset to the end of the file) in out; 0 and out unchanged
  // when none.
  int Find(uint16_t a, uint16_t b, std::span<const uint32_t>* out) const;
  // The data of the first enabled entry with keys A and B when its keys C
  // and D match too; empty otherwise (later entries are not tried).
  std::span<const uint32_t> FindExact(uint16_t a, uint16_t b, uint8_t c, uint8_t d) const;

private:
  const FxTableEntry* First(uint16_t a, uint16_t b) const;
  std::span<const uint32_t> Data(const FxTableEntry& entry) const;

  std::vector<uint32_t> words_;
  std::vector<FxTableEntry> entries_;
};

// One entry to write: its keys and data words.
struct FxTableRecord {
  uint16_t a, b;
  uint8_t c, d;
  std::vector<uint32_t> data;
};
// The file of a table of these records, with the change stamp.
std::vector<uint32_t> WriteFxTable(const std::vector<FxTableRecord>& records, int32_t stamp);
