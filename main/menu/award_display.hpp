#pragma once
// The career's award models: one static-painter bank of a base, a trophy
// for each league and ranking kind and the three podium medals, each part
// found by its key. The content tool writes the bank; the menu takes its
// parts once when it loads it (award_display.cpp draws them).

#include <cstdint>

class sStaticPainter;
struct sStaticPart;

namespace AwardBank {

constexpr const char* kFile = "gfx/menu/awards_pch.fin";
constexpr int kLeagues = 3;
constexpr int kKinds = 3;  // series, special ranking, overall
constexpr int kPlaces = 3;
constexpr uint32_t kBaseKey = 0xA000;

constexpr uint32_t TrophyKey(int league, int kind)
{
  return 0xA100 + uint32_t(league) * 16 + uint32_t(kind);
}
constexpr uint32_t MedalKey(int place)
{
  return 0xA200 + uint32_t(place);
}

}  // namespace AwardBank

// The bank as the menu holds it: each model a taken list of the bank's
// parts; null for a model the bank lacks.
struct AwardModels {
  sStaticPainter* bank = nullptr;
  sStaticPart* base = nullptr;
  sStaticPart* trophies[AwardBank::kLeagues][AwardBank::kKinds] = {};
  sStaticPart* medals[AwardBank::kPlaces] = {};

  // Loads the bank through the broker (nothing when it is missing or no
  // static painter) and takes its models.
  void Load();
  void Free();
};
