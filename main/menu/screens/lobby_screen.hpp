#pragma once
// The lobby of a network game (84): the joined players, the chat, the
// ready button and the start of each race of the game. It reads the
// session of the application's client; the host's session decides when a
// race starts, and every ready player then starts it here.

#include "main/menu/menu_screen.hpp"

#include <cstdint>
#include <string>

class NetGameClient;
class NetGameSession;

class LobbyScreen : public MenuScreen {
public:
  static constexpr int kChatUnits = 1041;
  static constexpr int kEntryUnits = 81;
  static constexpr uint32_t kFarewellMs = 3000;
  // The chat entry leaves room for the sender tag and a margin.
  static constexpr float kChatWidth = 422, kTagMargin = 20;

  LobbyScreen();
  void OnEnter() override;
  // Both modal flags of the GUI cleared.
  void OnLeave() override;
  void OnFrame() override;

  // The ready button is enabled: always for a player who does not host
  // and after the first race; for the host once at least one other player
  // is present and every present one is ready.
  bool CanToggleReady() const;
  static bool CanToggleReady(const NetGameSession* session, int self, bool hosting);
  // The status box to show: the client's state, and "disconnected" (3)
  // once the host has ended the game.
  static int Status(const NetGameClient& client, const NetGameSession& session);
  // The race of the session's round in race mode 5, for the player of
  // client id `self`: the field, the series (built on round 0), the
  // options; the race is requested.
  void StartRace(NetGameSession& session, int self);
  // The entry width the chat line leaves after the sender tag of the names.
  static float ChatEntryWidth(const char16_t* first, const char16_t* last);
  // The lobby's text (kChatUnits): the race due (or that none is), then
  // the players' chat lines in the order the host wrote them, '#' after
  // each.
  static void ChatText(const NetGameSession* session, char16_t* text);
  // The line of a slot in the players' panel: "First Last", " ready" when
  // it is; empty for an absent player.
  static std::u16string PlayerLine(const NetGameSession& session, int slot);

  char16_t chatText[kChatUnits] = {};
  char16_t chatEntry[kEntryUnits] = {};
  uint32_t leaveTime = 0;
  uint8_t raceStarted = 0;
  uint8_t leaveAsked = 0;
  uint8_t farewell = 0;  // the host's farewell runs since leaveTime

private:
  void DrawPlayers(const NetGameSession& session) const;
  void DrawActionButton(NetGameSession& session, int self);
  void DrawStatus(const NetGameClient* client, const NetGameSession* session, bool hasId);
  void RunLeave();
  void RunChatEntry(NetGameSession& session, int self);
};
