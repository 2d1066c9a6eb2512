// The 4x4 matrix product (four-wide against the plain form), the vector
// transform, and CRC-32 throughput against zlib on a save-game-sized buffer.

#include "base/core/crc32.hpp"
#include "base/core/matrix.hpp"

#include <benchmark/benchmark.h>
#include <xmmintrin.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Neighbours are multiplied in pairs, so one pass makes 255 products.
constexpr int kMatrices = 256;
constexpr int kVectors = 1024;

std::vector<sFMatrix> RandomMatrices()
{
  // The fixed seed gives both product benchmarks the same matrices, so their times differ by the
  // code and not by the data.
  std::mt19937 random(1);
  std::uniform_real_distribution<float> value(-2.0f, 2.0f);
  std::vector<sFMatrix> matrices(kMatrices);
  for (sFMatrix& m : matrices)
    for (auto& row : m.m)
      for (float& v : row)
        v = value(random);
  return matrices;
}

std::vector<sFVector4> RandomVectors()
{
  std::mt19937 random(2);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  std::vector<sFVector4> vectors(kVectors);
  // With w = 1 the matrix's last row counts in full. The compiler may evaluate the three draws in
  // any order, but both transform benchmarks call this one function and get equal vectors.
  for (sFVector4& v : vectors)
    v.Set(value(random), value(random), value(random), 1.0f);
  return vectors;
}

// The product is a template argument, known at compile time, so the call need not go through a
// run-time pointer. Each product overwrites out and reads only the inputs; results are not fed
// back, so values cannot grow from step to step.
template <void (sFMatrix::*Product)(const sFMatrix&, const sFMatrix&)>
void MatrixChain(benchmark::State& state)
{
  std::vector<sFMatrix> matrices = RandomMatrices();
  sFMatrix out;
  for (auto _ : state) {
    for (int i = 0; i + 1 < kMatrices; i++) {
      (out.*Product)(matrices[i], matrices[i + 1]);
      // Makes every product count as used; otherwise the compiler could drop those that the next
      // one overwrites.
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kMatrices - 1));
}

void MatrixProductOurs(benchmark::State& state) { MatrixChain<&sFMatrix::MulSSE>(state); }
void MatrixProductPlain(benchmark::State& state) { MatrixChain<&sFMatrix::Mul>(state); }

void VectorTransformOurs(benchmark::State& state)
{
  std::vector<sFVector4> in = RandomVectors(), out(kVectors);
  sFMatrix m = RandomMatrices()[0];
  for (auto _ : state) {
    for (int i = 0; i < kVectors; i++)
      out[i].SetTransform4(in[i], m);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kVectors);
}

// What a four-wide transform would give: the row vector's elements
// broadcast against the matrix rows, as the four-wide matrix product does.
void VectorTransformFourWide(benchmark::State& state)
{
  std::vector<sFVector4> in = RandomVectors(), out(kVectors);
  sFMatrix m = RandomMatrices()[0];
  // The rows are loaded once, outside the timed loop, with unaligned loads that ask nothing of the
  // matrix's address.
  const __m128 r0 = _mm_loadu_ps(m.m[0]), r1 = _mm_loadu_ps(m.m[1]);
  const __m128 r2 = _mm_loadu_ps(m.m[2]), r3 = _mm_loadu_ps(m.m[3]);
  for (auto _ : state) {
    for (int i = 0; i < kVectors; i++) {
      // For the vector (2, 3, 4, 1) the sum is 2*r0 + 3*r1 + 4*r2 + 1*r3.
      __m128 sum = _mm_mul_ps(_mm_set1_ps(in[i].x), r0);
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[i].y), r1));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[i].z), r2));
      // Writes four floats starting at x, so x, y, z and w must lie next to each other in that
      // order.
      _mm_storeu_ps(&out[i].x, _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[i].w), r3)));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kVectors);
}

// The save game's length with its fixed record sizes.
std::vector<uint8_t> SaveSizedBuffer()
{
  std::vector<uint8_t> data(333720);
  std::mt19937 random(3);
  // Keeps the low 8 bits of each 32-bit draw.
  for (uint8_t& b : data)
    b = uint8_t(random());
  return data;
}

void Crc32Ours(benchmark::State& state)
{
  std::vector<uint8_t> data = SaveSizedBuffer();
  for (auto _ : state)
    benchmark::DoNotOptimize(Crc32Update(data.data(), data.size(), 0xFFFFFFFF));
  state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}

void Crc32Zlib(benchmark::State& state)
{
  std::vector<uint8_t> data = SaveSizedBuffer();
  // zlib starts from 0 and does the inversions inside, whereas Crc32Ours passes 0xFFFFFFFF itself.
  // The two checksums are not compared; only the throughput is.
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
  state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}

}  // namespace

// The part before the slash is shared by a measurement and its reference, so a filter such as
// Crc32 runs both.
BENCHMARK(MatrixProductOurs)->Name("MatrixProduct/ours");
BENCHMARK(MatrixProductPlain)->Name("MatrixProduct/ref:plain");
BENCHMARK(VectorTransformOurs)->Name("VectorTransform/ours");
BENCHMARK(VectorTransformFourWide)->Name("VectorTransform/ref:four-wide");
BENCHMARK(Crc32Ours)->Name("Crc32/ours");
BENCHMARK(Crc32Zlib)->Name("Crc32/ref:zlib");

BENCHMARK_MAIN();
