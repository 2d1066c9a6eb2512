#include "base/sys/system.hpp"

#include "base/sys/application.hpp"

#include <cstring>
#include <unistd.h>

sSystem* sSys = nullptr;

void sSystem::DebugOut(const char* text)
{
  if (sApp)
    sApp->DebugPrint(text);
  else
    ConsoleWrite(text, true);
}

void sSystem::ConsoleWrite(const char* text, bool error)
{
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = write(error ? 2 : 1, text, left);
    if (n <= 0)
      break;
    text += n;
    left -= size_t(n);
  }
}
