#include "base/gfx/quantize_neural.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/quantize.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kNeurons = 256;
constexpr int kCycles = 100;
constexpr int kNetBiasShift = 4;  // fraction bits of a neuron's channels
constexpr int kIntBiasShift = 16;
constexpr int kIntBias = 1 << kIntBiasShift;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
constexpr int kBeta = kIntBias >> kBetaShift;
constexpr int kBetaGamma = kIntBias << (kGammaShift - kBetaShift);
constexpr int kRadiusBiasShift = 6;
constexpr int kRadiusBias = 1 << kRadiusBiasShift;
constexpr int kInitRadius = kNeurons >> 3;  // 32
constexpr int kRadiusDec = 30;
constexpr int kAlphaBiasShift = 10;
constexpr int kInitAlpha = 1 << kAlphaBiasShift;  // the learning rate, 1024
constexpr int kRadBiasShift = 8;
constexpr int kRadBias = 1 << kRadBiasShift;
constexpr int kAlphaRadBiasShift = kAlphaBiasShift + kRadBiasShift;
constexpr int kAlphaRadBias = 1 << kAlphaRadBiasShift;
constexpr int kPrimes[4] = {499, 491, 487, 503};

// Channels in the order blue, green, red, alpha.
class Net : public sPaletteLookup {
public:
  Net()
  {
    for (int i = 0; i < kNeurons; i++) {
      for (int c = 0; c < 4; c++)
        net_[i][c] = (i << (kNetBiasShift + 8)) / kNeurons;
      freq_[i] = kIntBias / kNeurons;
      bias_[i] = 0;
    }
  }

  void Learn(const uint32_t* pixels, int count, int samplingFactor)
  {
    int alphaDec = 30 + (samplingFactor - 1) / 3;
    int samples = count / (4 * samplingFactor);
    if (samples < 4096)
      samples = 4096;
    int delta = samples / kCycles;
    if (delta == 0)
      delta = 1;
    int alpha = kInitAlpha;
    int radius = kInitRadius * kRadiusBias;
    int rad = radius >> kRadiusBiasShift;
    SetRadPower(rad, alpha);

    int step = kPrimes[3];
    for (int p = 0; p < 3; p++) {
      if (count % kPrimes[p] != 0) {
        step = kPrimes[p];
        break;
      }
    }
    int pos = 0;
    for (int i = 0; i < samples;) {
      int v[4];
      Channels(pixels[pos], v);
      for (int& c : v)
        c <<= kNetBiasShift;
      int j = Contest(v);
      AlterSingle(alpha, j, v);
      if (rad)
        AlterNeighbours(rad, j, v);
      pos = int((int64_t(pos) + step) % count);
      i++;
      if (i % delta == 0) {
        alpha -= alpha / alphaDec;
        radius -= radius / kRadiusDec;
        rad = radius >> kRadiusBiasShift;
        if (rad <= 1)
          rad = 0;
        SetRadPower(rad, alpha);
      }
    }
  }

  // Back to 8 bits a channel, then the index by green.
  void Finish(uint32_t* palette)
  {
    for (int i = 0; i < kNeurons; i++) {
      for (int c = 0; c < 4; c++) {
        int v = (net_[i][c] + (1 << (kNetBiasShift - 1))) >> kNetBiasShift;
        net_[i][c] = v < 0 ? 0 : v > 255 ? 255 : v;
      }
      net_[i][4] = i;
      palette[i] = uint32_t(net_[i][3]) << 24 | uint32_t(net_[i][2]) << 16 | uint32_t(net_[i][1]) << 8 |
                   uint32_t(net_[i][0]);
    }
    BuildIndex();
  }

  // The neuron of the smallest summed channel distance, searched outward
  // from the pixel's green in the green-sorted net.
  int Find(uint32_t colour) override
  {
    int v[4];
    Channels(colour, v);
    int best = 1000, found = 0;
    int i = index_[v[1]], j = i - 1;
    while (i < kNeurons || j >= 0) {
      if (i < kNeurons) {
        const int* n = net_[i];
        int d = n[1] - v[1];
        if (d >= best) {
          i = kNeurons;
        } else {
          d = std::abs(d) + std::abs(n[0] - v[0]) + std::abs(n[2] - v[2]) + std::abs(n[3] - v[3]);
          if (d < best) {
            best = d;
            found = n[4];
          }
          i++;
        }
      }
      if (j >= 0) {
        const int* n = net_[j];
        int d = v[1] - n[1];
        if (d >= best) {
          j = -1;
        } else {
          d = std::abs(d) + std::abs(n[0] - v[0]) + std::abs(n[2] - v[2]) + std::abs(n[3] - v[3]);
          if (d < best) {
            best = d;
            found = n[4];
          }
          j--;
        }
      }
    }
    return found;
  }

private:
  static void Channels(uint32_t colour, int* v)
  {
    v[0] = int(colour & 0xFF);
    v[1] = int(colour >> 8 & 0xFF);
    v[2] = int(colour >> 16 & 0xFF);
    v[3] = int(colour >> 24);
  }

