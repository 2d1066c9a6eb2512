#pragma once
// RenderTargetCompositor: full-screen passes between render targets. It owns
// up to 16 slots (the back buffer or a render target of one of four sizes)
// and draws at most 64 blits a frame, each one textured quad over the whole
// destination slot in a view of its own. The race runs its post-processing
// through one; a compositor whose target could not be made is disabled and
// must be deleted by its owner.
//
// How the passes draw (the material translation table gives the words
// their meaning):
// - Shading modes: 3 texture x colour, 21 texture + colour, 22 two taps
//   each weighted by the colour and summed, 23 texture x colour x 2, 1 the
//   colour alone.
// - Blend rows: 0x78 replaces the destination, 0x7a adds by the colour's
//   alpha, 0x7b multiplies. 0x80078 and 0x80178 lay the scene s over the
//   glow d as s s + d (1 - d), keeping the destination's alpha: the scene's
//   contrast deepens, the glow adds light where it is middling, so bright
//   parts brighten and dark things in bright surroundings take a soft light
//   that softens their edges (the race's chain lifts and saturates its
//   highlight, so an added or screened glow would wash the picture out and
//   an opaque copy would cover it). 0x8007b multiplies and keeps the
//   destination's alpha, 0x40079 multiplies twice.
// - The blur (BlitOffsetPair): four taps a pass at -3s, -s, +s and +3s, the
//   near pair weighted 5/16 each and the far pair 3/16 each, so that a pass
//   keeps the picture's brightness; the first blit of a pass replaces the
//   destination (0x4007a), the second adds to it (0x4007b). The colour's
//   alpha scales the alpha the taps write.
// - Half texels: the device keeps pixel centres on whole coordinates (the
//   D3D 9 convention), so a quad from (0, 0) to (width, height) whose
//   coordinates start at 0 samples each pixel at the corner of four texels,
//   which blurs a copy. Every whole-source blit therefore starts half a
//   destination pixel in, so that each pixel samples the source at its own
//   centre: a copy of equal sizes is exact, a scaled one centred. The blur
//   starts half a source texel in and shifts its taps from there.

#include <cstdint>

class sGeometry;
class sMaterial;
class sTexture;
struct sIRect;

class RenderTargetCompositor {
public:
  static constexpr int kSlots = 16;
  static constexpr int kBlits = 64;
  // Slot types.
  enum SlotType {
    kNone = 0,
    kBackBuffer = 1,     // display size or the frame's pixel rectangle
    kScreen = 2,         // display size, with a depth buffer
    kScreenNoDepth = 3,  // display size, no depth buffer
    k512x256 = 4,
    k256x128 = 5,
  };
  // A texture rectangle: u, v of the top left corner, then width, height.
  struct TexRect {
    float u, v, width, height;
  };

  // Empty slots, the 64 geometries and materials of a frame's blits.
  RenderTargetCompositor();
  // Releases what Release has not.
  ~RenderTargetCompositor();
  RenderTargetCompositor(const RenderTargetCompositor&) = delete;
  RenderTargetCompositor& operator=(const RenderTargetCompositor&) = delete;

  // Gives an empty slot (0 to 15) its type (1 to 5) and makes its render
  // target; nothing once disabled. A target that cannot be made disables
  // the compositor; a bad slot, a taken slot or a bad type is an assertion.
  void CreateSlot(int slot, int type);
  bool IsDisabled() const { return disabled_ != 0; }
  // Releases the slot textures, the geometries and the materials.
  void Release();

  // Starts a frame: no blits yet; the back buffer drawn into the pixel
  // rectangle, whose size it takes (null: the whole of it); the other
  // display-sized slots take the display size.
  void BeginFrame(const sIRect* pixels);
  void EndFrame();
  // The render target of the first slot of type 2: what the scene is drawn
  // into.
  sTexture* GetSceneTexture() const;
  // One blit: the source slot drawn over the whole destination slot with
  // the colour in every corner, the state flags and the shading mode; the
  // source texture on layer 0 with the first rectangle, on layer 1 with
  // the second (null: the layer is not used).
  void Blit(int destination, int source, uint32_t colour, uint32_t stateFlags, int shadingMode, const TexRect* first,
            const TexRect* second);
  // The slot's texture copied over the current view.
  void BlitToView(int slot);

  // Whole-source blits.
  void BlitMode3(int destination, int source, uint32_t colour);      // copy x colour
  void BlitMode3B(int destination, int source, uint32_t colour);     // added
  void BlitMode3Alt(int destination, int source, uint32_t colour);   // screened over
  void BlitMode3AltB(int destination, int source, uint32_t colour);  // screened over
  void BlitMode21(int destination, int source, uint32_t colour);     // lifted by colour
  void BlitMode23(int destination, int source, uint32_t colour);     // x colour x 2
  void BlitFill1(int destination, int source, uint32_t colour);      // multiply by colour
  void BlitFill2(int destination, int source, uint32_t colour);      // multiply by colour x 2
  // A separable blur: the source drawn into the intermediate slot with
  // vertical taps, then the intermediate into the destination with
  // horizontal ones; the taps lie `step` half texels of the source apart.
  void BlitOffsetPair(int destination, int source, int intermediate, float step, uint32_t colour);

  // What the tests look at.
  int BlitCount() const { return blits_; }
  int SlotType(int slot) const { return slots_[slot].type; }
  int SlotWidth(int slot) const { return slots_[slot].width; }
  int SlotHeight(int slot) const { return slots_[slot].height; }
  float HalfTexelU(int slot) const { return slots_[slot].halfU; }
  float HalfTexelV(int slot) const { return slots_[slot].halfV; }
  sTexture* SlotTexture(int slot) const { return slots_[slot].texture; }

private:
  struct Slot {
    sTexture* texture = nullptr;
    int type = kNone;
    int width = 0, height = 0;
    float halfU = 0.0f, halfV = 0.0f;
    void SetSize(int w, int h);
  };
  // The four taps of one pass of the blur: along v when `vertical`.
  void BlurPass(int destination, int source, float shift, bool vertical, uint32_t colour);
  void BlitWhole(int destination, int source, uint32_t colour, uint32_t stateFlags, int shadingMode);

  Slot slots_[kSlots];
  sGeometry* geometries_[kBlits] = {};
  sMaterial* materials_[kBlits] = {};
  int blits_ = 0;
  int pixels_[4] = {};
  const int* pixelRect_ = nullptr;
  uint8_t disabled_ = 0;
};
