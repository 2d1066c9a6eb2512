#pragma once
// Player profiles: the list (60), a new profile's pages in the order 61
// (skill level), 64 (look and nation), 65 (athlete values), 66 (talents)
// and 62 (names, then the profile is added), editing or deleting a
// profile (63) and choosing the profile other screens use (67). A
// creation works on the free slot after the last profile; only the
// confirmed leave of 62 counts it, so a cancel on any page changes
// nothing.

#include "main/app/driver_record.hpp"
#include "main/menu/menu_screen.hpp"

// The registry indices of the profile screens.
enum ProfileScreen : int {
  kProfilesScreen = 60,
  kLevelScreen = 61,
  kCreateScreen = 62,
  kEditScreen = 63,
  kLookScreen = 64,
  kValuesScreen = 65,
  kTalentsScreen = 66,
  kSelectScreen = 67,
};

// The starting money of a new profile at skill level 0 to 2.
int StartingMoney(int level);
// The menu's level table's points of skill level 0 to 2; 0 for a level the
// table does not hold (it is empty until the career's tables are read).
int LevelTablePoints(int level);

// The name fields of a profile page: both empty is refused.
struct NameFields {
  char16_t first[kNameLength] = {};
  char16_t last[kNameLength] = {};
  int editing = -1;  // -1 none; 0 or 1 typed into; kKeyboard the name keyboard
  uint8_t valid = 0;

  static constexpr int kKeyboard = 2;
  void Load(const DriverRecord& driver);
  // Both names into the driver, cut to its fields.
  void Store(DriverRecord& driver) const;
  bool Editing() const { return editing >= 0; }
  // One frame of the two fields and of an edit under way; true in the
  // frame an edit ends with both names empty.
  bool Frame();
  // Opens the name keyboard on name 0 or 1.
  void StartKeyboard(int name);
};

class ProfilesScreen : public MenuScreen {
public:
  static constexpr int kChooseFirstBox = 1, kFullBox = 2;

  ProfilesScreen();
  // The row becomes the profile chosen on 67, checked against the count.
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int selected = 0;
  uint8_t toCareer = 0;  // the career sent the player here: leave goes back there
  uint8_t creating = 0;  // a creation started here and runs on its pages

private:
  void StartCreation();
  void DrawList();
};

class ProfilePage61Screen : public MenuScreen {
public:
  ProfilePage61Screen();
  void OnFrame() override;
};

// The working data of a creation. Prepare starts one; the first entry
// gives the unspent points to the talents (a quarter of them each, the
// rest one each from the first); every entry puts the chosen level in
// place of the driver's star count, which a cancelled leave restores.
class ProfileCreateScreen : public MenuScreen {
public:
  static constexpr int kCreateBox = 3, kCareerBox = 4, kEmptyNamesBox = 666;
  static constexpr int kStartingPoints = 5;

  ProfileCreateScreen();
  // Clears the working data and makes the slot after the last profile a
  // new profile with the starting points.
  void Prepare();
  void OnEnter() override;
  // Unless cancelled (and while fewer than 12 exist) the profile is added.
  void OnLeave() override;
  void OnFrame() override;

  DriverProfile* profile = nullptr;
  NameFields names;
  int level = 0;
  int savedStars = 0;
  int points = 0;
  uint8_t cancelled = 1;
  uint8_t firstEntry = 1;

private:
  void AddProfile();
};

class ProfileEditScreen : public MenuScreen {
public:
  static constexpr int kDeleteBox = 1, kInCareerBox = 2, kEmptyNamesBox = 666;

  ProfileEditScreen();
  void Load(int index);
  void OnFrame() override;

  int index = 0;
  NameFields names;

private:
  void RequestDelete();
  void Delete();
};

class ProfilePage64Screen : public MenuScreen {
public:
  ProfilePage64Screen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int nation = 0;
  int suit = 0;
  uint8_t confirmed = 0;
};

class ProfilePage65Screen : public MenuScreen {
public:
  ProfilePage65Screen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t confirmed = 0;
};

class ProfilePage66Screen : public MenuScreen {
public:
  ProfilePage66Screen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int saved[4] = {};
  uint8_t confirmed = 0;
};

class ProfileSelectScreen : public MenuScreen {
public:
  ProfileSelectScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  // The chosen index after a check against the profile count: 0 when it
  // names no profile (a delete may have shifted the list).
  int CheckedChoice();
  // A delete of profile `deleted`: the choice follows its profile, or is
  // cleared when that was the one deleted.
  void ProfileDeleted(int deleted);

  int chosen = 0;
  int working = 0;
  uint8_t confirmed = 0;
};
