// Least form until the drawing toolkit lands.
#include "base/draw/print_queue.hpp"

void sPrintQueue::Allocate(int bytes, int nodes)
{
  bytes_ = bytes;
  nodes_ = nodes;
}

void sPrintQueue::Swap()
{
  current_ ^= 1;
}
