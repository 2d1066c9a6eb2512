/*
 * Chooses, loads and plays the spoken comments, one at a time on a single stream. CountSamples has
 * to run first: it finds the takes of each set and the group weights that Reset and Preload work
 * with. Preload then picks the sets for a topic and loads one take of each, and IntroStep and
 * Comment play what is loaded. Topic 0 is the intro, whose variants play in turn and hold back
 * other comments until the last has begun. The position within a set's shuffled takes is shared by
 * all topics that use the set.
 */
#include "main/show/commentary.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/random.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/race/physics_setup.hpp"

#include <algorithm>
#include <utility>

namespace {

constexpr int kNoVariant = -1;
constexpr int kCareerOpeners = 48;
constexpr int kLevelSets = 32;

// Without a sound engine nothing is counted, so nothing loads or plays.
class PackIo final : public CommentaryIo {
public:
  bool Exists(const char* name) override { return sSound && PackFileHolds(name); }
  void* Load(const char* name, int* size) override { return LoadPackFile(name, size); }
  void OpenChannel() override
  {
    if (sSound)
      sSound->OpenStreamChannel(0, false, false, 44100);
  }
  void CloseChannel() override
  {
    if (sSound)
      sSound->CloseStreamChannel(0);
  }
  bool OpenStream(const void* data, int size) override { return sSound && sSound->OpenStream(0, data, size); }
  void CloseStream() override
  {
    if (sSound)
      sSound->CloseStream(0);
  }
  bool IsPlaying() override { return sSound && sSound->IsStreamPlaying(0); }
  void SetVolume(int volume) override
  {
    if (sSound)
      sSound->SetStreamVolume(0, volume);
  }
};

bool Between(float low, float value, float high)
{
  return low < value && value < high;
}

// Wind from ahead, across or behind, in turns.
bool WindAhead(float w) { return w < 0.125f || w > 0.875f; }
// The bounds are open, so a value of exactly 0.125 belongs to none of the three directions.
bool WindAcross(float w) { return Between(0.125f, w, 0.375f) || Between(0.625f, w, 0.875f); }
bool WindBehind(float w) { return Between(0.375f, w, 0.625f); }

}  // namespace

CommentaryIo& PackCommentaryIo()
{
  static PackIo io;
  return io;
}

// Several conditions can hold at once: c.t = 75 with c.v = 3.5 meets both 8 and 20, and
// ChooseVariants then decides by usage. A number not listed never holds, which keeps its set from
// being chosen by condition.
bool CommentaryConditionHolds(int condition, const CommentaryWeather& c)
{
  const bool moderateWind = 2.0f < c.v && c.v <= 4.0f;
  const bool strongWind = c.v > 4.0f;
  const bool wet = 65.0f < c.t && c.t <= 85.0f;
  const bool veryWet = 85.0f < c.t && c.t <= 100.0f;
  switch (condition) {
  case 0: return true;
  case 6: return c.t < 25.0f && c.v < 1.0f;
  case 7: return Between(25.0f, c.t, 50.0f) && c.v < 3.0f;
  case 8: return Between(50.0f, c.t, 80.0f) && c.v > 3.0f;
  case 9: return c.t > 80.0f && c.v > 4.0f;
  case 10: return moderateWind && WindAhead(c.w);
  case 11: return strongWind && WindAhead(c.w);
  case 12: return moderateWind && WindAcross(c.w);
  case 13: return strongWind && WindAcross(c.w);
  case 14: return moderateWind && WindBehind(c.w);
  case 15: return strongWind && WindBehind(c.w);
  case 16: return wet && c.s > 0.0f;
  case 17: return veryWet && c.s > 0.0f;
  case 18: return wet && c.s <= 0.0f;
  case 19: return veryWet && c.s <= 0.0f;
  case 20: return 70.0f < c.t && c.t <= 90.0f;
  case 21: return 90.0f < c.t && c.t <= 100.0f;
  default: return false;
  }
}

