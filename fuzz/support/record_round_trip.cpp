/*
 * Writes a broker object into a byte vector cut to the written length, and traps unless those
 * bytes read back and rewrite identically.
 */
#include "fuzz/support/record_round_trip.hpp"

std::vector<uint8_t> WriteObjectStream(sSimpleObject* root, size_t room)
{
  std::vector<uint8_t> buffer(room);
  sWordWriter out(buffer.data(), buffer.size());
  if (!sBrokerInstance->WriteStream(out, root))
    return {};
  buffer.resize(out.Written());
  return buffer;
}

void ReadWriteAgain(const std::vector<uint8_t>& first)
{
  sWordReader again(first.data(), first.size());
  sSimpleObject* copy = sBrokerInstance->ReadStream(again);
  if (!copy)
    __builtin_trap();
  // A failed write returns empty, which cannot equal the caller's non-empty first.
  std::vector<uint8_t> second = WriteObjectStream(copy, first.size());
  sRelease(copy);
  if (second != first)
    __builtin_trap();
}
