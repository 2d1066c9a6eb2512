#include "base/draw/glyph_painter.hpp"

sGlyphPainterScope::sGlyphPainterScope() : painter_(sGdi ? sGdi : &own_)
{
  if (painter_ == &own_)
    own_.Init();
}

sGlyphPainterScope::~sGlyphPainterScope()
{
  if (painter_ == &own_)
    own_.Exit();
}
