/*
 * Converts a message to and from its fixed wire form and compares messages. ToBytes and FromBytes
 * wrap NetWrite and NetRead for raw datagram buffers. The sender and allowDuplicates stay local:
 * Copy takes them along, but they are neither sent nor compared.
 */
#include "base/sys/net_message.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

constexpr uint32_t kMessageClass = sMakeCode("NMSG");

}  // namespace

uint32_t sNetMessage::GetClass() const
{
  return kMessageClass;
}

sSimpleObject* sNetMessage::New() const
{
  return sNEW(sNetMessage);
}

void sNetMessage::Copy(const sSimpleObject* other)
{
  auto* message = dynamic_cast<const sNetMessage*>(other);
  if (!message || message == this)
    return;
  time = message->time;
  type = message->type;
  argument = message->argument;
  clientId = message->clientId;
  request = message->request;
  std::memcpy(payload, message->payload, sizeof payload);
  sender = message->sender;
  allowDuplicates = message->allowDuplicates;
}

void sNetMessage::NetWrite(sWordWriter& out) const
{
  out.Int(time);
  out.Int(type);
  out.Int(argument);
  out.Int(clientId);
  out.Int(request);
  out.Bytes(payload, sizeof payload);
}

bool sNetMessage::NetRead(sWordReader& in, bool* equal)
{
  // Checking the full size first means no later read can fail halfway, so a short input leaves the
  // message unchanged.
  if (!in.Has(kNetMessageBytes))
    return false;
  int32_t fields[5];
  for (int32_t& field : fields)
    field = in.Int();
  const uint8_t* data = in.Position();
  in.Skip(kNetPayloadBytes);
  if (equal) {
    *equal = *equal && time == fields[0] && type == fields[1] && argument == fields[2] && clientId == fields[3] &&
             request == fields[4] && std::memcmp(payload, data, sizeof payload) == 0;
    // A difference is reported through equal; the return value only says that the words were
    // complete.
    return true;
  }
  time = fields[0];
  type = fields[1];
  argument = fields[2];
  clientId = fields[3];
  request = fields[4];
  std::memcpy(payload, data, sizeof payload);
  return true;
}

bool sNetMessage::Equals(const sNetMessage& other) const
{
  // The time stamp counts too, so an echo of an earlier send no longer matches once the message
  // has been stamped again.
  return time == other.time && type == other.type && argument == other.argument && clientId == other.clientId &&
         request == other.request && std::memcmp(payload, other.payload, sizeof payload) == 0;
}

void sNetMessage::ToBytes(uint8_t* bytes) const
{
  sWordWriter out(bytes, kNetMessageBytes);
  NetWrite(out);
}

bool sNetMessage::FromBytes(const uint8_t* bytes, int length)
{
  if (length != kNetMessageBytes)
    return false;
  sWordReader in(bytes, size_t(length));
  return NetRead(in);
}

int32_t sNetMessage::PayloadWord(int index) const
{
  // 256 bytes make words 0 to 63; index 64 reads as 0.
  if (index < 0 || index >= kNetPayloadBytes / 4)
    return 0;
  int32_t value;
  std::memcpy(&value, payload + 4 * index, 4);
  return value;
}

void sNetMessage::SetPayloadWord(int index, int32_t value)
{
  if (index >= 0 && index < kNetPayloadBytes / 4)
    std::memcpy(payload + 4 * index, &value, 4);
}

void sNetMessage::SetPayload(const sNetData& data)
{
  sVERIFYMSG(data.NetSize() <= kNetPayloadBytes, "data object too big for a message");
  // The whole payload is sent and compared, so bytes left from earlier use must not remain behind
  // a shorter object.
  std::memset(payload, 0, sizeof payload);
  sWordWriter out(payload, sizeof payload);
  data.NetWrite(out);
}
