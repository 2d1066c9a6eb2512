#include "tools/content/award_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "main/menu/award_display.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/lit_mesh.hpp"


namespace {

// Every model stands on the plinth, whose foot is 0.8 below the award's
// middle and whose top is at kTop.
constexpr float kFoot = -0.8f, kTop = -0.4f;
constexpr int kSides = 20;

constexpr uint32_t kPlinth = 0xFF3A2A1E, kPlate = 0xFF6A5034, kRibbon = 0xFF2050B0;
// The leagues' trophy metals, from the first league up.
constexpr uint32_t kLeagueMetal[AwardBank::kLeagues] = {0xFFB8BCC4, 0xFFD8A838, 0xFFF0C850};
constexpr uint32_t kMedalMetal[AwardBank::kPlaces] = {0xFFE8B830, 0xFFC8CCD4, 0xFFB0703A};

// A trophy's outline from its foot up, (height above the plinth, radius),
// drawn as frustums between neighbouring rings: series cup, special
// ranking goblet, overall cup with a lid.
struct Ring {
  float y, r;
};
const std::vector<Ring> kOutlines[AwardBank::kKinds] = {
    {{0, 0.2f}, {0.08f, 0.06f}, {0.4f, 0.05f}, {0.45f, 0.12f}, {0.8f, 0.32f}, {0.82f, 0.3f}},
    {{0, 0.16f}, {0.06f, 0.04f}, {0.55f, 0.04f}, {0.6f, 0.1f}, {1.0f, 0.2f}, {1.02f, 0.18f}},
    {{0, 0.24f}, {0.1f, 0.07f}, {0.35f, 0.06f}, {0.42f, 0.16f}, {0.9f, 0.36f}, {0.95f, 0.3f}, {1.05f, 0.05f},
     {1.15f, 0.0f}},
};

void Plinth(MeshBuilder& m)
{
  const float low[3] = {-0.4f, kFoot, -0.4f}, high[3] = {0.4f, kTop - 0.08f, 0.4f};
  m.Box(low, high, kPlinth);
  const float plateLow[3] = {-0.3f, kTop - 0.08f, -0.3f}, plateHigh[3] = {0.3f, kTop, 0.3f};
  m.Box(plateLow, plateHigh, kPlate);
}

// Larger trophies for the higher leagues.
void Trophy(MeshBuilder& m, int league, int kind)
{
  const float size = 0.8f + 0.1f * float(league);
  const std::vector<Ring>& rings = kOutlines[kind];
  for (size_t i = 1; i < rings.size(); i++)
    m.Frustum(kTop + size * rings[i - 1].y, size * rings[i - 1].r, kTop + size * rings[i].y, size * rings[i].r,
              kSides, kLeagueMetal[league]);
}

// A disc facing the viewer on a ribbon, held above the plinth by a post.
void Medal(MeshBuilder& m, int place)
{
  constexpr float kCentre = 0.15f, kRadius = 0.32f, kHalfThick = 0.03f;
  const float postLow[3] = {-0.03f, kTop, -0.03f}, postHigh[3] = {0.03f, kCentre - kRadius, 0.03f};
  m.Box(postLow, postHigh, kPlate);
  const float ribbonLow[3] = {-0.08f, kCentre, -0.01f}, ribbonHigh[3] = {0.08f, kCentre + kRadius + 0.3f, 0.01f};
  m.Box(ribbonLow, ribbonHigh, kRibbon);
  // The disc about the vertical axis, then stood up to face the viewer.
  MeshBuilder disc;
  disc.Frustum(-kHalfThick, kRadius, kHalfThick, kRadius, kSides * 2, kMedalMetal[place]);
  disc.Frustum(kHalfThick, kRadius, kHalfThick, 0, kSides * 2, kMedalMetal[place]);
  auto base = uint16_t(m.vertices.size());
  for (LitVertex v : disc.vertices)
    m.vertices.push_back({v.x, kCentre + v.z, v.y + 0.02f, v.nx, v.nz, v.ny, v.colour, v.u, v.v});
  for (uint16_t index : disc.indices)
    m.indices.push_back(uint16_t(base + index));
}

std::vector<KeyedMesh> AwardMeshes()
{
  std::vector<KeyedMesh> meshes = {{AwardBank::kBaseKey, Plinth}};
  for (int league = 0; league < AwardBank::kLeagues; league++)
    for (int kind = 0; kind < AwardBank::kKinds; kind++)
      meshes.push_back({AwardBank::TrophyKey(league, kind), [=](MeshBuilder& m) { Trophy(m, league, kind); }});
  for (int place = 0; place < AwardBank::kPlaces; place++)
    meshes.push_back({AwardBank::MedalKey(place), [=](MeshBuilder& m) { Medal(m, place); }});
  return meshes;
}

// Lit with the vertex colours, drawn from both sides (the cups are open).
sMaterial* AwardMaterial()
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 1;
  material->flags = MF_LIGHTMATERIAL | MF_LIGHTVERTEX | MF_CULLNONE;
  return material;
}

}  // namespace

std::vector<uint8_t> MakeAwardBank()
{
  LevelBroker broker;
  sMaterial* material = AwardMaterial();
  sStaticPainter* painter = MakeMeshPainter(AwardMeshes(), material);
  material->Release();
  return StreamOfRoot(painter, 0x100000);
}

bool CheckAwardBank(const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [](const sSimpleObject& root) {
    return root.GetClass() == sClassCode::StaticPainter &&
           HoldsMeshes(static_cast<const sStaticPainter&>(root), AwardMeshes());
  });
}
