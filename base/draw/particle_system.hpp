#pragma once
// ParticleSystem: camera-facing quads, one per particle, drawn by one paint
// callback job per submit. Its owner fills the particle array, sorts it back
// to front from the eye (optionally fading the particles by distance) and
// submits it; the job reads the array when the frame is painted, so the
// particles stay as they are from a submit to the end of that frame (an
// edit before then is an assertion).
//
// How the quads are spanned, by kind (side vectors right r and up u, each
// times the particle's size):
//   0  facing the camera's position: r and u at right angles to the line
//      from the camera to the particle, r as near the camera's right axis
//      as that allows
//   1  upright, facing the camera's position: u the world's up, r level and
//      at right angles to the line from the camera
//   2  the camera's right and up axes (flat on the screen)
//   3  the camera's right axis x 0.6, row 1 of the second matrix x 1.2
//   4  the camera's right axis x 3.5, row 1 of the second matrix x 7.0
//   5  rows 0 and 1 of the second matrix
// Without a second matrix its row 1 is the world's up. The corners run top
// left, bottom left, top right, bottom right (texture coordinates (0, 0),
// (0, 1), (1, 0), (1, 1)), so that a quad facing the camera survives the
// default culling.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"
#include "base/gfx/geometry.hpp"

#include <cstdint>

class sMaterial;
struct sRenderJob;

// The quads' vertices: position, colour, one coordinate pair (format
// kParticleQuadFlags, four a quad).
struct sParticleVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
extern const uint32_t kParticleQuadFlags;
// Writes the quad at `at` spanned by right and up times size, in the
// corner order above; gives the vertex after it.
sParticleVertex* sPutParticleQuad(sParticleVertex* out, const sFVector& at, const sFVector& right,
                                  const sFVector& up, float size, uint32_t colour);
// Draws `count` quads through the geometry's share of the dynamic buffers,
// at most 4096 a draw so that their vertices stay well inside it:
// write(i, out) writes quad i at `out` and gives the vertex after it.
template <class Write>
void sDrawParticleQuads(sGeometry* geometry, int count, Write write)
{
  constexpr int kChunk = 4096;
  for (int done = 0; done < count; done += kChunk) {
    int n = count - done < kChunk ? count - done : kChunk;
    geometry->Lock(4 * n, 0, kParticleQuadFlags);
    auto* out = reinterpret_cast<sParticleVertex*>(geometry->vertices);
    for (int i = 0; i < n; i++)
      out = write(done + i, out);
    geometry->Unlock(true, 4 * n, 0);
  }
}

struct sParticle {
  float x, y, z;
  float size;
  uint32_t colour;  // 0xAARRGGBB
  float distance;   // to the eye, set by the sort

  // The particle copy: position and size, the colour and distance kept.
  void CopyPlace(const sParticle& other);
};

class ParticleSystem {
public:
  static constexpr int kKinds = 6;

  // Its own geometry and a material of shading mode 1; no particles.
  ParticleSystem();
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // Releases the material and the geometries and frees the particles.
  void Release();
  // The material and the geometry (null: its own) the particles draw with,
  // each held with one more reference.
  void SetMaterial(sMaterial* material, sGeometry* geometry);
  // n particles of size 1, white, at distance 0; the old array is reused
  // when it has room, else freed.
  void SetCount(int n);
  int Count() const { return count_; }
  const sParticle* Particles() const { return particles_; }
  // The particles to change: none of this frame's jobs may read them yet.
  sParticle* Edit();

  // Orders the particles by distance from the eye, farthest first. In full
  // every distance is measured and the array sorted (equal distances keep
  // their order); incrementally one
  // bubble pass over the distances of the previous call measures them anew
  // as it goes, so that repeated every frame the order stays nearly sorted
  // at linear cost. With `fade` each measured particle takes FadeColour.
  void Sort(float eyeX, float eyeY, float eyeZ, bool incremental, bool fade);
  // White, opaque below 400, transparent from 1100, a linear fade between
  // (the distance floored).
  static uint32_t FadeColour(float distance);

  // Queues one job for all particles (nothing without any): `view` is the
  // world-to-camera matrix, `second` spans kinds 3 to 5 (null: identity),
  // `translation` (four words, null: none) becomes the fourth row of the
  // job's world matrix. A kind outside 0 to 5 is fatal.
  void Submit(const sFMatrix& view, int kind, const sFMatrix* second = nullptr, const float* translation = nullptr);
  // The same for particles first to end - 1.
  void SubmitRange(int first, int end, const sFMatrix& view, int kind, const sFMatrix* second = nullptr);

private:
  void Queue(int first, int end, const sFMatrix& view, int kind, const sFMatrix* second, const float* translation);
  void FreeParticles();
  static void Paint(sRenderJob* job);

  sGeometry* own_ = nullptr;
  sGeometry* geometry_ = nullptr;
  sMaterial* material_ = nullptr;
  sParticle* particles_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
  // The frame whose jobs read the particles (valid while submitted_).
  uint32_t submittedFrame_ = 0;
  bool submitted_ = false;
};
