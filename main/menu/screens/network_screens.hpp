#pragma once
// The network screens before the lobby: the player's names (78), the game
// setup with its race list (79), the race editor (80), the host's own join
// (81), the server search (82), the player configuration (83, which no
// screen leads to) and the driver choice (85). They configure the
// application's network fields; the lobby (84) runs the game.

#include "main/menu/menu_screen.hpp"
#include "main/menu/screens/lobby_screen.hpp"

#include <cstdint>

class NetGameSession;
class NetSessionRecord;
class sNetBrowser;
class sNetMessage;

// The names' text entries and the address entry hold this many units.
constexpr int kNetEntryUnits = 60;

// A new client over a copy of the template session, joining the address;
// it replaces the application's client, sends the player's names and
// driver choice, and the lobby opens.
void JoinNetGame(const char* address);
// The network names and address into the game data's 8-bit fields, cut to
// fit and terminated.
void SaveNetNames();
void SaveNetAddress(const char* address);

class NetworkScreen : public MenuScreen {
public:
  static constexpr int kEmptyNamesBox = 666;  // the state word of the box
  enum Edit { kNoEdit = 0, kFirstName = 2, kLastName = 3 };

  NetworkScreen();
  void OnEnter() override;
  void OnFrame() override;

  int editState = kNoEdit;
  uint8_t namesValid = 0;
  char16_t nameBuffer[kNetEntryUnits] = {};

private:
  void DrawNames();
  void RunNameEntry();
};

class NetworkSetupScreen : public MenuScreen {
public:
  NetworkSetupScreen();
  void OnEnter() override;
  void OnFrame() override;

  // The list's buttons.
  void AddRace();
  void EditRace();
  void DeleteRace();
  // The host over a copy of the template session; then screen 81.
  void CreateGame();

  uint8_t settingsMode = 0;
  uint8_t firstEntry = 0;
  int nameEdit = 0;
  int helpIndex = -1;  // an InfoText position; -1 none
  int selectedRace = 0;

private:
  void DrawButtons(NetSessionRecord& record);
  void DrawGameName(NetSessionRecord& record);
  void DrawRaceTable(const NetGameSession& session, float top, float height);
  void DrawPlayerSettings(NetSessionRecord& record);

  char16_t nameBuffer_[16] = {};  // the game name while it is edited
};

class NetworkPage80Screen : public MenuScreen {
public:
  NetworkPage80Screen();
  void OnFrame() override;
  // Writes the edit into the template's race list unless it was cancelled.
  void OnLeave() override;
  // Before the screen opens: a new race (league, discipline and venue 0)
  // or the current race of the application.
  void Setup(int race, bool isNew);

  int venuePosition = 0;
  int venue = 0;
  int league = 0;
  int discipline = 0;
  int raceIndex = 0;
  uint8_t newRace = 0;
};

class NetworkConnectScreen : public MenuScreen {
public:
  NetworkConnectScreen();
  void OnFrame() override;
};

class ServerSearchScreen : public MenuScreen {
public:
  static constexpr int kRows = 12;

  ServerSearchScreen();
  ~ServerSearchScreen() override;
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;
  // The LAN-search button: no selection, the broadcast address for this
  // visit and in the saved data, a new search.
  void SearchLocalNetwork();

  int addressEdit = 0;
  char16_t addressBuffer[kNetEntryUnits] = {};
  sNetBrowser* browser = nullptr;
  NetSessionRecord* decoded = nullptr;  // a browser entry's record
  sNetMessage* selectedServer = nullptr;
  int selectedRow = -1;

private:
  // The browser's entries whose session record decodes, at most kRows.
  int ListServers(int* entries);
  void DrawServerTable(const int* entries, int count, float top, float height);
  void SelectServer(int entry, int row);
  void ReleaseSelection();
  void Release();
};

class NetworkPlayerScreen : public MenuScreen {
public:
  NetworkPlayerScreen();
  void OnFrame() override;
};

class NetworkPage85Screen : public MenuScreen {
public:
  NetworkPage85Screen();
  void OnFrame() override;
};
