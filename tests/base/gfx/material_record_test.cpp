// Material records: every version the reader takes, the layer records, the
// console record and its builder, copies.
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/texture.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

// Copies the float's bits unchanged, so a word list can hold it: 0.5f becomes 0x3F000000, where a
// plain conversion would give 0.
uint32_t Bits(float f)
{
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

struct MaterialRecord : BrokerTest {
  void SetUp() override
  {
    // The base set-up runs first because the loop below already goes through sBrokerInstance.
    BrokerTest::SetUp();
    // Textures join the engine's classes with the texture unit; until then
    // the test registers them itself.
    bool known = false;
    for (int i = 0; i < sBrokerInstance->ClassCount(); i++)
      known |= sBrokerInstance->ClassAt(i)->GetClass() == sClassCode::Texture;
    // Adding the class only when the loop missed it keeps Texture from being registered twice once
    // the engine does it.
    if (!known)
      sBrokerInstance->AddClass(sNEW(sTexture));
  }
  void TearDown() override
  {
    // The materials go before the base fixture is torn down. This drops the one reference Make()
    // left in the list, so a test must not release such a material itself; Clear() on it is fine.
    for (sSimpleObject* o : owned)
      o->Release();
    BrokerTest::TearDown();
  }
  sMaterial* Make()
  {
    sMaterial* m = sNEW(sMaterial);
    owned.push_back(m);
    return m;
  }
  // Reads the words into a new material; null (released) when it fails.
  sMaterial* ReadRecord(const std::vector<uint32_t>& words, size_t* used = nullptr)
  {
    sWordReader in(words.data(), words.size() * 4);
    // Make() puts the material in the owned list before the read, so one whose read fails is still
    // released, at TearDown.
    sMaterial* m = Make();
    bool ok = m->Read(in);
    // Counted on failure too. Eight words with one left over give (32 - 4) / 4 = 7.
    if (used)
      *used = (words.size() * 4 - in.Remaining()) / 4;
    return ok ? m : nullptr;
  }
  static std::vector<uint32_t> WriteRecord(sMaterial* m)
  {
    // 512 words is the room a record gets here. The vector is then cut to the words written, so
    // that two records can be compared with == and a reader meets the end exactly where the record
    // ends.
    std::vector<uint32_t> words(512);
    sWordWriter out(words.data(), words.size() * 4);
    EXPECT_TRUE(m->Write(out));
    words.resize(out.Written() / 4);
    return words;
  }
  // A base block of the version: mode 3, flags 0x31, word A 7, no textures
  // with layer words 0x100 + slot and factors 0.5, lighting colours,
  // power 12 and priority 9 as far as the version holds them.
  static std::vector<uint32_t> Base(int version)
  {
    // The block grows with the version: 11 words for version 1, 16 for 2, 17 for 3 and 21 from 4
    // on. The version word itself is not part of it; the caller puts that in front, with the
    // header where there is one.
    std::vector<uint32_t> w = {3, 0x31, 7};
    for (uint32_t slot = 0; slot < 4; slot++) {
      // The index 0xFFFFFFFF means no texture, so these records can be read without a stream to
      // look textures up in.
      w.push_back(0xFFFFFFFF);
      w.push_back(0x100 + slot);
      if (version >= 4)
        w.push_back(Bits(0.5f));
    }
    // The power is the whole number 12, not float bits; EveryBaseVersionReads expects it back as
    // 12.0f.
    if (version >= 2)
      w.insert(w.end(), {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444, 12});
    if (version >= 3)
      w.push_back(9);
    return w;
  }
  std::vector<sSimpleObject*> owned;
};

TEST_F(MaterialRecord, ResetValues)
{
  sMaterial* m = Make();
  EXPECT_EQ(m->GetClass(), sClassCode::Material);
  EXPECT_EQ(m->shadingMode, 3);
  EXPECT_EQ(m->diffuse, 0xFF000000u);
  for (int slot = 0; slot < 4; slot++) {
    // The shift binds tighter than the or, so the four slots expect 0x300, 0x310, 0x320 and 0x330.
    EXPECT_EQ(m->texParam[slot], 0x300u | uint32_t(slot) << 4);
    EXPECT_EQ(m->texFactor[slot], 1.0f);
  }
  EXPECT_EQ(m->texMatrix[0], 0.5f);
  EXPECT_EQ(m->texMatrix[12], 0.5f);
  EXPECT_EQ(m->texMatrix[15], 1.0f);
}

TEST_F(MaterialRecord, EveryBaseVersionReads)
{
  for (int version = 1; version <= 4; version++) {
    // Versions 1 to 4 have no header: the base block follows the version word directly.
    std::vector<uint32_t> words = {uint32_t(version)};
    std::vector<uint32_t> base = Base(version);
    words.insert(words.end(), base.begin(), base.end());
    words.push_back(0xABCD);  // what follows the record
    size_t used = 0;
    sMaterial* m = ReadRecord(words, &used);
    ASSERT_NE(m, nullptr) << version;
    // The extra word must be left unread. For version 1 that is 13 words in the list and 12 used:
    // the version and 11 of the base block.
    EXPECT_EQ(used, words.size() - 1) << version;
    EXPECT_EQ(m->shadingMode, 3);
    EXPECT_EQ(m->flags, 0x31u);
    EXPECT_EQ(m->wordA, 7u);
    EXPECT_EQ(m->texParam[2], 0x102u);
    // A field the version doesn't hold keeps its reset value. That is why the factor is 1.0 before
    // version 4 and the diffuse colour is 0xFF000000 in version 1, while the other colours are 0.
    EXPECT_EQ(m->texFactor[1], version >= 4 ? 0.5f : 1.0f) << version;
    EXPECT_EQ(m->ambient, version >= 2 ? 0xFF111111u : 0u);
    EXPECT_EQ(m->diffuse, version >= 2 ? 0xFF222222u : 0xFF000000u);
    EXPECT_EQ(m->specular, version >= 2 ? 0xFF333333u : 0u);
    EXPECT_EQ(m->emissive, version >= 2 ? 0xFF444444u : 0u);
    EXPECT_EQ(m->specularPower, version >= 2 ? 12.0f : 0.0f);
    EXPECT_EQ(m->drawPriority, version >= 3 ? 9 : 0);
  }
  // Version 3 reads one word fewer a slot than version 4.
  EXPECT_EQ(Base(4).size() - Base(3).size(), 4u);
}

TEST_F(MaterialRecord, HeaderVersions)
{
  // Version 5 with layer flags 0: the header alone, seven words.
  std::vector<uint32_t> words = {5, 0, 4, 11, 12, 0, 0, 0xABCD};
  size_t used = 0;
  sMaterial* m = ReadRecord(words, &used);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(used, 7u);
  // The header's order is version, layer flags, priority, word A, word B and two more words, here
  // zero.
  EXPECT_EQ(m->drawPriority, 4);
  EXPECT_EQ(m->wordA, 11u);
  EXPECT_EQ(m->wordB, 12u);
  // Without a base block the mode stays at its reset value.
  EXPECT_EQ(m->shadingMode, 3);

  // With the base block, its priority overrides the header's.
  words = {6, MP_BASE, 4, 11, 12, 0, 0};
  // Base() knows no version above 4 as special, so 6 gives the full 21 words.
  std::vector<uint32_t> base = Base(6);
  words.insert(words.end(), base.begin(), base.end());
  m = ReadRecord(words);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->drawPriority, 9);
  // Word A is in both places as well, and the base block, read later, wins: 7 over the header's
  // 11.
  EXPECT_EQ(m->wordA, 7u);
}

