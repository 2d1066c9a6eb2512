#pragma once
// Least form of the race's course dressing until the race presentation
// lands.

class CourseDressing {
public:
  // Marks the landscape's light map for re-rendering after the device was
  // rebuilt.
  void OnDeviceRestored();
};
