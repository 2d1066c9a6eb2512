#pragma once
// FxAudienceEffect: the spectators along the course. Eight animated
// spectator meshes (0x1301 to 0x1308, one skeleton) are posed by eight
// sequence players and drawn each frame into the eight cells of an atlas
// (4 across, 2 down); the impostor renderer then draws every placed
// spectator (billboard group 0) as a billboard showing one cell.

#include "base/core/matrix.hpp"
#include "base/draw/animation_script.hpp"
#include "base/draw/impostor_renderer.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>
#include <vector>

class sTexture;

class FxAudienceEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0;  // the billboard group
  static constexpr uint32_t kMeshId = 0x1301;
  static constexpr int kCells = 8;
  static constexpr int kFewest = 10;  // with no more instances nothing is drawn
  static constexpr int kBones = 8;
  // The bones whose posed positions measure how far a spectator reaches.
  static constexpr uint32_t kBoneIds[kBones] = {0xF101, 0xF220, 0xF320, 0xF410, 0xF510, 0xF211, 0xF311, 0xF002};
  static constexpr int32_t kGroup = 0xA000;  // the script's spectator moves
  // The crowd distance without a renderer.
  static constexpr float kNoRendererDistance = 400.0f;

  // The animation script's file name (not copied).
  explicit FxAudienceEffect(const char* script);
  bool Init() override;
  void PrePaint() override;
  void Paint() override;
  void Calc(int ms) override;

  // How far away the nearest drawn spectator stands (the race sounds'
  // crowd distance): its depth in the last Paint, 400 without a renderer.
  float CrowdDistance() const;

  // The spectators' rotation for a look (0 along the look vector, 1 turned
  // by the look vector's share of h, 2 along h, 3 against it) and the
  // atlas camera's horizontal axis h: "along" puts the spectators' right
  // side that way. Another look is fatal.
  static sMatrix33 LookRotation(int look, const float lookVector[3], const sFVector& h);
  // The squash of a cell whose measured bones reach `largest` from the
  // cell's centre (0..0.5 of it); 0 when no bone was measured, at most 0.99.
  static float SquashOf(float largest, bool measured);
  // Whether cell i is posed again in the frame of the counter: every
  // stride-th frame, staggered by the cell.
  static bool Due(int cell, int counter, int stride) { return stride <= 1 || (cell + counter) % stride == 0; }
  // The atlas camera for a paint view: looking along its view axis at the
  // spectator, zoomed by the squash.
  static sViewport AtlasCamera(const sViewport& paintView, float widthSquash, float heightSquash);

  uint8_t redraw = 1;
  int frameCounter = 0;
  int32_t kept = 0x10000;  // 16.16 fraction of the placed spectators kept
  int updateStride = 1;
  int resolution = 0;      // atlas 512, 1024 or 2048
  float sizeBase = 1.5f, sizeSpread = 0.4f;
  int basePriority = 30;
  uint8_t tint = 0;
  int look = 0;
  float lookVector[4] = {0.0f, 0.0f, -1.0f, 0.0f};  // three used
  uint32_t lightSelector = 0x80000003;
  float widthSquash = 0.0f, heightSquash = 0.0f;  // the smallest of the cells'
  float cellWidthSquash[kCells] = {}, cellHeightSquash[kCells] = {};

  const ImpostorRenderer& Renderer() const { return renderer_; }
  const std::vector<sBillboard>& Instances() const { return instances_; }
  // The bone index of each measured bone, -1 for one the mesh lacks.
  const int* BoneIndices() const { return bones_; }

private:
  sFMatrix ObjectMatrix(const sViewport& camera) const;
  // Poses cell i at its player's time; measures its squash when asked.
  void Pose(int cell, const sFMatrix& object, const sViewport& camera, bool measure);
  void DrawCells(sTexture* target, const sViewport& camera, const sFMatrix& object, bool pose, bool measure);

  const char* scriptName_;
  ImpostorRenderer renderer_;
  std::vector<sBillboard> instances_;
  int meshes_[kCells] = {};
  int bones_[kBones] = {};
  sAnimationScript script_;
  sAnimationPlayer players_[kCells];
  int32_t times_[kCells] = {};
  bool calculated_ = false;  // a Calc since the last PrePaint
  bool firstFrame_ = true;
};