Commentary::~Commentary()
{
  for (TopicState& topic : topics_)
    FreeTakes(topic);
}

void Commentary::FreeTakes(TopicState& topic)
{
  for (int v = 0; v < topic.count; v++)
    if (topic.data[v])
      sFreeMem(topic.data[v]);
  // Resetting the whole state drops the freed pointers and the count, so a second call finds
  // nothing to free.
  topic = TopicState{};
}

const char* Commentary::Folder() const
{
  return race.english ? "sound/voice/en/" : "sound/voice/de/";
}

// Takes are numbered from 1 with two digits, so take 3 ends in 03.ogg. The text lives inside the
// returned object and must not be used after it is gone.
Commentary::TakeName Commentary::NameOf(int set, int take) const
{
  TakeName name;
  sSPrintF(name.text, sizeof name.text, "%s%s%02d.ogg", Folder(), kCommentarySets[set].name, take);
  return name;
}

void Commentary::CountSamples()
{
  // If several rows of a group carry a weight, the last one counts.
  for (int i = 0; i < kCommentarySetCount; i++)
    if (kCommentarySets[i].weight != 0)
      groupWeight_[kCommentarySets[i].group] = float(kCommentarySets[i].weight);
  int first = 0;
  for (int i = 0; i < kCommentarySetCount; i++) {
    int takes = 0;
    // Counting stops at the first number missing: with takes 01, 02 and 04 the set has two.
    while (takes < kMaxTakes && io_.Exists(NameOf(i, takes + 1).text))
      takes++;
    // All sets share one order array, each owning the stretch from its first index: sets with 3
    // and 2 takes start at 0 and 3.
    sets_[i] = {takes, 0, first};
    first += takes;
  }
  order_.assign(size_t(first), 0);
  for (int i = 0; i < kCommentarySetCount; i++) {
    for (int take = 0; take < sets_[i].takes; take++)
      order_[size_t(sets_[i].first + take)] = take;
    ShuffleSet(i);
  }
}

// Gives each take a random key and sorts by it. Only this set's stretch of the order is
// rearranged, and each take stays in it exactly once.
void Commentary::ShuffleSet(int set)
{
  const SetState& state = sets_[set];
  std::pair<float, int> keyed[kMaxTakes];
  for (int i = 0; i < state.takes; i++)
    keyed[i] = {sFRandom(100.0f), order_[size_t(state.first + i)]};
  std::stable_sort(keyed, keyed + state.takes,
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < state.takes; i++)
    order_[size_t(state.first + i)] = keyed[i].second;
}

void Commentary::Reset()
{
  // The channel is opened even when commentary is off, which matches Exit closing it in either
  // case.
  io_.OpenChannel();
  if (race.noCommentary)
    return;
  for (int topic = 0; topic < kTopics; topic++)
    Unload(topic);
  // A random start of up to half the weight varies which group wins first from race to race.
  for (int group = 0; group < kGroups; group++)
    groupUsage_[group] = sFRandom(groupWeight_[group] / 2.0f);
}

void Commentary::Unload(int topicIndex)
{
  TopicState& topic = topics_[topicIndex];
  // The stream was opened on the memory of a loaded take, so it is closed before that memory is
  // freed.
  if (topic.count > 0)
    io_.CloseStream();
  FreeTakes(topic);
}

void Commentary::Exit()
{
  for (int topic = 0; topic < kTopics; topic++)
    Unload(topic);
  io_.CloseChannel();
}

void Commentary::AddSet(TopicState& topic, int set)
{
  if (topic.count >= kVariants)
    sFatal("too much intro coms!\n");
  topic.set[topic.count++] = set;
}

