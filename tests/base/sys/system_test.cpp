// sSystem: the command line, processor features, language and key
// modifiers, and the window requests.
#include "base/sys/cpu_detect.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/shell_parameters.hpp"
#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"
#include "tests/base/sys/recording_app.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Checks the system layer without opening a window: splitting and looking up the command line,
// processor flags, language, key modifiers, window requests and the memory card. Most tests feed
// tables of inputs to one function and compare the results; the processor test replaces the real
// instruction with canned answers. Window requests are checked through the global sPlatform, which
// those tests reset first. Slots() writes the parsed command line as one string, options as
// -name=value; and bare words as value; so that a whole line compares at once.
std::string Slots()
{
  std::string text;
  for (int i = 0; i < ShellSlotCount(); i++) {
    const sShellSlot& slot = ShellSlot(i);
    text += slot.name ? std::string("-") + slot.name + "=" : std::string();
    // A std::string must not be built from a null pointer, so a missing value gets a visible text.
    text += slot.value ? slot.value : "(null)";
    text += ";";
  }
  return text;
}

TEST(ShellParameters, LinesSplitIntoOptionsAndWords)
{
  struct Case {
    const char* line;
    const char* slots;
  };
  // An option takes the next word as its value, or 1 if there is none. A word starting with a dash
  // is always an option, so -d -5 gives two options and no negative number. Quotes keep spaces
  // together, an unclosed quote runs to the end of the line, and an empty pair is still a word.
  const Case cases[] = {
      {"", ""},
      {"-a -b", "-a=1;-b=1;"},
      {"-d 4000", "-d=4000;"},
      {"-n \"two words\"", "-n=two words;"},
      {"-x 1 word", "-x=1;word;"},
      {"word -f", "word;-f=1;"},
      {"  \t-s\r\n-f  ", "-s=1;-f=1;"},
      {"-n \"open quote", "-n=open quote;"},
      {"\"\" -p", ";-p=1;"},
      {"-d -5", "-d=1;-5=1;"},
  };
  RecordingApp app;
  AppScope scope(&app);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ParseShellLine(c.line);
    EXPECT_EQ(Slots(), c.slots);
  }
}

TEST(ShellParameters, LimitsCutTheLine)
{
  RecordingApp app;
  AppScope scope(&app);
  std::string line;
  // 70 options are meant to be more than the table holds; those beyond kMaxShellSlots are dropped.
  for (int i = 0; i < 70; i++)
    line += "-o" + std::to_string(i) + " ";
  ParseShellLine(line.c_str());
  EXPECT_EQ(ShellSlotCount(), kMaxShellSlots);

  // The option before the long word keeps its default value 1. The word itself and the -b after it
  // are lost.
  std::string longWord(5000, 'w');
  ParseShellLine(("-a " + longWord + " -b").c_str());
  EXPECT_EQ(Slots(), "-a=1;") << "a word that does not fit ends the line";
}

TEST(ShellParameters, LookupFoldsCaseAndCountsOccurrences)
{
  RecordingApp app;
  AppScope scope(&app);
  sSystem system;
  // "first" and "abc" are taken as values of -F and -y, which leaves "second" as the only bare
  // word.
  system.ParseShellParameters("-F first -x 0x1F -x 12 -y abc second");
  EXPECT_TRUE(system.HasShellParameter("f"));
  EXPECT_FALSE(system.HasShellParameter("s"));
  // Occurrences count from 0, so index 1 is the second -x and index 2 does not exist. A null name
  // looks up the bare words in the same way.
  EXPECT_STREQ(system.GetShellParameter("x", 1), "12");
  EXPECT_EQ(system.GetShellParameter("x", 2), nullptr);
  EXPECT_STREQ(system.GetShellParameter(nullptr, 0), "second");
  EXPECT_EQ(system.GetShellParameter(nullptr, 1), nullptr);
  // Hexadecimal is understood: 0x1F is 31. The last argument is returned both for a value that is
  // no number and for an option that is not there.
  EXPECT_EQ(system.GetShellParameterInt("x", 0, -1), 31);
  EXPECT_EQ(system.GetShellParameterInt("y", 0, -1), -1);
  EXPECT_EQ(system.GetShellParameterInt("z", 0, 7), 7);
  EXPECT_NE(app.debug.find("Shell Parameters\n"), std::string::npos);
}

