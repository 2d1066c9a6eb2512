/*
 * Answers option, window, memory-card and locale requests by passing them on to the parsed shell
 * slots, the shared platform state and the platform layer. Option queries scan the slots that
 * ParseShellParameters fills, so parsing comes first. A resize is only noted in the platform
 * state, while quitting also posts a close to the window. Saving and loading the card share one
 * path and report failure as -1.
 */
#include "base/sys/system.hpp"

#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/rect.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/shell_parameters.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/window.hpp"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

sSystem* sSys = nullptr;

namespace {

// Compares option names, folding only a-z.
bool SameName(const char* a, const char* b)
{
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
  for (; *a && *b; a++, b++)
    if (fold(*a) != fold(*b))
      return false;
  // At least one text has ended here, so equality means both did: "pad" against "pads" compares 0
  // with 's' and fails.
  return *a == *b;
}

bool SlotMatches(const sShellSlot& slot, const char* name)
{
  // A null name matches only slots without a name, the positional words, and never a named option.
  return name ? slot.name && SameName(slot.name, name) : !slot.name;
}

}  // namespace

void sSystem::ParseShellParameters(const char* commandLine)
{
  ParseShellLine(commandLine);
}

const char* sSystem::GetShellParameter(const char* name, int occurrence) const
{
  // The count drops only on a match, since && stops before it otherwise: with occurrence 1 the
  // first match lowers it to 0 and the second is returned.
  for (int i = 0; i < ShellSlotCount(); i++)
    if (SlotMatches(ShellSlot(i), name) && occurrence-- == 0)
      return ShellSlot(i).value;
  return nullptr;
}

bool sSystem::HasShellParameter(const char* name) const
{
  for (int i = 0; i < ShellSlotCount(); i++)
    if (SlotMatches(ShellSlot(i), name))
      return true;
  return false;
}

int sSystem::GetShellParameterInt(const char* name, int occurrence, int fallback) const
{
  const char* value = GetShellParameter(name, occurrence);
  if (!value || !*value)
    return fallback;
  char* end = nullptr;
  // Base 16 needs the 0x prefix; a plain leading zero stays decimal, so "010" gives 10, not 8.
  long parsed = std::strtol(value, &end, value[0] == '0' && (value[1] == 'x' || value[1] == 'X') ? 16 : 10);
  // Text left after the number, as in "12px", gives the fallback rather than 12.
  return end && *end == 0 ? int(parsed) : fallback;
}

float sSystem::GetAspect() const
{
  return sPlatform.aspect;
}

void sSystem::SetAspect(float aspect)
{
  sPlatform.aspect = aspect;
}

void sSystem::ResetWindow(int width, int height, int colourFormat)
{
  sPlatformState& p = sPlatform;
  // Acts in full screen only; a new colour format with the device's size unchanged has no effect.
  if (!(p.windowFlags & WF_FULLSCREEN) || (width == p.deviceWidth && height == p.deviceHeight))
    return;
  sDPrintF("Reset Window %d %d\n", width, height);
  p.clientWidth = width;
  p.clientHeight = height;
  p.colourFormat = colourFormat;
  p.deviceLost = DLS_RESIZE;
}

void sSystem::SetWindowText(const char* text)
{
  platform::SetWindowTitle(text);
}

void sSystem::SetWindowSize(int width, int height)
{
  if (!(sPlatform.windowFlags & WF_FULLSCREEN))
    platform::SetWindowSize(width, height);
}

void sSystem::SetStayActive(bool stay)
{
  if (stay)
    sPlatform.windowFlags |= WF_STAYACTIVE;
  else
    sPlatform.windowFlags &= ~WF_STAYACTIVE;
}

void sSystem::Invalidate()
{
  platform::Invalidate();
  sPlatform.holdFlag = true;
  sPlatform.holdCount = 16;
}

void sSystem::GetScreenRect(sIRect& rect) const
{
  rect = sIRect{0, 0, sPlatform.clientWidth, sPlatform.clientHeight};
}

void sSystem::GetDisplaySize(int& width, int& height) const
{
  width = sPlatform.deviceWidth;
  height = sPlatform.deviceHeight;
}

uint32_t sSystem::ResetTickClock()
{
  sPlatform.tickClock = platform::NowMs();
  return sPlatform.tickClock;
}

void sSystem::Quit()
{
  // Set before the close is posted, so the state already reads quitting when the close is handled.
  sPlatform.runState = RS_QUITTING;
  if (platform::WindowExists())
    platform::PostClose();
}

void sSystem::MessageBox(const char* text)
{
  platform::ShowMessageBox("Message", text);
}

bool sSystem::AskYesNo(const char* text)
{
  return platform::AskYesNo("Question", text);
}

bool sSystem::MemcardPath(char* path, int size)
{
  return platform::UserDataPath("memcard.raw", path, size);
}

// The slots and the name are ignored, so each save replaces the same file. A negative length is
// refused before the cast to size_t could make it huge.
int sSystem::MemcardSave(const void* buffer, int length, int, int, const char*)
{
  char path[4096];
  if (length < 0 || !MemcardPath(path, sizeof path))
    return -1;
  return SaveFile(path, buffer, size_t(length)) ? 0 : -1;
}

int sSystem::MemcardSaveAlt(const void* buffer, int length, int slot, int slot2, const char* name)
{
  return MemcardSave(buffer, length, slot, slot2, name);
}

int sSystem::MemcardLoad(void* buffer, int length, int* bytesRead)
{
  char path[4096];
  if (length < 0 || !MemcardPath(path, sizeof path))
    return -1;
  sFile* file = FileOpenRead(path);
  if (!file)
    return -1;
  // Up to `length` bytes; fewer than the file holds up to there is a
  // failed read, never a success over stale buffer bytes.
  uint64_t fileSize = 0;
  bool ok = platform::GetFileSize(file, fileSize);
  // Compared in 64 bits before narrowing: a 100-byte file gives 100 for length 256 and 64 for
  // length 64.
  size_t wanted = ok ? size_t(fileSize < uint64_t(length) ? fileSize : uint64_t(length)) : 0;
  ok = ok && FileRead(file, buffer, wanted);
  // Closed before the result is checked, so a failed read leaves no open file.
  FileClose(file);
  if (!ok)
    return -1;
  if (bytesRead)
    *bytesRead = int(wanted);
  return 0;
}

void sSystem::DebugOut(const char* text)
{
  if (sApp)
    sApp->DebugPrint(text);
  else
    sConsoleWrite(text, true);
}

int GetLanguageFromLocale(const char* locale)
{
  struct Prefix {
    const char* text;
    int language;
  };
  // The first matching prefix wins: US English before the other English.
  static const Prefix kLanguages[] = {
      {"de", 3}, {"en_US", 2}, {"en", 1}, {"fr", 4}, {"it", 5}, {"es", 6},
  };
  if (!locale)
    return 0;
  for (const Prefix& row : kLanguages)
    if (std::strncmp(locale, row.text, std::strlen(row.text)) == 0)
      return row.language;
  return 0;
}

int GetLanguage()
{
  // The same order of variables as the C library's message catalogue.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides, even when its language is unknown: LC_ALL=C gives 0
    // although LANG is de_DE.
    if (value && *value)
      return GetLanguageFromLocale(value);
  }
  return 0;
}

uint32_t JoinKeyModifiers(uint32_t key)
{
  if (key & 0xE0000)
    key |= 0xE0000;
  if (key & 0x300000)
    key |= 0x300000;
  return key;
}

uint32_t StripKeyModifiers(uint32_t key)
{
  // For example, 0x800E0041 becomes 0x80000041.
  return key & 0x8001FFFF;
}
