/*
 * Stores a name in a heap buffer owned by the object, beside a user value, and copies, compares,
 * edits and serialises them. The constructor, Copy, Read and SetProperty leave a terminated text
 * in the buffer, the last three through SetName, so the other methods use the name without a null
 * check.
 */
#include "base/core/named_object.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/property.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

constexpr int kFirstCapacity = 32;

char* NewBuffer(int bytes)
{
  auto* buffer = static_cast<char*>(sALLOC(size_t(bytes)));
  sVERIFY(buffer);
  return buffer;
}

// Words of a stored name: the text, its terminator and the padding.
size_t NameWords(size_t length)
{
  // Adding 4 leaves room for the terminator: length 3 gives 1 word, length 4 gives 2.
  return (length + 4) / 4;
}

}  // namespace

sNamedObject::sNamedObject() : name_(NewBuffer(kFirstCapacity)), capacity_(kFirstCapacity)
{
  std::strcpy(name_, "new item");
}

sNamedObject::~sNamedObject()
{
  sFreeMem(name_);
}

uint32_t sNamedObject::GetClass() const
{
  return sClassCode::Name;
}

sSimpleObject* sNamedObject::New() const
{
  return sNEW(sNamedObject);
}

void sNamedObject::Copy(const sSimpleObject* other)
{
  // An object of another class, or null, changes nothing.
  if (auto* named = dynamic_cast<const sNamedObject*>(other)) {
    SetName(named->name_);
    userValue_ = named->userValue_;
  }
}

// The name is taken only when its terminator and padding lie inside the
// stream.
bool sNamedObject::Read(sWordReader& in)
{
  if (in.Word() != 1 || in.Failed())
    return false;
  userValue_ = in.Int();
  // The search stops at the end of the stream, so an unterminated name is rejected.
  const void* end = in.Failed() ? nullptr : std::memchr(in.Position(), 0, in.Remaining());
  if (!end) {
    in.Fail();
    return false;
  }
  const char* text = reinterpret_cast<const char*>(in.Position());
  size_t bytes = NameWords(size_t(static_cast<const char*>(end) - text)) * 4;
  if (!in.Has(bytes))
    return false;
  SetName(text);
  in.Skip(bytes);
  return true;
}

bool sNamedObject::Write(sWordWriter& out)
{
  static const char zeros[4] = {};
  size_t length = std::strlen(name_);
  out.Word(1);
  out.Int(userValue_);
  out.Bytes(name_, length);
  // Writes 1 to 4 zeros, the terminator included; length 5 takes 2 words, so 3 zeros follow.
  out.Bytes(zeros, NameWords(length) * 4 - length);
  return true;
}

const char* sNamedObject::GetName() const
{
  return name_;
}

int sNamedObject::Compare(const sSimpleObject* other) const
{
  // A missing object or name compares as the empty text.
  const char* theirs = other ? other->GetName() : nullptr;
  return sCmpStringI(name_, theirs ? theirs : "");
}

int sNamedObject::GetPropertyCount() const
{
  return 1;
}

const sPropertyDesc* sNamedObject::GetProperty(int index) const
{
  static const sPropertyDesc kProperties[] = {
      {sFT_COMMAND, 0, 0, "SetName", 0, 0, 1, 0.0f, {0}, {}},
      {sFT_TEXT, 0, 0, "Name", 128, 0, 1, 0.0f, {.text = "<< no name >>"}, {}},
      {sFT_END, 0, 0, nullptr, 0, 0, 0, 0.0f, {0}, {}},
  };
  return index == 0 ? kProperties : nullptr;
}

bool sNamedObject::SetProperty(int index, const char* text)
{
  if (index != 0)
    return false;
  SetName(text);
  return true;
}

void sNamedObject::SetName(const char* text)
{
  if (!text)
    text = "";
  size_t length = std::strlen(text);
  if (size_t(capacity_) < length + 1) {
    // Keeps length + 1 within int for the capacity.
    sVERIFY(length < 0x7FFFFFFF);
    sFreeMem(name_);
    name_ = NewBuffer(int(length + 1));
    capacity_ = int(length + 1);
  }
  // The text may lie inside the present buffer, as when an object is copied into itself. Such text
  // always fits, so the buffer was not replaced above, and memmove allows the overlap.
  std::memmove(name_, text, length + 1);
}
