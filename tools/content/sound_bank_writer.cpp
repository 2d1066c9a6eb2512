/*
 * Lays a sound bank out in memory: header, one four-word entry per sample, then the PCM blocks
 * back to back in the same order, the buffer being sized exactly beforehand.
 */
#include "tools/content/sound_bank_writer.hpp"

#include "base/core/word_cursor.hpp"
#include "base/sys/sound_bank.hpp"

std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankSample>& samples)
{
  size_t bytes = sSOUND_BANK_HEADER_BYTES + samples.size() * sSOUND_BANK_ENTRY_BYTES;
  for (const SoundBankSample& sample : samples)
    bytes += sample.pcm.size() * sizeof(int16_t);
  std::vector<uint8_t> file(bytes);
  sWordWriter writer(file.data(), file.size());
  writer.Word(sSOUND_BANK_MAGIC);
  writer.Word(sSOUND_BANK_VERSION);
  writer.Word(uint32_t(samples.size()));
  writer.Word(0);
  // No offset is stored, so a sample's data is found by adding up the byte counts before it.
  for (const SoundBankSample& sample : samples) {
    writer.Word(sample.flags);
    writer.Word(uint32_t(sample.pcm.size() * sizeof(int16_t)));
    writer.Word(sample.volume);
    writer.Word(sample.rate);
  }
  for (const SoundBankSample& sample : samples)
    if (!sample.pcm.empty())
      writer.Bytes(sample.pcm.data(), sample.pcm.size() * sizeof(int16_t));
  return file;
}
