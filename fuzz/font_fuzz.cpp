// The font and painter readers over arbitrary bytes, then the fonts at
// work without a device: a bitmap font, a unicode font or a painter that
// reads measures the input's last bytes as UTF-16 text, wraps it, and
// queues it in every print form. The stream is then written and read back
// as every stream is. After every input the broker holds nothing but the
// prototypes and no heap block is left over.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/draw/unicode_painter.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "fuzz/support/record_round_trip.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kTextUnits = 96;

sEngine gEngine;
char16_t gText[kTextUnits + 1];
int gTextLength = 0;

// The frame's print queue, released however the work ends.
struct Frame {
  sPrintQueue* queue = sNEW(sPrintQueue);
  Frame()
  {
    queue->Allocate(1 << 16, 1024);
    sPrintQ = queue;
  }
  ~Frame()
  {
    sDropFrame();
    sPrintQ = nullptr;
    queue->Release();
  }
};

void Bitmap(sFont* font)
{
  char text[kTextUnits + 1];
  for (int i = 0; i < gTextLength; i++)
    text[i] = char(gText[i] ? gText[i] : ' ');
  text[gTextLength] = 0;
  volatile int width = font->GetTextWidth(text);
  (void)width;
  font->Print(10, 20, text, 0xFFFFFFFF);
  font->PrintOutlined(10, 20, text, 1, 1, 0xFF000000, 0xFFFFFFFF);
  font->PrintInRect(sFRect{0, 0, 200, 40}, FP_RIGHT, text);
  font->Enable3D(nullptr, nullptr);
  font->Print(400, 300, text, 0xFFFFFFFF, -1, 0, 1);
  font->Flush(false);
}

void Unicode(sUniFont* font)
{
  volatile float width = font->GetTextWidth(gText, gTextLength, 1.0f, 1.0f);
  (void)width;
  sTextLine lines[64];
  int count = sWrapText(*font, gText, gTextLength, 120.0f, lines, 64);
  for (int i = 0; i < count && i < 64; i++)
    if (lines[i].start < 0 || lines[i].length < 0 || lines[i].start + lines[i].length > gTextLength)
      __builtin_trap();
  font->Begin();
  font->Print(10, 20, 0xFFFFFFFF, gText, gTextLength, 0, 1, 1);
  font->Enable3D(nullptr, nullptr);
  font->Print(400, 300, 0xFFFFFFFF, gText, gTextLength, 0, 1, 1, 1);
  font->Flush();
}

void Painter(sUniPainter* painter)
{
  painter->Begin();
  for (int entry = 0; entry < painter->EntryCount(); entry++) {
    painter->Print(entry, 10, 20, 150, gText, gTextLength, 0xFF00FF00);
    painter->DrawImage(entry, 0, 0, 64, 64);
  }
  painter->Flush();
}

void Ask(sSimpleObject* root)
{
  Frame frame;
  switch (root->GetClass()) {
  case sClassCode::Font: Bitmap(static_cast<sFont*>(root)); break;
  case sClassCode::UniFont: Unicode(static_cast<sUniFont*>(root)); break;
  case sClassCode::UniPainter: Painter(static_cast<sUniPainter*>(root)); break;
  default: break;
  }
}

void Start()
{
  StartFuzzEngine();
  sEng = &gEngine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  size_t bytes = size < kTextUnits * 2 ? size & ~size_t(1) : kTextUnits * 2;
  gTextLength = int(bytes / 2);
  std::memcpy(gText, data + size - bytes, bytes);
  gText[gTextLength] = 0;
  return FuzzStreamRoundTrip(data, size, size * 2 + 4096, Start, Ask);
}
