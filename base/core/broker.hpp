#pragma once
// Least form of the object model until it lands: the base object and the
// broker's class table.

#include <cstdint>

class sSimpleObject {
public:
  virtual ~sSimpleObject() = default;
  virtual uint32_t GetClass() const;
  virtual sSimpleObject* New() const;
};

class sBroker {
public:
  sBroker();
  ~sBroker();
  void AddClass(sSimpleObject* prototype);
  int ClassCount() const { return classCount_; }
  sSimpleObject* ClassAt(int index) const { return classes_[index]; }

private:
  sSimpleObject* classes_[64] = {};
  int classCount_ = 0;
};

extern sBroker* sBrokerInstance;