int Commentary::OffsetSet(int base, int offset, int group) const
{
  const int set = base + offset;
  // An offset counts table rows from the base row, and the row reached must still belong to the
  // expected group. Offset 0 is the base itself and skips that test. The -1 for a miss is dropped
  // by AddChosenSet and AddIntroSet.
  if (offset < 0 || set >= kCommentarySetCount || (offset > 0 && kCommentarySets[set].group != group)) {
    sDPrintF("commentary: no set %d rows after %s\n", offset, kCommentarySets[base].name);
    return -1;
  }
  return set;
}

void Commentary::AddChosenSet(TopicState& topic, int set)
{
  if (set >= 0)
    AddSet(topic, set);
}

// A set without takes is left out of the intro, so that the intro never
// waits on a variant that cannot play.
void Commentary::AddIntroSet(TopicState& topic, int set)
{
  if (set >= 0 && sets_[set].takes > 0)
    AddSet(topic, set);
}

void Commentary::BuildIntro(TopicState& topic)
{
  introPosition_ = 0;
  // Both rolls are made once for the whole intro, so the sets of group 0 come or stay away
  // together, as do those of groups 4 and 5.
  const int r1 = sRandom(100);
  const int r2 = sRandom(100);
  for (int set = 0; set < kCommentarySetCount; set++) {
    if (kCommentarySets[set].topic != 0)
      continue;
    switch (kCommentarySets[set].group) {
    case 0:
      if (r2 > 80)
        AddIntroSet(topic, set);
      break;
    case 1: AddIntroSet(topic, set); break;
    case 4:
    case 5:
      if (r1 > 60)
        AddIntroSet(topic, set);
      break;
    case 2:
      // The level counts from 0 and its first row follows the base row, hence the 1 added; the
      // career opener below already counts from 1.
      if (!race.career && race.levelIndex >= 0 && race.levelIndex < kLevelSets)
        AddIntroSet(topic, OffsetSet(set, 1 + race.levelIndex, 3));
      break;
    case 6:
      if (race.career && race.careerOpener >= 1 && race.careerOpener <= kCareerOpeners)
        AddIntroSet(topic, OffsetSet(set, race.careerOpener, 7));
      break;
    default: break;
    }
  }
}

void Commentary::ChooseVariants(int topicIndex, TopicState& topic)
{
  int winner = -1;
  float best = 999999.9f;
  for (int set = 0; set < kCommentarySetCount; set++) {
    const CommentarySet& s = kCommentarySets[set];
    if (s.topic != topicIndex || groupWeight_[s.group] <= 0.0f || !CommentaryConditionHolds(s.condition, race.weather))
      continue;
    // The least used group in proportion to its weight wins: weight 2 used twice scores the same
    // as weight 1 used once. On a tie the earlier row stays. Weights of 0 were skipped above, so
    // the division is sound.
    const float score = groupUsage_[s.group] / groupWeight_[s.group];
    if (score < best) {
      best = score;
      winner = set;
    }
  }
  if (winner < 0)
    return;
  const int group = kCommentarySets[winner].group;
  // Counted even if the offset below then finds no set.
  groupUsage_[group] += 1.0f;
  switch (group) {
  case 12:
  case 13:
  case 14:
  case 15: AddSet(topic, winner); break;
  case 8:
    if (race.levelIndex >= 0 && race.levelIndex < kLevelSets)
      AddChosenSet(topic, OffsetSet(winner, 1 + race.levelIndex, 9));
    break;
  case 10: AddChosenSet(topic, OffsetSet(winner, race.nation, 11)); break;
  case 18: {
    // Training and pass 0 take row 1, Downhill and SuperG row 2, and the other disciplines row 3
    // for pass 1 and row 4 for pass 2.
    int offset = race.pass + 2;
    if (race.training || race.pass == 0)
      offset = 1;
    else if (race.discipline == Downhill || race.discipline == SuperG)
      offset = 2;
    AddChosenSet(topic, OffsetSet(winner, offset, 19));
    break;
  }
  case 16: {
    const int offset = race.training && sRandom(100) < 50 ? 5 : race.discipline + 1;
    AddChosenSet(topic, OffsetSet(winner, offset, 17));
    break;
  }
  default:
    // The whole group is added in table order, because ChooseVariant answers with a position in
    // that order.
    for (int set = 0; set < kCommentarySetCount; set++)
      if (kCommentarySets[set].group == group)
        AddSet(topic, set);
    break;
  }
}