TEST_F(MaterialRecord, RefusedRecords)
{
  std::vector<uint32_t> base = Base(6);
  // Where a case has a header, it fills seven words and the layer's own version comes eighth. The
  // texture count 0x40000000 is chosen for its size in bytes: times four it is 2^32, which wraps
  // to 0 in 32 bits, so a length check done in 32 bits would let it through. The shader case has a
  // texture count of 0 and trailing zeros, so that its mode word, 4, is reached.
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
  } cases[] = {
      {"version 0", {0, 0, 0, 0, 0, 0, 0}},
      {"version 7", {7, 0, 0, 0, 0, 0, 0}},
      {"unknown layer flags", {6, 0x20, 0, 0, 0, 0, 0}},
      {"a header cut short", {6, 0, 0, 0}},
      {"a base block cut short", {6, MP_BASE, 0, 0, 0, 0, 0, 3, 0x31}},
      {"a texture index outside the stream", {2, 3, 0, 0, 5, 0x300}},
      {"a stage layer of version 2", {6, MP_STAGE, 0, 0, 0, 0, 0, 2}},
      {"a layer texture count past the record", {6, MP_STAGE, 0, 0, 0, 0, 0, 1, 0x40000000}},
      {"a shader layer mode of 4",
       {6, MP_SHADER, 0, 0, 0, 0, 0, 1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a console record of version 3", {6, MP_GS, 0, 0, 0, 0, 0, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadRecord(c.words), nullptr) << c.name;
}

// Fills every layer with recognisable values.
void FillLayers(sMaterial* m)
{
  // Expects a material without layers, since the pointers are overwritten without releasing what
  // they held. The mode, flags and textures must be set before the call, because the console
  // record is built from them here.
  m->stageLayer = sNEW(sMtrlStageLayer);
  m->stageLayer->Init();
  sMtrlStageLayer& st = *m->stageLayer;
  st.render = 0x10101;
  // Four different bytes, so that a swapped or lost one shows in the comparison.
  st.stageOps = 0x04030201;
  st.blend = 0x10302;
  st.alphaBlend = 0x10201;
  st.alphaRef = 77;
  st.blendFactor = 0x80402010;
  st.further = 5;
  st.texWord[0] = 0x100;
  st.texWord[1] = 0x900;
  st.texScale[0] = 2.0f;
  st.texScale[1] = 0.25f;

  m->shaderLayer = sNEW(sMtrlShaderLayer);
  m->shaderLayer->Init();
  sMtrlShaderLayer& sh = *m->shaderLayer;
  sh.render = 0x20;
  // The highest mode used here; RefusedRecords shows that the reader turns 4 down.
  sh.mode = 2;
  // These two get values that differ from the ones Init() leaves, so a reader or writer that did
  // carry them would be noticed.
  sh.blend = 0x10302;  // not stored
  sh.alphaBlend = 3;   // not stored
  sh.alphaRef = 9;
  sh.blendFactor = 0x11223344;
  sh.further = 6;
  for (int s = 0; s < 4; s++) {
    sh.texWord[s] = 0x10u * uint32_t(s);
    sh.texScale[s] = float(s) + 0.5f;
  }
  std::strcpy(sh.shader, "AB*");
  std::strcpy(sh.second, "x");

  // Entry 0 of each array comes from the builder. Entry 1 is then overwritten by hand with values
  // of its own, so that mixing up the two entries shows.
  m->BuildGSMtrl(false);
  m->gsRecord->flags[1] = 0x55;
  m->gsRecord->blend[1] = 0x66;
  m->gsRecord->gsFlags[1] = kGSContext1Used;
  m->gsRecord->mipmapK[1] = 3;
  m->gsRecord->alphaTestValue[1] = 4;

  m->multiRecord = sNEW(GSMultiMtrl);
  m->multiRecord->Init();
  // Row and column make each word distinct: words[2][3] is 23.
  for (int r = 0; r < 3; r++)
    for (int s = 0; s < 4; s++)
      m->multiRecord->words[r][s] = uint32_t(r * 10 + s);
  // 200 doesn't fit a signed byte, so a sign-extended read would come back as -56.
  m->multiRecord->bytes[2] = 200;
}

TEST_F(MaterialRecord, WriteKeepsEveryLayer)
{
  sMaterial* m = Make();
  m->shadingMode = 25;
  m->flags = 0x4101;
  m->wordA = 260;
  m->wordB = 8;
  // A negative priority checks that the sign survives the trip through an unsigned word.
  m->drawPriority = -3;
  m->texParam[1] = 0x114;
  m->texFactor[2] = 0.75f;
  m->specularPower = 20;
  FillLayers(m);

  std::vector<uint32_t> words = WriteRecord(m);
  ASSERT_GE(words.size(), 7u);
  EXPECT_EQ(words[0], 6u);
  // The writer sets one bit for the base block and one for each layer present; FillLayers made all
  // four.
  EXPECT_EQ(words[1], uint32_t(MP_BASE | MP_STAGE | MP_SHADER | MP_GS | MP_MULTI));
  size_t used = 0;
  sMaterial* r = ReadRecord(words, &used);
  ASSERT_NE(r, nullptr);
  // Reader and writer must agree on the length to the word, or whatever follows in a stream would
  // be read from the wrong place.
  EXPECT_EQ(used, words.size());
  EXPECT_EQ(r->shadingMode, 25);
  EXPECT_EQ(r->flags, 0x4101u);
  EXPECT_EQ(r->wordA, 260u);
  EXPECT_EQ(r->wordB, 8u);
  EXPECT_EQ(r->drawPriority, -3);
  EXPECT_EQ(r->texParam[1], 0x114u);
  EXPECT_EQ(r->texFactor[2], 0.75f);
  EXPECT_EQ(r->specularPower, 20.0f);

  ASSERT_NE(r->stageLayer, nullptr);
  EXPECT_EQ(r->stageLayer->render, 0x10101u);
  EXPECT_EQ(r->stageLayer->stageOps, 0x04030201u);
  EXPECT_EQ(r->stageLayer->alphaBlend, 0x10201u);
  EXPECT_EQ(r->stageLayer->alphaRef, 77);
  EXPECT_EQ(r->stageLayer->blendFactor, 0x80402010u);
  EXPECT_EQ(r->stageLayer->texWord[1], 0x900u);
  EXPECT_EQ(r->stageLayer->texScale[1], 0.25f);

  ASSERT_NE(r->shaderLayer, nullptr);
  EXPECT_EQ(r->shaderLayer->mode, 2u);
  // The fields left out of the record come back as a fresh layer has them, not as 0x10302 and 3.
  EXPECT_EQ(r->shaderLayer->blend, 0u);
  EXPECT_EQ(r->shaderLayer->alphaBlend, 0xFFFFFFFFu);
  EXPECT_EQ(r->shaderLayer->texWord[3], 0x30u);
  EXPECT_EQ(r->shaderLayer->texScale[3], 3.5f);
  EXPECT_STREQ(r->shaderLayer->shader, "AB*");
  EXPECT_STREQ(r->shaderLayer->second, "x");

  ASSERT_NE(r->gsRecord, nullptr);
  EXPECT_EQ(r->gsRecord->blend[0], m->gsRecord->blend[0]);
  EXPECT_EQ(r->gsRecord->gsFlags[0], m->gsRecord->gsFlags[0]);
  EXPECT_EQ(r->gsRecord->flags[1], 0x55u);
  EXPECT_EQ(r->gsRecord->gsFlags[1], kGSContext1Used);
  EXPECT_EQ(r->gsRecord->alphaTestValue[0], 4);
  EXPECT_EQ(r->gsRecord->mipmapK[1], 3);

  ASSERT_NE(r->multiRecord, nullptr);
  EXPECT_EQ(r->multiRecord->words[2][3], 23u);
  EXPECT_EQ(r->multiRecord->bytes[2], 200);

  // Written again, the record is the same.
  EXPECT_EQ(WriteRecord(r), words);
  // Freeing the multi-material records prints their addresses.
  r->Clear();
  // Both materials are cleared by hand because the count below must see the two lines before
  // TearDown. The emptied materials stay in the owned list and are released there.
  m->Clear();
  EXPECT_EQ(CountOf(app.printed, "GSMultiMtrl 0x"), 2);
}

TEST_F(MaterialRecord, LayerRecordSizes)
{
  std::vector<uint32_t> words(256);
  sMtrlStageLayer stage;
  stage.Init();
  EXPECT_EQ(stage.alphaBlend, 0xFFFFFFFFu);
  sWordWriter out(words.data(), words.size() * 4);
  stage.Write(out);
  // The 19 words start with the version, the texture count and four texture indices.
  EXPECT_EQ(out.Written(), 19u * 4);
  EXPECT_EQ(words[1], 4u);           // the texture count
  EXPECT_EQ(words[2], 0xFFFFFFFFu);  // an empty stage

  // Shader layer: 6 words of version and texture block, 5 words, 2 zero
  // words, 8 stage words, then the two strings.
  sMtrlShaderLayer shader;
  shader.Init();
  std::strcpy(shader.shader, "A");
  sWordWriter out2(words.data(), words.size() * 4);
  shader.Write(out2);
  // Words 0 to 5 are the version and texture block and 6 to 10 the five words, which puts the zero
  // words at 11 and 12. The stage words fill 13 to 20, so the strings start at word 21.
  EXPECT_EQ(words[11], 0u);
  EXPECT_EQ(words[12], 0u);
  EXPECT_GT(out2.Written(), 21u * 4);

  // A texture block of more than four indices keeps the first four.
  std::vector<uint32_t> block = {6, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xAB};
  sWordReader in(block.data(), block.size() * 4);
  sMtrlTextures tex;
  EXPECT_TRUE(tex.Read(in));
  // The two surplus indices are skipped, not left behind: the count and six indices take 28 of the
  // 32 bytes, and just the 0xAB remains.
  EXPECT_EQ(in.Remaining(), 4u);
}

TEST_F(MaterialRecord, TexturesTravelThroughTheStream)
{
  sMaterial* m = Make();
  sTexture* texture = sNEW(sTexture);
  m->SetTexture(1, texture);
  FillLayers(m);
  // The pointer is stored directly, without a setter to count it, so the layer's reference is
  // added by hand. The Release after it gives up the one from sNEW, leaving the slot and the layer
  // as holders.
  m->stageLayer->tex.texture[0] = texture;
  texture->AddRef();
  texture->Release();
  std::vector<uint32_t> words = WriteWords(m);
  ASSERT_FALSE(words.empty());
  // This object isn't in the owned list, so the test releases it itself at the end.
  sSimpleObject* root = ReadWords(words);
  auto* r = dynamic_cast<sMaterial*>(root);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->textures[1], nullptr);
  // One texture used in two places is read back as one object, not as two equal ones.
  EXPECT_EQ(r->stageLayer->tex.texture[0], r->textures[1]);
  EXPECT_EQ(r->textures[0], nullptr);
  sTexture* got = r->GetTexture(1);
  EXPECT_EQ(got->GetRefCount(), 3);  // the slot, the layer and this lookup
  // GetTexture hands out a reference of its own, which has to be returned.
  got->Release();
  root->Release();
}

TEST_F(MaterialRecord, CopyIsDeep)
{
  sMaterial* m = Make();
  sTexture* texture = sNEW(sTexture);
  m->SetTexture(0, texture);
  texture->Release();
  m->shadingMode = 4;
  m->flags = 0x401A;
  FillLayers(m);
  sMaterial* c = Make();
  c->Copy(m);
  EXPECT_EQ(c->shadingMode, 4);
  EXPECT_EQ(c->flags, 0x401Au);
  // The copy stops at textures: both materials point to the same one and each counts it, while
  // layers and records are duplicated.
  EXPECT_EQ(c->textures[0], texture);
  EXPECT_EQ(texture->GetRefCount(), 4);  // both materials and both console records
  ASSERT_NE(c->stageLayer, nullptr);
  EXPECT_NE(c->stageLayer, m->stageLayer);
  EXPECT_EQ(c->stageLayer->blend, 0x10302u);
  ASSERT_NE(c->gsRecord, nullptr);
  // Each console record needs its own packet; a shared one would be left dangling or freed twice
  // when the first material goes.
  EXPECT_NE(c->gsRecord->packet, m->gsRecord->packet);
  EXPECT_EQ(c->gsRecord->blend[0], m->gsRecord->blend[0]);
  EXPECT_STREQ(c->shaderLayer->shader, "AB*");
  EXPECT_EQ(c->multiRecord->bytes[2], 200);
  m->Clear();
  // Clearing the source gives back its slot and its console record, 4 - 2; the copy's two
  // references stay.
  EXPECT_EQ(texture->GetRefCount(), 2);
}

TEST_F(MaterialRecord, ConsoleRecordBlendTable)
{
  // The rows vary the two low flag bits together with 0x40000, 0x80000 and 0x400000. Different
  // flags may meet in one value: 0x3 and 0x40001 both give 0xFF000089.
  struct Case {
    uint32_t flags;
    uint32_t blend;
  } cases[] = {
      {0, 0xFF},
      {0x80001 | 0x400000, 0x80808058},
      {0x80001, 0xFF008058},
      {0x1, 0xFF000044},
      {0x2, 0x8068},
      {0x3, 0xFF000089},
      {0x40001, 0xFF000089},
      {0x40000 | 0x400000, 0x80800044},
      {0x80002, 0xFFA8},
      {0xC0003, 0xFF},
  };
  for (const Case& c : cases) {
    // Each row takes a new material, because a build without force would keep the record of the
    // row before.
    sMaterial* m = Make();
    m->flags = c.flags;
    m->BuildGSMtrl(false);
    EXPECT_EQ(m->gsRecord->blend[0], c.blend) << std::hex << c.flags;
    EXPECT_EQ(m->gsRecord->alphaTestValue[0], 4);
  }

  sMaterial* m = Make();
  m->shadingMode = 2;
  m->flags = 0x1 | 0x40 | 0x20 | 0x8000 | 0x200000;
  m->texParam[0] = 0x4;
  m->BuildGSMtrl(false);
  const sGSMtrl& gs = *m->gsRecord;
  EXPECT_EQ(gs.gsFlags[0], 0x4000u | 0x40000 | 0x3 | 0x4 | 0x200 | 0x100);
  EXPECT_EQ(gs.flags[0], 0x2u);
  EXPECT_EQ(gs.blend[1], 255u);
  EXPECT_EQ(gs.gsFlags[1], 0x5000u);
  // Without force an existing record stays.
  m->flags = 0;
  // The flags are now 0, yet the blend word must still be the one built for bit 0x1. The forced
  // build then gives 0xFF, as in the table's first row.
  m->BuildGSMtrl(false);
  EXPECT_EQ(m->gsRecord->blend[0], 0xFF000044u);
  m->BuildGSMtrl(true);
  EXPECT_EQ(m->gsRecord->blend[0], 0xFFu);
  EXPECT_EQ(m->gsRecord->flags[0], 0x100u);
  EXPECT_EQ(m->gsRecord->gsFlags[0] & 0x1000, 0x1000u);
}

TEST_F(MaterialRecord, GouraudWithATextureDropsIt)
{
  sMaterial* m = Make();
  sTexture* texture = sNEW(sTexture);
  m->SetTexture(0, texture);
  m->shadingMode = 1;
  m->BuildGSMtrl(false);
  EXPECT_EQ(CountOf(app.printed, "*** Gouraud with texture? ***\n"), 1);
  // The builder changes the material itself here: it empties slot 0 and returns that reference.
  EXPECT_EQ(m->textures[0], nullptr);
  EXPECT_EQ(m->gsRecord->tex.texture[0], nullptr);
  EXPECT_EQ(m->gsRecord->gsFlags[0] & 0x10, 0x10u);
  m->BuildGSMtrl(true);
  // The slot is empty by the second build, so the message isn't repeated.
  EXPECT_EQ(CountOf(app.printed, "*** Gouraud"), 1);
  // What remains is the reference from sNEW: 1, then 2 with SetTexture, and back to 1 when the
  // build drops the texture.
  EXPECT_EQ(texture->GetRefCount(), 1);
  texture->Release();

  // A textured mode gives the record the texture.
  sMaterial* t = Make();
  texture = sNEW(sTexture);
  t->SetTexture(0, texture);
  texture->Release();
  t->BuildGSMtrl(false);
  EXPECT_EQ(t->gsRecord->tex.texture[0], texture);
  // Held by the material's slot and by the console record, the test's own reference being gone
  // already.
  EXPECT_EQ(texture->GetRefCount(), 2);
}

}  // namespace
