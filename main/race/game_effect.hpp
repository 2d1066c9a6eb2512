#pragma once
// GameEffect: the course tracker. It keeps the course's gate points sorted
// by distance from the skier (or from the view when no one skis), times how
// long the skier is near them, detects brushes and hits of the gate poles
// (the hits make a non-slalom skier fall; the race sounds read the hit
// flags), gives the light level at the skier from the gates' light tables,
// and paints the poles with distance levels of detail and the gate markers.
//
// Pole contact runs in Paint, once a frame, as the race expects it;
// UpdateContacts is that half of Paint and draws nothing.

#include "base/core/sort.hpp"
#include "base/core/vector.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>

class LevelData;
class sBonePainter;
class SkierPhysics;
class sStaticPainter;
struct Course;
struct sStaticPart;

// What the tracker knows of one gate point.
struct TrackerPointState {
  uint8_t touched;
  uint8_t hit;
  uint8_t contactOver;     // the skier moved away again
  int32_t animationStart;  // ms into the pole animation: 0 or 2000 by side, 4000 a hit, +6000 a soft pole
  int32_t animationTime;   // ms the point was the nearest
  int32_t nearTime;        // ms the point belonged to the current gate
  float bend;              // 0..1, how far the pole was bent
};

class GameEffect {
public:
  // The pole meshes of a point: near, mid and far, each in kind A and B.
  enum PoleMesh { NearA, NearB, MidA, MidB, FarA, FarB, kPoleMeshes };
  // The gate markers: the next gate's points, the current gate's passed
  // points and its points not yet passed, each for point kind 1 and 2.
  enum Marker { NextKind1, NextKind2, PassedKind1, PassedKind2, AheadKind1, AheadKind2, kMarkers };
  static constexpr uint32_t kPoleKeys = 0x1100;
  static constexpr uint32_t kSlalomPoleKeys = 0x1110;
  static constexpr uint32_t kMarkerKeys = 0x1200;
  static constexpr int kMaxPoles = 256;
  // The animated pole's sub-meshes: 0x1B00 + slalom x 2 + kind B; each
  // contact animation lasts 2000 ms.
  static constexpr uint32_t kAnimatedPoleKeys = 0x1B00;
  static constexpr int32_t kContactMs = 2000;

  GameEffect() {}
  ~GameEffect() { Exit(); }
  GameEffect(const GameEffect&) = delete;
  GameEffect& operator=(const GameEffect&) = delete;

  void Init(SkierPhysics* physics, LevelData* level, Course* course, sViewport* view);
  // Takes the pole and marker part lists out of the game-object bank; a
  // missing one is fatal.
  void LoadMeshes(sStaticPainter* bank);
  // The animated pole that the nearest point shows (null: its near mesh).
  sBonePainter* animatedPole = nullptr;
  // Per run (and for the replay): every point untouched, sorted again.
  void Reset();
  void Calc(int elapsed, int tick);
  void Paint(sViewport* view);
  // The sort and the pole contact of Paint.
  void UpdateContacts(sViewport* view);
  // The brightness at the skier between the last and the current gate,
  // 0..255.
  int LightAtSkier() const;
  // The brightness of a gate's light table (0..255) where the skier's
  // position falls on the line from that gate to the next; 255 without a
  // table.
  int LightOfGate(int gate) const;
  void Exit();

  // The mesh of a pole at a distance for a point kind (A for kind 1).
  static PoleMesh ChoosePoleMesh(float distance, int pointKind);

  SkierPhysics* physics = nullptr;
  LevelData* level = nullptr;
  Course* course = nullptr;
  sViewport* view = nullptr;
  int pointCount = 0;
  sFVector previousTracker = {};
  // One per course point, sorted nearest first; user is the point index.
  sDistanceRecord* points = nullptr;
  TrackerPointState* states = nullptr;
  int32_t total = 0;  // ms
  int32_t hitCount = 0;
  // Read and cleared by the race sounds: a brush, a hit.
  uint8_t softHitSound = 0;
  uint8_t hardHit = 0;
  // A hit outside slalom (total restarts with it): the commentary speaks
  // of the line once total passes 250 ms, and clears the flag.
  uint8_t eventFlag = 0;
  float strength = 1.0f;
  float nearest = 10.0f;  // horizontal distance of the nearest untouched point in contact range
  sFVector tracker = {};
  uint8_t movedFar = 0;
  // The point nearest to the tracker, for the physics; -1 before the first sort.
  int32_t nearestPoint = -1;
  // The physics' pole value: below 0.3 a touched pole springs back softer.
  float poleValue = 1.0f;

  // The poles the last Paint chose: point and mesh, nearest first.
  struct PoleChoice {
    int32_t point;
    PoleMesh mesh;
  };
  PoleChoice poles[kMaxPoles] = {};
  int poleCount = 0;

private:
  void PlaceTracker();
  void Sort();
  void Contact(const sFVector& contact, const sTransformSet& transform);
  bool Visible(const sTransformSet& transform, const sFVector& point) const;
  void ChoosePoles(const sTransformSet& transform);
  void PaintPoles(sTransformSet& transform);
  void PaintPole(sTransformSet& transform, const PoleChoice& pole);
  // Places the transform at a point, in its gate's frame.
  void PlacePole(sTransformSet& transform, int point);
  void PaintAnimatedPole(sTransformSet& transform, int point);
  void PaintMarkers(sTransformSet& transform);
  void Mark(sTransformSet& transform, int point, Marker marker);

  sStaticPart* poleParts_[kPoleMeshes] = {};
  sStaticPart* markerParts_[kMarkers] = {};
  sStaticPainter* bank_ = nullptr;
};
