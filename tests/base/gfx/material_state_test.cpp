// State buffers: the list words, interning and its limit, and applying a
// material through the device-state cache (no device: the cache alone).
#include "base/core/memory.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/state_buffer.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <vector>

namespace {

using namespace platform::gpu;

struct StateBuffers : BrokerTest {
  void SetUp() override
  {
    BrokerTest::SetUp();
    sForgetDeviceStates();
    sResetStateBuffers();
  }
  void TearDown() override
  {
    for (sMaterial* m : owned)
      m->Release();
    sResetStateBuffers();
    BrokerTest::TearDown();
  }
  sMaterial* Make(uint32_t flags, int mode = 3)
  {
    sMaterial* m = sNEW(sMaterial);
    m->flags = flags;
    m->shadingMode = mode;
    owned.push_back(m);
    return m;
  }
  std::vector<sMaterial*> owned;
};

TEST_F(StateBuffers, WordsAndHash)
{
  uint32_t index, value;
  sDecodeState(sEncodeState(sRenderStateIndex(RS_ALPHAREF), 96), index, value);
  EXPECT_EQ(index, uint32_t(RS_ALPHAREF));
  EXPECT_EQ(value, 96u);
  // The coordinate index keeps its generation flags.
  uint32_t coord = sStageStateIndex(1, TSS_TEXCOORDINDEX);
  uint32_t word = sEncodeState(coord, TCI_CAMERASPACEREFLECTIONVECTOR | 2);
  sDecodeState(word, index, value);
  EXPECT_EQ(index, coord);
  EXPECT_EQ(value, uint32_t(TCI_CAMERASPACEREFLECTIONVECTOR) | 2);
  // rotate-left(h, 3) + w over the halves 0x19, 0x05 and then 0x18, 0x60.
  const uint32_t list[] = {0x00050019, 0x00600018, 0};
  uint32_t h = 0x19;
  h = (h << 3) + 0x05;
  h = (h << 3) + 0x18;
  h = (h << 3) + 0x60;
  EXPECT_EQ(sHashStateList(list), h);
}

TEST_F(StateBuffers, EqualMaterialsShareASlot)
{
  sMaterial* a = Make(0x31);
  sMaterial* b = Make(0x31);
  sMaterial* other = Make(0x38 | 2);
  int slot = CompileStateBuffer(a);
  EXPECT_EQ(slot, 1);
  a->stateBuffer = slot;
  b->stateBuffer = CompileStateBuffer(b);
  EXPECT_EQ(b->stateBuffer, slot);
  EXPECT_EQ(sGetStateBuffer(slot).useCount, 2);
  other->stateBuffer = CompileStateBuffer(other);
  EXPECT_EQ(other->stateBuffer, 2);

  a->ReleaseDeviceState();
  EXPECT_EQ(a->stateBuffer, 0);
  EXPECT_EQ(sGetStateBuffer(slot).useCount, 1);
  sMaterial* again = Make(0x31);
  EXPECT_EQ(CompileStateBuffer(again), slot);  // the slot is still in use
  again->stateBuffer = slot;
  again->ReleaseDeviceState();
  b->ReleaseDeviceState();
  EXPECT_EQ(sGetStateBuffer(slot).useCount, 0);
  // A free slot goes to the next new list.
  EXPECT_EQ(CompileStateBuffer(Make(0x11)), slot);
}

TEST_F(StateBuffers, The256thListIsFatal)
{
  for (uint32_t i = 1; i < kStateBufferSlots; i++) {
    sStateList list;
    list.Add(sRenderStateIndex(RS_ALPHAREF), i);
    EXPECT_EQ(sInternStateList(list), int(i));
  }
  sStateList last;
  last.Add(sRenderStateIndex(RS_ALPHAREF), 0);
  EXPECT_FATAL(sInternStateList(last), "ran out of statebuffers");
}

TEST_F(StateBuffers, ApplyingTwiceSetsNothingMore)
{
  sMaterial* m = Make(0x31);
  uint32_t materials = sStats.counter[STAT_SETMATERIAL];
  uint32_t lists = sStats.counter[STAT_SETSTATES];
  sMaterial::Apply(m);
  EXPECT_EQ(sStats.counter[STAT_SETMATERIAL], materials + 1);
  EXPECT_EQ(sStats.counter[STAT_SETSTATES], lists + 1);
  uint32_t states = sStats.counter[STAT_SETOTHER];
  sMaterial::Apply(m);
  EXPECT_EQ(sStats.counter[STAT_SETMATERIAL], materials + 1);
  EXPECT_EQ(sStats.counter[STAT_SETOTHER], states);
  // Another material of the same list: counted, but its list is not
  // replayed.
  sMaterial::Apply(Make(0x31));
  EXPECT_EQ(sStats.counter[STAT_SETMATERIAL], materials + 2);
  EXPECT_EQ(sStats.counter[STAT_SETSTATES], lists + 1);
  EXPECT_EQ(sStats.counter[STAT_SETOTHER], states);
  // Unlit: compiling added 0x1000 and dropped 0x2000.
  EXPECT_EQ(m->flags, 0x31u | MF_UNLIT);
  // A state set from outside makes the next material replay its list.
  SetDeviceState(sRenderStateIndex(RS_ZFUNC), CMP_GREATER);
  sMaterial::Apply(m);
  EXPECT_EQ(sStats.counter[STAT_SETSTATES], lists + 2);
  EXPECT_EQ(GetDeviceState(sRenderStateIndex(RS_ZFUNC)), uint32_t(CMP_ALWAYS));
}

// A material whose flags change is compiled again, and may land in the
// slot it left: its new list is replayed all the same.
TEST_F(StateBuffers, AMaterialRecompiledIntoItsOldSlotIsReplayed)
{
  sMaterial* m = Make(0x38 | 1);
  sMaterial::Apply(m);
  int slot = m->stateBuffer;
  EXPECT_EQ(GetDeviceState(sRenderStateIndex(RS_DESTBLEND)), uint32_t(BLEND_INVSRCALPHA));
  m->flags = 0x38 | 2;
  m->ReleaseDeviceState();
  uint32_t lists = sStats.counter[STAT_SETSTATES];
  sMaterial::Apply(m);
  EXPECT_EQ(m->stateBuffer, slot);
  EXPECT_EQ(sStats.counter[STAT_SETSTATES], lists + 1);
  EXPECT_EQ(GetDeviceState(sRenderStateIndex(RS_DESTBLEND)), uint32_t(BLEND_ONE));
}

TEST_F(StateBuffers, HeadAndFlagStates)
{
  struct Case {
    uint32_t flags;
    uint32_t alphaRef, alphaTest, cull, zFunc, zWrite, blend, lighting;
  } cases[] = {
      {0x0, 6, 1, CULL_CW, CMP_LESSEQUAL, 1, 0, 0},
      {0x31, 6, 1, CULL_CW, CMP_ALWAYS, 0, 1, 0},
      {0x38 | 2, 6, 1, CULL_NONE, CMP_ALWAYS, 0, 1, 0},
      {0x400 | 0x800 | 0x40, 96, 0, CULL_CCW, CMP_LESSEQUAL, 1, 0, 0},
      {0x80, 6, 1, CULL_CW, CMP_LESSEQUAL, 1, 0, 1},
      {0x80 | 0x1000, 6, 1, CULL_CW, CMP_LESSEQUAL, 1, 0, 0},
  };
  for (const Case& c : cases) {
    sMaterial* m = Make(c.flags);
    sMaterial::Apply(m);
    auto state = [](RenderState s) { return GetDeviceState(sRenderStateIndex(s)); };
    EXPECT_EQ(state(RS_ALPHAFUNC), uint32_t(CMP_GREATER));
    EXPECT_EQ(state(RS_ALPHAREF), c.alphaRef) << std::hex << c.flags;
    EXPECT_EQ(state(RS_ALPHATESTENABLE), c.alphaTest) << std::hex << c.flags;
    EXPECT_EQ(state(RS_CULLMODE), c.cull) << std::hex << c.flags;
    EXPECT_EQ(state(RS_ZFUNC), c.zFunc) << std::hex << c.flags;
    EXPECT_EQ(state(RS_ZWRITEENABLE), c.zWrite) << std::hex << c.flags;
    EXPECT_EQ(state(RS_ALPHABLENDENABLE), c.blend) << std::hex << c.flags;
    EXPECT_EQ(state(RS_LIGHTING), c.lighting) << std::hex << c.flags;
  }
  // With vertex-colour lighting the diffuse colour follows the vertices.
  sMaterial::Apply(Make(0x80 | 0x2000));
  EXPECT_EQ(GetDeviceState(sRenderStateIndex(RS_DIFFUSEMATERIALSOURCE)), uint32_t(MCS_COLOR1));
}

TEST_F(StateBuffers, FogColourByBlend)
{
  struct Case {
    uint32_t flags;
    uint32_t colour;
  } cases[] = {
      {0x4002, 0xFF000000}, {0x4003, 0xFFFFFFFF}, {0x44001, 0xFF808080},
      {0x4001, 0xFF112233}, {0x4000, 0xFF112233}, {0x24001, 0xFF445566},
  };
  for (const Case& c : cases) {
    sMaterial* m = Make(c.flags);
    m->fogColour = 0xFF445566;
    EXPECT_EQ(sMaterialFogColour(*m, 0xFF112233), c.colour) << std::hex << c.flags;
  }
}

}  // namespace
