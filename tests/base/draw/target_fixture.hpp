#pragma once
// The drawing classes' pixel tests on a render target: what a case queues
// is drawn into a 256x256 target with the window's mapping in one frame,
// and the target is shown texel for texel over the window in the next,
// whose pixels the case then reads.

#include "base/core/memory.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

class TargetTest : public GfxTest {
protected:
  // `clear` is the target's clear colour; the window is the one the case
  // opened.
  template <class F>
  void FrameThroughTarget(uint32_t clear, F queue)
  {
    const float windowWidth = float(sPlatform.clientWidth), windowHeight = float(sPlatform.clientHeight);
    sTexture* target = sNEW(sTexture);
    ASSERT_TRUE(target->CreateRenderTarget(256, 256, 1, 0));
    sViewport view = View();
    view.clearColour = clear;
    engine.BeginView(view, target, nullptr);
    queue();
    engine.EndView();
    engine.EndFrame();
    sSpriteHandler* show = sNEW(sSpriteHandler);
    show->Allocate(1, 1);
    show->AddSprite(nullptr, 0);
    show->Material(0)->SetTexture(0, target);
    show->Material(0)->texParam[0] = 4;
    show->Material(0)->flags = 0x30;  // shown as it is, its alpha unused
    show->SetScreenRect(0, 0, windowWidth, windowHeight);
    target->Release();
    // The target's 256 texels in units of the virtual 800 x 600 screen.
    Frame(0xFF000000, [&] {
      show->DrawSprite(0, 0, 0, 256.0f * 800.0f / windowWidth, 256.0f * 600.0f / windowHeight);
      show->Flush(false);
    });
    show->Release();
  }
};
