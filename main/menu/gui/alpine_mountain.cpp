/*
 * Turns a heightmap into a grid of positions and normals once, then rebuilds and queues its
 * vertices at each draw with a rotation taken from the clock. Init must come before Draw: it
 * stores the material, has Build fill both arrays and creates the geometry last. Draw changes
 * neither array; the motion comes from the placement matrix and from texture coordinates computed
 * from the turned normals.
 */
#include "main/menu/gui/alpine_mountain.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"

#include <cmath>
#include <cstring>

namespace {

constexpr float kGridStep = 2;
constexpr float kHeightScale = 0.0025f;
constexpr uint32_t kColour = 0xffcccccc;
constexpr float kTurnPerMs = 0.00004f;
constexpr float kTilt = -0.4712f;
const sFVector kPlace = {-10, -110, -2000};

struct MountainVertex {
  float x, y, z;
  uint32_t colour;
  float u0, v0, u1, v1;
};
static_assert(sizeof(MountainVertex) == 32);

uint16_t Sample(const uint8_t* heightmap, int row, int column)
{
  // Samples are stored row by row, two bytes each, low byte first: row 1, column 2 starts at byte
  // (256 + 2) * 2 = 516.
  size_t at = (size_t(row) * sAlpineMountain::kSamples + size_t(column)) * 2;
  return uint16_t(heightmap[at] | heightmap[at + 1] << 8);
}

// v * M, the rotation part only.
sFVector Turn(const sFVector& v, const sMatrix33& m)
{
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace

void sAlpineMountain::Init(sMaterial* material, sTexture* texture)
{
  material_ = material;
  material_->SetTexture(1, texture);
  int size = 0;
  auto* heightmap = static_cast<uint8_t*>(LoadPackFile(kHeightmapFile, &size));
  if (!Build(heightmap, heightmap ? size_t(size) : 0))
    sDPrintF("heightmap \"%s\" missing or short (%d bytes): the mountain is flat\n", kHeightmapFile, size);
  if (heightmap)
    sFreeMem(heightmap);
  geometry_ = sNEW(sGeometry);
}

bool sAlpineMountain::Build(const uint8_t* heightmap, size_t size)
{
  // Needs the full 131072 bytes; with fewer, no sample is read and the heights stay 0.
  bool whole = heightmap && size >= kHeightmapBytes;
  positions_.assign(size_t(kMesh) * kMesh, sFVector{});
  normals_.assign(size_t(kMesh) * kMesh, sFVector{0, 1, 0});
  for (int row = 0; row < kMesh; row++)
    for (int column = 0; column < kMesh; column++) {
      // Takes the even rows and columns, so the last index read is 254 of 255. A sample of 40000
      // becomes a height of 100.
      float height = whole ? float(Sample(heightmap, row * 2, column * 2)) * kHeightScale : 0;
      positions_[size_t(row) * kMesh + size_t(column)] = {kGridStep * float(column) - kMesh, height, kGridStep * float(row)};
    }
  // The normal from the height steps to the next column and row; the last
  // column and row take the step before them.
  for (int row = 0; row < kMesh; row++)
    for (int column = 0; column < kMesh; column++) {
      int c0 = column < kMesh - 1 ? column : column - 1, r0 = row < kMesh - 1 ? row : row - 1;
      float dx = Height(row, c0 + 1) - Height(row, c0), dz = Height(r0 + 1, column) - Height(r0, column);
      // The length is at least kGridStep, since y is fixed at 2, so the division below can't be by
      // zero.
      sFVector n = {-dx, kGridStep, -dz};
      float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      normals_[size_t(row) * kMesh + size_t(column)] = {n.x / length, n.y / length, n.z / length};
    }
  return whole;
}

void sAlpineMountain::Draw(uint32_t timeMs)
{
  if (!geometry_ || !sEng)
    return;
  float turn = float(timeMs) * kTurnPerMs;
  sMatrix33 turned, tilted;
  turned.SetEuler(kTilt, turn, 0);
  tilted.SetEuler(kTilt, 0, 0);
  std::vector<MountainVertex> vertices(positions_.size());
  for (size_t i = 0; i < vertices.size(); i++) {
    // The first texture set follows the clock, so its shading moves over the slopes; the second
    // uses the tilt alone and stays put on the mountain.
    sFVector lit = Turn(normals_[i], turned), snow = Turn(normals_[i], tilted);
    const sFVector& p = positions_[i];
    vertices[i] = {p.x,       p.y,       p.z, kColour, lit.x * 0.53f + 0.5f, lit.y * 0.53f + 0.55f,
                   snow.x * 0.4f + 0.5f, snow.y * 0.4f + 0.5f};
  }
  geometry_->Begin();
  geometry_->AddGrid32(vertices.data(), kMesh, kMesh, kMesh);
  geometry_->End();
  sFMatrix place;
  place.Set(turned, kPlace);
  sEng->AddJob(geometry_, material_, &place);
}

sAlpineMountain::~sAlpineMountain()
{
  sDPrintF("... deleting sAlpineMountain\n");
  // Takes the texture out of the material, which this class doesn't release.
  if (material_)
    material_->SetTexture(1, nullptr);
  sRelease(geometry_);
}
