#pragma once
// sAlpineMountain: the menu's turning background mountain, a 128 x 128 grid
// from the heightmap "gfx/menu/menu.raw" (256 x 256 16-bit samples), shaded
// through two texture sets taken from its normals.

#include "base/core/vector.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

class sGeometry;
class sMaterial;
class sTexture;

class sAlpineMountain {
public:
  static constexpr int kSamples = 256;
  static constexpr int kMesh = 128;
  static constexpr size_t kHeightmapBytes = size_t(kSamples) * kSamples * 2;
  static constexpr const char* kHeightmapFile = "gfx/menu/menu.raw";

  // The material draws the mountain with `texture` as its second texture.
  // A missing or short heightmap gives a flat mountain and a message.
  void Init(sMaterial* material, sTexture* texture);
  // The grid from heightmap bytes; false (flat) when they are too few.
  bool Build(const uint8_t* heightmap, size_t size);
  // Turned by the clock (ms) and queued.
  void Draw(uint32_t timeMs);
  ~sAlpineMountain();

  float Height(int row, int column) const { return positions_[size_t(row) * kMesh + size_t(column)].y; }
  const sFVector& Normal(int row, int column) const { return normals_[size_t(row) * kMesh + size_t(column)]; }

private:
  std::vector<sFVector> positions_;
  std::vector<sFVector> normals_;
  sGeometry* geometry_ = nullptr;
  sMaterial* material_ = nullptr;
};
