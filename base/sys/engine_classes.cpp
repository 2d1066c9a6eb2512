#include "base/sys/engine_classes.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/geometry.hpp"

namespace {
template <class T>
sSimpleObject* Make()
{
  return sNewTagged<T>("_start", __LINE__);
}
}  // namespace

const sClassPrototype kEngineClasses[] = {
    {sClassCode::Null, Make<sSimpleObject>},
    {sClassCode::List, Make<sList>},
    {sClassCode::Bitmap, Make<sBitmap>},
    {sClassCode::Geometry, Make<sGeometry>},
    {sClassCode::SpriteHandler, Make<sSpriteHandler>},
    {sClassCode::StaticPainter, Make<sStaticPainter>},
    {sClassCode::BonePainter, Make<sBonePainter>},
    {sClassCode::FxPlacements, Make<FxPlacements>},
};
const int kEngineClassCount = sCountOf(kEngineClasses);
