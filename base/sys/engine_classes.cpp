#include "base/sys/engine_classes.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"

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
    {sClassCode::Material, Make<sMaterial>},
    {sClassCode::Bitmap, Make<sBitmap>},
    {sClassCode::Geometry, Make<sGeometry>},
};
const int kEngineClassCount = sCountOf(kEngineClasses);