TEST(ShellParameters, JoinedArgumentsParseBack)
{
  const char* argv[] = {"kandrell2006", "-f", "-n", "two words", "", "x"};
  char line[256];
  // The program's name in argv[0] is left out. Words with spaces and empty words get quotes, since
  // they would otherwise split or vanish when parsed again.
  sJoinCommandLine(6, const_cast<char**>(argv), line, sizeof line);
  EXPECT_STREQ(line, "-f -n \"two words\" \"\" x");
  char small[8];
  sJoinCommandLine(6, const_cast<char**>(argv), small, sizeof small);
  // Eight bytes hold seven characters and the terminator, so the line is cut and stays terminated.
  EXPECT_EQ(std::strlen(small), 7u);
}

// Canned answers of the identification instruction.
struct CannedCpu {
  // Twelve characters, handed out four at a time in three registers.
  const char* vendor;
  uint32_t leaf1Edx;
  bool hasExtended;
  uint32_t extendedEdx;
};
// The detection takes a plain function that gets no extra data, so the answers reach CannedCpuid
// through this global. It has to be set before each detection.
const CannedCpu* gCpu = nullptr;

bool CannedCpuid(uint32_t leaf, platform::CpuidResult& out)
{
  out = {};
  if (leaf == 0) {
    // The highest standard leaf on offer is 1.
    out.eax = 1;
    // The instruction returns the vendor name in the order ebx, edx, ecx.
    std::memcpy(&out.ebx, gCpu->vendor, 4);
    std::memcpy(&out.edx, gCpu->vendor + 4, 4);
    std::memcpy(&out.ecx, gCpu->vendor + 8, 4);
  } else if (leaf == 1) {
    out.edx = gCpu->leaf1Edx;
  } else if (leaf == 0x80000000u) {
    // Leaf 0x80000000 reports the highest extended leaf. Its own number as the answer means that
    // 0x80000001 is not available.
    out.eax = gCpu->hasExtended ? 0x80000001u : 0x80000000u;
  } else if (leaf == 0x80000001u) {
    out.edx = gCpu->extendedEdx;
  }
  return true;
}

TEST(DetectCpu, FlagsFromTheIdentification)
{
  struct Case {
    CannedCpu cpu;
    uint32_t flags;
  };
  const uint32_t all1 = 1u << 4 | 1u << 15 | 1u << 23 | 1u << 25 | 1u << 26;
  const uint32_t allExt = 1u << 22 | 1u << 30 | 1u << 31;
  // SSE alone also brings CPU_MMX2. Extended bits count only if the extended leaf is reported: in
  // the last row all are set but unreachable, and the result is 0. The vendor matters too: with
  // the same bits set, AuthenticAMD gets 0xFF and GenuineIntel one flag less.
  const Case cases[] = {
      {{"GenuineIntel", 0, false, 0}, 0},
      {{"GenuineIntel", 1u << 4, false, 0}, CPU_RDTSC},
      {{"GenuineIntel", 1u << 25, false, 0}, CPU_SSE | CPU_MMX2},
      {{"GenuineIntel", all1, true, allExt}, 0x3F | CPU_3DNOW},
      {{"AuthenticAMD", all1, true, allExt}, 0xFF},
      {{"AuthenticAMD", 0, true, 1u << 22}, CPU_MMX2},
      {{"AuthenticAMD", 0, false, allExt}, 0},
  };
  for (const Case& c : cases) {
    gCpu = &c.cpu;
    EXPECT_EQ(DetectCpuFlags(CannedCpuid), c.flags) << c.cpu.vendor << " " << c.cpu.leaf1Edx;
  }
  // This call asks the real processor, so only a flag that is sure to be there is checked.
  DetectCpu();
  EXPECT_TRUE(sCpuFlags & CPU_SSE2) << "every 64-bit processor has SSE2";
}

TEST(DetectCpu, PrintNamesEveryFlag)
{
  RecordingApp app;
  AppScope scope(&app);
  PrintCpuFlags(0x41);
  EXPECT_NE(app.debug.find(" CMOVE 3DNOW\n"), std::string::npos) << app.debug;
}

TEST(System, LanguageFromTheLocale)
{
  struct Case {
    const char* locale;
    int language;
  };
  // English is split by country, 2 for US and 1 for GB. A locale that names no known language
  // gives 0, as do an empty string and null.
  const Case cases[] = {
      {"de_DE.UTF-8", 3}, {"en_US.UTF-8", 2}, {"en_GB.UTF-8", 1}, {"fr_FR", 4},
      {"it_IT", 5},       {"es_ES", 6},       {"C", 0},           {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetLanguageFromLocale(c.locale), c.language) << c.locale;
  EXPECT_EQ(GetLanguageFromLocale(nullptr), 0);
}

TEST(System, KeyModifiers)
{
  struct Case {
    uint32_t key, joined, stripped;
  };
  // Joining widens one modifier bit to its whole group: 0x40000 becomes 0xE0000 and 0x200000
  // becomes 0x300000. Stripping removes those groups as well as 0x400000 and 0x30000000, but keeps
  // 0x80000000 and 0x10000, which belong to the key itself.
  const Case cases[] = {
      {0x41, 0x41, 0x41},
      {0x40041, 0xE0041, 0x41},
      {0x200041, 0x300041, 0x41},
      {0x80400041u, 0x80400041u, 0x80000041u},
      {0x30010005, 0x30010005, 0x10005},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinKeyModifiers(c.key), c.joined) << std::hex << c.key;
    EXPECT_EQ(StripKeyModifiers(c.key), c.stripped) << std::hex << c.key;
  }
}

