/*
 * Scans the process's status text for its VmRSS line and turns the kB there into megabytes.
 */
#include "tests/main/app/resident_memory.hpp"

#include <cstdio>

double ResidentMb()
{
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status)
    return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
      break;
  std::fclose(status);
  return double(kb) / 1024.0;
}
