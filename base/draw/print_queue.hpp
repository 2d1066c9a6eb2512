#pragma once
// sPrintQueue: the one store behind all bitmap-font text of a frame. A
// print copies its text into the queue's string buffer and takes a print
// node from it; the fonts link the nodes into lists of their own and paint
// them when the renderer calls back. Everything is double buffered: the
// half filled in one frame stays as it is while the renderer paints it and
// the next frame fills the other half. Swap flips the halves once a frame,
// after the fonts are flushed. A full buffer is an assertion: nothing is
// cut in silence.

#include "base/core/simple_object.hpp"

#include <cstdint>

struct PrintNode {
  PrintNode* next;       // the next node of the same font's list
  float x, y;            // virtual screen, or the 3D text plane
  float depth;           // z of the glyphs in 2D
  float scaleX, scaleY;  // the font's scales at the print
  const char* text;      // into the string buffer, not terminated
  int length;
  uint32_t colour;       // 0xAARRGGBB
  int pivotMode;         // 3D: 0 about the text's origin, 1 about its centre
  float rotation[3];     // 3D: degrees about x, y and z
  float offset[3];       // 3D
  float pivotX, pivotY;  // 3D: half the text's width and half its height
};

class sPrintQueue : public sSimpleObject {
public:
  // Empty, without buffers.
  sPrintQueue() = default;
  ~sPrintQueue() override;

  // Both string buffers of that many bytes and both node arrays.
  void Allocate(int stringBytes, int nodes);
  // Copies the text into the current string buffer (the text and what is
  // used must stay below its size) and gives the copy.
  const char* AddString(const char* text, int length);
  // The next node of the current array over the last string added; a null
  // triple is stored as zeros.
  PrintNode* PushNode(float x, float y, float depth, float scaleX, float scaleY, uint32_t colour, int pivotMode,
                      const float* rotation, const float* offset, float pivotX, float pivotY);
  // The other half becomes current and empty.
  void Swap();

  int BufferIndex() const { return buffer_; }
  // A node of the current half, in the order pushed; null beyond them.
  const PrintNode* Node(int index) const
  {
    return index >= 0 && index < usedNodes_ ? &nodes_[buffer_][index] : nullptr;
  }
  const PrintNode* LastNode() const { return Node(usedNodes_ - 1); }
  int UsedBytes() const { return usedBytes_; }
  int UsedNodes() const { return usedNodes_; }

private:
  const char* lastString_ = nullptr;
  int lastLength_ = 0;
  int stringBytes_ = 0;
  int usedBytes_ = 0;
  int nodeCount_ = 0;
  int usedNodes_ = 0;
  int buffer_ = 0;
  PrintNode* nodes_[2] = {};
  char* strings_[2] = {};
};

// The queue of the application; fonts print only while it exists.
extern sPrintQueue* sPrintQ;
