// The save game is outside input: any file, and any change to a stream that
// passed its check, reads as a save or fails the read, never beyond its
// bytes and never fatally. The first input byte picks the form of the rest:
//   0  the bytes are the whole file (header and stream);
//   1  pairs of (word index, value), 8 bytes each, patched into the stream
//      of a default save;
//   2  the bytes are the stream.
#include "base/core/word_cursor.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "main/app/game_data.hpp"
#include "main/app/save_game.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The stream of a default save, behind its header.
const std::vector<uint8_t>& DefaultStream()
{
  static std::vector<uint8_t> stream = [] {
    static GameData data;
    data.SetDefaults();
    std::vector<uint8_t> buffer(kSaveBufferBytes);
    int length = WriteSaveImage(data, buffer.data());
    return std::vector<uint8_t>(buffer.begin() + kSaveHeaderBytes, buffer.begin() + length);
  }();
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool installed = (InstallFuzzFatalHandler(), true);
  (void)installed;
  if (size == 0 || size > size_t(kSaveBufferBytes))
    return 0;
  const uint8_t* rest = data + 1;
  size_t count = size - 1;
  static GameData game;
  game.SetDefaults();
  bool read = false;
  try {
    if (data[0] == 0) {
      std::vector<uint8_t> file(rest, rest + count);
      read = ReadSaveImage(game, file.data(), int(file.size())) == SaveFault::None;
    } else if (data[0] == 1) {
      std::vector<uint8_t> stream = DefaultStream();
      size_t words = stream.size() / 4;
      for (size_t i = 0; i + 8 <= count; i += 8) {
        uint32_t index, value;
        std::memcpy(&index, rest + i, 4);
        std::memcpy(&value, rest + i + 4, 4);
        std::memcpy(&stream[4 * (index % words)], &value, 4);
      }
      sWordReader r(stream.data(), stream.size());
      read = game.Parse(r);
    } else if (data[0] == 2) {
      std::vector<uint8_t> stream(rest, rest + count);
      sWordReader r(stream.data(), stream.size());
      read = game.Parse(r);
    }
  } catch (const FuzzRejected&) {
    // No read of the save game may be fatal: a bad value fails the read.
    __builtin_trap();
  }
  (void)read;
  // Read whole or not, the values later code uses as indices stay in range.
  if (game.profileCount < 0 || game.profileCount > kProfiles || game.career.currentSlot < 0 ||
      game.career.currentSlot >= kProfiles || game.options.detail[0].i < 0 || game.options.detail[0].i > 4 ||
      game.career.league < -1 || game.career.league > 2)
    __builtin_trap();
  return 0;
}