void Commentary::LoadTakes(TopicState& topic)
{
  for (int v = 0; v < topic.count; v++) {
    const SetState& set = sets_[topic.set[v]];
    // Takes are kept from 1 here, so 0 can mean that the set has none; Play refuses such a
    // variant.
    topic.take[v] = set.takes > 0 ? order_[size_t(set.first + set.position)] + 1 : 0;
    topic.lastPlayed[v] = -1;
    if (set.takes == 0)
      continue;
    const TakeName name = NameOf(topic.set[v], topic.take[v]);
    // A failed load keeps its take number: Play then opens no stream but still counts it as
    // played, so the intro moves on.
    topic.data[v] = io_.Load(name.text, &topic.size[v]);
    if (!topic.data[v])
      sDPrintF("sample could not be preloaded %s \n", name.text);
  }
}

void Commentary::Preload(int topicIndex)
{
  if (race.noCommentary)
    return;
  Unload(topicIndex);
  TopicState& topic = topics_[topicIndex];
  if (topicIndex == 0)
    BuildIntro(topic);
  else if (topicIndex != 13)
    ChooseVariants(topicIndex, topic);
  // The first set's group stands for the whole topic and selects the rule in ChooseVariant.
  if (topic.count > 0)
    topic.kind = kCommentarySets[topic.set[0]].group;
  LoadTakes(topic);
}

bool Commentary::Play(int topicIndex, int variant)
{
  TopicState& topic = topics_[topicIndex];
  if (variant < 0 || variant >= topic.count || io_.IsPlaying())
    return false;
  // The take changes only in LoadTakes, so a variant plays once and then stays silent until its
  // topic is preloaded again.
  if (topic.take[variant] == 0 || topic.lastPlayed[variant] == topic.take[variant])
    return false;
  const int setIndex = topic.set[variant];
  SetState& set = sets_[setIndex];
  sDPrintF("playing: group=%d samnr=%d oldsamnr=%d (%s) \n", kCommentarySets[setIndex].group, topic.take[variant],
           topic.lastPlayed[variant], NameOf(setIndex, topic.take[variant]).text);
  io_.SetVolume(race.volume);
  if (topic.data[variant])
    io_.OpenStream(topic.data[variant], topic.size[variant]);
  topic.lastPlayed[variant] = topic.take[variant];
  // The next take is used from the next preload on. After the last one the set is shuffled anew
  // and the position returns to 0, which keeps it a valid index for LoadTakes.
  if (++set.position >= set.takes) {
    set.position -= set.takes;
    ShuffleSet(setIndex);
  }
  return true;
}

void Commentary::IntroStep()
{
  if (race.noCommentary)
    return;
  sVERIFY(introPosition_ >= 0);
  if (introPosition_ >= topics_[0].count)
    return;
  // The position moves only when Play has accepted the variant, so the call is simply repeated
  // while the previous one is still speaking.
  if (Play(0, introPosition_))
    introPosition_++;
}

bool Commentary::Comment(int topicIndex, const CommentarySituation& situation)
{
  if (race.noCommentary || introPosition_ < topics_[0].count)
    return false;
  const TopicState& topic = topics_[topicIndex];
  if (topic.count == 0) {
    sDPrintF("no sample loaded! group:%d", topicIndex);
    return false;
  }
  // A lone variant is played without asking the situation. A choice of kNoVariant makes Play
  // return false.
  const int variant = topic.count == 1 || topicIndex == 0 ? 0 : ChooseVariant(topic.kind, situation);
  return Play(topicIndex, variant);
}

