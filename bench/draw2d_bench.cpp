// A HUD-sized 2D frame at 1024x768 on the real device (Mesa llvmpipe when
// there is no GPU): 300 sprites over 8 textures and 2000 characters in 100
// prints, half through a bitmap font and half through a unicode font,
// queued, flushed and painted as the application's frame does it. The
// figure is the CPU time per frame of the thread that builds and paints it
// (with llvmpipe this holds Mesa's vertex work; its rasteriser threads are
// not counted) against the 10 ms tick; the goal is under 1 ms.

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/window.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTextures = 8, kSprites = 300, kPrints = 100, kPrintLength = 20;

class QuietApp : public sApplication {
public:
  void DebugPrint(const char*) override {}
};
QuietApp gApp;
sEngine gEngine;

int IgnoreMessages(const platform::WindowMessage&)
{
  return 0;
}

// The window, the device and the frame's 2D objects.
struct Scene {
  Scene()
  {
    sPlatformState& p = sPlatform;
    p = sPlatformState{};
    p.clientWidth = p.deviceWidth = kWidth;
    p.clientHeight = p.deviceHeight = kHeight;
    p.windowFlags = WF_DIRECT3D | WF_FULLSCREEN;
    p.aspect = 1.3333334f;
    platform::WindowDesc desc{"bench", kWidth, kHeight, true, true, true};
    platform::CreateMainWindow(desc, IgnoreMessages);
    gEngine.OpenDevice(true, kWidth, kHeight);

    sprites = sNEW(sSpriteHandler);
    sprites->Allocate(kTextures, 1024);
    for (int t = 0; t < kTextures; t++) {
      sBitmap* picture = sNEW(sBitmap);
      picture->Create(BK_ARGB8888, 32, 32, 1);
      picture->Fill(0xC0000000u | uint32_t(0x203040 * (t + 1)));
      sprites->AddSprite(picture, -1);
      picture->Release();
    }
    queue = sNEW(sPrintQueue);
    queue->Allocate(10240, 1024);
    sPrintQ = queue;
    handler = sNEW(mFontHandler);
    sFont* bitmap = sNEW(sFont);
    bitmap->CreateFromSystemFont("DejaVu Sans", 20, nullptr, 512, 256, BK_ARGB8888, 1, false);
    bitmap->SetBlendMode(FB_ALPHA, 0);
    sUniFont* unicode = sNEW(sUniFont);
    unicode->CreateFont("DejaVu Sans", 20, nullptr, 512, 256, 1, 0, 0);
    fonts[0] = mFont::FromSFont(handler, bitmap);
    fonts[1] = mFont::FromUniFont(handler, unicode);
    for (mFont* font : fonts)
      font->Enter();
    bitmap->Release();
    unicode->Release();
  }
  ~Scene()
  {
    for (mFont*& font : fonts)
      sRelease(font);
    sRelease(handler);
    sPrintQ = nullptr;
    sRelease(queue);
    sRelease(sprites);
    gEngine.CloseDevice();
    platform::DestroyMainWindow();
  }
  void Frame()
  {
    sViewport view;
    view.Init();
    view.clearColour = 0xFF203040;
    handler->Begin();
    gEngine.BeginView(view, nullptr, nullptr);
    for (int i = 0; i < kSprites; i++) {
      float x = float((i * 37) % 760), y = float((i * 53) % 560);
      sprites->DrawSprite(i % kTextures, x, y, x + 40, y + 40, 0xFFFFFFFF);
    }
    static const char16_t kText[kPrintLength + 1] = u"Split 1:23:45  +0.12";
    for (int i = 0; i < kPrints; i++)
      fonts[i % 2]->Print(float((i * 71) % 600), float((i * 29) % 580), kText, 0xFFFFFFFF, kPrintLength);
    sprites->Flush(false);
    handler->End();
    gEngine.EndView();
    gEngine.EndFrame();
    queue->Swap();
  }
  sSpriteHandler* sprites = nullptr;
  sPrintQueue* queue = nullptr;
  mFontHandler* handler = nullptr;
  mFont* fonts[2] = {};
};

void Draw2D(benchmark::State& state)
{
  Scene scene;
  for (auto _ : state)
    scene.Frame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The budget: one tick of the game, 10 ms.
void Tick(benchmark::State& state)
{
  for (auto _ : state) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}

}  // namespace

BENCHMARK(Draw2D)->Name("Draw2D/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Tick)->Name("Draw2D/ref:10ms-tick")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  // Headless unless told otherwise, so that no display's refresh rate caps
  // the frames.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sApp = &gApp;
  sEng = &gEngine;
  StartEngine();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sDelete(sBrokerInstance);
  sBrokerInstance = nullptr;
  return 0;
}
