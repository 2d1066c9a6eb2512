// Least form until the drawing toolkit lands.
#include "base/draw/sprite_handler.hpp"

#include "base/core/memory.hpp"
#include "base/core/types.hpp"

uint32_t sSpriteHandler::GetClass() const
{
  return sClassCode::SpriteHandler;
}

sSimpleObject* sSpriteHandler::New() const
{
  return sNEW(sSpriteHandler);
}

bool sSpriteHandler::Read(sWordReader& in)
{
  uint32_t version = in.Word();
  int count = in.Int();
  if (in.Failed() || version != 1 || count < 0 || count > kMaxSprites)
    return false;
  spriteCount_ = count;
  return true;
}

bool sSpriteHandler::Write(sWordWriter& out)
{
  out.Word(1);
  out.Int(spriteCount_);
  return out.Ok();
}

void sSpriteHandler::DrawSprite(int, float, float, float, float) {}

void sSpriteHandler::Flush(bool) {}
