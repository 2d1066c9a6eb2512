/*
 * Stores one frame's text and print nodes in two preallocated halves. AddString packs the
 * characters and remembers the copy, PushNode ties a node to that remembered copy, and Swap moves
 * on to the other half. AddString therefore has to come before the PushNode calls that use its
 * text.
 */
#include "base/draw/print_queue.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"

#include <cstring>

sPrintQueue* sPrintQ = nullptr;

sPrintQueue::~sPrintQueue()
{
  for (int b = 0; b < 2; b++) {
    if (nodes_[b])
      sFreeMem(nodes_[b]);
    if (strings_[b])
      sFreeMem(strings_[b]);
  }
}

void sPrintQueue::Allocate(int stringBytes, int nodes)
{
  // A second call asserts, because nodes_[0] is already set.
  sVERIFY(!nodes_[0] && stringBytes > 0 && nodes > 0);
  for (int b = 0; b < 2; b++) {
    strings_[b] = static_cast<char*>(sALLOC(size_t(stringBytes)));
    nodes_[b] = static_cast<PrintNode*>(sALLOC(sizeof(PrintNode) * size_t(nodes)));
    sVERIFY(strings_[b] && nodes_[b]);
  }
  stringBytes_ = stringBytes;
  nodeCount_ = nodes;
  usedBytes_ = usedNodes_ = 0;
  buffer_ = 0;
}

const char* sPrintQueue::AddString(const char* text, int length)
{
  // The comparison is strict, so one byte stays free: 16 bytes take at most 15 characters.
  sVERIFY(length >= 0 && usedBytes_ + length < stringBytes_);
  char* copy = strings_[buffer_] + usedBytes_;
  std::memcpy(copy, text, size_t(length));
  usedBytes_ += length;
  lastString_ = copy;
  lastLength_ = length;
  return copy;
}

PrintNode* sPrintQueue::PushNode(float x, float y, float depth, float scaleX, float scaleY, uint32_t colour,
                                 int pivotMode, const float* rotation, const float* offset, float pivotX,
                                 float pivotY)
{
  sVERIFY(usedNodes_ < nodeCount_);
  PrintNode* node = &nodes_[buffer_][usedNodes_++];
  node->next = nullptr;
  node->x = x;
  node->y = y;
  node->depth = depth;
  node->scaleX = scaleX;
  node->scaleY = scaleY;
  // Several nodes may share one string, since a push does not consume it.
  node->text = lastString_;
  node->length = lastLength_;
  node->colour = colour;
  node->pivotMode = pivotMode;
  for (int i = 0; i < 3; i++) {
    node->rotation[i] = rotation ? rotation[i] : 0.0f;
    node->offset[i] = offset ? offset[i] : 0.0f;
  }
  node->pivotX = pivotX;
  node->pivotY = pivotY;
  return node;
}

// lastString_ still points into the half just left.
void sPrintQueue::Swap()
{
  buffer_ = 1 - buffer_;
  usedBytes_ = 0;
  usedNodes_ = 0;
}
