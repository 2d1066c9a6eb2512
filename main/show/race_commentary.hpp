#pragma once
// RaceCommentary: the commentary's side of the race effects object. It
// fills the commentary's race values and situation from the race, keeps
// the chance flags, and fires the topics on their
// triggers: the intro in the Intro phase, the ready and countdown topics
// after their delays, the running comments on the race's events, the
// finish, replay and results topics.

#include "main/show/commentary.hpp"

#include <cstdint>

class Game;
struct League;

// The intro's career opener, 1 to 48 rows after "05_00_", of the league's
// event at a calendar position: the special event by driver class and
// discipline, a regular one also by its stage in its series (the first,
// the last but one, or between); 0 when there is no event there.
int CareerOpener(League& league, int position, int discipline, int driverClass);

class RaceCommentary {
public:
  // Ready (or Start) speaks after this, the countdown after kCountdownMs,
  // the results after kResultsMs; ms in the phase.
  static constexpr int kReadyMs = 2500;
  static constexpr int kCountdownMs = 2000;
  static constexpr int kResultsMs = 1500;

  // `phaseMs` is the race effect's phase clock, which the triggers read.
  RaceCommentary(CommentaryIo& io, const int& phaseMs) : commentary(io), phaseMs_(phaseMs) {}

  // Counts the takes in the race's language (again when it changed), claims
  // the voice channel and preloads the intro.
  void Init(Game* game);
  void SetPhase(int phase);
  // The intro step and the triggers of the current phase.
  void Paint();
  void Exit();
  bool Speaking() { return commentary.Speaking(); }

  // The race situation as the race, its physics and its tracker hold it.
  CommentarySituation Situation() const;

  Commentary commentary;
  // The topic of the last take started and the phase clock then (-1 none).
  int lastTopic = -1;
  int lastTopicMs = -1;

private:
  bool Say(int topic);
  void UpdateRace();
  void PaintRunning();
  void FinishComment();
  // The split place comment of a checkpoint and its start-number follow-up.
  void SplitComment(int placeTopic);
  void SplitFollowUp();

  Game* game_ = nullptr;
  int countedLanguage_ = -1;
  const int& phaseMs_;
  int phase_ = -1;
  int introPaints_ = 0;
  uint8_t once_ = 0;
  // The rating comment's 20 % and the late-gate comment's 50 % chance,
  // drawn each run.
  uint8_t chance20_ = 0;
  uint8_t chance50_ = 0;
  uint8_t crashArmed_ = 0;
  uint8_t missFollowUp_ = 0;
  uint8_t finishFollowUp_ = 0;
  uint8_t splitFollowUp_ = 0;  // the start-number topic after a split place, or 0
  int spokenCheckpoint_ = 0;
};
