// The skier model posed from the physics every frame: the animated poses
// of the script (standing, start, finish, crashes), the skiing pose blended
// from bone poses baked once per race, the tracked bone points and the
// painting of the model's parts.
#include "main/race/skier_posing.hpp"

#include "base/core/debug.hpp"
#include "base/draw/animation_script.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/viewport.hpp"
#include "main/app/driver_record.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The part table: 16 words per discipline; the low byte the part number.
// Downhill begins with the head, the torso, the poles (gone once crashed),
// the skis and the boots; then the legs (equipment), the pelvis, the
// gloves (equipment, two parts) and the arms (equipment type).
constexpr uint32_t kPartTable[4][SkierParts::kSlots] = {
    {4096, 4112, 290, 291, 4400, 4401, 4416, 4417, 1, 3, 12, 13, 14, 255, 255, 255},
    {4096, 4112, 290, 291, 4400, 4401, 4416, 4417, 1, 3, 12, 13, 14, 255, 255, 255},
    {4096, 4112, 290, 291, 4400, 4401, 4416, 4417, 1, 3, 12, 13, 14, 255, 255, 255},
    {4096, 4112, 290, 291, 4400, 4401, 4416, 4417, 1, 3, 12, 13, 14, 255, 255, 255},
};
// Equipment slots: the suit picks the legs' cut, the gloves theirs, the
// boots the arms' type.
constexpr int kSuitSlot = 0, kGloveSlot = 4, kBootSlot = 6;

int EquipmentItem(const DriverRecord* driver, int slot)
{
  return driver ? std::max(driver->equipment[slot].item, 0) : 0;
}

// The bones every pose table poses: all but the root.
constexpr uint32_t kPoseBoneIds[] = {0xF100, 0xF110, 0xF120, 0xF130, 0xF400, 0xF410, 0xF420, 0xF430, 0xF431, 0xF500,
                                   0xF510, 0xF520, 0xF530, 0xF531, 0xF200, 0xF210, 0xF220, 0xF300, 0xF310, 0xF320,
                                   uint32_t(-1)};
constexpr int kPoseBoneCount = int(sizeof kPoseBoneIds / sizeof kPoseBoneIds[0]) - 1;
static_assert(kPoseBoneCount == SkierPhysics::kPoseBones);

struct PoseEntry {
  int32_t id;
  int32_t reverse;
};
constexpr PoseEntry kLeanEntries[] = {{0x2000, 0}, {0x2000, 1}, {0x2001, 0}, {0x2001, 1}, {0x2002, 0}, {0x2002, 1},
                                      {0x2003, 0}, {0x2003, 1}, {-1, 0}};
constexpr PoseEntry kTuckEntries[] = {{0x2010, 0}, {0x2011, 0}, {0x2012, 0}, {0x2013, 0}, {-1, 0}};
constexpr PoseEntry kLegsEntries[] = {{0x2020, 0}, {0x2021, 0}, {0x2022, 0}, {0x2023, 0}, {-1, 0}};
constexpr PoseEntry kCountdownEntries[] = {{0x2030, 0}, {-1, 0}};

struct BakedBone {
  sFQuat rotation;
  float position[3];
};

struct PoseTable {
  const PoseEntry* entries;
  bool perDiscipline;  // else one block for every discipline
  bool reversible;
  int perEntry = 0;    // entries of a discipline's block
  int frameCount = 0;
  std::vector<BakedBone> baked;  // [entry][frame 0..frameCount][bone]

  const BakedBone* At(int entry, int frame) const
  {
    return &baked[(size_t(entry) * size_t(frameCount + 1) + size_t(frame)) * kPoseBoneCount];
  }
};

// The race's tables, shared (one skier at a time).
PoseTable gLean{kLeanEntries, true, true, 0, 0, {}};
PoseTable gTuck{kTuckEntries, true, false, 0, 0, {}};
PoseTable gLegs{kLegsEntries, true, false, 0, 0, {}};
PoseTable gCountdown{kCountdownEntries, false, false, 0, 0, {}};
PoseTable* const kTables[] = {&gLean, &gTuck, &gLegs, &gCountdown};

int CountEntries(const PoseEntry* entries)
{
  int n = 0;
  while (entries[n].id != -1)
    n++;
  return n;
}

void Bake(PoseTable& table, sBonePainter& model, const sAnimationScript& script, int discipline, const int* bones)
{
  int count = CountEntries(table.entries);
  table.perEntry = table.perDiscipline ? count / 4 : count;
  const PoseEntry* block = table.entries + (table.perDiscipline ? discipline * table.perEntry : 0);
  table.frameCount = script.GetDuration(block[0].id) / 40;
  size_t records = size_t(table.frameCount + 1) * size_t(table.perEntry) * kPoseBoneCount;
  table.baked.assign(records, BakedBone{});
  size_t written = 0;
  for (int e = 0; e < table.perEntry; e++) {
    int32_t start = std::max(script.GetStartTime(block[e].id), 0);
    for (int j = 0; j <= table.frameCount; j++) {
      int frame = table.reversible && block[e].reverse ? table.frameCount - j : j;
      model.Animate(start + frame * 40, 0, start + frame * 40, nullptr);
      for (int b = 0; b < kPoseBoneCount; b++) {
        const sBone& bone = model.Bone(bones[b]);
        table.baked[written++] = {bone.rotation, {bone.translation[0], bone.translation[1], bone.translation[2]}};
      }
    }
    sDPrintF("neue frame\n");
  }
  sVERIFY(written == records);
}

