#include "base/draw/render_target_compositor.hpp"

#include "base/core/debug.hpp"

RenderTargetCompositor::RenderTargetCompositor()
{
  for (int& type : slots_)
    type = kNone;
}

void RenderTargetCompositor::CreateSlot(int slot, int type)
{
  if (slot < 0 || slot >= kSlots || type < kBackBuffer || type > k256x128) {
    disabled_ = 1;
    return;
  }
  slots_[slot] = type;
}

void RenderTargetCompositor::Release()
{
  for (int& type : slots_)
    type = kNone;
  blits_ = 0;
  inFrame_ = 0;
}

void RenderTargetCompositor::BeginFrame(const sViewport*)
{
  inFrame_ = 1;
  blits_ = 0;
}

void RenderTargetCompositor::EndFrame()
{
  inFrame_ = 0;
}

sTexture* RenderTargetCompositor::GetSceneTexture()
{
  sVERIFY(!disabled_ && slots_[0] != kNone);
  return nullptr;
}

void RenderTargetCompositor::Blit(int destination, int source)
{
  sVERIFY(destination >= 0 && destination < kSlots && source >= 0 && source < kSlots);
  sVERIFY(blits_ < kBlits);
  blits_++;
}

void RenderTargetCompositor::BlitMode21(int destination, int source, uint32_t)
{
  Blit(destination, source);
}

void RenderTargetCompositor::BlitMode23(int destination, int source, uint32_t)
{
  Blit(destination, source);
}

void RenderTargetCompositor::BlitMode3(int destination, int source, uint32_t)
{
  Blit(destination, source);
}

void RenderTargetCompositor::BlitMode3Alt(int destination, int source, uint32_t)
{
  Blit(destination, source);
}

void RenderTargetCompositor::BlitOffsetPair(int destination, int source, int, float, uint32_t)
{
  Blit(destination, source);
}
