// The program: joins the command line and runs the engine's start-up.
#include "base/sys/startup.hpp"

int main(int argc, char** argv)
{
  static char commandLine[4096];
  sJoinCommandLine(argc, argv, commandLine, sizeof commandLine);
  return sWinMain(commandLine);
}
