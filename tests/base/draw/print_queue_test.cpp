// The print queue: strings and nodes in two halves, flipped once a frame,
// and full buffers that end the program instead of cutting text.
#include "base/core/memory.hpp"
#include "base/draw/print_queue.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <string>

namespace {

using PrintQueue = BrokerTest;

TEST_F(PrintQueue, AStringMustLeaveRoomInTheBuffer)
{
  // The six bytes of "abcdef" leave 16 - 6 = 10. The check is strict: 6 + 10 = 16 is refused
  // although it would just fill the buffer, while 6 + 9 = 15 passes. The count of 15 at the end
  // also shows that the refused text added nothing.
  sPrintQueue* queue = sNEW(sPrintQueue);
  queue->Allocate(16, 4);
  queue->AddString("abcdef", 6);
  // Ten bytes are left: a text of ten is refused, one of nine fits.
  EXPECT_FATAL(queue->AddString("0123456789", 10), "Assertion");
  const char* kept = queue->AddString("012345678", 9);
  EXPECT_EQ(std::string(kept, 9), "012345678");
  EXPECT_EQ(queue->UsedBytes(), 15);
  queue->Release();
}

TEST_F(PrintQueue, NodesCarryTheLastStringAndItsLength)
{
  sPrintQueue* queue = sNEW(sPrintQueue);
  queue->Allocate(64, 2);
  const float rotation[3] = {10, 20, 30};
  queue->AddString("hello world", 5);
  // PushNode is given no text: it takes the string added last, so AddString has to come first.
  // Only five characters were stored, so the text is read with the node's length and not as a
  // terminated string.
  PrintNode* node = queue->PushNode(1, 2, 0.5f, 1.5f, 2.5f, 0xFF123456, 1, rotation, nullptr, 7, 8);
  EXPECT_EQ(std::string(node->text, size_t(node->length)), "hello");
  EXPECT_EQ(node->next, nullptr);
  EXPECT_EQ(node->rotation[1], 20.0f);
  EXPECT_EQ(node->offset[2], 0.0f) << "a null triple is stored as zeros";
  EXPECT_EQ(node->colour, 0xFF123456u);
  queue->PushNode(0, 0, 0, 1, 1, 0, 0, nullptr, nullptr, 0, 0);
  // Two nodes were allocated and both are used. Unlike the bytes, the nodes may be filled to the
  // last one.
  EXPECT_FATAL(queue->PushNode(0, 0, 0, 1, 1, 0, 0, nullptr, nullptr, 0, 0), "Assertion");
  queue->Release();
}

TEST_F(PrintQueue, AHalfStaysUntilTheSwapAfterNext)
{
  sPrintQueue* queue = sNEW(sPrintQueue);
  queue->Allocate(32, 4);
  const char* first = queue->AddString("frame one", 9);
  PrintNode* node = queue->PushNode(3, 4, 0, 1, 1, 0xFFFFFFFF, 0, nullptr, nullptr, 0, 0);
  queue->Swap();
  EXPECT_EQ(queue->UsedBytes(), 0);
  EXPECT_EQ(queue->UsedNodes(), 0);
  const char* second = queue->AddString("frame two", 9);
  queue->PushNode(5, 6, 0, 1, 1, 0xFFFFFFFF, 0, nullptr, nullptr, 0, 0);
  // The new text must not land on the old one, as a reader may still hold the pointers of the
  // frame before.
  EXPECT_NE(second, first);
  EXPECT_EQ(std::string(first, 9), "frame one");
  EXPECT_EQ(node->x, 3.0f);
  queue->Swap();
  EXPECT_EQ(queue->AddString("frame 3", 7), first) << "the swap after next takes the first half again";
  queue->Release();
}

}  // namespace