// A baked pose between two frames of an entry.
void Sample(const PoseTable& table, int entry, float frame, BakedBone* out)
{
  frame = std::clamp(frame, 0.0f, float(table.frameCount));
  int at = std::min(int(frame), std::max(table.frameCount - 1, 0));
  int next = std::min(at + 1, table.frameCount);
  float fraction = table.frameCount > 0 ? frame - float(at) : 0.0f;
  const BakedBone* a = table.At(entry, at);
  const BakedBone* b = table.At(entry, next);
  for (int i = 0; i < kPoseBoneCount; i++) {
    out[i].rotation.Lerp(a[i].rotation, b[i].rotation, fraction);
    for (int c = 0; c < 3; c++)
      out[i].position[c] = a[i].position[c] + (b[i].position[c] - a[i].position[c]) * fraction;
  }
}

// out = (1 - w) out + w other.
void Mix(BakedBone* out, const BakedBone* other, float w)
{
  for (int i = 0; i < kPoseBoneCount; i++) {
    sFQuat q = out[i].rotation;
    out[i].rotation.Lerp(q, other[i].rotation, w);
    for (int c = 0; c < 3; c++)
      out[i].position[c] += (other[i].position[c] - out[i].position[c]) * w;
  }
}

void ToMatrices(const BakedBone* pose, sFMatrix* out)
{
  for (int i = 0; i < kPoseBoneCount; i++) {
    out[i].SetFromQuat(pose[i].rotation);
    for (int c = 0; c < 3; c++)
      out[i].m[3][c] = pose[i].position[c];
  }
}

// A frame turned about its first row by an angle.
sMatrix33 TurnedAboutFirst(const sMatrix33& frame, float angle)
{
  float c = std::cos(angle), s = std::sin(angle);
  sMatrix33 out = frame;
  for (int k = 0; k < 3; k++) {
    out.m[1][k] = c * frame.m[1][k] + s * frame.m[2][k];
    out.m[2][k] = c * frame.m[2][k] - s * frame.m[1][k];
  }
  return out;
}

}  // namespace

uint32_t SkierPartWord(int discipline, int slot)
{
  sVERIFY(discipline >= 0 && discipline <= 3 && slot >= 0 && slot < SkierParts::kSlots);
  return kPartTable[discipline][slot];
}

uint32_t SkierPartKey(int discipline, int slot, bool option, bool crashed, int racePhase, const DriverRecord* driver,
                      bool second)
{
  uint32_t word = SkierPartWord(discipline, slot);
  int number = int(word & 0xFF);
  if (number == SkierParts::kNone || (second && number != 12))
    return 0;
  if ((word & SkierParts::kHideWithOption) && option && !crashed && (racePhase == 3 || racePhase == 4))
    return 0;
  if ((word & SkierParts::kHideCrashed) && crashed)
    return 0;
  switch (number) {
  case 1:
    number = 1 + EquipmentItem(driver, kSuitSlot) % 2;
    break;
  case 12:
    number = 100 + 2 * (EquipmentItem(driver, kGloveSlot) % 2) + (second ? 1 : 0);
    break;
  case 13:
  case 14: {
    int type = EquipmentItem(driver, kBootSlot) % 3;
    number = (type == 1 ? 131 : type == 2 ? 133 : 128) + (number == 14 ? 1 : 0);
    break;
  }
  default:
    break;
  }
  return SkierParts::kKeyBase + uint32_t(number);
}

// ---- SkierPhysics's posing

void SkierPhysics::BakePoses(sBonePainter* skierModel)
{
  model = skierModel;
  if (model && pose.animations) {
    for (int b = 0; b < kPoseBoneCount; b++) {
      poseBones[b] = model->FindBone(kPoseBoneIds[b]);
      sVERIFYMSG(poseBones[b] >= 0, "the skier model lacks a bone of the pose tables");
      model->SetExternalMatrix(poseBones[b], b, 0);
    }
    for (PoseTable* table : kTables)
      Bake(*table, *model, *pose.animations, sPhysicsSetup.discipline, poseBones);
    for (int t = 0; t < kTrackedPoints; t++)
      trackedBones[t] = model->FindBone(kTrackedIds[t]);
  }
  pose.CountFamilies(pose.animations);
}

void SkierPhysics::UpdatePose(sViewport* view)
{
  UpdateAnimation();
  int phase = sPhysicsSetup.phase;
  if (!model || !view || phase <= PhysicsOff || phase > PhysicsReplay)
    return;
  if (phase == PhysicsStanding || phase == 2 || phase == PhysicsRunOut) {
    AnimatedPose(view, TurnedAboutFirst(orientation, 0.0f), SkiMidpoint(false));
  } else if (!crashed) {
    ProceduralPose(view);
  } else {
    AnimatedPose(view, TurnedAboutFirst(orientation, roll * 0.15f), SkiMidpoint(true));
  }
}

