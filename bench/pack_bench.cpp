// The two storage decoders against zlib's inflate (level 6) and memcpy, on
// one corpus of the kinds of data the game stores: a heightfield, bitmaps, a
// UTF-16 text table, a mesh and plain text, made by simple stand-in
// generators. The range decoder is measured against LZMA (liblzma, one
// thread, preset 6) as well, on that corpus and on the game's own content
// as the content tool makes it. Throughput counts unpacked bytes. The
// packers are measured against deflate too; the counter "stored" is packed
// size / file size.
#include "base/core/depack.hpp"
#include "base/core/pack_lz.hpp"
#include "base/core/pack_range.hpp"
#include "tools/content/league_content.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/picture_content.hpp"
#include "tools/content/race_banks.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/text_tables.hpp"

#include <benchmark/benchmark.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A small deterministic generator, so that every run packs the same bytes.
struct Random {
  uint32_t state;
  uint32_t Next()
  {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

template <class T>
void Append(Bytes& out, const T& value)
{
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// 256 x 256 16-bit heights: rolling hills with a little noise.
Bytes Heightfield()
{
  Bytes out;
  Random random{1};
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++)
      Append(out, uint16_t(20000 + 6000 * std::sin(x * 0.05) * std::cos(y * 0.031) + 2000 * std::sin((x + y) * 0.11) +
                           random.Next() % 24));
  return out;
}

// 256 x 256 ARGB: a sky gradient with flat-coloured shapes, and the same
// picture as 8-bit indices.
Bytes Bitmap(bool indexed)
{
  Bytes out;
  for (int y = 0; y < 256; y++) {
    for (int x = 0; x < 256; x++) {
      uint32_t colour = 0xFF000000u | uint32_t(80 + y / 4) << 16 | uint32_t(120 + y / 3) << 8 | uint32_t(200 + y / 5);
      if ((x - 90) * (x - 90) + (y - 150) * (y - 150) < 1600)
        colour = 0xFFF0F0F0u;
      if (x > 150 && x < 230 && y > 60 && y < 200)
        colour = 0xFF30A040u + uint32_t((x / 8 + y / 8) & 1) * 0x00101010u;
      if (indexed)
        out.push_back(uint8_t((colour >> 16) ^ (colour >> 5)));
      else
        Append(out, colour);
    }
  }
  return out;
}

const char* const kWords[] = {"the ", "skier ", "gate ", "slalom ", "downhill ", "snow ", "time ", "race ",
                              "start ", "finish ", "best ", "league ", "cup ", "a ", "of ", "in ", "and ", "to "};

std::string Sentence(Random& random)
{
  std::string line;
  for (int n = 3 + int(random.Next() % 9); n > 0; n--)
    line += kWords[random.Next() % 18];
  line.back() = random.Next() % 4 ? '.' : '!';
  return line;
}

// A text table in UTF-16 with its byte-order mark: an id and a text a line.
Bytes TextTable()
{
  Bytes out;
  Random random{2};
  Append(out, char16_t(0xFEFF));
  for (int id = 0; id < 873; id++) {
    std::string line = std::to_string(id) + "\t" + Sentence(random) + "\r\n";
    for (char c : line)
      Append(out, char16_t(c));
  }
  return out;
}

// A 64 x 64 grid: position, normal and texture coordinates as floats, then
// 16-bit indices of its triangles.
Bytes Mesh()
{
  Bytes out;
  for (int z = 0; z < 64; z++) {
    for (int x = 0; x < 64; x++) {
      float height = 3.0f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
      const float vertex[8] = {x * 2.0f, height, z * 2.0f, 0.0f, 1.0f, 0.0f, x / 63.0f, z / 63.0f};
      for (float f : vertex)
        Append(out, f);
    }
  }
  for (int z = 0; z < 63; z++)
    for (int x = 0; x < 63; x++)
      for (int corner : {0, 1, 64, 1, 65, 64})
        Append(out, uint16_t(z * 64 + x + corner));
  return out;
}

Bytes PlainText()
{
  Bytes out;
  Random random{3};
  while (out.size() < 256 * 1024) {
    std::string line = Sentence(random) + "\n";
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// Raw LZMA (no container, no check) with preset 6's settings and a
// dictionary just large enough for the file, the cheapest way liblzma
// decodes it.
struct LzmaFilter {
  lzma_options_lzma options;
  lzma_filter chain[2];

  explicit LzmaFilter(size_t fileSize)
  {
    lzma_lzma_preset(&options, 6);
    options.dict_size = uint32_t(std::clamp<size_t>(fileSize, LZMA_DICT_SIZE_MIN, options.dict_size));
    chain[0] = {LZMA_FILTER_LZMA1, &options};
    chain[1] = {LZMA_VLI_UNKNOWN, nullptr};
  }
};

Bytes LzmaPack(const Bytes& file)
{
  LzmaFilter filter(file.size());
  Bytes out(file.size() + file.size() / 2 + 1024);
  size_t size = 0;
  if (lzma_raw_buffer_encode(filter.chain, nullptr, file.data(), file.size(), out.data(), &size, out.size()) != LZMA_OK)
    size = 0;
  out.resize(size);
  return out;
}

struct Item {
  Bytes file;
  Bytes lz;
  Bytes range;
  Bytes deflated;
  Bytes lzma;
};

struct Corpus {
  std::vector<Item> items;
  size_t bytes = 0;
  size_t lzBytes = 0, rangeBytes = 0, deflatedBytes = 0, lzmaBytes = 0;
  size_t largest = 0;

  explicit Corpus(std::vector<Bytes> files)
  {
    for (Bytes& file : files) {
      Item item{std::move(file), {}, {}, {}, {}};
      sPackLZ(item.file.data(), int(item.file.size()), kPackLZWindow, item.lz);
      sPackRange(item.file.data(), int(item.file.size()), item.range);
      uLongf size = compressBound(uLong(item.file.size()));
      item.deflated.resize(size);
      compress2(item.deflated.data(), &size, item.file.data(), uLong(item.file.size()), 6);
      item.deflated.resize(size);
      item.lzma = LzmaPack(item.file);
      bytes += item.file.size();
      lzBytes += item.lz.size();
      rangeBytes += item.range.size();
      deflatedBytes += item.deflated.size();
      lzmaBytes += item.lzma.size();
      largest = std::max(largest, item.file.size());
      items.push_back(std::move(item));
    }
  }
};

const Corpus& TheCorpus()
{
  static const Corpus corpus({Heightfield(), Bitmap(false), Bitmap(true), TextTable(), Mesh(), PlainText()});
  return corpus;
}

// The game's own files as the content tool makes them: a race level (its
// heights and its landscape; the landscape's three names share one file),
// the sound banks, two full-screen pictures, the English text table, the
// league tables and the race's model and sprite banks.
std::vector<Bytes> GameFiles()
{
  std::vector<Bytes> files;
  {
    LevelBroker broker;
    for (auto& [name, bytes] : RaceLevelFiles(0))
      if (std::find(files.begin(), files.end(), bytes) == files.end())
        files.push_back(std::move(bytes));
  }
  files.push_back(MakeGameSoundBank());
  files.push_back(MakeMenuSoundBank());
  std::vector<NamedPicture> pictures = MakeScreenPictures();
  for (size_t i = 0; i < 2 && i < pictures.size(); i++)
    files.push_back(std::move(pictures[i].bytes));
  std::vector<TextSourceEntry> texts;
  std::string error;
  if (ParseTextSource(kTextSource, texts, error))
    files.push_back(MakeTextTable(texts, TextLanguage::English));
  files.push_back(MakeTimeTable());
  files.push_back(MakeCupTable());
  for (NamedBank& bank : MakeRaceBanks())
    files.push_back(std::move(bank.bytes));
  return files;
}

const Corpus& TheGameContent()
{
  static const Corpus corpus(GameFiles());
  return corpus;
}

// Runs `decode` over every item per iteration and checks the first result.
template <class Decode>
void DecodeAll(benchmark::State& state, const Corpus& corpus, size_t packed, Decode decode)
{
  Bytes out(corpus.largest);
  for (const Item& item : corpus.items) {
    if (decode(item, out) != item.file.size() || std::memcmp(out.data(), item.file.data(), item.file.size()) != 0) {
      state.SkipWithError("decoded data differs");
      return;
    }
  }
  for (auto _ : state) {
    for (const Item& item : corpus.items)
      benchmark::DoNotOptimize(decode(item, out));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.bytes));
  state.counters["stored"] = double(packed) / double(corpus.bytes);
}

size_t Lz(const Item& item, Bytes& out)
{
  return size_t(sDepackLZ(item.lz.data(), item.lz.data() + item.lz.size(), out.data(), out.data() + item.file.size()));
}

size_t Range(const Item& item, Bytes& out)
{
  return size_t(sDepackRange(item.range.data(), item.range.data() + item.range.size(), out.data(),
                             out.data() + item.file.size()));
}

size_t Inflate(const Item& item, Bytes& out)
{
  uLongf size = uLongf(out.size());
  return uncompress(out.data(), &size, item.deflated.data(), uLong(item.deflated.size())) == Z_OK ? size_t(size) : 0;
}

size_t Lzma(const Item& item, Bytes& out)
{
  LzmaFilter filter(item.file.size());
  size_t in = 0, size = 0;
  lzma_ret result =
      lzma_raw_buffer_decode(filter.chain, nullptr, item.lzma.data(), &in, item.lzma.size(), out.data(), &size, out.size());
  return result == LZMA_OK ? size : 0;
}

size_t Copy(const Item& item, Bytes& out)
{
  std::memcpy(out.data(), item.file.data(), item.file.size());
  return item.file.size();
}

void UnpackLZ(benchmark::State& state)
{
  DecodeAll(state, TheCorpus(), TheCorpus().lzBytes, Lz);
}
void UnpackRange(benchmark::State& state)
{
  DecodeAll(state, TheCorpus(), TheCorpus().rangeBytes, Range);
}
void UnpackInflate(benchmark::State& state)
{
  DecodeAll(state, TheCorpus(), TheCorpus().deflatedBytes, Inflate);
}
void UnpackLzma(benchmark::State& state)
{
  DecodeAll(state, TheCorpus(), TheCorpus().lzmaBytes, Lzma);
}
void UnpackCopy(benchmark::State& state)
{
  DecodeAll(state, TheCorpus(), TheCorpus().bytes, Copy);
}
void UnpackRangeGame(benchmark::State& state)
{
  DecodeAll(state, TheGameContent(), TheGameContent().rangeBytes, Range);
}
void UnpackLzmaGame(benchmark::State& state)
{
  DecodeAll(state, TheGameContent(), TheGameContent().lzmaBytes, Lzma);
}

// Packing, once per item and iteration.
template <class Pack>
void PackAll(benchmark::State& state, Pack pack)
{
  const Corpus& corpus = TheCorpus();
  size_t packed = 0;
  for (auto _ : state) {
    packed = 0;
    for (const Item& item : corpus.items)
      packed += pack(item.file);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.bytes));
  state.counters["stored"] = double(packed) / double(corpus.bytes);
}

void PackLZ(benchmark::State& state)
{
  PackAll(state, [](const Bytes& file) {
    Bytes out;
    sPackLZ(file.data(), int(file.size()), kPackLZWindow, out);
    return out.size();
  });
}
void PackRange(benchmark::State& state)
{
  PackAll(state, [](const Bytes& file) {
    Bytes out;
    sPackRange(file.data(), int(file.size()), out);
    return out.size();
  });
}
void PackDeflate(benchmark::State& state)
{
  PackAll(state, [](const Bytes& file) {
    uLongf size = compressBound(uLong(file.size()));
    Bytes out(size);
    compress2(out.data(), &size, file.data(), uLong(file.size()), 6);
    return size_t(size);
  });
}

}  // namespace

BENCHMARK(UnpackLZ)->Name("UnpackLZ/ours");
BENCHMARK(UnpackInflate)->Name("UnpackLZ/ref:inflate");
BENCHMARK(UnpackRange)->Name("UnpackRange/ours");
BENCHMARK(UnpackInflate)->Name("UnpackRange/ref:inflate");
BENCHMARK(UnpackRange)->Name("UnpackRangeLzma/ours");
BENCHMARK(UnpackLzma)->Name("UnpackRangeLzma/ref:lzma");
BENCHMARK(UnpackRangeGame)->Name("UnpackRangeLzmaGame/ours");
BENCHMARK(UnpackLzmaGame)->Name("UnpackRangeLzmaGame/ref:lzma");
BENCHMARK(UnpackLZ)->Name("UnpackLZAgainstCopy/ours");
BENCHMARK(UnpackCopy)->Name("UnpackLZAgainstCopy/ref:memcpy");
BENCHMARK(UnpackRange)->Name("UnpackRangeAgainstCopy/ours");
BENCHMARK(UnpackCopy)->Name("UnpackRangeAgainstCopy/ref:memcpy");
BENCHMARK(PackLZ)->Name("PackLZ/ours");
BENCHMARK(PackDeflate)->Name("PackLZ/ref:deflate");
BENCHMARK(PackRange)->Name("PackRange/ours");
BENCHMARK(PackDeflate)->Name("PackRange/ref:deflate");

BENCHMARK_MAIN();
