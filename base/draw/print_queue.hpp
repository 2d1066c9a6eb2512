#pragma once
// Least form of the global text print queue until the drawing toolkit
// lands: two string buffers and two node arrays, flipped once per frame.

class sPrintQueue {
public:
  void Allocate(int bytes, int nodes);
  // Flips to the other pair and empties it.
  void Swap();

private:
  int bytes_ = 0;
  int nodes_ = 0;
  int current_ = 0;
};
