#include "base/core/simple_object.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

sSimpleObject::sSimpleObject()
{
  sVERIFY(sBrokerInstance);
  sBrokerInstance->AddObject(this);
}

// After the broker's shutdown there is no table left to leave; the shutdown
// has already listed the object.
sSimpleObject::~sSimpleObject()
{
  if (sBrokerInstance)
    sBrokerInstance->RemObject(this);
}

uint32_t sSimpleObject::GetClass() const
{
  return sClassCode::Null;
}

sSimpleObject* sSimpleObject::New() const
{
  return sNEW(sSimpleObject);
}

void sSimpleObject::Copy(const sSimpleObject*) {}

void sSimpleObject::Mark()
{
  if (markIndex_ == -1)
    markIndex_ = sBrokerInstance->AddMarked(this);
}

bool sSimpleObject::Read(sWordReader& in)
{
  return in.Word() == 1 && in.Ok();
}

bool sSimpleObject::Write(sWordWriter& out)
{
  out.Word(1);
  return out.Ok();
}

const char* sSimpleObject::GetName() const
{
  return nullptr;
}

int sSimpleObject::Compare(const sSimpleObject*) const
{
  return 0;
}

int sSimpleObject::GetPropertyCount() const
{
  return 0;
}

const sPropertyDesc* sSimpleObject::GetProperty(int) const
{
  return nullptr;
}

bool sSimpleObject::SetProperty(int, const char*)
{
  return false;
}

void sSimpleObject::Release()
{
  sVERIFY(refCount_ > 0);
  if (--refCount_ == 0)
    sDelete(this);
}
