#pragma once
// Property descriptors: a static table per class that describes an object's
// editable fields, one record per property, ended by a record of type 0.
// The table lives in memory only; it is never written to a file.

#include <cstdint>

// Kinds of property (1 to 13); those the engine's tables use.
enum sFieldType : int {
  sFT_END = 0,      // ends a descriptor list
  sFT_TEXT = 5,     // a text of `size` bytes
  sFT_COMMAND = 9,  // an entry that holds no value
};

struct sPropertyDesc {
  int type;         // sFieldType
  uint32_t flags;   // 0x10: the default is multiplied by the scale
  int offset;       // byte offset of the value in the record the form fills
  const char* label;
  int size;         // bytes of a text; number of values of a value group
  int word6;        // 0 in every built-in entry; nothing reads it
  int word7;        // 1 in every built-in entry that has a type; nothing reads it
  float scale;
  union {
    uint32_t value;    // a word or a packed group of bytes
    const char* text;  // the default text of a text property
  } defaultValue;
  uint32_t reserved[6];
};