TEST(System, ResetWindowOnlyInFullScreenAndForANewSize)
{
  RecordingApp app;
  AppScope scope(&app);
  sSystem system;
  // sPlatform is global and would otherwise carry over the state of earlier tests.
  sPlatform = sPlatformState{};
  sPlatform.deviceWidth = 800;
  sPlatform.deviceHeight = 600;

  system.ResetWindow(1024, 768, 0);
  EXPECT_EQ(sPlatform.deviceLost, DLS_USABLE) << "windowed: nothing";

  sPlatform.windowFlags = WF_FULLSCREEN;
  system.ResetWindow(800, 600, 0);
  EXPECT_EQ(sPlatform.deviceLost, DLS_USABLE) << "same size: nothing";

  // The call only records the wish: it marks the device for a resize and stores the new client
  // size and colour format. The device size changes later, when the device is reset.
  system.ResetWindow(1024, 768, 2);
  EXPECT_EQ(sPlatform.deviceLost, DLS_RESIZE);
  EXPECT_EQ(sPlatform.clientWidth, 1024);
  EXPECT_EQ(sPlatform.colourFormat, 2);
  EXPECT_EQ(sPlatform.deviceWidth, 800) << "the device keeps its size until the reset";
  EXPECT_NE(app.debug.find("Reset Window"), std::string::npos);
}

TEST(System, QuitStopsTheRunAndInvalidateHoldsTheTimer)
{
  sSystem system;
  sPlatform = sPlatformState{};
  sPlatform.runState = RS_RUNNING;
  // Invalidate holds back the next 16 timer messages; the window procedure counts them down.
  system.Invalidate();
  EXPECT_TRUE(sPlatform.holdFlag);
  EXPECT_EQ(sPlatform.holdCount, 16);
  system.Quit();
  EXPECT_EQ(sPlatform.runState, RS_QUITTING);
}

}  // namespace

namespace {

TEST(Memcard, SavesAtomicallyAndReadsBackWhatIsThere)
{
  RecordingApp app;
  AppScope scope(&app);
  sSystem system;
  const char first[] = "first card image";
  // The length includes the terminating zero, so what is read back is a complete string.
  ASSERT_EQ(system.MemcardSave(first, int(sizeof first), 0, 0, "BLA"), 0);

  char buffer[64];
  // A filler other than zero makes sure that the terminator found below came from the card.
  std::memset(buffer, 0x55, sizeof buffer);
  int read = -1;
  ASSERT_EQ(system.MemcardLoad(buffer, int(sizeof buffer), &read), 0);
  EXPECT_EQ(read, int(sizeof first)) << "a card shorter than the buffer reports its own length";
  EXPECT_STREQ(buffer, first);

  char small[4];
  ASSERT_EQ(system.MemcardLoad(small, int(sizeof small), &read), 0);
  EXPECT_EQ(read, 4) << "at most the buffer's length is read";

  const char second[] = "second";
  // Both save calls write the same card. The second image is shorter, and reading back only its
  // own length shows that nothing of the first is left behind it.
  ASSERT_EQ(system.MemcardSaveAlt(second, int(sizeof second), 0, 0, "BLA"), 0);
  ASSERT_EQ(system.MemcardLoad(buffer, int(sizeof buffer), &read), 0);
  EXPECT_EQ(read, int(sizeof second));
  EXPECT_STREQ(buffer, second);

  // The card lives in the test's own data folder, never a player's.
  const char* home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(home) / "kandrell2006" / "memcard.raw"));
  // Removing the card gives the failed read below its missing file and leaves nothing for the next
  // run.
  std::filesystem::remove(std::filesystem::path(home) / "kandrell2006" / "memcard.raw");
  EXPECT_EQ(system.MemcardLoad(buffer, int(sizeof buffer), &read), -1) << "a missing card is a failed read";
  // A negative length is refused with -1.
  EXPECT_EQ(system.MemcardSave(first, -1, 0, 0, "BLA"), -1);
}

}  // namespace
