// Least form until the race lands.
#include "main/race/landscape_material.hpp"

#include "base/core/memory.hpp"
#include "base/core/types.hpp"

uint32_t LandscapeMaterial::GetClass() const
{
  return sClassCode::LandscapeMaterial;
}

sSimpleObject* LandscapeMaterial::New() const
{
  return sNEW(LandscapeMaterial);
}
