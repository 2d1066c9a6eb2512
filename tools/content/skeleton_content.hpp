#pragma once
// The bone models and their animation scripts: one human skeleton (named
// bones, box meshes per body part, key frames for every sequence of a
// script) that the race skier, the menu skier, the start crew and the
// spectators share, and the bending gate pole. Each model is a bone
// painter whose key frames line up with the sequences of its script: a
// sequence of frames a to b is keys a to b.

#include <cstdint>
#include <string>
#include <vector>

class sBonePainter;
class sTexture;

// The skier's bones that the race tracks and poses, by name id.
namespace SkierBone {
constexpr uint32_t Root = 0xF000;
constexpr uint32_t Pelvis = 0xF100;
constexpr uint32_t Spine = 0xF110;
constexpr uint32_t Chest = 0xF120;
constexpr uint32_t Head = 0xF130;
constexpr uint32_t LeftThigh = 0xF400, LeftShin = 0xF410, LeftFoot = 0xF420;
constexpr uint32_t LeftSkiFront = 0xF430, LeftSkiBack = 0xF431;
constexpr uint32_t RightThigh = 0xF500, RightShin = 0xF510, RightFoot = 0xF520;
constexpr uint32_t RightSkiFront = 0xF530, RightSkiBack = 0xF531;
constexpr uint32_t LeftUpperArm = 0xF200, LeftForearm = 0xF210, LeftHand = 0xF220;
constexpr uint32_t RightUpperArm = 0xF300, RightForearm = 0xF310, RightHand = 0xF320;
}  // namespace SkierBone

// The skier's texture: its size and the rectangles (x, y, width, height)
// of the regions file's ids 1 to 14, which the meshes' texture
// coordinates use.
constexpr int kSkierTextureSize = 128;
struct SkierRegion {
  int id;
  const char* name;
  int x, y, width, height;
};
extern const SkierRegion kSkierRegions[];
extern const int kSkierRegionCount;
// The first region of an equipment category (0 to 12), as the texture
// puzzler reads the regions file: ids 1 and 2 category 0, 3 to 8
// categories 1 to 6, 9 both ski categories, 10 to 13 categories 9 to 12.
const SkierRegion& CategoryRegion(int category);

// The sub-mesh numbers of the skier (key 0xA100 + number).
extern const int kSkierParts[];
extern const int kSkierPartCount;

// The race skier and its script "gfx/skier/animations.txt".
sBonePainter* MakeSkierModel();
std::string MakeSkierScript();
// The menu skier's script: the standing and finish sequences.
std::string MakeMenuSkierScript();
// The spectators 0x1301 to 0x1308 on the human skeleton, each in its own
// colours, and their script "gfx/fx_man/audience_animations.txt": standing,
// cheering and waving (group 0xA000).
sBonePainter* MakeSpectatorModel();
std::string MakeAudienceScript();
// The start crew on the skier's skeleton: two animations, frames 0 to 40
// and 40 to 80.
sBonePainter* MakeStartCrewModel();
// The gate pole on a bending chain: sub-meshes 0x1B00 + slalom x 2 + type,
// key frames for every contact animation (at 0 and 2000 ms by side, 4000
// ms a hit, each 6000 ms later for a weak pole).
sBonePainter* MakeAnimatedPole();

// The regions file "gamedata/shop/texturkoordinaten_u.txt" (UTF-16).
std::vector<uint8_t> MakeTextureRegions();
