#include "tools/content/race_banks.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "tools/content/dressing_sprites.hpp"
#include "tools/content/hud_sprites.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/skeleton_content.hpp"
#include "tools/content/sprite_banks.hpp"

#include <cmath>
#include <cstring>
#include <string>

const RaceBank kRaceBanks[] = {
    {"gfx/game/zorva_sprite_pch.fin", sClassCode::SpriteHandler},
    {"gfx/game/gameobjectsanim_pch.fin", sClassCode::BonePainter},
    {"gfx/game/gameobjects_pch.fin", sClassCode::StaticPainter},
    {"gfx/skier/alpine_character_pch.fin", sClassCode::BonePainter},
    {"gfx/game/gameobjectsvalto_pch.fin", sClassCode::StaticPainter},
    {"gfx/game/cockpitsprite_pch.fin", sClassCode::SpriteHandler},
    {"gfx/game/startcrew_pch.fin", sClassCode::BonePainter},
    {"gfx/skier/alpine_character_menu_pch.fin", sClassCode::BonePainter},
};
const int kRaceBankCount = sCountOf(kRaceBanks);

namespace {

// What one bank holds: part or sub-mesh keys, bone name ids, sprites.
struct BankContent {
  std::vector<uint32_t> keys;
  std::vector<uint32_t> bones;
  int sprites;
  bool meshes = false;  // every part carries a geometry and a material
};

// count keys from first on.
std::vector<uint32_t> Keys(std::initializer_list<std::pair<uint32_t, int>> runs)
{
  std::vector<uint32_t> keys;
  for (auto [first, count] : runs)
    for (int i = 0; i < count; i++)
      keys.push_back(first + uint32_t(i));
  return keys;
}

std::vector<uint32_t> SkierKeys()
{
  std::vector<uint32_t> keys;
  for (int i = 0; i < kSkierPartCount; i++)
    keys.push_back(0xA100 + uint32_t(kSkierParts[i]));
  return keys;
}

// The contents, in the order of kRaceBanks.
BankContent ContentOf(int bank)
{
  switch (bank) {
  case 0:  // the course dressing: border, landscape detail, strips
    return {{}, {}, kDressingSprites};
  case 1:  // the animated gate pole: kind bits (slalom x 2 + type) | 0x1B00
    return {Keys({{0x1B00, 4}}), Keys({{0xF001, 4}}), 0};
  case 2:  // gate poles (near, mid, far in two kinds; slalom set) and markers
    return {Keys({{0x1100, 6}, {0x1110, 6}, {0x1200, 6}}), {}, 0, true};
  case 3:  // the skier: parts 0xA100 + number, the bones the snow follows
  case 7:  // the menu's skier is the race's
    return {SkierKeys(), {0xF430, 0xF431, 0xF530, 0xF531}, 0};
  case 4:  // the extra course objects and markers
    return {{4337, 4338, 4341, 4346}, {}, 0};
  case 5:  // the HUD sprites
    return {{}, {}, kHudSprites};
  default:  // the start crew: the skier's skeleton and body
    return {SkierKeys(), {0xF430, 0xF431, 0xF530, 0xF531}, 0};
  }
}

// ---- the game objects' meshes: coloured, unlit, drawn from both sides

struct MeshVertex {  // position, packed colour
  float x, y, z;
  uint32_t colour;
};

constexpr float kPoleHeight = 1.8f;
constexpr float kPoleRadius = 0.04f;
constexpr float kMarkerHalf = 0.3f;
constexpr float kMarkerHeight = 0.03f;  // above the snow, against depth fighting
// Pole kinds A and B; then the markers: next, passed, ahead, kinds 1 and 2.
constexpr uint32_t kPoleColours[2] = {0xFFE02020, 0xFF2040E0};
constexpr uint32_t kMarkerColours[6] = {0xFFFF9090, 0xFF90A0FF, 0xFF906868, 0xFF686890, 0xFFFFE020, 0xFF20E0FF};

sMaterial* MeshMaterial()
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 1;  // the vertex colour
  material->flags = 0x8;      // no culling
  return material;
}

sGeometry* MeshGeometry(const MeshVertex* vertices, int count, const uint16_t* indices, int indexCount)
{
  sGeometry* geometry = sNEW(sGeometry);
  geometry->AllocMemory(count, indexCount, GF_DIFFUSE | sKindFlags(GK_TRIANGLES));
  std::memcpy(geometry->vertices, vertices, sizeof(MeshVertex) * size_t(count));
  std::memcpy(geometry->indices, indices, sizeof(uint16_t) * size_t(indexCount));
  return geometry;
}

