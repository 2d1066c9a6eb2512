#pragma once
// sSystem: the platform object for shell parameters, processor features,
// window and screen queries, console output, the memory-card file and
// quitting. It carries no data of its own: its state is the platform state.

#include <cstdint>

struct sIRect;
struct sControllerState;

class sSystem {
public:
  // Command line.
  void ParseShellParameters(const char* commandLine);
  // Value of the n-th (from 0) option of that name (case folded), or with a
  // null name the n-th positional word; null when there is none.
  const char* GetShellParameter(const char* name, int occurrence) const;
  bool HasShellParameter(const char* name) const;
  int GetShellParameterInt(const char* name, int occurrence, int fallback) const;

  // Window and screen.
  float GetAspect() const;
  void SetAspect(float aspect);
  void ResetWindow(int width, int height, int colourFormat);
  void SetWindowText(const char* text);
  void SetWindowSize(int width, int height);
  void SetStayActive(bool stay);
  void Invalidate();
  void GetScreenRect(sIRect& rect) const;
  void GetDisplaySize(int& width, int& height) const;
  uint32_t ResetTickClock();

  bool DefaultToGerman() const { return true; }
  uint32_t GetKeyModifiers() const;

  // Input snapshots. The mouse is index 0 only: false without a mouse or
  // for another index; true otherwise, also when the read failed (the record
  // then holds the type and the counts). A controller index outside the
  // controllers found is false; a failed read gives true with the type only.
  bool GetMouseState(int index, sControllerState& state) const;
  bool GetJoystickState(int index, sControllerState& state) const;
  // No effect on the PC; false.
  bool SetPadVibration(int pad, int actuator, int strength);
  bool InjectControllerState(const sControllerState& state);
  // The printable name of an engine key code into a text of kKeyNameSize
  // characters ("SHIFT-CTRL-A", "NUM-5", "BREAK-F1"); empty for 0.
  static constexpr int kKeyNameSize = 64;
  void GetKeyName(uint32_t key, char* text) const;
  void InitDone() {}
  void MemFlush(int flag, uint32_t colour)
  {
    (void)flag;
    (void)colour;
  }
  void Quit();

  void MessageBox(const char* text);
  bool AskYesNo(const char* text);

  // Debug line to the application's debug print (standard error before an
  // application exists); the engine's start makes it the debug output.
  static void DebugOut(const char* text);

  // The memory-card file "memcard.raw" in the user's data folder (the
  // install folder may be read-only, and tests must never find a player's
  // card); false when no data folder can be made or the path does not fit.
  static bool MemcardPath(char* path, int size);
  // Save writes the whole file atomically: 0 on success, -1 on failure.
  // Load reads up to `length` bytes: 0 on success with the count in
  // `bytesRead`, -1 when the file cannot be read whole (a missing file or a
  // short read).
  int MemcardSave(const void* buffer, int length, int slot, int slot2, const char* name);
  int MemcardSaveAlt(const void* buffer, int length, int slot, int slot2, const char* name);
  int MemcardLoad(void* buffer, int length, int* bytesRead = nullptr);
};

extern sSystem* sSys;

// Language of the user from the locale: German 3, US English 2, other
// English 1, French 4, Italian 5, Spanish 6, anything else 0.
int GetLanguage();
int GetLanguageFromLocale(const char* locale);
// Any of 0xE0000 sets all three shift bits; any of 0x300000 sets both
// control bits.
uint32_t JoinKeyModifiers(uint32_t key);
// Keeps the key and the release bit.
uint32_t StripKeyModifiers(uint32_t key);
