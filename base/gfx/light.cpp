// Light sets and light slots on the device.
#include "base/gfx/light.hpp"

#include "base/core/debug.hpp"
#include "base/core/rounding.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/engine.hpp"

using namespace platform::gpu;

namespace {

// Slot 0 is never filled; selecting it means that no set is lit.
sLightSet gSets[kLightSetSlots];
sLight gLights[kLightSlots];
// One past the highest slot given to SetLight since the last sClearLights; EnableLights looks no
// further.
int gLightCount = 0;
// Either the selected set's slot or one of two markers. kLightSlotsInUse must stay negative, or
// SelectLightSet and EnableLights would call each other without end.
int gCurrent = kLightsUnknown;

// Device lights 0-3 belong to the light sets; slot i is device light i + 4.
constexpr int kSetLights = 4;

ColorValue ColourOf(uint32_t packed)
{
  // Alpha is the top byte: 0xFF804020 gives about 0.50 red, 0.25 green, 0.13 blue and alpha 1.
  return ColorValue{float((packed >> 16) & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                    float(packed & 0xFF) / 255.0f, float(packed >> 24) / 255.0f};
}

void EnableDeviceLight(int index, bool enable)
{
  if (sGfx.device)
    sDX(sGfx.device->LightEnable(uint32_t(index), enable));
}

void SetDeviceLight(int index, const Light& light)
{
  if (sGfx.device)
    sDX(sGfx.device->SetLight(uint32_t(index), light));
}

uint32_t Channel(float sum)
{
  int value = sFloorToInt(sum * 255.0f);
  // Several ambient lights can add up to more than 1; a sum of 1.5 is held at 255 instead of
  // spilling into the next channel.
  return uint32_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

void sLightSet::Init()
{
  for (int i = 0; i < 4; i++) {
    matrices[i].Identity();
    colours[i] = 0xFFFFFFFF;
    // Colour 0 marks a light as off, so a fresh set has only its ambient.
    lightColours[i] = 0;
    directions[i].Set(0.0f, 0.0f, 1.0f);
  }
  ambient = 0xFFFFFFFF;
  for (uint32_t& word : reserved)
    word = 0;
  reservedVector.Set(0.0f, 0.0f, 0.0f, 1.0f);
  const float floats[5] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  for (int i = 0; i < 5; i++)
    reservedFloats[i] = floats[i];
  for (uint32_t& mask : reservedMasks)
    mask = 0xFFFFFFFF;
}

void sLightSet::Prepare()
{
  ambient |= 0xFF000000;
  for (int i = 0; i < 4; i++) {
    // A zero colour has to stay zero, since SelectLightSet reads it as off; with alpha added it
    // would become an enabled black light.
    if (lightColours[i])
      lightColours[i] |= 0xFF000000;
    directions[i].Normalize();
  }
}

void sForgetLights()
{
  gCurrent = kLightsUnknown;
}

int sCurrentLights()
{
  return gCurrent;
}

void sClearLights()
{
  // The kinds need clearing as well as the count: a later SetLight on slot 2 raises the count to
  // 3, and EnableLights must then skip slots 0 and 1.
  for (sLight& light : gLights)
    light.kind = LK_NONE;
  gLightCount = 0;
}

void sEngine::SetLightSet(int slot, const sLightSet& set)
{
  sVERIFY(slot >= 1 && slot < kLightSetSlots);
  gSets[slot] = set;
  // Makes the next SelectLightSet send its set again, even if the slot number is the one already
  // selected.
  gCurrent = kLightsUnknown;
}

void sEngine::SelectLightSet(int slot)
{
  // A selector names sets up to 255, but only 31 exist.
  sVERIFY(slot >= 0 && slot < kLightSetSlots);
  // Slot lights sit at device light 4 and up, which the loops below don't reach, so they are
  // switched off here.
  if (gCurrent == kLightSlotsInUse) {
    EnableLights(0);
    gCurrent = 0;
  }
  if (slot == gCurrent)
    return;
  if (slot == 0) {
    for (int i = 0; i < kSetLights; i++)
      EnableDeviceLight(i, false);
    SetDeviceState(sRenderStateIndex(RS_AMBIENT), 0xFFFFFFFF);
  } else {
    const sLightSet& set = gSets[slot];
    for (int i = 0; i < kSetLights; i++) {
      // Device lights keep their state between calls, so an unused one must be disabled
      // explicitly.
      if (!set.lightColours[i]) {
        EnableDeviceLight(i, false);
        continue;
      }
      Light light{};
      light.type = LIGHT_DIRECTIONAL;
      light.diffuse = ColourOf(set.lightColours[i]);
      light.specular = ColorValue{1, 1, 1, 1};
      light.direction = Vector3{set.directions[i].x, set.directions[i].y, set.directions[i].z};
      light.range = 4096.0f;
      light.falloff = 1.0f;
      light.attenuation0 = 1.0f;
      light.theta = 0.25f;
      light.phi = 0.5f;
      SetDeviceLight(i, light);
      EnableDeviceLight(i, true);
    }
    SetDeviceState(sRenderStateIndex(RS_AMBIENT), set.ambient);
  }
  gCurrent = slot;
}

void sEngine::SetLight(int slot, const sLight& source)
{
  sVERIFY(slot >= 0 && slot < kLightSlots);
  gLights[slot] = source;
  if (source.kind >= LK_DIRECTIONAL && source.kind <= LK_SPOT) {
    static constexpr uint32_t kTypes[] = {LIGHT_DIRECTIONAL, LIGHT_POINT, LIGHT_SPOT};
    Light light{};
    // Relies on the kinds from LK_DIRECTIONAL to LK_SPOT being consecutive and in the table's
    // order.
    light.type = kTypes[source.kind - LK_DIRECTIONAL];
    light.diffuse = ColorValue{source.red * source.intensity, source.green * source.intensity,
                               source.blue * source.intensity, 1.0f};
    light.specular = ColorValue{1, 1, 1, 1};
    light.direction = Vector3{source.direction.x, source.direction.y, source.direction.z};
    if (source.kind == LK_DIRECTIONAL) {
      light.range = 4096.0f;
      light.attenuation0 = 1.0f;
    } else {
      light.position = Vector3{source.position.x, source.position.y, source.position.z};
      light.range = 2.0f * source.range;
      // A range of 0 reaches nothing; no division by it.
      if (source.range > 0.0f) {
        // The device divides by attenuation0 + attenuation1 * d + attenuation2 * d * d. For a
        // range of 10 the factors are 0.1 and 0.075, so at distance 10 the light is divided by 1 +
        // 7.5 = 8.5, and the device cuts it off at 20.
        light.attenuation1 = 1.0f / source.range;
        light.attenuation2 = 0.75f / source.range;
      }
    }
    light.falloff = 1.0f;
    light.theta = source.innerCone;
    light.phi = source.outerCone;
    SetDeviceLight(slot + kSetLights, light);
    // The light stays off until EnableLights is called with its bit set, so that call has to
    // follow SetLight.
    EnableDeviceLight(slot + kSetLights, false);
  }
  if (slot + 1 > gLightCount)
    gLightCount = slot + 1;
}

void sEngine::EnableLights(uint32_t mask)
{
  // Must run before gCurrent changes, as the test would otherwise fail and leave the selected
  // set's lights burning.
  if (gCurrent >= 0)
    SelectLightSet(0);
  gCurrent = kLightSlotsInUse;
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  for (int i = 0; i < gLightCount; i++) {
    const sLight& light = gLights[i];
    bool on = (mask >> (i & 31)) & 1;
    // Ambient lights have no device light; those switched on are summed into the single ambient
    // state set at the end.
    if (light.kind == LK_AMBIENT) {
      if (on) {
        red += light.red;
        green += light.green;
        blue += light.blue;
      }
    } else if (light.kind >= LK_DIRECTIONAL && light.kind <= LK_SPOT) {
      EnableDeviceLight(i + kSetLights, on);
    }
  }
  SetDeviceState(sRenderStateIndex(RS_AMBIENT), 0xFF000000 | Channel(red) << 16 | Channel(green) << 8 | Channel(blue));
}