// An upright pole standing on its point with that many sides.
sGeometry* PoleGeometry(int sides, uint32_t colour)
{
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  for (int i = 0; i < sides; i++) {
    float angle = 6.2831853f * float(i) / float(sides);
    float x = kPoleRadius * std::cos(angle), z = kPoleRadius * std::sin(angle);
    vertices.push_back({x, 0.0f, z, colour});
    vertices.push_back({x, kPoleHeight, z, colour});
    uint16_t b0 = uint16_t(2 * i), t0 = uint16_t(b0 + 1);
    uint16_t b1 = uint16_t(2 * ((i + 1) % sides)), t1 = uint16_t(b1 + 1);
    indices.insert(indices.end(), {b0, t0, b1, b1, t0, t1});
  }
  return MeshGeometry(vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

// A flat square around the point, just above the snow.
sGeometry* MarkerGeometry(uint32_t colour)
{
  const float h = kMarkerHalf, y = kMarkerHeight;
  const MeshVertex vertices[4] = {{-h, y, -h, colour}, {h, y, -h, colour}, {-h, y, h, colour}, {h, y, h, colour}};
  const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
  return MeshGeometry(vertices, 4, indices, 6);
}

// The poles (near, mid, far with 8, 5 and 3 sides, kinds A and B, twice:
// the slalom set looks the same) and the six markers, in the key order of
// the bank.
void AddGameObjectMeshes(sStaticPainter* painter)
{
  sMaterial* material = MeshMaterial();
  const int sides[3] = {8, 5, 3};
  int part = 0;
  for (int set = 0; set < 2; set++)
    for (int level = 0; level < 3; level++)
      for (int kind = 0; kind < 2; kind++) {
        sGeometry* geometry = PoleGeometry(sides[level], kPoleColours[kind]);
        painter->SetMesh(part++, geometry, material);
        geometry->Release();
      }
  for (uint32_t colour : kMarkerColours) {
    sGeometry* geometry = MarkerGeometry(colour);
    painter->SetMesh(part++, geometry, material);
    geometry->Release();
  }
  sVERIFY(part == painter->PartCount());
  material->Release();
}

sSimpleObject* Build(int bank)
{
  BankContent content = ContentOf(bank);
  switch (kRaceBanks[bank].code) {
  case sClassCode::StaticPainter: {
    sStaticPainter* painter = sNEW(sStaticPainter);
    painter->SetParts(content.keys.data(), int(content.keys.size()));
    if (content.meshes)
      AddGameObjectMeshes(painter);
    painter->BuildBounds();
    return painter;
  }
  case sClassCode::BonePainter:
    return bank == 1 ? MakeAnimatedPole() : bank == 3 || bank == 7 ? MakeSkierModel() : MakeStartCrewModel();
  default:
    return nullptr;  // the sprite banks are written by their own writer
  }
}

// The pictures of a sprite bank: the course dressing's and the HUD's are
// drawn by their own generators; the others are labelled tiles.
std::vector<sBitmap*> BankPictures(int bank)
{
  if (std::strcmp(kRaceBanks[bank].name, "gfx/game/cockpitsprite_pch.fin") == 0)
    return HudSpritePictures();
  if (std::strcmp(kRaceBanks[bank].name, "gfx/game/zorva_sprite_pch.fin") == 0)
    return DressingPictures();
  std::vector<sBitmap*> pictures;
  const char* name = std::strrchr(kRaceBanks[bank].name, '/') + 1;
  std::string prefix(name, std::strcspn(name, "_"));
  AddLabelledTiles(pictures, prefix.c_str(), ContentOf(bank).sprites);
  return pictures;
}

bool Holds(const sSimpleObject* object, const BankContent& content)
{
  switch (object->GetClass()) {
  case sClassCode::StaticPainter: {
    const sStaticPainter* painter = static_cast<const sStaticPainter*>(object);
    if (painter->PartCount() != int(content.keys.size()))
      return false;
    for (int i = 0; i < painter->PartCount(); i++) {
      const sStaticPart& part = painter->Part(i);
      if (part.key != content.keys[size_t(i)] || (content.meshes && (!part.geometry || !part.material)))
        return false;
    }
    return true;
  }
  case sClassCode::BonePainter: {
    const sBonePainter* painter = static_cast<const sBonePainter*>(object);
    for (uint32_t key : content.keys)
      if (!painter->HasSubMesh(key))
        return false;
    for (uint32_t bone : content.bones)
      if (painter->FindBone(bone) < 0)
        return false;
    return true;
  }
  default:
    return HoldsSprites(object, content.sprites);
  }
}

}  // namespace

std::vector<NamedBank> MakeRaceBanks()
{
  LevelBroker broker;
  std::vector<NamedBank> banks;
  for (int i = 0; i < kRaceBankCount; i++) {
    if (kRaceBanks[i].code == sClassCode::SpriteHandler) {
      banks.push_back({kRaceBanks[i].name, WriteSpriteBank(BankPictures(i))});
      continue;
    }
    banks.push_back({kRaceBanks[i].name, StreamOfRoot(Build(i), 0x200000)});
  }
  return banks;
}

const RaceBank* FindBank(const RaceBank* banks, int count, const char* name)
{
  for (int i = 0; i < count; i++)
    if (std::strcmp(banks[i].name, name) == 0)
      return &banks[i];
  return nullptr;
}

const RaceBank* FindRaceBank(const char* name)
{
  return FindBank(kRaceBanks, kRaceBankCount, name);
}

bool CheckRaceBank(const RaceBank& bank, const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [&bank](const sSimpleObject& root) {
    return root.GetClass() == bank.code && Holds(&root, ContentOf(int(&bank - kRaceBanks)));
  });
}
