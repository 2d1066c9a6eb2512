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
