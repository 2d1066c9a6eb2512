/*
 * Keeps the texture references and parameter words of a material's layers and turns them into
 * records and back. The three layer types follow one pattern: a version word, the texture block,
 * then their own words, with Read and Write going through them in the same order. A failed Read
 * can leave a layer partly filled, and its owner still has to release it.
 */
#include "base/gfx/material_layers.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/stream_chunk.hpp"
#include "base/gfx/texture.hpp"

namespace {

constexpr uint32_t kLayerVersion = 1;

// The version word every layer record begins with; any other version fails
// the read (the record comes from a file).
bool ReadVersion(sWordReader& in)
{
  uint32_t version = in.Word();
  if (in.Failed())
    return false;
  if (version != kLayerVersion) {
    // Marks the reader itself as failed, so that callers further up that test the reader see it as
    // well.
    in.Fail();
    return false;
  }
  return true;
}

template <class Layer>
Layer* CopyLayer(const Layer& layer)
{
  Layer* copy = sNEW(Layer);
  *copy = layer;
  // The assignment copied bare pointers. Without these references both layers would release the
  // same ones, and the textures would go too early.
  copy->tex.AddRefAll();
  return copy;
}

}  // namespace

// ---- texture block

void sMtrlTextures::AddRefAll()
{
  for (sTexture* t : texture)
    if (t)
      t->AddRef();
}

void sMtrlTextures::MarkAll()
{
  for (sTexture* t : texture)
    if (t)
      t->Mark();
}

void sMtrlTextures::ReleaseAll()
{
  // Taken by reference so that sRelease works on the slot itself and not on a copy of the pointer.
  for (sTexture*& t : texture)
    sRelease(t);
}

// The count comes from the file: it is checked against the words left, and
// indices past the fourth are resolved (so a bad one still fails the read)
// and dropped.
bool sMtrlTextures::Read(sWordReader& in)
{
  ReleaseAll();
  uint32_t count = in.Word();
  // An index takes 4 bytes, so with 20 bytes left a count of 6 fails at once, before the loop
  // runs.
  if (in.Failed() || count > in.Remaining() / 4) {
    in.Fail();
    return false;
  }
  for (uint32_t i = 0; i < count; i++) {
    sTexture* t = sReadReference<sTexture>(in);
    if (in.Failed())
      return false;
    // What was read already carries its reference: a kept texture needs no AddRef, and one past
    // the fourth must be released. A count below 4 leaves the remaining slots empty.
    if (i < 4)
      texture[i] = t;
    else
      sRelease(t);
  }
  return true;
}

// References are written as mark indices, so the textures must have been marked before this runs.
void sMtrlTextures::Write(sWordWriter& out) const
{
  out.Word(4);
  for (const sTexture* t : texture)
    sWriteReference(out, t);
}

// ---- stage layer

void sMtrlStageLayer::Init()
{
  *this = sMtrlStageLayer{};
  alphaBlend = 0xFFFFFFFF;
}

sMtrlStageLayer* sMtrlStageLayer::Copy() const
{
  return CopyLayer(*this);
}

void sMtrlStageLayer::Mark()
{
  tex.MarkAll();
}

void sMtrlStageLayer::Release()
{
  tex.ReleaseAll();
}

bool sMtrlStageLayer::Read(sWordReader& in)
{
  if (!ReadVersion(in) || !tex.Read(in))
    return false;
  render = in.Word();
  stageOps = in.Word();
  blend = in.Word();
  alphaBlend = in.Word();
  // Stored as a whole word, of which the low byte counts: 0x1FF would give 0xFF.
  alphaRef = uint8_t(in.Word());
  blendFactor = in.Word();
  further = in.Word();
  // Passes over the two words that Write fills with 0; both sides must keep them or the texture
  // words shift.
  in.Skip(8);
  for (int s = 0; s < 2; s++) {
    texWord[s] = in.Word();
    texScale[s] = in.Float();
  }
  // The reads above are not tested one by one; a record that ends early shows here.
  return in.Ok();
}