sFVector SkierPhysics::SkiMidpoint(bool rest) const
{
  const sFVector& a = rest ? skis[0].restPosition : skis[0].position;
  const sFVector& b = rest ? skis[1].restPosition : skis[1].position;
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

void SkierPhysics::AnimatedPose(sViewport* view, const sMatrix33& frame, const sFVector& at)
{
  bodyFrame = frame;
  bodyPosition = at;
  ApplyPose(view, pose.AnimationTime(), nullptr);
}

// Outside the countdown the skiing pose blends three families by the
// physics: the lean family by the lean, the tuck family by the effective
// tuck and the legs family by how much more one leg is pressed than the
// other.
void SkierPhysics::ProceduralPose(sViewport* view)
{
  // Each leg's compression from its ski's height above the snow, -1..1.
  float legs[2];
  for (int s = 0; s < 2; s++)
    legs[s] = std::clamp(skis[s].clearance - 0.022f, -0.15f, 0.15f) * 6.6666665f;
  // The body leans into the turn: its frame turned about the forward row
  // by the roll.
  bodyFrame = TurnedAboutFirst(orientation, roll * 0.2f);
  bodyPosition = SkiMidpoint(false);

  BakedBone blended[kPoseBoneCount], other[kPoseBoneCount];
  if (sPhysicsSetup.phase == PhysicsCountdown && !gCountdown.baked.empty()) {
    Sample(gCountdown, 0, float(timeInPhase) / 40.0f, blended);
  } else if (!gLean.baked.empty()) {
    float lean01 = std::clamp(this->lean * 0.5f + 0.5f, 0.0f, 1.0f);
    Sample(gLean, 0, lean01 * float(gLean.frameCount), blended);
    float tuckWeight = std::clamp(effectiveTuck, 0.0f, 1.0f);
    Sample(gTuck, 0, tuckWeight * float(gTuck.frameCount), other);
    Mix(blended, other, tuckWeight);
    float press = std::clamp((legs[0] - legs[1]) * 0.5f + 0.5f, 0.0f, 1.0f);
    Sample(gLegs, 0, press * float(gLegs.frameCount), other);
    Mix(blended, other, std::clamp(float(timeInPhase) * 0.0003f, 0.0f, 1.0f) * 0.5f);
  } else {
    ApplyPose(view, pose.AnimationTime(), nullptr);
    return;
  }
  ToMatrices(blended, poseMatrices);
  ApplyPose(view, pose.AnimationTime(), poseMatrices);
}

namespace {

// The model's rows: x along the body's side, y up, z forward.
sMatrix33 ModelRows(const sMatrix33& bodyFrame)
{
  sMatrix33 rows;
  for (int k = 0; k < 3; k++) {
    rows.m[0][k] = bodyFrame.m[2][k];
    rows.m[1][k] = bodyFrame.m[1][k];
    rows.m[2][k] = bodyFrame.m[0][k];
  }
  return rows;
}

}  // namespace

void SkierPhysics::ApplyPose(sViewport* view, int32_t time, const sFMatrix* overrides)
{
  model->Animate(time, 0, time, overrides);
  const sMatrix33 rows = ModelRows(bodyFrame);
  const float sideShift[kTrackedPoints] = {-0.3f, -0.3f, 0.4f, 0.4f};
  trackedValid = 1;
  for (int t = 0; t < kTrackedPoints; t++) {
    if (trackedBones[t] < 0) {
      trackedValid = 0;
      continue;
    }
    sFMatrix m;
    model->GetBoneMatrix(trackedBones[t], m);
    sFVector p = bodyPosition;
    for (int k = 0; k < 3; k++) {
      float v = m.m[3][0] * rows.m[0][k] + m.m[3][1] * rows.m[1][k] + m.m[3][2] * rows.m[2][k] +
                sideShift[t] * bodyFrame.m[2][k];
      (&p.x)[k] += v;
    }
    trackedPoints[t] = p;
  }
  if (sEng && sEng->HasDevice())
    PaintModel(*view, nullptr, nullptr);
}

void SkierPhysics::PaintModel(const sViewport& view, const sFMatrix* after, sMaterial* material)
{
  const sMatrix33 rows = ModelRows(bodyFrame);
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(view, nullptr);
  transform.SetObject(rows, bodyPosition);
  if (after) {
    sFMatrix placed;
    transform.GetObjectMatrix(placed);
    sFMatrix moved;
    moved.Mul(placed, *after);
    transform.SetObjectMatrix(moved);
  }
  transform.UpdateModelView();
  int discipline = sPhysicsSetup.discipline;
  sVERIFY(discipline >= 0 && discipline <= 3);
  for (int slot = 0; slot < SkierParts::kSlots; slot++)
    for (bool second : {false, true})
      if (uint32_t key = SkierPartKey(discipline, slot, optionFlag, crashed, racePhase, race->driver, second))
        model->Paint(&transform, key, 1, material, -1);
}
