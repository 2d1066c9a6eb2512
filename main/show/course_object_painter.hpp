#pragma once
// CourseObjectPainter: draws the course objects (course_objects.hpp) of
// the gates within 200 m (along the ground) in front of the camera, each
// as its FX mesh placed by its matrix, in the material of its entry of the
// level's "<level>.dat" list (three materials), lit by the given lights.

#include "base/core/vector.hpp"

#include <cstdint>

class FxMan;
class sMaterial;
struct Course;
struct CourseObjects;
struct sViewport;

// Whether the gate at `gate` stands in front of a camera at `camera`
// looking along `forward`, within `reach` along the ground.
bool GateAhead(const sFVector& camera, const sFVector& forward, const sFVector& gate, float reach);

class CourseObjectPainter {
public:
  static constexpr float kReach = 200.0f;
  static constexpr int kMaterials = 3;

  ~CourseObjectPainter() { Exit(); }
  // Loads the list (a broker file) and takes a reference to each of its
  // materials; null when it holds them, else the fault and no material is
  // kept.
  const char* LoadMaterials(const char* file);
  bool Loaded() const { return materials_[0] != nullptr; }
  void Exit();
  // `meshes` are the FX manager's indexes of the objects' three meshes.
  void Paint(const CourseObjects& objects, const Course& course, FxMan& fx, const int* meshes,
             const sViewport& view, uint32_t lights) const;

private:
  sMaterial* materials_[kMaterials] = {};
};
