// Bitmap work against references measured in the same run: the S3TC
// encoder's speed and quality (PSNR of the decoded picture) for DXT1 and
// DXT5 beside libsquish's cluster fit, and the working kind's packing into
// RGB565 and ARGB4444 beside memcpy of the same bytes. Pictures are made
// here: gradients, soft shapes, fine noise and an alpha ramp.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/s3tc.hpp"
#include "base/sys/engine_classes.hpp"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 256;

struct Random {
  uint32_t state;
  uint32_t Next()
  {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// The broker the bitmaps enter, made once.
void StartBroker()
{
  static const bool started = [] {
    sBrokerInstance = sNEW(sBroker);
    for (int i = 0; i < kEngineClassCount; i++)
      if (sSimpleObject* prototype = kEngineClasses[i].make())
        sBrokerInstance->AddClass(prototype);
    return true;
  }();
  (void)started;
}

// A texture-like ARGB8888 picture, with an alpha ramp or opaque.
sBitmap* Picture(int side, bool alphaRamp)
{
  StartBroker();
  sBitmap* b = sNEW(sBitmap);
  b->Create(BK_ARGB8888, side, side, 1);
  Random random{7};
  auto* p = reinterpret_cast<uint32_t*>(b->pixels);
  for (int y = 0; y < side; y++) {
    for (int x = 0; x < side; x++) {
      double fx = double(x) / side, fy = double(y) / side;
      double r = 120 + 90 * std::sin(fx * 7.0) * std::cos(fy * 3.0);
      double g = 140 + 80 * std::cos(fx * 4.0 + fy * 5.0);
      double bl = 90 + 60 * fy + 40 * std::sin((fx + fy) * 11.0);
      if ((x - side / 3) * (x - side / 3) + (y - side / 2) * (y - side / 2) < side * side / 25)
        r = 230, g = 220, bl = 60;
      int noise = int(random.Next() % 17) - 8;
      auto clamp = [](double v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
      uint32_t alpha = alphaRamp ? clamp(255.0 * fx + noise) : 255;
      p[y * side + x] = alpha << 24 | clamp(r + noise) << 16 | clamp(g + noise) << 8 | clamp(bl + noise);
    }
  }
  return b;
}

// DXT1 pictures are opaque: both encoders then use all four colours.
const sBitmap* SharedPicture(sBitmapKind kind = BK_ARGB8888)
{
  static sBitmap* opaque = Picture(kSide, false);
  static sBitmap* ramp = Picture(kSide, true);
  return kind == BK_DXT1 ? opaque : ramp;
}

// RGBA bytes of an ARGB8888 picture, as libsquish takes them.
std::vector<uint8_t> Rgba(const sBitmap* b)
{
  std::vector<uint8_t> out(size_t(b->width) * size_t(b->height) * 4);
  const auto* p = reinterpret_cast<const uint32_t*>(b->pixels);
  for (size_t i = 0; i < out.size() / 4; i++) {
    out[4 * i] = uint8_t(p[i] >> 16);
    out[4 * i + 1] = uint8_t(p[i] >> 8);
    out[4 * i + 2] = uint8_t(p[i]);
    out[4 * i + 3] = uint8_t(p[i] >> 24);
  }
  return out;
}

// PSNR in dB over red, green, blue (and alpha when asked) of RGBA bytes.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, bool alpha)
{
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < a.size(); i++) {
    if (i % 4 == 3 && !alpha)
      continue;
    double d = double(a[i]) - double(b[i]);
    sum += d * d;
    count++;
  }
  double mse = sum / double(count);
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::vector<uint8_t> OursRoundTrip(const sBitmap* picture, sBitmapKind kind)
{
  sBitmap* blocks = sNEW(sBitmap);
  blocks->Create(kind, picture->width, picture->height, 1);
  sCompressS3TC(blocks, picture, kind, false);
  sBitmap* back = sNEW(sBitmap);
  back->Create(BK_ARGB8888, picture->width, picture->height, 1);
  sDecompressS3TC(back, blocks);
  std::vector<uint8_t> rgba = Rgba(back);
  blocks->Release();
  back->Release();
  return rgba;
}

std::vector<uint8_t> SquishRoundTrip(const std::vector<uint8_t>& rgba, int side, int flags)
{
  std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(side, side, flags)));
  squish::CompressImage(rgba.data(), side, side, blocks.data(), flags);
  std::vector<uint8_t> back(rgba.size());
  squish::DecompressImage(back.data(), side, side, blocks.data(), flags);
  return back;
}

void Compress(benchmark::State& state, sBitmapKind kind)
{
  const sBitmap* picture = SharedPicture(kind);
  sBitmap* blocks = sNEW(sBitmap);
  blocks->Create(kind, kSide, kSide, 1);
  for (auto _ : state) {
    sCompressS3TC(blocks, picture, kind, false);
    benchmark::DoNotOptimize(blocks->pixels);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  blocks->Release();
}

void CompressSquish(benchmark::State& state, int flags)
{
  std::vector<uint8_t> rgba = Rgba(SharedPicture(flags == squish::kDxt1 ? BK_DXT1 : BK_DXT5));
  std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(kSide, kSide, flags)));
  for (auto _ : state) {
    squish::CompressImage(rgba.data(), kSide, kSide, blocks.data(), flags);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// Quality as a figure of its own: the value is the PSNR in dB.
void Quality(benchmark::State& state, bool squishSide, sBitmapKind kind)
{
  const sBitmap* picture = SharedPicture(kind);
  std::vector<uint8_t> source = Rgba(picture);
  int flags = kind == BK_DXT1 ? squish::kDxt1 : squish::kDxt5;
  double psnr = 0;
  for (auto _ : state) {
    std::vector<uint8_t> back = squishSide ? SquishRoundTrip(source, kSide, flags) : OursRoundTrip(picture, kind);
    psnr = Psnr(source, back, kind != BK_DXT1);
  }
  state.counters["value"] = psnr;
  state.SetLabel("dB PSNR");
}

// Packing the working kind into 16-bit kinds: bytes are the source's.
void Pack(benchmark::State& state, sBitmapKind kind)
{
  const sBitmap* picture = SharedPicture();
  sBitmap* target = sNEW(sBitmap);
  target->Create(kind, kSide, kSide, 1);
  for (auto _ : state) {
    target->CompressFromARGB(picture, 0);
    benchmark::DoNotOptimize(target->pixels);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * picture->totalBytes);
  target->Release();
}

void Copy(benchmark::State& state)
{
  const sBitmap* picture = SharedPicture();
  std::vector<uint8_t> target(size_t(picture->totalBytes));
  for (auto _ : state) {
    std::memcpy(target.data(), picture->pixels, target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * picture->totalBytes);
}

// The quality figures come first: the CSV header takes the counters of
// the first figure.
BENCHMARK_CAPTURE(Quality, ours, false, BK_DXT1)->Name("DXT1Quality/ours")->Iterations(1);
BENCHMARK_CAPTURE(Quality, ref, true, BK_DXT1)->Name("DXT1Quality/ref:libsquish")->Iterations(1);
BENCHMARK_CAPTURE(Quality, ours, false, BK_DXT5)->Name("DXT5Quality/ours")->Iterations(1);
BENCHMARK_CAPTURE(Quality, ref, true, BK_DXT5)->Name("DXT5Quality/ref:libsquish")->Iterations(1);
BENCHMARK_CAPTURE(Compress, ours, BK_DXT1)->Name("DXT1Compress/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompressSquish, ref, squish::kDxt1)->Name("DXT1Compress/ref:libsquish")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compress, ours, BK_DXT5)->Name("DXT5Compress/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompressSquish, ref, squish::kDxt5)->Name("DXT5Compress/ref:libsquish")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pack, ours, BK_RGB565)->Name("ToRGB565/ours");
BENCHMARK(Copy)->Name("ToRGB565/ref:memcpy");
BENCHMARK_CAPTURE(Pack, ours, BK_ARGB4444)->Name("ToARGB4444/ours");
BENCHMARK(Copy)->Name("ToARGB4444/ref:memcpy");

}  // namespace

BENCHMARK_MAIN();
