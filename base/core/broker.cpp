#include "base/core/broker.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

sBroker* sBrokerInstance = nullptr;

uint32_t sSimpleObject::GetClass() const
{
  return sClassCode::Null;
}

sSimpleObject* sSimpleObject::New() const
{
  return sNEW(sSimpleObject);
}

sBroker::sBroker() = default;

sBroker::~sBroker()
{
  for (int i = 0; i < classCount_; i++)
    sDelete(classes_[i]);
}

void sBroker::AddClass(sSimpleObject* prototype)
{
  if (classCount_ == 64)
    sFatal("sBroker: too many Classes");
  classes_[classCount_++] = prototype;
}
