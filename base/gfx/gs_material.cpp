#include "base/gfx/gs_material.hpp"

#include "base/core/memory.hpp"

#include <cstring>

void sGSMtrl::Init()
{
  *this = sGSMtrl{};
  packet = static_cast<uint8_t*>(sALLOC(kPacketBytes));
  std::memset(packet, 0, kPacketBytes);
  blend[0] = blend[1] = 255;
  gsFlags[0] = gsFlags[1] = 0x5000;
}

void sGSMtrl::Free()
{
  tex.ReleaseAll();
  sFreeMem(packet);
  packet = nullptr;
}

sGSMtrl* sGSMtrl::Copy() const
{
  sGSMtrl* copy = sNEW(sGSMtrl);
  copy->Init();
  for (int c = 0; c < 2; c++) {
    copy->flags[c] = flags[c];
    copy->blend[c] = blend[c];
    copy->gsFlags[c] = gsFlags[c];
    copy->mipmapK[c] = mipmapK[c];
    copy->alphaTestValue[c] = alphaTestValue[c];
  }
  copy->tex = tex;
  copy->tex.AddRefAll();
  return copy;
}

void sGSMtrl::Mark()
{
  tex.MarkAll();
}

// Versions 0 and 1 have one context and one spare word; version 2 has both
// contexts and three spare words. Spare words are skipped and written as 0.
// A version above 2 fails the read: the record comes from a file.
bool sGSMtrl::Read(sWordReader& in)
{
  uint32_t version = in.Word();
  if (in.Failed())
    return false;
  if (version > 2) {
    in.Fail();
    return false;
  }
  if (!tex.Read(in))
    return false;
  int contexts = version == 2 ? 2 : 1;
  for (int c = 0; c < 2; c++) {
    bool stored = c < contexts;
    flags[c] = stored ? in.Word() : 0;
    blend[c] = stored ? in.Word() : 0;
    gsFlags[c] = stored ? in.Word() : 0;
    mipmapK[c] = stored ? uint8_t(in.Word()) : 0;
    alphaTestValue[c] = stored ? uint8_t(in.Word()) : 0;
  }
  in.Skip(version == 2 ? 12 : 4);
  return in.Ok();
}

void sGSMtrl::Write(sWordWriter& out) const
{
  out.Word(2);
  tex.Write(out);
  for (int c = 0; c < 2; c++) {
    out.Word(flags[c]);
    out.Word(blend[c]);
    out.Word(gsFlags[c]);
    out.Word(mipmapK[c]);
    out.Word(alphaTestValue[c]);
  }
  for (int i = 0; i < 3; i++)
    out.Word(0);
}

void sDeleteGSMtrl(sGSMtrl*& record)
{
  if (!record)
    return;
  record->Free();
  sDelete(record);
}