int Commentary::ChooseVariant(int kind, const CommentarySituation& s)
{
  switch (kind) {
  case 20: return s.startMeter < 0.4f ? 0 : s.startMeter < 0.7f ? 1 : s.startMeter < 0.9f ? 2 : 3;
  case 21:
    if (!s.trackerFirstFlag || s.discipline == Slalom)
      return kNoVariant;
    return s.raceMessage ? 0 : 1 + (s.trackerSecondFlag != 1);
  case 23:
    if (!s.gateMissed)
      return kNoVariant;
    // One miss gives variant 0, and five or more give variant 4.
    return std::clamp(s.misses - 1, 0, 4);
  case 24: return s.misses == s.allowedMisses ? 1 : 0;
  case 25: return s.skierValue > 0.75f ? 1 : 0;
  case 26:
    // Up to 55 the comment depends on a random roll, and a failed roll ends in silence. Above that
    // it is certain: 60 gives 2 and 80 gives 3.
    if (28.0f < s.speed && s.speed <= 35.0f && sFRandom(100.0f) > 60.0f)
      return 0;
    if (35.0f < s.speed && s.speed <= 55.0f && sFRandom(100.0f) > 30.0f)
      return 1;
    if (s.speed <= 55.0f)
      return kNoVariant;
    return s.speed > 75.0f ? 3 : 2;
  case 27:
  case 29:
  case 36:
  case 38:
  case 39:
  case 40: return s.splitPlace >= 0 && s.splitPlace <= 5 ? s.splitPlace : kNoVariant;
  case 28:
  case 30:
  case 37: {
    startNumberSilent = 0;
    const int n = s.starterIndex;
    if (n <= 9)
      return 0;
    if (22 < n && n < 35)
      return 1;
    // With 48 starters, indexes 43 to 46 give variant 2, while 10 to 22, 35 to 42 and the last
    // starter stay silent. The flag records that silence.
    if (n < 43 || n >= s.starters - 1) {
      startNumberSilent = 1;
      return kNoVariant;
    }
    return 2;
  }
  case 31: return s.rating <= 0.4f ? 0 : s.rating <= 0.65f ? 1 : s.rating <= 0.85f ? 2 : 3;
  case 32: return s.skierFlag ? 1 : 0;
  case 33:
    if (s.gateDistance < 2.0f && s.tightRun >= 2 && s.misses == 0) {
      if (s.trackerValue < 0.35f)
        return 0;
      return Between(0.5f, s.trackerValue, 0.8f) ? 1 : kNoVariant;
    }
    return s.wideRun > 4 ? 2 : kNoVariant;
  case 34:
    if (s.tightRun > s.discipline + 5 && s.misses == 0)
      return 2;
    return s.wideRun > 3 ? 1 : kNoVariant;
  case 35: {
    // Half of the allowed misses is rounded down: with 5 allowed, w = 6 and k = 3 give variant 0,
    // while w = 5 and k = 2 give 1.
    const int w = s.wideTotal, k = s.misses, a = s.allowedMisses;
    if (w >= 6 && k > a / 2)
      return 0;
    if (w > 4 && 0 < k && k <= a / 2)
      return 1;
    if (w >= 4 && s.tightTotal > s.discipline + 9 && k == 0)
      return 2;
    return w < 5 && k == 0 ? 3 : kNoVariant;
  }
  case 41:
    if (!s.skierSecondFlag && (s.misses < 2 || s.splitPlace < 2))
      return s.misses > 0 || s.wideTotal > 6 ? 1 : 2;
    return 0;
  case 42: {
    if (s.phase == 9)
      return 3 + (s.secondEventFlag != 0);
    const int variant = s.pass - 1;
    if (variant < 0 || variant > 2)
      sFatal("AE:unknown passnr!\n");
    // When there are two passes, pass 2 is the last and takes variant 2; with three, pass 2 takes
    // variant 1 and pass 3 takes 2.
    return s.passCount == 2 && s.pass >= 2 ? 2 : variant;
  }
  default: sFatal("comsam probs! \n");
  }
}
