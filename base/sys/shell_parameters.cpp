/*
 * Splits a command line into words and pairs each option with the plain word that follows it. The
 * words are copied into one fixed text area and the slots point into it, so a pointer taken from a
 * slot is good only until the next ParseShellLine. Parsing stops quietly when the text area or the
 * slot table is full, keeping what was read so far.
 */
#include "base/sys/shell_parameters.hpp"

#include "base/core/debug.hpp"

namespace {

sShellSlot gSlots[kMaxShellSlots];
int gSlotCount = 0;
char gText[kShellTextSize];
int gTextUsed = 0;

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Copies a word of `length` characters into the text area; null when it no
// longer fits (the rest of the line is then ignored).
const char* StoreWord(const char* word, int length)
{
  // The extra 1 is the terminating zero.
  if (length + 1 > kShellTextSize - gTextUsed)
    return nullptr;
  char* stored = gText + gTextUsed;
  for (int i = 0; i < length; i++)
    stored[i] = word[i];
  stored[length] = 0;
  gTextUsed += length + 1;
  return stored;
}

// The option's value when none was given.
const char kBareValue[] = "1";

}  // namespace

void ParseShellLine(const char* line)
{
  gSlotCount = 0;
  gTextUsed = 0;
  const char* c = line ? line : "";
  while (*c) {
    if (IsBlank(*c)) {
      c++;
      continue;
    }
    const char* start;
    int length;
    // A dash counts only as the first character, so -5 is read as an option, while "-5" in quotes
    // is a plain word and can be a value.
    bool option = *c == '-';
    if (option) {
      start = ++c;
      while (*c && !IsBlank(*c))
        c++;
      length = int(c - start);
    } else if (*c == '"') {
      start = ++c;
      while (*c && *c != '"')
        c++;
      length = int(c - start);
      if (*c == '"')
        c++;
    } else {
      start = c;
      while (*c && !IsBlank(*c))
        c++;
      length = int(c - start);
    }
    const char* word = StoreWord(start, length);
    if (!word)
      break;
    sShellSlot* last = gSlotCount > 0 ? &gSlots[gSlotCount - 1] : nullptr;
    // For "-w 640 480", 640 becomes the value of w; w then has one, so 480 gets its own positional
    // slot.
    if (!option && last && last->name && !last->value) {
      last->value = word;
      continue;
    }
    if (gSlotCount == kMaxShellSlots)
      break;
    gSlots[gSlotCount++] = option ? sShellSlot{word, nullptr} : sShellSlot{nullptr, word};
  }
  for (int i = 0; i < gSlotCount; i++)
    if (gSlots[i].name && !gSlots[i].value)
      gSlots[i].value = kBareValue;

  if (gSlotCount > 0) {
    sDPrintF("Shell Parameters\n");
    for (int i = 0; i < gSlotCount; i++) {
      if (gSlots[i].name)
        sDPrintF("  -%s %s\n", gSlots[i].name, gSlots[i].value);
      else
        sDPrintF("  %s\n", gSlots[i].value);
    }
  }
}

int ShellSlotCount()
{
  return gSlotCount;
}

const sShellSlot& ShellSlot(int index)
{
  return gSlots[index];
}
