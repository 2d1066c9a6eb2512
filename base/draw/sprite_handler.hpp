#pragma once
// sSpriteHandler ('SPRH'): the 2D batcher of the game. Every picture of
// the HUD, the menus, the loading screen and the tables is a textured quad
// on the 800x600 virtual screen, collected during the frame into one list
// per sprite texture and handed to the renderer by Flush as one paint job
// per texture that has quads. The quads live in two buffers: the jobs of a
// Flush read the buffer just filled when the frame is painted, while the
// next frame fills the other one. A sprite bank is a handler stored as an
// object stream; users usually copy a loaded bank into a handler of their
// own (CopyFrom) and draw its sprites by index.
//
// Record (32-bit words): version 1 (a version 2 reads the same), sprite
// count, texture capacity, quad capacity, then the mark index of every
// sprite's material (-1 for an empty slot).

#include "base/core/simple_object.hpp"
#include "base/draw/screen_mapping.hpp"

#include <cstdint>

class sBitmap;
class sGeometry;
class sMaterial;
struct sRenderJob;

struct sSpriteVertex {
  float x, y;       // virtual screen
  uint32_t colour;  // 0xAARRGGBB
  float u, v;
  float u2, v2;  // the second texture pair
  float depth;   // kept; painting draws every vertex at z 0.1

  void Set(float x, float y, uint32_t colour, float u, float v, float u2, float v2, float depth);
};

struct SpriteQuad {
  sSpriteVertex corner[4];  // top left, top right, bottom right, bottom left
  SpriteQuad* next;         // the next quad of the same texture
};

// The texture rectangles of a sprite rectangle: the first pair and the
// second pair, each left, top, right, bottom.
struct sSpriteUV {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  float su0 = 0, sv0 = 0, su1 = 1, sv1 = 1;
};

class sSpriteHandler : public sSimpleObject {
public:
  // Beyond these a record is damaged.
  static constexpr int kMaxTextures = 4096;
  static constexpr int kMaxQuads = 0x10000;
  // Painting draws every sprite vertex at this depth.
  static constexpr float kDepth = 0.1f;

  // Empty, unallocated; the mapping of the window's client rectangle.
  sSpriteHandler();
  // Releases the materials and the geometry.
  ~sSpriteHandler() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Marks the handler, then every sprite material.
  void Mark() override;
  // The record above; false for another version, counts beyond the limits
  // or the words left, or a reference that is not a material.
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // The per-texture lists and materials, and two quad buffers of that many
  // quads (none for 0); always the geometry. Only once.
  void Allocate(int textures, int quads);
  // The capacities and sprites of another handler, each sprite with a
  // material of its own copied from the source's (the textures are shared).
  void CopyFrom(const sSpriteHandler* source);
  // A sprite in slot `index` (-1: the next one): a material of shading mode
  // 3 and flags 0x31, with a texture of the bitmap when one is given.
  // Gives the sprite count.
  int AddSprite(sBitmap* bitmap, int index);
  // As AddSprite with the picture file's bitmap; a missing file is fatal.
  int AddSpriteFile(const char* name, int index);
  // A width or height below 0 becomes the sprite's texture size plus the
  // addition; others stay.
  void GetSpriteSize(int index, float addX, float addY, float* width, float* height) const;

  // A rectangle of a sprite; x1 or y1 below 0 become x0 or y0 plus the
  // texture's size.
  void DrawSprite(int index, float x0, float y0, float x1, float y1, uint32_t colour = 0xFFFFFFFF, float depth = 0,
                  const sSpriteUV& uv = {});
  // A rectangle of a sprite's texture, queued whatever its place.
  void AddRect(int texture, float x0, float y0, float x1, float y1, uint32_t colour, float depth,
               const sSpriteUV& uv = {});
  // A free quad; dropped (false) unless every corner lies within
  // 0 <= x < 800.1 and 0 <= y < 600.1.
  bool AddQuad(int texture, const sSpriteVertex corners[4]);
  // A rectangle in any material, queued at once as a job of its own; x1 or
  // y1 below 0 take the material's texture size; dropped (false) outside
  // the screen as AddQuad.
  bool AddImmediateRect(sMaterial* material, float x0, float y0, float x1, float y1, uint32_t colour, float depth,
                        const sSpriteUV& uv = {});

  void SetScreenRect(float left, float top, float right, float bottom);
  // Once a frame, after the frame's sprites: with `refresh` the mapping of
  // the window first; prepares the materials on the first flush; one job
  // per texture with quads; then the other buffer takes the next quads.
  // A handler whose jobs are waiting may not be flushed again in the frame.
  void Flush(bool refresh);
  // Empties the current buffer.
  void ClearFrame();
  // Replaces the source bitmap of a sprite's texture (-1: every sprite)
  // with a copy in another kind.
  void ConvertSpriteBitmaps(int kind, int index);

  int SpriteCount() const { return spriteCount_; }
  int TextureCapacity() const { return textureCapacity_; }
  int QuadCapacity() const { return quadCapacity_; }
  int QuadCount() const { return quadCount_; }
  int BufferIndex() const { return buffer_; }
  // The sprite's material; null for an empty slot.
  sMaterial* Material(int index) const;
  // The current buffer's quads of a texture, in the order they were added.
  const SpriteQuad* FirstQuad(int texture) const { return heads_[buffer_][texture]; }
  int TextureQuads(int texture) const { return counts_[texture]; }
  const sScreenMapping& Mapping() const { return mapping_; }

private:
  static void PaintQuads(sRenderJob* job);
  void CheckSprite(int index) const;
  SpriteQuad* NextQuad();
  void Append(int texture, SpriteQuad* quad);
  void ClearBuffer();
  void PrepareMaterials();
  sRenderJob* QueueJob(sMaterial* material, SpriteQuad* list, int count);
  void Free();

  int quadCount_ = 0;
  int buffer_ = 0;
  bool unprepared_ = true;
  SpriteQuad* quads_[2] = {};
  SpriteQuad** heads_[2] = {};
  SpriteQuad** tails_[2] = {};
  int* counts_ = nullptr;
  sScreenMapping mapping_;
  int textureCapacity_ = 0;
  int quadCapacity_ = 0;
  int spriteCount_ = 0;
  sMaterial** materials_ = nullptr;
  sGeometry* geometry_ = nullptr;
  bool flushed_ = false;  // the jobs of a flush are waiting for the frame end
  uint32_t flushFrame_ = 0;
};
