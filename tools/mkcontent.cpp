// mkcontent OUTDIR: writes the install folder the game runs from.
// mkcontent --check OUTDIR: loads every file back through the game's own
// readers and names any that fails.
#include "tools/content/content_check.hpp"
#include "tools/content/commentary_content.hpp"
#include "tools/content/content_generators.hpp"
#ifdef KANDRELL_ESPEAK
#include "tools/espeak_voice.hpp"
#endif

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
  std::fprintf(stderr, "usage: mkcontent OUTDIR\n       mkcontent --check OUTDIR\n");
  return 2;
}

// Runs the generators in table order, all adding to one ContentOutput, and writes the folder only
// after the last has returned. Returns the process's exit status.
int Make(const char* folder)
{
  auto start = std::chrono::steady_clock::now();
#ifdef KANDRELL_ESPEAK
  // Has to come before the generators run; the voice is null when espeak-ng did not start.
  SetCommentaryVoice(StartEspeakVoice());
#endif
  ContentOutput out;
  for (int i = 0; i < kContentGeneratorCount; i++) {
    std::printf("mkcontent: [%d/%d] %s\n", i + 1, kContentGeneratorCount, kContentGenerators[i].what);
    // Shows the row before its generator starts, even when stdout is a buffered pipe.
    std::fflush(stdout);
    auto rowStart = std::chrono::steady_clock::now();
    kContentGenerators[i].make(out);
    std::printf("mkcontent:   %s %.2f s\n", kContentGenerators[i].what,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - rowStart).count());
  }
  std::printf("mkcontent: writing %s\n", folder);
  if (!out.Write(folder))
    return 1;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("mkcontent: done, %.1f MB of files before packing, in %.1f s\n", double(out.FileBytes()) / 1e6, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    int failures = CheckContent(argv[2]);
    if (failures)
      std::fprintf(stderr, "mkcontent --check: %d file(s) failed\n", failures);
    else
      std::printf("mkcontent --check: every file loads\n");
    // The count is not returned itself: an exit status keeps only its low 8 bits, so 256 failures
    // would read as success.
    return failures ? 1 : 0;
  }
  // A leading '-' is refused, so --check without a folder prints the usage instead of creating a
  // folder of that name.
  if (argc != 2 || argv[1][0] == '-')
    return Usage();
  return Make(argv[1]);
}
