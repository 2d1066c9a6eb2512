#pragma once
// sNamedObject ('NAME'): a broker object with a name of its own and one
// 32-bit user value; the base of the engine's named objects.
//
// Record: version 1, the user value, then the name's bytes with a 0 byte and
// 0 bytes up to the next word: (length + 4) / 4 words.

#include "base/core/simple_object.hpp"

class sNamedObject : public sSimpleObject {
public:
  // Named "new item" in a 32-byte buffer, user value 0.
  sNamedObject();
  ~sNamedObject() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Takes the other's name and user value.
  void Copy(const sSimpleObject* other) override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;
  const char* GetName() const override;
  // The names compared with a-z folded to A-Z: 0, 1 or -1.
  int Compare(const sSimpleObject* other) const override;
  // One property, the name.
  int GetPropertyCount() const override;
  const sPropertyDesc* GetProperty(int index) const override;
  bool SetProperty(int index, const char* text) override;

  // Copies the text in; the buffer grows to exactly length + 1 bytes when it
  // is too small and never shrinks. Null is taken as the empty text.
  void SetName(const char* text);
  int GetCapacity() const { return capacity_; }
  int32_t GetUserValue() const { return userValue_; }
  void SetUserValue(int32_t value) { userValue_ = value; }

private:
  char* name_;
  int capacity_;
  int32_t userValue_ = 0;
};
