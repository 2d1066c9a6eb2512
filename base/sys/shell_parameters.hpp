#pragma once
// The shell parameters: the command line split into options ("-name" with
// an optional value; a bare option has the value "1") and positional words.

constexpr int kMaxShellSlots = 64;
constexpr int kShellTextSize = 4096;

struct sShellSlot {
  const char* name;   // null for a positional word
  const char* value;  // null until a value is given
};

// Clears the tables and parses the line; prints the result when any slot
// exists.
void ParseShellLine(const char* commandLine);
int ShellSlotCount();
const sShellSlot& ShellSlot(int index);
