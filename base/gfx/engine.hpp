#pragma once
// sEngine: the one renderer. It owns the graphics device (creation with its
// format choices and retry ladders, the reset after a lost device or a
// resize, the release), takes the frame's render jobs and paints them at
// the frame end, keeps the lights, and offers the frame services
// (background picture, screenshot, statistics, timing marks, capability
// queries). It carries no data of its own: its state is module-level.

#include "platform/gpu.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
class sTexture;
class sBitmap;
struct sRenderJob;
struct sViewport;
struct sLightSet;
struct sLight;
struct sFMatrix;
struct sIRect;
struct sRenderStats;

class sEngine {
public:
  // ---- device
  // With `first` set the first creation; else a reset at (width, height),
  // which a window uses as its new back-buffer size while full screen keeps
  // the device size. Ends with sApplication::OnDeviceRestored.
  void OpenDevice(bool first, int width, int height);
  // Releases every device object; nothing when no device exists.
  void CloseDevice();
  bool HasDevice() const;
  // Whether the device can be used (OK), is lost, or can be reset.
  platform::gpu::Result TestCooperativeLevel() const;

  // ---- frame jobs
  // A cleared job with `matrices` consecutive matrices from the frame's
  // pool (none for 0: the job draws in view pixel coordinates).
  sRenderJob* AllocJob(int matrices);
  // A draw job of a geometry with a material and an optional object matrix.
  sRenderJob* AddJob(sGeometry* geometry, sMaterial* material, const sFMatrix* matrix);
  // A copy of the back-buffer rectangle (fractions of the device size) into
  // the texture, after the end of the view closed last; gives the rectangle.
  float* AddBlit(sTexture* texture, float x0, float y0, float x1, float y1);
  void BlitFull(sTexture* texture);
  // Opens a view into the texture (null: the back buffer), optionally
  // limited to a pixel rectangle of it. True.
  bool BeginView(const sViewport& view, sTexture* target = nullptr, const sIRect* pixels = nullptr);
  void EndView();
  // A view that only clears the target.
  void ClearTarget(sTexture* target, uint32_t colour, int flags);
  // Sorts and paints the frame's jobs, presents, resets the frame.
  void EndFrame();
  // which 0: the camera matrix of the view opened last; 1: the world matrix
  // of the job painted last times the view matrix.
  void GetCameraMatrix(sFMatrix& out, int which) const;
  // The viewport of the open view.
  const sViewport& GetCurrentView() const;

  // ---- lights
  // A set of four directional lights into slot 1..31.
  void SetLightSet(int slot, const sLightSet& set);
  void SelectLightSet(int slot);
  // A single light into slot 0..63.
  void SetLight(int slot, const sLight& light);
  // Light slot i answers to bit i mod 32 of the mask.
  void EnableLights(uint32_t mask);

  // ---- frame services
  // Holds the bitmap (a reference) as the background; null clears it.
  void SetBackgroundBitmap(sBitmap* picture);
  // Pixels of 640x512 ARGB1555 (0xA0000 bytes), 800x600 ARGB8888 (1920000)
  // or 1280x1024 ARGB8888 (0x500000).
  void SetBackgroundPixels(const void* pixels, int bytes);
  void SetBackground(const void* pixels, int bytes);
  void ClearBackground();
  // The job that draws the background over the whole window; null without
  // a background.
  sRenderJob* DrawBackground();
  // The window's client area as last shown, as a new ARGB8888 bitmap.
  sBitmap* Screenshot();
  void GetStats(sRenderStats& out) const;
  // Notes (id, millisecond time) in the frame's statistics; 0 and nothing
  // once 512 marks exist.
  uint32_t TimeMark(uint32_t id);
  uint32_t GetCpuFlags() const;
  // 0 without shaders (or an old processor), 1 below pixel-shader 2.0, 2.
  int GetShaderLevel() const;
  void SetShaderFlags(int flags);
  void SetMaxAnisotropy(int value);
  void SetHint(int flag);

  // ---- transforms of the older interface, still set on the device
  // code 0, 16, 32 or 48: the texture transform of stage 0-3.
  void SetTexTransform(int code, const sFMatrix& matrix);
  void SetTransform(platform::gpu::TransformType type, const sFMatrix& matrix);
};

extern sEngine* sEng;
