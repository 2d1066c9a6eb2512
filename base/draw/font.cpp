// Least form until the drawing toolkit lands.
#include "base/draw/font.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"

void mFont::LoadFont(mFontHandler& handler, const char* name, int)
{
  name_ = name;
  handler.Add(this);
}

mFont* mFont::Clone() const
{
  mFont* copy = sNEW(mFont);
  if (copy)
    *copy = *this;
  return copy;
}

void mFont::Release()
{
  sDelete(this);
}

bool mFontHandler::Add(mFont* font)
{
  if (count_ == kFonts)
    return false;
  fonts_[count_++] = font;
  return true;
}

void mFontHandler::Begin()
{
  if (begun_)
    sDPrintF("mFontHandler::Begin called twice!!!\n");
  begun_ = true;
}

void mFontHandler::End()
{
  if (!begun_)
    sDPrintF("mFontHandler::End called without Begin!!!\n");
  begun_ = false;
}
