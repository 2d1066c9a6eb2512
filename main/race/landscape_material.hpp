#pragma once
// Least form of the landscape material until the race lands: the class
// prototype the application registers, so that streams naming 'APLP' can be
// read.

#include "base/core/broker.hpp"

class LandscapeMaterial : public sSimpleObject {
public:
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
};
