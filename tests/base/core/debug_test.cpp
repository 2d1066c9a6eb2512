#include "base/core/debug.hpp"

#include "base/sys/application.hpp"
#include "tests/support/harness.hpp"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// An application that records every debug line and where its text lay.
class RecordingApp : public sApplication {
public:
  void DebugPrint(const char* text) override
  {
    std::lock_guard<std::mutex> guard(lock);
    lines.emplace_back(text);
    buffers.push_back(text);
  }
  std::mutex lock;
  std::vector<std::string> lines;
  std::vector<const void*> buffers;
};

// Installs a recording application for one test and restores the old one.
class DebugPrint : public testing::Test {
protected:
  void SetUp() override
  {
    saved_ = sApp;
    sApp = &app;
  }
  void TearDown() override { sApp = saved_; }
  RecordingApp app;

private:
  sApplication* saved_ = nullptr;
};

// The text of the fatal error that `run` raises.
template <class F>
std::string FatalText(F run)
{
  try {
    run();
  } catch (const FatalError& fatal) {
    return fatal.what();
  }
  ADD_FAILURE() << "no fatal error";
  return {};
}

TEST_F(DebugPrint, FormatsAndPassesTheText)
{
  sDPrintF("value %d of %s\n", 3, "x");
  sDPrintFW(u"wide %s %d\n", u"t\u0141", 7);  // narrowing keeps the low byte
  ASSERT_EQ(app.lines.size(), 2u);
  EXPECT_EQ(app.lines[0], "value 3 of x\n");
  EXPECT_EQ(app.lines[1], "wide tA 7\n");
}

TEST_F(DebugPrint, LongTextIsCutTo1023Characters)
{
  const std::string text(1500, 'a');
  sDPrintF("%s", text.c_str());
  const std::u16string wide(1500, u'b');
  sDPrintFW(u"%s", wide.c_str());
  ASSERT_EQ(app.lines.size(), 2u);
  EXPECT_EQ(app.lines[0], std::string(1023, 'a'));
  EXPECT_EQ(app.lines[1], std::string(1023, 'b'));
}

// Another thread (the sound thread) prints into a buffer of its own.
TEST_F(DebugPrint, EachThreadHasItsOwnBuffer)
{
  sDPrintF("main");
  std::thread other([] { sDPrintF("other"); });
  other.join();
  ASSERT_EQ(app.lines.size(), 2u);
  EXPECT_EQ(app.lines[1], "other");
  EXPECT_NE(app.buffers[0], app.buffers[1]);
}

TEST(ConsolePrint, WritesToStandardOutput)
{
  testing::internal::CaptureStdout();
  sPrintF("console %x\n", 255);
  sPrintFW(u"wide %c\n", u'w');
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "console ff\nwide w\n");
}

// Without the engine's start, debug lines go to standard error.
TEST(DebugOutput, DefaultIsStandardError)
{
  sTextOutput routed = sSetDebugOutput(nullptr);
  testing::internal::CaptureStderr();
  sDPrintF("to the console %d\n", 5);
  std::string printed = testing::internal::GetCapturedStderr();
  sSetDebugOutput(routed);
  EXPECT_EQ(printed, "to the console 5\n");
}

// Without a handler the fatal exit that is set ends the error.
TEST(Fatal, WithoutAHandlerTheFatalExitEnds)
{
  sFatalHandler handler = sSetFatalHandler(nullptr);
  sSetFatalExit([](const char* message) { throw FatalError(std::string("exit: ") + message); });
  std::string text = FatalText([] { sFatal("no handler %d", 1); });
  sSetFatalExit(nullptr);
  sSetFatalHandler(handler);
  EXPECT_EQ(text, "exit: no handler 1");
}

TEST(Fatal, FormattedMessageReachesTheHandler)
{
  EXPECT_EQ(FatalText([] { sFatal("could not read %s (%d)", "packfile", 2); }), "could not read packfile (2)");
  // The fatal buffer holds 1023 characters and the terminator.
  const std::string text(2000, 'f');
  EXPECT_EQ(FatalText([&] { sFatal("%s", text.c_str()); }), std::string(1023, 'f'));
}

// Assertion texts are made once and handed on as they are: conversions in
// the file name, the condition or the message are printed, not read again.
TEST(Fatal, AssertionTextIsNotFormattedTwice)
{
  EXPECT_EQ(FatalText([] { sVerifyFailed(12, "dir/100%s_%d.cpp"); }), "\ndir/100%s_%d.cpp(12) : Assertion");
  EXPECT_EQ(FatalText([] { sVerifyFailedMessage("left %d%%", "i%size == 0", 7, "a%x.cpp"); }),
            "\na%x.cpp(7) : Assertion\nCondition failed: i%size == 0\nleft %d%%\n");
}

TEST(Fatal, AssertionMacrosNameTheCondition)
{
  int size = 3;
  EXPECT_FATAL(sVERIFY(size == 4), ") : Assertion");
  EXPECT_FATAL(sVERIFYMSG(7 % size == 0, "not a multiple"),
               ") : Assertion\nCondition failed: 7 % size == 0\nnot a multiple\n");
  EXPECT_NO_THROW(sVERIFY(size == 3));
}

TEST(Fatal, AssertionTextIsCutTo255Characters)
{
  const std::string file(400, 'p');
  std::string text = FatalText([&] { sVerifyFailed(1, file.c_str()); });
  EXPECT_EQ(text, "\n" + std::string(254, 'p'));
}

TEST(TextCollector, AppendsUntilFull)
{
  char* text = sClearTextBuffer();
  EXPECT_EQ(text, sGetTextBuffer());
  EXPECT_STREQ(text, "");
  sTextBufferPrintF("line %d\n", 1);
  sTextBufferPrintF("line %d\n", 2);
  EXPECT_STREQ(sGetTextBuffer(), "line 1\nline 2\n");

  // The collector holds 0xFFFF characters and the terminator; more is
  // dropped.
  sClearTextBuffer();
  const std::string chunk(0x3000, 'c');
  for (int i = 0; i < 8; i++)
    sTextBufferPrintF("%s", chunk.c_str());
  EXPECT_EQ(std::string(sGetTextBuffer()), std::string(0xFFFF, 'c'));
  sTextBufferPrintF("more");
  EXPECT_EQ(std::string(sGetTextBuffer()).size(), 0xFFFFu);
  EXPECT_STREQ(sClearTextBuffer(), "");
}

}  // namespace