void sMtrlStageLayer::Write(sWordWriter& out) const
{
  out.Word(kLayerVersion);
  tex.Write(out);
  out.Word(render);
  out.Word(stageOps);
  out.Word(blend);
  out.Word(alphaBlend);
  out.Word(alphaRef);
  out.Word(blendFactor);
  out.Word(further);
  out.Word(0);
  out.Word(0);
  for (int s = 0; s < 2; s++) {
    out.Word(texWord[s]);
    out.Float(texScale[s]);
  }
}

// ---- shader layer

void sMtrlShaderLayer::Init()
{
  *this = sMtrlShaderLayer{};
  alphaBlend = 0xFFFFFFFF;
}

sMtrlShaderLayer* sMtrlShaderLayer::Copy() const
{
  return CopyLayer(*this);
}

void sMtrlShaderLayer::Mark()
{
  tex.MarkAll();
}

void sMtrlShaderLayer::Release()
{
  tex.ReleaseAll();
}

// The blend words are not in the record: a read layer keeps blend 0 and no
// separate alpha blending. A mode above 3 fails the read.
bool sMtrlShaderLayer::Read(sWordReader& in)
{
  if (!ReadVersion(in) || !tex.Read(in))
    return false;
  render = in.Word();
  mode = in.Word();
  alphaRef = uint8_t(in.Word());
  blendFactor = in.Word();
  further = in.Word();
  in.Skip(8);
  for (int s = 0; s < 4; s++) {
    texWord[s] = in.Word();
    texScale[s] = in.Float();
  }
  // The limits are the sizes of the two character arrays.
  sReadString(in, shader, kShaderChars);
  sReadString(in, second, kSecondChars);
  blend = 0;
  alphaBlend = 0xFFFFFFFF;
  // Tested at the end, so a bad mode fails a record that was otherwise read completely.
  if (in.Ok() && mode > 3)
    in.Fail();
  return in.Ok();
}

// A layer that is written and read back loses its blend words, while one made by Copy keeps them.
void sMtrlShaderLayer::Write(sWordWriter& out) const
{
  out.Word(kLayerVersion);
  tex.Write(out);
  out.Word(render);
  out.Word(mode);
  out.Word(alphaRef);
  out.Word(blendFactor);
  out.Word(further);
  out.Word(0);
  out.Word(0);
  for (int s = 0; s < 4; s++) {
    out.Word(texWord[s]);
    out.Float(texScale[s]);
  }
  sWriteString(out, shader);
  sWriteString(out, second);
}

// ---- multi-material record

void GSMultiMtrl::Init()
{
  *this = GSMultiMtrl{};
}

GSMultiMtrl* GSMultiMtrl::Copy() const
{
  return CopyLayer(*this);
}

void GSMultiMtrl::Mark()
{
  tex.MarkAll();
}

void GSMultiMtrl::Release()
{
  tex.ReleaseAll();
}

// The record goes stage by stage but the array is indexed by word first: the first word of stage 2
// lands in words[0][2]. A stage takes 24 bytes: three words, the byte as a word, and 8 bytes
// skipped.
bool GSMultiMtrl::Read(sWordReader& in)
{
  if (!ReadVersion(in) || !tex.Read(in))
    return false;
  for (int s = 0; s < 4; s++) {
    for (auto& row : words)
      row[s] = in.Word();
    bytes[s] = uint8_t(in.Word());
    in.Skip(8);
  }
  return in.Ok();
}

void GSMultiMtrl::Write(sWordWriter& out) const
{
  out.Word(kLayerVersion);
  tex.Write(out);
  for (int s = 0; s < 4; s++) {
    for (const auto& row : words)
      out.Word(row[s]);
    out.Word(bytes[s]);
    // These two zero words are the 8 bytes that Read skips after each stage.
    out.Word(0);
    out.Word(0);
  }
}
