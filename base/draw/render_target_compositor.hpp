#pragma once
// RenderTargetCompositor: the race's chain of render targets for the
// post-processing: up to 16 slots, each a render target of one of five
// types, and whole-slot blits between them (at most 64 a frame). For now
// no target is made: every slot is remembered by type only and the blits
// draw nothing.

#include <cstdint>

struct sViewport;
class sTexture;

class RenderTargetCompositor {
public:
  static constexpr int kSlots = 16;
  static constexpr int kBlits = 64;
  // Slot types.
  enum SlotType {
    kNone = 0,
    kBackBuffer = 1,
    kScreen16 = 2,  // screen-sized, 16 bits
    kScreen24 = 3,  // screen-sized, 24 bits
    k512x256 = 4,
    k256x128 = 5,
  };

  RenderTargetCompositor();

  // Makes the render target of a slot; a type outside 1 to 5 or a slot
  // outside the table fails and latches the disabled flag.
  void CreateSlot(int slot, int type);
  bool IsDisabled() const { return disabled_ != 0; }
  int SlotTypeOf(int slot) const { return slot >= 0 && slot < kSlots ? slots_[slot] : kNone; }
  // Releases the slots and the blit geometries and materials.
  void Release();

  // Opens a frame of the chain (a view or null) and closes it.
  void BeginFrame(const sViewport* view);
  void EndFrame();
  // The texture the race view renders into: the scene slot 0. Asks a
  // compositor that is on and has a scene slot; null while targets are not
  // made yet.
  sTexture* GetSceneTexture();

  // Whole-slot blits with material modes 21, 23, 3 and 3.
  void BlitMode21(int destination, int source, uint32_t colour);
  void BlitMode23(int destination, int source, uint32_t colour);
  void BlitMode3(int destination, int source, uint32_t colour);
  void BlitMode3Alt(int destination, int source, uint32_t colour);
  // The source twice, shifted up and down by the offset in half texels.
  void BlitOffsetPair(int destination, int source, int mode, float offset, uint32_t colour);

  int BlitCount() const { return blits_; }
  bool InFrame() const { return inFrame_ != 0; }

private:
  void Blit(int destination, int source);

  int slots_[kSlots];
  int blits_ = 0;
  uint8_t disabled_ = 0;
  uint8_t inFrame_ = 0;
};
