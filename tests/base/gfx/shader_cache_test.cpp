// The shader cache without a device: interning, use counts, the limit, and
// the rebuild of a material's shader after the shader flags changed.
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/shader_cache.hpp"
#include "base/gfx/shader_code.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

// A code that differs from others by its constant.
sShaderCode Code(float value)
{
  // The string "3" only names constant 3 and does not define it, so the definition made first is
  // what carries the value into the tokens and tells two codes apart.
  sShaderCode code;
  code.DefineConstant(3, value, 0, 0, 0);
  sShaderCode::CompileString(&code, "3");
  return code;
}

// Turns on all three shader paths for each test and restores the global flags afterwards, so that
// other tests do not see them. Entries that a test still uses go into `held`, one item for each
// use.
class ShaderCache : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    savedFlags_ = sGfx.shaderFlags;
    sGfx.shaderFlags = SF_FIXED | SF_STAGES | SF_STRINGS;
  }
  void TearDown() override
  {
    for (sShaderCacheEntry* entry : held)
      sShaderCacheRelease(entry);
    // The layer pointers are cleared before the material is released, because the layers are
    // locals of a test body that has already ended and the material must not touch them.
    for (sMaterial* material : materials) {
      // The layers live in the test.
      material->stageLayer = nullptr;
      material->shaderLayer = nullptr;
      sShaderCacheRelease(material->shaderEntry);
      material->shaderEntry = nullptr;
      material->Release();
    }
    sGfx.shaderFlags = savedFlags_;
    BrokerTest::TearDown();
  }
  sMaterial* Material(sMtrlStageLayer* stage, sMtrlShaderLayer* shader)
  {
    sMaterial* material = sNEW(sMaterial);
    material->stageLayer = stage;
    material->shaderLayer = shader;
    materials.push_back(material);
    return material;
  }

  std::vector<sShaderCacheEntry*> held;
  std::vector<sMaterial*> materials;

private:
  int savedFlags_ = 0;
};

// The uses of a run 2 after two lookups, 1 after releasing b, 2 again after the third lookup, and
// 0 after two more releases. Only then may another code take the slot.
TEST_F(ShaderCache, EqualCodeSharesAnEntryUntilTheLastRelease)
{
  sShaderCacheEntry* a = sShaderCacheLookup(Code(1));
  sShaderCacheEntry* b = sShaderCacheLookup(Code(1));
  sShaderCacheEntry* c = sShaderCacheLookup(Code(2));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Equal tokens with other states are another entry.
  sShaderCode withStates = Code(1);
  withStates.states.Add(7, 1);
  sShaderCacheEntry* d = sShaderCacheLookup(withStates);
  EXPECT_NE(d, a);
  sShaderCacheRelease(b);
  EXPECT_EQ(sShaderCacheLookup(Code(1)), a) << "one use is left";
  sShaderCacheRelease(a);
  sShaderCacheRelease(a);
  // The slot is free: the next new code takes the first free slot, which
  // is a's.
  sShaderCacheEntry* e = sShaderCacheLookup(Code(3));
  EXPECT_EQ(e, a);
  // a and b are left out since their uses are already given back; e owns the slot now.
  held = {c, d, e};
}

TEST_F(ShaderCache, The257thEntryIsFatal)
{
  // The values 0 to 255 make 256 different codes, which fill the cache exactly.
  for (int i = 0; i < 256; i++)
    held.push_back(sShaderCacheLookup(Code(float(i))));
  EXPECT_FATAL(sShaderCacheLookup(Code(1000)), "shader cache full");
  // An equal code still finds its entry.
  sShaderCacheEntry* again = sShaderCacheLookup(Code(5));
  EXPECT_EQ(again, held[5]);
  // The repeated lookup added a use, so it needs a release of its own.
  held.push_back(again);
}

TEST_F(ShaderCache, ChangedShaderFlagsRebuildOnTheNextUse)
{
  sMtrlStageLayer stage;
  stage.stageOps = 3;
  sMtrlShaderLayer shader;
  std::strcpy(shader.shader, "AI*");
  sMaterial* both = Material(&stage, &shader);
  sMaterial* stageOnly = Material(&stage, nullptr);
  sMaterial* stageToo = Material(&stage, nullptr);

  sMaterial::PrepareShader(both);
  sMaterial::PrepareShader(stageOnly);
  sMaterial::PrepareShader(stageToo);
  ASSERT_NE(both->shaderEntry, nullptr);
  // Both kinds of layer are present in `both`, and its shader string decides while SF_STRINGS is
  // on.
  EXPECT_NE(both->shaderEntry, stageOnly->shaderEntry) << "the shader layer wins with flag 0x4";
  EXPECT_EQ(stageOnly->shaderEntry, stageToo->shaderEntry);
  sShaderCacheEntry* old = stageOnly->shaderEntry;
  sMaterial::PrepareShader(stageOnly);
  EXPECT_EQ(stageOnly->shaderEntry, old) << "nothing changed";

  // Taking SF_STRINGS away makes the entries built under the old flags stale. They are not
  // replaced at once: each material exchanges its own entry at its next PrepareShader, which is
  // why all three are prepared again.
  sGfx.shaderFlags = SF_FIXED | SF_STAGES;
  EXPECT_FALSE(sShaderCacheIsCompiled(old));
  EXPECT_FALSE(sShaderCacheIsCompiled(both->shaderEntry));
  sMaterial::PrepareShader(stageOnly);
  sMaterial::PrepareShader(both);
  sMaterial::PrepareShader(stageToo);
  EXPECT_TRUE(sShaderCacheIsCompiled(stageOnly->shaderEntry));
  EXPECT_EQ(both->shaderEntry, stageOnly->shaderEntry) << "now from its stage layer";
  EXPECT_EQ(stageToo->shaderEntry, stageOnly->shaderEntry);

  sGfx.shaderFlags = SF_FIXED;
  // With neither SF_STAGES nor SF_STRINGS the old entry is given up and the material is left
  // without one.
  sMaterial::PrepareShader(both);
  EXPECT_EQ(both->shaderEntry, nullptr) << "no layer path is on";
}

}  // namespace
