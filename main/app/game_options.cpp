/*
 * Fills, loads and saves the player's options and turns the detail choice into the words a race
 * uses. The record nests three parts, detail, language and volume, each led by its own version
 * number; Read hands each part to its helper in the order in which Write puts them out.
 */
#include "main/app/game_options.hpp"

#include "base/core/word_cursor.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/system.hpp"

#include <initializer_list>

namespace {

constexpr int kOptionsVersion = 3;
constexpr int kDetailVersion = 4;
constexpr int kLanguageVersion = 3;
constexpr int kVolumeVersion = 2;

// The nine detail words of presets 1 to 4; the fourth is a float.
struct PresetRow {
  int32_t before[3];
  float value;
  int32_t after[5];
};
constexpr PresetRow kPresets[kDetailPresets] = {
    {{1, 0, 0}, 0.0f, {0, 0, 0, 0, 0}},
    {{1, 0, 0}, 0.3f, {0, 0, 0, 0, 0}},
    {{2, 1, 1}, 0.7f, {1, 1, 1, 1, 0}},
    {{3, 1, 3}, 1.0f, {2, 1, 2, 1, 1}},
};

// The custom detail defaults (words 1 to 8); word 3 is a float.
void SetCustomDefaults(DetailWord detail[kDetailWords])
{
  // The loop also puts an integer 1 into the float word, so the 1.0f has to come after it.
  for (int i = 1; i < kDetailWords; i++)
    detail[i].i = 1;
  detail[kDetailFloatWord].f = 1.0f;
}

int ShaderLevel()
{
  return sEng ? sEng->GetShaderLevel() : 0;
}

bool ReadDetail(sWordReader& r, GameOptions& o)
{
  int version = r.Int();
  if (version < 1 || version > kDetailVersion)
    return false;
  // Read into a local copy first, so a bad preset leaves the options' detail untouched. A version
  // 1 record fills words 0 to 5, and words 6 to 8 keep the default 1.
  DetailWord detail[kDetailWords];
  // Shader level 0, also used without an engine, gives preset 2; level 2 gives preset 4.
  detail[0].i = ShaderLevel() + 2;
  SetCustomDefaults(detail);
  // Six words in version 1, one more in each later version.
  for (int i = 0; i < 5 + version; i++)
    detail[i].i = r.Int();
  if (detail[0].i < 0 || detail[0].i > kDetailPresets)
    return false;
  for (int i = 0; i < kDetailWords; i++)
    o.detail[i] = detail[i];
  return true;
}

bool ReadLanguage(sWordReader& r, GameOptions& o)
{
  int version = r.Int();
  if (version < 1 || version > kLanguageVersion)
    return false;
  int language = r.Int();
  // Before version 3 there is no flag word, so all four flags become 0; a word of 9 sets flags 0
  // and 3.
  uint32_t bits = version >= 3 ? r.Word() : 0;
  if (language != 0 && language != 1)
    return false;
  o.language = language;
  for (int i = 0; i < 4; i++)
    o.flags[i] = (bits >> i) & 1;
  return true;
}

bool ReadVolume(sWordReader& r, GameOptions& o)
{
  if (r.Int() != kVolumeVersion)
    return false;
  VolumeBlock& v = o.volume;
  for (float* value : {&v.menuEffects, &v.menuMusic, &v.raceEffects, &v.raceCommentary, &v.raceMusic})
    *value = r.Float();
  for (uint8_t& on : v.on)
    on = uint8_t(r.Word());
  return true;
}

}  // namespace

void GameOptions::SetDefaults()
{
  detail[0].i = ShaderLevel() + 2;
  SetCustomDefaults(detail);
  volume = {0.5f, 0.85f, 1.0f, 0.8f, 0.9f, {1, 1, 1, 1, 1, 1}};
  // No start switch forces a language: German when the system's language
  // is German, else English.
  language = GetLanguage() == 3 ? 0 : 1;
  flags[0] = 1;
  flags[1] = 0;
  flags[2] = 0;
  flags[3] = 1;
}

void GameOptions::RaceDetail(DetailWord out[kDetailWords]) const
{
  int preset = detail[0].i;
  if (preset < 1 || preset > kDetailPresets) {
    for (int i = 0; i < kDetailWords; i++)
      out[i] = detail[i];
    return;
  }
  // Word 0 is replaced as well: preset 3 gives 2, 1, 1, 0.7, 1, 1, 1, 1, 0, so the race gets the
  // row's 2 and not the preset number.
  const PresetRow& row = kPresets[preset - 1];
  for (int i = 0; i < 3; i++)
    out[i].i = row.before[i];
  out[kDetailFloatWord].f = row.value;
  for (int i = 0; i < 5; i++)
    out[4 + i].i = row.after[i];
}

bool GameOptions::Read(sWordReader& r)
{
  int version = r.Int();
  // An unknown version reads nothing further and leaves the options as they are; the result is
  // then the reader's own state.
  if (version < 1 || version > kOptionsVersion)
    return r.Ok();
  if (!ReadDetail(r, *this))
    return false;
  if (version > 1 && !ReadLanguage(r, *this))
    return false;
  if (version == 3 && !ReadVolume(r, *this))
    return false;
  return r.Ok();
}

void GameOptions::Write(sWordWriter& w) const
{
  w.Int(kOptionsVersion);
  w.Int(kDetailVersion);
  // The float word goes out as its raw bits through the integer member, and ReadDetail takes it
  // back the same way.
  for (const DetailWord& word : detail)
    w.Int(word.i);
  w.Int(kLanguageVersion);
  w.Int(language);
  uint32_t bits = 0;
  for (int i = 0; i < 4; i++)
    bits |= uint32_t(flags[i] & 1) << i;
  w.Word(bits);
  w.Int(kVolumeVersion);
  const VolumeBlock& v = volume;
  for (float value : {v.menuEffects, v.menuMusic, v.raceEffects, v.raceCommentary, v.raceMusic})
    w.Float(value);
  for (uint8_t on : v.on)
    w.Int(int8_t(on));
}
