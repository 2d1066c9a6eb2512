/*
 * Keeps a table file in memory as its words plus a copied entry list, and looks data up in it by
 * keys. Load fills both members only after its checks, so lookups see a whole table or an empty
 * one. Find and FindExact share one search and hand out views into the loaded words, which the
 * next Load or Clear ends. WriteFxTable builds a file in the layout Load takes.
 */
#include "base/fx/fx_table.hpp"

#include "base/core/stream_chunk.hpp"

#include <cstring>

namespace {

constexpr size_t kHeaderWords = 4;  // chunk marker, tag, version, size
constexpr size_t kTableWords = 4;   // count, stamp, two spare words

}  // namespace

// The entries and every data offset are bounded by the file: a table that
// does not fit is dropped whole.
bool FxTable::Load(std::vector<uint32_t> words)
{
  Clear();
  sWordReader in(words.data(), words.size() * 4);
  if (sCheckChunk(in, kTag, 1) != 1)
    return false;
  size_t dataWords = words[3];
  uint32_t count = in.Word();
  // An entry takes two words: 10 data words leave 6 after the table's own four, so at most 3
  // entries. Testing dataWords first keeps the subtraction from wrapping.
  if (dataWords < kTableWords || count > (dataWords - kTableWords) / 2)
    return false;
  std::vector<FxTableEntry> entries(count);
  if (count > 0)
    std::memcpy(entries.data(), words.data() + kHeaderWords + kTableWords, count * sizeof(FxTableEntry));
  // Data starts a subspan at this offset, so it must lie inside the words.
  for (const FxTableEntry& entry : entries)
    if (entry.offset >= words.size())
      return false;
  words_ = std::move(words);
  entries_ = std::move(entries);
  return true;
}

void FxTable::Clear()
{
  words_.clear();
  entries_.clear();
}

int32_t FxTable::Stamp() const
{
  return Loaded() ? int32_t(words_[kHeaderWords + 1]) : -1;
}

const FxTableEntry* FxTable::First(uint16_t a, uint16_t b) const
{
  for (const FxTableEntry& entry : entries_)
    if (entry.a == a && entry.b == b && !entry.Disabled())
      return &entry;
  return nullptr;
}

std::span<const uint32_t> FxTable::Data(const FxTableEntry& entry) const
{
  return std::span(words_).subspan(entry.offset);
}

int FxTable::Find(uint16_t a, uint16_t b, std::span<const uint32_t>* out) const
{
  const FxTableEntry* entry = First(a, b);
  if (!entry)
    return 0;
  if (out)
    *out = Data(*entry);
  // An enabled entry whose low bits are 0 also returns 0, but out is then set.
  return entry->Variants();
}

std::span<const uint32_t> FxTable::FindExact(uint16_t a, uint16_t b, uint8_t c, uint8_t d) const
{
  const FxTableEntry* entry = First(a, b);
  if (!entry || entry->c != c || entry->Variants() != d)
    return {};
  return Data(*entry);
}

std::vector<uint32_t> WriteFxTable(const std::vector<FxTableRecord>& records, int32_t stamp)
{
  size_t dataWords = 0;
  for (const FxTableRecord& record : records)
    dataWords += record.data.size();
  std::vector<uint32_t> words(kHeaderWords + kTableWords + records.size() * 2 + dataWords + 1);
  sWordWriter out(words.data(), words.size() * 4);
  uint8_t* size = sBeginChunk(out, FxTable::kTag, 1);
  out.Word(uint32_t(records.size()));
  out.Int(stamp);
  out.Word(0);
  out.Word(0);
  // Offsets count from the file's first word: two records with 3 and 5 data words get 12 and 15.
  size_t offset = kHeaderWords + kTableWords + records.size() * 2;
  for (const FxTableRecord& record : records) {
    FxTableEntry entry = {record.a, record.b, record.c, record.d, uint16_t(offset)};
    out.Bytes(&entry, sizeof entry);
    offset += record.data.size();
  }
  for (const FxTableRecord& record : records)
    for (uint32_t word : record.data)
      out.Word(word);
  sEndChunk(out, size);
  return words;
}
