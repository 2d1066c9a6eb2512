#include "tools/content/race_banks.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "tools/content/level_content.hpp"

#include <cstring>

const RaceBank kRaceBanks[] = {
    {"gfx/game/zorva_sprite_pch.fin", sClassCode::SpriteHandler},
    {"gfx/game/gameobjectsanim_pch.fin", sClassCode::BonePainter},
    {"gfx/game/gameobjects_pch.fin", sClassCode::StaticPainter},
    {"gfx/skier/alpine_character_pch.fin", sClassCode::BonePainter},
    {"gfx/game/gameobjectsvalto_pch.fin", sClassCode::StaticPainter},
    {"gfx/fx_man/fx_bone_pch.fin", sClassCode::BonePainter},
    {"gfx/fx_man/fx_static_pch.fin", sClassCode::StaticPainter},
    {"gfx/fx_man/fx_sprite_pch.fin", sClassCode::SpriteHandler},
    {"gfx/fx_man/fx_spriteRTT_pch.fin", sClassCode::SpriteHandler},
    {"gfx/game/cockpitsprite_pch.fin", sClassCode::SpriteHandler},
};
const int kRaceBankCount = sCountOf(kRaceBanks);

namespace {

// What one bank holds: part or sub-mesh keys, bone name ids, sprites.
struct BankContent {
  std::vector<uint32_t> keys;
  std::vector<uint32_t> bones;
  int sprites;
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

// The contents, in the order of kRaceBanks.
BankContent ContentOf(int bank)
{
  switch (bank) {
  case 0:  // course border and landscape detail pictures (entries 0 to 12)
    return {{}, {}, 13};
  case 1:  // the animated gate pole: kind bits (slalom x 2 + type) | 0x1B00
    return {Keys({{0x1B00, 4}}), Keys({{1, 4}}), 0};
  case 2:  // gate poles (near, mid, far in two kinds; slalom set) and markers
    return {Keys({{0x1100, 6}, {0x1110, 6}, {0x1200, 6}}), {}, 0};
  case 3:  // the skier: parts 0xA100 + number, the bones the snow follows
    return {Keys({{0xA100, 16}, {0xA180, 6}}), {0xF430, 0xF431, 0xF530, 0xF531}, 0};
  case 4:  // the extra course objects and markers
    return {{4337, 4338, 4341, 4346}, {}, 0};
  case 5:  // the spectators
    return {Keys({{0x1301, 8}}), {}, 0};
  case 6:  // trees, flags, boards, placed meshes and the race's FX meshes
    return {Keys({{0xF0100, 4}, {0xF1000, 1}, {0xF1100, 1}, {0xF1200, 1}, {0xF1400, 4}, {0xF1500, 3}}), {}, 0};
  case 7:  // the effect sprites
    return {{}, {}, 31};
  case 8:  // the render-to-texture sprites
    return {{}, {}, 4};
  default:  // the HUD sprites
    return {{}, {}, 37};
  }
}

sSimpleObject* Build(int bank)
{
  BankContent content = ContentOf(bank);
  switch (kRaceBanks[bank].code) {
  case sClassCode::StaticPainter: {
    sStaticPainter* painter = sNEW(sStaticPainter);
    painter->SetParts(content.keys.data(), int(content.keys.size()));
    return painter;
  }
  case sClassCode::BonePainter: {
    sBonePainter* painter = sNEW(sBonePainter);
    painter->SetMeshes(content.keys.data(), int(content.keys.size()));
    painter->SetBones(content.bones.data(), int(content.bones.size()));
    return painter;
  }
  default: {
    sSpriteHandler* sprites = sNEW(sSpriteHandler);
    sprites->SetSpriteCount(content.sprites);
    return sprites;
  }
  }
}

bool Holds(const sSimpleObject* object, const BankContent& content)
{
  switch (object->GetClass()) {
  case sClassCode::StaticPainter: {
    const sStaticPainter* painter = static_cast<const sStaticPainter*>(object);
    if (painter->PartCount() != int(content.keys.size()))
      return false;
    for (int i = 0; i < painter->PartCount(); i++)
      if (painter->Part(i).key != content.keys[size_t(i)])
        return false;
    return true;
  }
  case sClassCode::BonePainter: {
    const sBonePainter* painter = static_cast<const sBonePainter*>(object);
    for (uint32_t key : content.keys)
      if (!painter->HasMesh(key))
        return false;
    for (uint32_t bone : content.bones)
      if (painter->FindBone(bone) < 0)
        return false;
    return true;
  }
  default:
    return static_cast<const sSpriteHandler*>(object)->SpriteCount() >= content.sprites;
  }
}

}  // namespace

std::vector<NamedBank> MakeRaceBanks()
{
  LevelBroker broker;
  std::vector<NamedBank> banks;
  for (int i = 0; i < kRaceBankCount; i++) {
    sSimpleObject* root = Build(i);
    std::vector<uint8_t> bytes(4096);
    sWordWriter out(bytes.data(), bytes.size());
    sVERIFY(sBrokerInstance->WriteStream(out, root));
    bytes.resize(out.Written());
    root->Release();
    banks.push_back({kRaceBanks[i].name, std::move(bytes)});
  }
  return banks;
}

const RaceBank* FindRaceBank(const char* name)
{
  for (const RaceBank& bank : kRaceBanks)
    if (std::strcmp(bank.name, name) == 0)
      return &bank;
  return nullptr;
}

bool CheckRaceBank(const RaceBank& bank, const uint8_t* data, size_t size)
{
  LevelBroker broker;
  sWordReader in(data, size);
  sSimpleObject* object = sBrokerInstance->ReadStream(in);
  if (!object)
    return false;
  bool ok = object->GetClass() == bank.code && Holds(object, ContentOf(int(&bank - kRaceBanks)));
  object->Release();
  return ok;
}
