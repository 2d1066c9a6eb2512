// The 276-byte message.
#include "base/sys/net_message.hpp"

#include "base/core/memory.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

using NetMessage = BrokerTest;

TEST_F(NetMessage, WireFormIsFiveLittleEndianWordsAndThePayload)
{
  sNetMessage* message = sNEW(sNetMessage);
  // Four different bytes make the byte order visible: 0x01020304 has to appear as 4, 3, 2, 1.
  message->time = 0x01020304;
  message->type = 4;
  message->argument = -1;
  message->clientId = -2;
  message->request = 1;
  message->payload[0] = 0xAB;
  message->payload[255] = 0xCD;
  uint8_t bytes[kNetMessageBytes];
  message->ToBytes(bytes);
  // Five words make 20 bytes, in the order time, type, argument, clientId, request; -1 and -2
  // appear in two's complement. The payload follows, so its byte 255 lands at 20 + 255 = 275.
  const uint8_t head[20] = {4, 3, 2, 1, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes, head, sizeof head), 0);
  EXPECT_EQ(bytes[20], 0xAB);
  EXPECT_EQ(bytes[275], 0xCD);

  sNetMessage* back = sNEW(sNetMessage);
  ASSERT_TRUE(back->FromBytes(bytes, kNetMessageBytes));
  EXPECT_TRUE(back->Equals(*message));
  message->Release();
  back->Release();
}

TEST_F(NetMessage, OnlyDatagramsOfExactly276BytesRead)
{
  // The buffer is as long as the largest length tried, and it is filled with a nonzero value so
  // that a refused read that stored something would show in `type`.
  std::vector<uint8_t> bytes(1024, 0x55);
  // 275 and 277 lie right beside the accepted size.
  for (int length : {0, 1, 20, 275, 277, 512, 1024}) {
    sNetMessage* message = sNEW(sNetMessage);
    EXPECT_FALSE(message->FromBytes(bytes.data(), length)) << length;
    EXPECT_EQ(message->type, 0) << length;
    message->Release();
  }
}

// An echo is the same five fields and payload; where it came from and the
// local queueing flag do not count.
TEST_F(NetMessage, EqualityIsTheFiveFieldsAndThePayload)
{
  sNetMessage* a = sNEW(sNetMessage);
  a->type = 1;
  // Word 63 is the last of the payload, bytes 252 to 255.
  a->SetPayloadWord(63, 9);
  sNetMessage* b = sNEW(sNetMessage);
  b->Copy(a);
  b->sender = platform::NetAddress{0x7F000001, 5};
  b->allowDuplicates = true;
  EXPECT_TRUE(a->Equals(*b));
  // Pointers to members let the loop change one field at a time, so each must break the equality
  // by itself.
  int32_t sNetMessage::*fields[] = {&sNetMessage::time, &sNetMessage::type, &sNetMessage::argument,
                                    &sNetMessage::clientId, &sNetMessage::request};
  for (auto field : fields) {
    // A fresh copy undoes the change of the round before.
    b->Copy(a);
    b->*field += 1;
    EXPECT_FALSE(a->Equals(*b));
  }
  b->Copy(a);
  b->payload[100] = 1;
  EXPECT_FALSE(a->Equals(*b));
  // Word 64 would start at byte 256, outside the payload, and reads as 0.
  EXPECT_EQ(a->PayloadWord(64), 0);
  a->Release();
  b->Release();
}

TEST_F(NetMessage, PayloadTakesAWireFormOfAtMost256Bytes)
{
  sNetMessage* message = sNEW(sNetMessage);
  // Filled beforehand, so a zero found later can only come from SetPayload.
  std::memset(message->payload, 0xEE, sizeof message->payload);
  sNetBlob* fits = sNEW(sNetBlob, 6, kNetMaxBlobBytes, true);
  fits->SetWord(0, 1);
  message->SetPayload(*fits);
  // The payload starts with the blob's id and length, so its first data word is payload word 2.
  EXPECT_EQ(message->PayloadWord(0), 6);
  EXPECT_EQ(message->PayloadWord(1), kNetMaxBlobBytes);
  EXPECT_EQ(message->PayloadWord(2), 1);
  EXPECT_EQ(message->PayloadWord(63), 0);
  sNetBlob* small = sNEW(sNetBlob, 1, 4, true);
  message->SetPayload(*small);
  EXPECT_EQ(message->PayloadWord(3), 0);  // the rest is zeroed
  // Blob lengths are whole words, so 4 bytes more is the smallest blob over the limit.
  sNetBlob* tooBig = sNEW(sNetBlob, 6, kNetMaxBlobBytes + 4, true);
  EXPECT_FATAL(message->SetPayload(*tooBig), "too big");
  fits->Release();
  small->Release();
  tooBig->Release();
  message->Release();
}

}  // namespace
