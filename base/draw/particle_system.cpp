/*
 * Keeps an array of particles and draws them as quads from a render callback. The usual path is
 * SetCount, filling through Edit, Sort, then Submit or SubmitRange; both end in Queue, which
 * allocates a job pointing into the array, and Paint later spans and writes the quads. Because the
 * job reads the live array, Queue records the frame number and Edit asserts that this frame is
 * over. The methods that change or free the particles, the material or the geometry go through
 * Edit first for that reason.
 */
#include "base/draw/particle_system.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix_rows.hpp"
#include "base/core/memory.hpp"
#include "base/core/profiler.hpp"
#include "base/core/rounding.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

sFVector Scaled(const sFVector& v, float s)
{
  return sFVector{v.x * s, v.y * s, v.z * s};
}

float Distance(const sParticle& p, const sFVector& eye)
{
  float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Side vectors of kinds 0 and 1 for a particle seen from the camera.
void FacingAxes(int kind, const sParticle& p, const sFVector& eye, const sFVector& cameraRight, sFVector& right,
                sFVector& up)
{
  sFVector line{p.x - eye.x, p.y - eye.y, p.z - eye.z};
  line.Normalize();
  // The camera's right axis is its forward axis x its up axis.
  if (kind == 1) {
    up = sFVector{0, 1, 0};
    right.SetCross(line, up);
    right.Normalize();
  } else {
    // Removing the part along the line leaves the direction nearest the camera's right that is
    // square to the line. With right (1, 0, 0) and line (0, 0, -1), the cross product below gives
    // up as (0, 1, 0).
    right = cameraRight;
    right.RemoveProjection(line);
    right.Normalize();
    up.SetCross(right, line);
  }
}

}  // namespace

const uint32_t kParticleQuadFlags = sKindFlags(GK_QUADS) | GF_DIFFUSE | GF_ONE_PAIR;
// Vertices are written straight into the locked buffer as this struct, so it must match the
// format: 12 bytes of position, 4 of colour, 8 of coordinates.
static_assert(sizeof(sParticleVertex) == 24);

sParticleVertex* sPutParticleQuad(sParticleVertex* out, const sFVector& at, const sFVector& right,
                                  const sFVector& up, float size, uint32_t colour)
{
  // Top left, bottom left, top right, bottom right.
  static constexpr float kAcross[4] = {-1, -1, 1, 1}, kAlong[4] = {1, -1, 1, -1};
  static constexpr float kU[4] = {0, 0, 1, 1}, kV[4] = {0, 1, 0, 1};
  for (int corner = 0; corner < 4; corner++) {
    // The size is a half extent: with unit side vectors, size 2 gives a quad 4 wide and 4 high
    // centred on the particle.
    float a = kAcross[corner] * size, b = kAlong[corner] * size;
    *out++ = sParticleVertex{at.x + right.x * a + up.x * b, at.y + right.y * a + up.y * b,
                             at.z + right.z * a + up.z * b, colour, kU[corner], kV[corner]};
  }
  return out;
}

void sParticle::CopyPlace(const sParticle& other)
{
  x = other.x;
  y = other.y;
  z = other.z;
  size = other.size;
}

ParticleSystem::ParticleSystem()
{
  own_ = sNEW(sGeometry);
  geometry_ = own_;
  // own_ and geometry_ name the same object here, and each holds a reference of its own because
  // each is released separately.
  geometry_->AddRef();
  material_ = sNEW(sMaterial);
  material_->shadingMode = 1;
}

ParticleSystem::~ParticleSystem()
{
  Release();
}

void ParticleSystem::Release()
{
  Edit();
  sRelease(material_);
  sRelease(geometry_);
  sRelease(own_);
  FreeParticles();
}

void ParticleSystem::SetMaterial(sMaterial* material, sGeometry* geometry)
{
  Edit();
  sGeometry* use = geometry ? geometry : own_;
  if (material)
    material->AddRef();
  // The new references are taken before the old ones are released, so that passing the material or
  // geometry already in use cannot destroy it on the way.
  use->AddRef();
  sRelease(material_);
  sRelease(geometry_);
  material_ = material;
  geometry_ = use;
}

void ParticleSystem::SetCount(int n)
{
  sVERIFY(n >= 0);
  Edit();
  // The capacity only grows here: going from 100 to 40 and back to 80 keeps the first array. Old
  // particles are not carried over in any case, since the loop below resets all n.
  if (n > capacity_) {
    FreeParticles();
    particles_ = static_cast<sParticle*>(sALLOC(size_t(n) * sizeof(sParticle)));
    sVERIFY(particles_);
    capacity_ = n;
  }
  count_ = n;
  for (int i = 0; i < n; i++)
    particles_[i] = sParticle{0, 0, 0, 1.0f, 0xFFFFFFFF, 0.0f};
}

void ParticleSystem::FreeParticles()
{
  if (particles_)
    sFreeMem(particles_);
  particles_ = nullptr;
  count_ = capacity_ = 0;
}

sParticle* ParticleSystem::Edit()
{
  // A submit in an earlier frame no longer matters; only one in the current frame blocks the
  // change.
  sVERIFYMSG(!submitted_ || submittedFrame_ != sFrameNumber(), "particles changed before their frame was painted");
  submitted_ = false;
  return particles_;
}

