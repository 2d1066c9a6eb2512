/*
 * Builds the constant table that pairs each class code listed here with a function that makes that
 * class's prototype object. Setting up the table allocates nothing: a prototype comes into being
 * when a caller runs the row's make pointer.
 */
#include "base/sys/engine_classes.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/draw/unicode_painter.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"

namespace {
template <class T, class... Tag>
sSimpleObject* Make()
{
  // Tag{}... expands to nothing for rows that name one type; the sFont row passes a
  // value-initialised sFont::Prototype as an extra constructor argument.
  return sNewTagged<T>("_start", __LINE__, Tag{}...);
}
}  // namespace

const sClassPrototype kEngineClasses[] = {
    {sClassCode::Null, Make<sSimpleObject>},
    {sClassCode::List, Make<sList>},
    {sClassCode::Material, Make<sMaterial>},
    {sClassCode::Bitmap, Make<sBitmap>},
    {sClassCode::Texture, Make<sTexture>},
    {sClassCode::Geometry, Make<sGeometry>},
    {sClassCode::SpriteHandler, Make<sSpriteHandler>},
    {sClassCode::Font, Make<sFont, sFont::Prototype>},
    {sClassCode::StaticPainter, Make<sStaticPainter>},
    {sClassCode::BonePainter, Make<sBonePainter>},
    {sClassCode::UniFont, Make<sUniFont>},
    {sClassCode::UniPainter, Make<sUniPainter>},
    {sClassCode::FxPlacements, Make<FxPlacements>},
};
// Taken from the initialiser, so a new row is counted without an edit here.
const int kEngineClassCount = sCountOf(kEngineClasses);
