/*
 * Validates a sound bank held in memory and lists its entries, and converts bank volumes to
 * decibels. No PCM is copied: each entry points into the caller's buffer, which must outlive the
 * entries.
 */
#include "base/sys/sound_bank.hpp"

#include "base/core/word_cursor.hpp"

#include <cmath>

bool ReadSoundBank(const void* data, size_t size, sSoundBankEntry* entries, int capacity, int* count)
{
  *count = 0;
  sWordReader reader(data, size);
  uint32_t magic = reader.Word();
  uint32_t version = reader.Word();
  uint32_t n = reader.Word();
  reader.Skip(4);
  if (reader.Failed() || magic != sSOUND_BANK_MAGIC || version != sSOUND_BANK_VERSION)
    return false;
  // The table and every entry's data must lie inside the file.
  if (uint64_t(n) * sSOUND_BANK_ENTRY_BYTES > reader.Remaining())
    return false;
  const uint8_t* pcm = reader.Position() + size_t(n) * sSOUND_BANK_ENTRY_BYTES;
  uint64_t pcmBytes = reader.Remaining() - uint64_t(n) * sSOUND_BANK_ENTRY_BYTES;
  uint64_t offset = 0;
  for (uint32_t i = 0; i < n; i++) {
    sSoundBankEntry entry;
    entry.flags = reader.Word();
    entry.length = reader.Word();
    entry.volume = reader.Word();
    entry.rate = reader.Word();
    entry.data = pcm + offset;
    // The 64-bit sum keeps large 32-bit lengths from wrapping past the check below.
    offset += entry.length;
    if (offset > pcmBytes)
      return false;
    // Entries beyond the capacity are still checked and counted, so the count can exceed what was
    // stored.
    if (int(i) < capacity)
      entries[i] = entry;
  }
  *count = int(n);
  return true;
}

int BankVolumeToHundredths(uint32_t volume)
{
  if (volume == 0)
    return -10000;
  // Volumes above unity come out positive: 0x20000 gives 301.
  double hundredths = std::trunc(1000.0 * std::log10(double(volume) / double(sSOUND_BANK_UNITY)));
  return hundredths < -10000.0 ? -10000 : int(hundredths);
}