  void SetRadPower(int rad, int alpha)
  {
    for (int m = 0; m < rad; m++)
      radPower_[m] = alpha * (((rad * rad - m * m) * kRadBias) / (rad * rad));
  }

  // The neuron nearest to the sample with its bias, while the frequencies
  // and biases move toward the winner.
  int Contest(const int* v)
  {
    int bestDistance = 0x7FFFFFFF, bestBiasDistance = 0x7FFFFFFF;
    int bestPos = 0, bestBiasPos = 0;
    for (int i = 0; i < kNeurons; i++) {
      const int* n = net_[i];
      int d = std::abs(n[0] - v[0]) + std::abs(n[1] - v[1]) + std::abs(n[2] - v[2]) + std::abs(n[3] - v[3]);
      if (d < bestDistance) {
        bestDistance = d;
        bestPos = i;
      }
      int biased = d - (bias_[i] >> (kIntBiasShift - kNetBiasShift));
      if (biased < bestBiasDistance) {
        bestBiasDistance = biased;
        bestBiasPos = i;
      }
      int betaFreq = freq_[i] >> kBetaShift;
      freq_[i] -= betaFreq;
      bias_[i] += betaFreq << kGammaShift;
    }
    freq_[bestPos] += kBeta;
    bias_[bestPos] -= kBetaGamma;
    return bestBiasPos;
  }

  void AlterSingle(int alpha, int i, const int* v)
  {
    for (int c = 0; c < 4; c++)
      net_[i][c] -= alpha * (net_[i][c] - v[c]) / kInitAlpha;
  }

  void AlterNeighbours(int rad, int i, const int* v)
  {
    int lo = i - rad < -1 ? -1 : i - rad;
    int hi = i + rad > kNeurons ? kNeurons : i + rad;
    int j = i + 1, k = i - 1, m = 1;
    while (j < hi || k > lo) {
      int a = radPower_[m++];
      if (j < hi) {
        for (int c = 0; c < 4; c++)
          net_[j][c] -= int(int64_t(a) * (net_[j][c] - v[c]) / kAlphaRadBias);
        j++;
      }
      if (k > lo) {
        for (int c = 0; c < 4; c++)
          net_[k][c] -= int(int64_t(a) * (net_[k][c] - v[c]) / kAlphaRadBias);
        k--;
      }
    }
  }

  // Sorts the net by green and notes for each green value where to start.
  void BuildIndex()
  {
    int previous = 0, start = 0;
    for (int i = 0; i < kNeurons; i++) {
      int smallest = i;
      for (int j = i + 1; j < kNeurons; j++)
        if (net_[j][1] < net_[smallest][1])
          smallest = j;
      if (smallest != i)
        for (int c = 0; c < 5; c++)
          std::swap(net_[i][c], net_[smallest][c]);
      int green = net_[i][1];
      if (green != previous) {
        index_[previous] = (start + i) >> 1;
        for (int g = previous + 1; g < green; g++)
          index_[g] = i;
        previous = green;
        start = i;
      }
    }
    index_[previous] = (start + kNeurons - 1) >> 1;
    for (int g = previous + 1; g < 256; g++)
      index_[g] = kNeurons - 1;
  }

  int net_[kNeurons][5];  // blue, green, red, alpha, palette index
  int freq_[kNeurons];
  int bias_[kNeurons];
  int radPower_[kInitRadius];
  int index_[256];
};

}  // namespace

void sQuantizeNeural(sBitmap* target, const sBitmap* source, int samplingFactor)
{
  sVERIFY(source->kind == BK_ARGB8888 && target->kind == BK_INDEX8);
  sVERIFY(samplingFactor >= 1 && samplingFactor <= 30);
  sVERIFY(source->mipLevels >= target->mipLevels);
  // Learns from every level the target keeps: they lie one after the other.
  int count = 0;
  for (int l = 0; l < target->mipLevels; l++) {
    sBitmapLevel level = source->Level(l);
    count += level.width * level.height;
  }
  std::memset(target->palette, 0, 256 * 4);
  if (count == 0)
    return;
  Net* net = sNEW(Net);
  sVERIFY(net);
  net->Learn(reinterpret_cast<const uint32_t*>(source->pixels), count, samplingFactor);
  net->Finish(target->palette);
  sMapToPalette(target, source, *net, false);
  sDelete(net);
}
