#include "main/app/intro_sequence.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/frame_services.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_job.hpp"
#include "main/app/game_app.hpp"
#include "platform/clock.hpp"

namespace {

const char* const kPictureFiles[IntroSequence::kPictures] = {
    "gfx/main/zub_intro_pch.raw",     "gfx/main/vx_intro_pch.raw",       "gfx/main/demo_intro_pch.raw",
    "gfx/main/demo_extro_pch.raw",    "gfx/main/demo_extro2_pch.raw",    "gfx/main/demo_intro_en_pch.raw",
    "gfx/main/demo_extro_en_pch.raw", "gfx/main/demo_extro2_en_pch.raw",
};

// The byte sizes a background picture can have.
bool ShowableSize(int bytes)
{
  return bytes == 0xA0000 || bytes == 1920000 || bytes == 0x500000;
}

constexpr uint32_t kStepMs = 10;
constexpr int kLevelStart = 0xFFFF;
constexpr uint32_t kReleaseBit = 0x80000000;

// The overlay: its vertex colour alpha-blended over the whole window,
// without depth or culling. It lies one layer above the background: on the
// same layer the background's textured job would sort after it.
constexpr int kOverlayShading = 1;
constexpr uint32_t kAlphaBlend = 0x1;
constexpr uint32_t kOverlayFlags = kAlphaBlend | MF_CULLNONE | MF_NOZWRITE | MF_NOZTEST | MF_NOALPHATEST;
constexpr int kOverlayLayer = 1;

// A logical action, a mouse click or pad buttons 0 or 2 since the last
// frame.
bool SkipInput()
{
  if (!sGameApp)
    return false;
  const GameInput& input = sGameApp->input;
  return sGameApp->actions.AnyPressed() || input.leftClick || input.pad[0].pressed || input.pad[2].pressed;
}

}  // namespace

IntroSequence::~IntroSequence()
{
  Free();
  sRelease(overlayGeometry_);
  sRelease(overlayMaterial_);
}

void IntroSequence::Load(bool outro, bool english)
{
  Free();
  // Every picture is looked up and its size checked here, from the
  // archive's directory; its pixels are unpacked when it is first shown, so
  // that the first frame does not wait for all of them.
  for (int i = 0; i < kPictures; i++) {
    int slot = 0, entry = 0;
    PackEntryInfo info{};
    if (!FindPackEntry(kPictureFiles[i], &slot, &entry) || !GetPackEntryInfo(slot, entry, info))
      sFatal("intro picture %s is missing", kPictureFiles[i]);
    lengths_[i] = int(info.unpackedSize);
    if (!ShowableSize(lengths_[i]))
      sFatal("intro picture %s has a size the background cannot show", kPictureFiles[i]);
  }
  loaded_ = true;
  outro_ = outro;
  english_ = english;
  first_ = current_ = outro ? 3 : 0;
  end_ = outro ? 5 : 3;
  skipAllowed_ = true;
  skipPending_ = false;
  state_ = kWait;
  wait_ = 10;
  fadeIn_ = hold_ = fadeOut_ = kLevelStart;
  lastTime_ = platform::NowMs();
  if (sGameApp)
    sGameApp->mouseCursor = 0;
  SetOverlay();
}

void IntroSequence::Free()
{
  // Pictures of a load that failed part-way are freed too.
  for (int i = 0; i < kPictures; i++) {
    if (pictures_[i])
      sFreeMem(pictures_[i]);
    pictures_[i] = nullptr;
    lengths_[i] = 0;
  }
  if (!loaded_)
    return;
  loaded_ = false;
  if (sEng)
    sEng->ClearBackground();
  if (sGameApp)
    sGameApp->mouseCursor = 1;
}

uint8_t* IntroSequence::Pixels(int picture)
{
  if (!pictures_[picture]) {
    pictures_[picture] = static_cast<uint8_t*>(LoadPackFile(kPictureFiles[picture]));
    if (!pictures_[picture])
      sFatal("intro picture %s is missing", kPictureFiles[picture]);
  }
  return pictures_[picture];
}

int IntroSequence::Shown(int picture) const
{
  return english_ && picture >= 2 && picture <= 4 ? picture + 3 : picture;
}

void IntroSequence::Key(uint32_t key)
{
  if (!(key & kReleaseBit))
    skipPending_ = true;
}

void IntroSequence::Skip()
{
  if (!skipAllowed_)
    return;
  if (!outro_) {
    current_ = end_ - 1;
    state_ = kShow;
    skipAllowed_ = false;
  } else if (state_ == kHold) {
    state_ = kFadeOut;
    if (current_ == end_ - 1)
      skipAllowed_ = false;
  }
}

void IntroSequence::Step()
{
  bool last = current_ == end_ - 1;
  switch (state_) {
  case kShow: {
    int shown = Shown(current_);
    if (sEng)
      sEng->SetBackgroundPixels(Pixels(shown), lengths_[shown]);
    sDPrintF(" >>> setting backdrop image to: %d (lang=%d)<<<\n", shown, english_ ? 1 : 0);
    fadeIn_ = hold_ = fadeOut_ = kLevelStart;
    state_ = kFadeIn;
    break;
  }
  case kFadeIn:
    fadeIn_ -= 1024;
    if (fadeIn_ < 0) {
      fadeIn_ = 0;
      state_ = kHold;
    }
    break;
  case kHold:
    hold_ -= 256;
    if (hold_ < 0)
      state_ = kFadeOut;
    break;
  case kFadeOut:
    if (!outro_ && last && sGameApp)
      sGameApp->RequestFlowState(FS_MENU);
    // The level stops at 0: the last picture stays here until the flow
    // changes, and a lower level would overflow the overlay's alpha.
    fadeOut_ = fadeOut_ - 1024 < 0 ? 0 : fadeOut_ - 1024;
    if (fadeOut_ == 0) {
      if (outro_ && last && sGameApp)
        sGameApp->RequestFlowState(FS_QUIT);
      if (!last) {
        current_++;
        state_ = kShow;
      }
    }
    break;
  case kWait:
    if (--wait_ < 0)
      state_ = kShow;
    break;
  }
}

void IntroSequence::SetOverlay()
{
  int level = 0;
  if (state_ == kFadeIn)
    level = 255 - fadeIn_ / 256;
  else if (state_ == kHold)
    level = 255;
  else if (state_ == kFadeOut)
    level = fadeOut_ / 256;
  uint32_t alpha = uint32_t(255 - level);
  uint32_t rgb = current_ == first_ && state_ != kFadeOut ? 0x000000 : 0xFFFFFF;
  overlay_ = alpha << 24 | rgb;
}

void IntroSequence::Frame()
{
  if (!loaded_)
    return;
  if (skipPending_ || SkipInput()) {
    skipPending_ = false;
    Skip();
  }
  uint32_t now = platform::NowMs();
  for (; now - lastTime_ >= kStepMs; lastTime_ += kStepMs)
    Step();
  SetOverlay();
  Draw();
}

void IntroSequence::Draw()
{
  if (!sEng)
    return;
  sEng->DrawBackground();
  if (!overlayMaterial_) {
    overlayGeometry_ = sNEW(sGeometry);
    overlayMaterial_ = sNEW(sMaterial);
    sVERIFY(overlayGeometry_ && overlayMaterial_);
    overlayMaterial_->shadingMode = kOverlayShading;
    overlayMaterial_->flags = kOverlayFlags;
  }
  sRecordWindowQuad(*overlayGeometry_, overlay_);
  sRenderJob* job = sEng->AddJob(overlayGeometry_, overlayMaterial_, nullptr);
  job->layer = kOverlayLayer;
}
