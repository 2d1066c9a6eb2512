#pragma once
// Commentary: the race's spoken TV commentary. Takes are Ogg Vorbis files
// "sound/voice/{en,de}/<set><NN>.ogg" grouped into the 254 sample sets of
// kCommentarySets. A topic (a race situation) gathers a few variants, each
// one set; each set's takes play in a shuffled order without repeats. A
// preload loads one take of every variant of a topic into memory; a
// comment picks the variant that fits the situation and streams it on the
// sound engine's stream channel 0, one take at a time.

#include <cstdint>
#include <vector>

constexpr int kCommentarySetCount = 254;

// One sample set: its name ("TT_VV_"), the selection weight of its group
// (when nonzero), its topic (0 to 24; 25 is reached only by an offset from
// a base set), its weather condition (0 always, 6 to 21) and its group (0 to
// 19 the intro and ready kinds, 20 to 42 the variant-selection kind).
struct CommentarySet {
  const char* name;
  int weight;
  int topic;
  int condition;
  int group;
};
extern const CommentarySet kCommentarySets[kCommentarySetCount];

// The files and the voice channel: the pack archives and stream channel 0
// of the sound engine. Tests record the calls.
class CommentaryIo {
public:
  virtual ~CommentaryIo() = default;
  virtual bool Exists(const char* name) = 0;
  // The whole file (freed with sFreeMem), or null.
  virtual void* Load(const char* name, int* size) = 0;
  virtual void OpenChannel() = 0;
  virtual void CloseChannel() = 0;
  virtual bool OpenStream(const void* data, int size) = 0;
  virtual void CloseStream() = 0;
  virtual bool IsPlaying() = 0;
  virtual void SetVolume(int volume) = 0;
};
// The pack archives and the global sound engine.
CommentaryIo& PackCommentaryIo();

// The race's weather as RaceConditions holds it: T the first value (0 to
// 100), S the second, W the wind direction in turns, V the wind strength.
struct CommentaryWeather {
  float t = 0.0f;
  float s = 0.0f;
  float w = 0.0f;
  float v = 0.0f;
};
// Weather conditions 6 to 21; condition 0 always holds.
bool CommentaryConditionHolds(int condition, const CommentaryWeather& weather);

// What the preloads and the plays read of the race; the owner keeps it
// current.
struct CommentaryRace {
  uint8_t noCommentary = 0;
  uint8_t english = 0;
  uint8_t career = 0;
  uint8_t training = 0;
  // The career event's opener, 1 to 48 rows after "05_00_"; 0 for none.
  int careerOpener = 0;
  int levelIndex = 0;
  int nation = 0;
  int discipline = 0;
  int pass = 0;
  int volume = 0;
  CommentaryWeather weather;
};

// The race situation a comment is chosen from (filled by Effect).
struct CommentarySituation {
  float startMeter = 0.0f;
  float skierValue = 0.0f;  // the skier's first value (kind 25)
  float speed = 0.0f;       // km/h
  int splitPlace = -1;
  int starterIndex = 0;
  int starters = 0;
  float rating = 0.0f;
  uint8_t raceMessage = 0;
  int discipline = 0;
  uint8_t gateMissed = 0;
  int misses = 0;
  int allowedMisses = 0;
  float gateDistance = 0.0f;
  int tightRun = 0, wideRun = 0, tightTotal = 0, wideTotal = 0;
  uint8_t skierFlag = 0;
  uint8_t skierSecondFlag = 0;
  uint8_t trackerFirstFlag = 0;
  int trackerSecondFlag = 0;
  float trackerValue = 0.0f;
  int pass = 0;
  int passCount = 3;
  int phase = 0;
  uint8_t secondEventFlag = 0;
};

class Commentary {
public:
  static constexpr int kTopics = 25;
  static constexpr int kGroups = 43;
  static constexpr int kVariants = 7;
  static constexpr int kMaxTakes = 64;

  explicit Commentary(CommentaryIo& io) : io_(io) {}
  ~Commentary();
  Commentary(const Commentary&) = delete;
  Commentary& operator=(const Commentary&) = delete;

  // Counts every set's takes (01, 02, ... until one is missing, at most
  // kMaxTakes) in the language of `race`, and shuffles each set's order.
  void CountSamples();
  // Per race: claims channel 0, restarts the topics and the group usage.
  void Reset();
  // Chooses a topic's variants and loads one take of each.
  void Preload(int topic);
  void Unload(int topic);
  // Unloads every topic and releases channel 0.
  void Exit();
  // True when a take of the variant chosen for the situation started.
  bool Comment(int topic, const CommentarySituation& situation);
  bool Play(int topic, int variant);
  // Plays the next intro variant; nothing once all have started.
  void IntroStep();
  // Leaves the intro: its remaining variants no longer hold comments back.
  void EndIntro() { introPosition_ = topics_[0].count; }
  // The variant of a topic's selection kind for a situation; -1 for none.
  int ChooseVariant(int kind, const CommentarySituation& situation);
  // Stops the take that plays.
  void Interrupt() { io_.CloseStream(); }
  // Channel 0 plays a take.
  bool Speaking() { return io_.IsPlaying(); }

  int Takes(int set) const { return sets_[set].takes; }
  bool HasTakes() const { return !order_.empty(); }
  int VariantCount(int topic) const { return topics_[topic].count; }
  int VariantSet(int topic, int variant) const { return topics_[topic].set[variant]; }
  int LoadedTake(int topic, int variant) const { return topics_[topic].take[variant]; }
  int IntroPosition() const { return introPosition_; }

  CommentaryRace race;
  // Set by a starter-number kind when the start number is not worth a word.
  uint8_t startNumberSilent = 0;

private:
  struct SetState {
    int takes = 0;
    int position = 0;
    int first = 0;
  };
  struct TopicState {
    int count = 0;
    int kind = 0;
    int take[kVariants] = {};
    int lastPlayed[kVariants] = {};
    int set[kVariants] = {};
    void* data[kVariants] = {};
    int size[kVariants] = {};
  };

  struct TakeName {
    char text[64];
  };

  void ShuffleSet(int set);
  const char* Folder() const;
  TakeName NameOf(int set, int take) const;
  void FreeTakes(TopicState& topic);
  void BuildIntro(TopicState& topic);
  void ChooseVariants(int topicIndex, TopicState& topic);
  // The set `offset` rows after `base` when it lies in `group`, else -1.
  int OffsetSet(int base, int offset, int group) const;
  void AddSet(TopicState& topic, int set);
  void AddChosenSet(TopicState& topic, int set);
  void AddIntroSet(TopicState& topic, int set);
  void LoadTakes(TopicState& topic);

  CommentaryIo& io_;
  SetState sets_[kCommentarySetCount];
  std::vector<int> order_;  // the shuffle table: each set's takes from its first entry on
  float groupWeight_[kGroups] = {};
  float groupUsage_[kGroups] = {};
  TopicState topics_[kTopics];
  int introPosition_ = 0;
};
