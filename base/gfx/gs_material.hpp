#pragma once
// sGSMtrl: the console-style register record of a material (two contexts of
// Flags, Blend, GSFlags, MipmapK and AlphaTestValue, four counted texture
// references and a packet buffer). The PC draws nothing from it; it is
// built, read, written and copied so that material records keep it and
// sGeometry::PrepareMaterial can read its flags.

#include "base/core/word_cursor.hpp"
#include "base/gfx/material_layers.hpp"

#include <cstdint>

// GSFlags bits read outside the builder.
constexpr uint32_t kGSContext1Used = 0x8000000;
constexpr uint32_t kGSTexturedGeometry = 0x2000000;

struct sGSMtrl {
  static constexpr int kPacketBytes = 384;

  sMtrlTextures tex;
  uint8_t* packet = nullptr;  // owned
  uint32_t flags[2] = {};
  uint32_t blend[2] = {};
  uint32_t gsFlags[2] = {};
  uint8_t mipmapK[2] = {};
  uint8_t alphaTestValue[2] = {};

  // Clears the record, allocates the packet buffer, Blend 255 and GSFlags
  // 0x5000 in both contexts.
  void Init();
  // Frees the packet buffer and drops the texture references.
  void Free();
  // A new record with its own packet buffer, the register words copied and
  // the textures shared with one more reference each.
  sGSMtrl* Copy() const;
  void Mark();
  // The record's block: versions 0 to 2 are read (another version fails the
  // read); the writer writes version 2.
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};

// Frees the record and its packet buffer; null does nothing.
void sDeleteGSMtrl(sGSMtrl*& record);