uint32_t ParticleSystem::FadeColour(float distance)
{
  uint32_t d = uint32_t(sFloorToInt(distance));
  if (d < 400)
    return 0xFFFFFFFF;
  if (d >= 1100)
    return 0x00FFFFFF;
  // The fade spans 700 units in 16-bit fixed point. At 750, 350 * 65536 / 700 is 32768, shifted to
  // 128, so alpha is 127. At 1099 the shifted value is 255, so alpha reaches 0 without wrapping
  // below it.
  uint32_t alpha = 255 - (((d - 400) * 65536 / 700) >> 8);
  return alpha << 24 | 0xFFFFFF;
}

void ParticleSystem::Sort(float eyeX, float eyeY, float eyeZ, bool incremental, bool fade)
{
  sParticle* p = Edit();
  int n = count_;
  if (n < 2)
    return;
  const sFVector eye{eyeX, eyeY, eyeZ};
  auto measure = [&](sParticle& particle) {
    particle.distance = Distance(particle, eye);
    if (fade)
      particle.colour = FadeColour(particle.distance);
  };
  if (!incremental) {
    for (int i = 0; i < n; i++)
      measure(p[i]);
    // Farthest first, so that nearer quads are drawn over farther ones.
    std::stable_sort(p, p + n, [](const sParticle& a, const sParticle& b) { return a.distance > b.distance; });
    return;
  }
  for (int i = 0; i + 1 < n; i++) {
    // Both distances compared here are still those of the previous call; p[i] is measured only
    // once its place in this pass is settled. Old distances 5, 9, 7 become 9, 7, 5: a near
    // particle can sink to the end in one pass, while a far one moves up a single place.
    if (p[i].distance < p[i + 1].distance)
      std::swap(p[i], p[i + 1]);
    measure(p[i]);
  }
  measure(p[n - 1]);
}

void ParticleSystem::Submit(const sFMatrix& view, int kind, const sFMatrix* second, const float* translation)
{
  Queue(0, count_, view, kind, second, translation);
}

void ParticleSystem::SubmitRange(int first, int end, const sFMatrix& view, int kind, const sFMatrix* second)
{
  Queue(first, end, view, kind, second, nullptr);
}

void ParticleSystem::Queue(int first, int end, const sFMatrix& view, int kind, const sFMatrix* second,
                           const float* translation)
{
  sVERIFY(first >= 0 && first <= end && end <= count_);
  if (kind < 0 || kind >= kKinds)
    sFatal("PARTICLESYS:: unknown kind!\n");
  // An empty range leaves before the frame is marked, so the particles stay editable.
  if (first == end)
    return;
  sRenderJob* job = sEng->AllocJob(3);
  job->kind = RJ_CALLBACK;
  job->callback = Paint;
  job->geometry = geometry_;
  job->material = material_;
  job->layer = 0;
  job->extra = uint32_t(kind);
  job->userObject = this;
  // A pointer into the array, not a copy; this is what the mark set at the end protects.
  job->userList = particles_ + first;
  job->userCount = end - first;
  job->matrices[0].Identity();
  // Copies the whole fourth row, so the fourth float replaces the identity's 1.
  if (translation)
    std::memcpy(job->matrices[0].m[3], translation, 4 * sizeof(float));
  job->matrices[1] = view;
  if (second)
    job->matrices[2] = *second;
  else
    job->matrices[2].Identity();
  submittedFrame_ = sFrameNumber();
  submitted_ = true;
}

void ParticleSystem::Paint(sRenderJob* job)
{
  PerfBegin(PERF_PARTICLE);
  const auto* particles = static_cast<const sParticle*>(job->userList);
  int kind = int(job->extra);
  sFMatrix camera;
  // The inverse of the world-to-camera matrix has the camera's right and up axes in rows 0 and 1
  // and its position in row 3.
  camera.InvertOrtho(job->matrices[1]);
  const sFVector cameraRight = sMatrixRow<sFVector>(camera, 0), cameraUp = sMatrixRow<sFVector>(camera, 1);
  const sFVector eye = sMatrixRow<sFVector>(camera, 3);
  const sFMatrix& second = job->matrices[2];
  // These defaults are what kind 2 uses. Kinds 3 to 5 replace them once for the whole job, kinds 0
  // and 1 for each particle in the loop below.
  sFVector right = cameraRight, up = cameraUp;
  switch (kind) {
  case 3:
    // With a unit row and size 1 this gives a quad 1.2 wide and 2.4 high, since the size counts
    // from the centre.
    right = Scaled(cameraRight, 0.6f);
    up = Scaled(sMatrixRow<sFVector>(second, 1), 1.2f);
    break;
  case 4:
    right = Scaled(cameraRight, 3.5f);
    up = Scaled(sMatrixRow<sFVector>(second, 1), 7.0f);
    break;
  case 5:
    right = sMatrixRow<sFVector>(second, 0);
    up = sMatrixRow<sFVector>(second, 1);
    break;
  default: break;
  }
  sDrawParticleQuads(job->geometry, job->userCount, [&](int i, sParticleVertex* out) {
    const sParticle& p = particles[i];
    if (kind <= 1)
      FacingAxes(kind, p, eye, cameraRight, right, up);
    return sPutParticleQuad(out, sFVector{p.x, p.y, p.z}, right, up, p.size, p.colour);
  });
  PerfEnd(PERF_PARTICLE);
}
