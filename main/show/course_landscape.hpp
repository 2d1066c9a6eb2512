#pragma once
// CourseLandscape: the race's landscape, whose per-tile paint hook draws
// the course dressing into the tile's lightmap: TileDressing, the groomed
// course between its side points, the traces of the side fences, the
// shadows of spectators and trees and a faint lift of the shade in the
// level's colour. Seen from above, each lies on the snow as the lightmap
// multiplies the terrain; without lightmaps none of it shows.

#include "base/core/color.hpp"
#include "base/core/vector.hpp"
#include "main/race/landscape.hpp"

#include <cstdint>
#include <vector>

class sGeometry;
class sMaterial;
class sTexture;
struct BorderStrip;
struct Course;
struct sBillboard;

// What the race gives the dressing.
struct DressingSetup {
  const Course* course = nullptr;
  int freeStrips = 0;  // the level's border lines (fewer than 255)
  int venue = 0;
  int discipline = 0;
  // The textures of the game sprite bank's entries, kSprites of them
  // (null where the bank has none).
  sTexture* const* sprites = nullptr;
  int spriteCount = 0;
  // The placed spectators and trees; null when the race has none.
  const std::vector<sBillboard>* audience = nullptr;
  const std::vector<sBillboard>* trees = nullptr;
  sFColor levelColour = {};
};

class TileDressing {
public:
  // The game sprite bank's entries.
  static constexpr int kSprites = 18;
  static constexpr int kMaxLines = 256;
  static constexpr int kSlots = Landscape::kMaxLightmapRequests;
  static constexpr int kGeometries = 13;
  // The geometries of a tile by what they hold.
  static constexpr int kSegmentGeometries[4] = {1, 10, 11, 12};
  static constexpr int kFenceGeometry = 3, kAudienceGeometry = 4, kTreeGeometry = 5, kLevelGeometry = 6;
  static constexpr uint32_t kLineColours[4] = {0x80207080, 0x80205080, 0x8010300a, 0x80802010};
  // The two kinds of course line; lines of the second have the low fence.
  static constexpr int kTallFence = 128, kLowFence = 192;
  static constexpr float kFenceHeight = 3.0f;
  static constexpr float kAudienceShadow = 3.0f;  // long, along the light
  static constexpr float kAudienceWidth = 1.0f;
  static constexpr float kTreeShadow = 35.0f, kTreeWidth = 12.0f;
  static constexpr float kLevelQuad = 1024.0f;
  // The faint lift of the shade: the level quad is added at this alpha.
  static constexpr uint32_t kLevelQuadAlpha = 0x20;

  // A course line: its start, colour and kind, and the two side polylines
  // that run from it to the next line's start (null for the course's own
  // start, which has none).
  struct Line {
    sFVector start;
    uint32_t colour;
    int32_t kind;
    const BorderStrip* left;
    const BorderStrip* right;
  };

  TileDressing() = default;
  ~TileDressing() { Exit(); }
  TileDressing(const TileDressing&) = delete;
  TileDressing& operator=(const TileDressing&) = delete;

  // The course lines, the 64 x 13 geometries and the 13 materials.
  void Init(const DressingSetup& setup);
  void Exit();
  // Fills the 13 geometries of a lightmap request's slot with what lies
  // on the tile of that centre and radius and queues them over its
  // lightmap in the open view.
  void PaintTile(const sFVector& centre, float size, int slot);

  // The course lines' colour for a venue and discipline.
  static uint32_t LineColour(int venue, int discipline);
  // The game sprite bank entry of a material for a venue and discipline.
  static int MaterialSprite(int material, int venue, int discipline);
  // The colour of the level quad: each channel c x 256 + 96, at most 255.
  static uint32_t LevelQuadColour(const sFColor& colour);

  int LineCount() const { return lineCount_; }
  const Line& LineAt(int index) const { return lines_[index]; }
  const sMaterial* Material(int index) const { return materials_[index]; }

private:
  // The strip of the course segment from line `line` to the next, between
  // their side points, into `geometry`.
  void AddSegment(int line, sGeometry* geometry) const;
  void AddFence(const BorderStrip& side, const BorderStrip& other, int kind, sGeometry* geometry) const;
  // A flat quad from `from` along the horizontal light, `length` long and
  // `width` wide, in the shadow part of the fence picture.
  static void AddShadow(const sFVector& from, float length, float width, uint32_t alpha, sGeometry* geometry);
  // True when the segment from line `line` to the next comes within `reach`
  // of the centre.
  bool SegmentNear(int line, const sFVector& centre, float reach) const;

  DressingSetup setup_;
  Line lines_[kMaxLines] = {};
  int lineCount_ = 0;
  sGeometry* geometries_[kSlots][kGeometries] = {};
  sMaterial* materials_[kGeometries] = {};
  uint32_t levelQuadColour_ = 0;
};

class CourseLandscape : public Landscape {
public:
  void OnPaintTile(const sFVector& centre, float size, int tile) override;
  // The dressing the tiles take; null draws none.
  TileDressing* dressing = nullptr;
};
