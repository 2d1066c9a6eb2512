// The options screens driven as a player drives them, at 1024x768 with a
// game pad: start keeps an edit and back drops it on each editing page,
// "res.sav" only for a changed size (and a failed write said), the
// language shown at once and given back, a key row waiting for its key.
#include "base/core/files.hpp"
#include "main/app/game_app.hpp"
#include "main/app/screen_size_file.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/options_screens.hpp"
#include "platform/files.hpp"
#include "tests/main/menu/screen_suite.hpp"
#include "tests/support/harness.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int kHub = 72, kGraphics = 73, kSound = 74, kGame = 75, kController = 76, kCredits = 77;
constexpr float kCornerX = 56, kMiddleY = 521, kLowerY = 561;
constexpr float kOkX = 616, kBoxY = 344;
// The middle of the first key row.
constexpr float kRowX = 400, kFirstRowY = 233;
constexpr uint32_t kEscape = 27;

class Options : public ScreenSuite {
protected:
  static void SetUpTestSuite() { StartHarness("options_screens", true); }
  static void TearDownTestSuite() { StopHarness(); }
  void SetUp() override
  {
    ScreenSuite::SetUp();
    GoTo(kHub);
  }
  template <class Screen>
  static Screen& At(int index)
  {
    return static_cast<Screen&>(*menu().Screen(index));
  }
  static std::string ScreenSizeFile()
  {
    char path[4096];
    EXPECT_TRUE(platform::UserDataPath("res.sav", path, sizeof path));
    return path;
  }
};

TEST_F(Options, StartKeepsAnEditAndBackDropsItOnEveryEditingPage)
{
  GameData& data = menu().data;
  const struct {
    int screen;
    const char* shot;
    std::function<void()> edit;
    std::function<bool()> kept;
  } pages[] = {
      {kGraphics, "73_graphics", [] { At<GraphicsOptionsScreen>(kGraphics).detail[2].i = 3; },
       [&] { return data.options.detail[2].i == 3; }},
      {kSound, "74_sound", [] { At<SoundOptionsScreen>(kSound).edited.menuMusic = 0.25f; },
       [&] { return data.options.volume.menuMusic == 0.25f; }},
      {kGame, "75_game", [] { At<GameOptionsScreen>(kGame).flags[2] ^= 1; },
       [&, before = data.options.flags[2]] { return data.options.flags[2] != before; }},
      {kController, "76_controller", [] { At<ControllerOptionsScreen>(kController).edited[0].keys[0] = 'q'; },
       [&] { return data.keys[0].keys[0] == 'q'; }},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.screen);
    data.options.detail[0].i = 0;
    data.options.detail[2].i = 0;
    GoTo(page.screen);
    Shot(page.shot);
    page.edit();
    ClickAndSettle(kCornerX, kMiddleY);
    EXPECT_EQ(harness->Current(), kHub);
    EXPECT_FALSE(page.kept()) << "back";
    GoTo(page.screen);
    page.edit();
    ClickAndSettle(kCornerX, kLowerY);
    EXPECT_EQ(harness->Current(), kHub);
    EXPECT_TRUE(page.kept()) << "start";
  }
  Shot("72_options");
  GoTo(kCredits);
  harness->Frame(400);  // the credits scroll in from below
  Shot("77_credits");
}

// The volumes are heard while they are edited; back gives the old ones
// back to the menu as well.
TEST_F(Options, VolumesAreHeardAtOnceAndBackRestoresThem)
{
  const int music = menu().musicVolume;
  GoTo(kSound);
  auto& sound = At<SoundOptionsScreen>(kSound);
  sound.edited.menuMusic = 0.5f;
  sound.edited.raceMusic = 0.0f;
  harness->Frame();
  EXPECT_EQ(menu().musicVolume, 0x8000);
  EXPECT_EQ(sound.edited.on[4], 0) << "a silent channel is off";
  ClickAndSettle(kCornerX, kMiddleY);
  EXPECT_EQ(menu().musicVolume, music);
  EXPECT_NE(menu().data.options.volume.menuMusic, 0.5f);
}

TEST_F(Options, TheScreenSizeIsKeptOnlyWhenItChangedAndAFailedWriteIsSaid)
{
  const std::string file = ScreenSizeFile();
  const int size = sGameApp->ScreenSizeIndex();
  std::filesystem::remove(file);
  auto& graphics = At<GraphicsOptionsScreen>(kGraphics);

  GoTo(kGraphics);
  ClickAndSettle(kCornerX, kLowerY);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the size did not change";

  GoTo(kGraphics);
  graphics.sizeIndex = 2;
  ClickAndSettle(kCornerX, kLowerY);
  EXPECT_EQ(sGameApp->ScreenSizeIndex(), 2);
  int kept = -1;
  EXPECT_TRUE(LoadScreenSizeIndex(kept));
  EXPECT_EQ(kept, 2);

  // A folder in the file's place: the write fails, the size holds.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  GoTo(kGraphics);
  graphics.sizeIndex = 3;
  harness->Click(kCornerX, kLowerY);
  harness->Frame();
  EXPECT_EQ(harness->ScreenState(kGraphics), GraphicsOptionsScreen::kSaveFailedBox);
  EXPECT_EQ(sGameApp->ScreenSizeIndex(), 3);
  const WidgetReport* box = harness->FindWidget(GetText(380));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->kind, -2);
  ClickAndSettle(kOkX, kBoxY);
  EXPECT_EQ(harness->Current(), kHub);
  std::filesystem::remove(file);
  EXPECT_TRUE(sGameApp->ChangeScreenSize(size));
}

TEST_F(Options, TheLanguageShowsAtOnceAndBackGivesTheOldOneBack)
{
  GameData& data = menu().data;
  const int language = data.options.language;
  const TextTable* before = sCurrentTexts;
  GoTo(kGame);
  At<GameOptionsScreen>(kGame).language = 1 - language;
  harness->Frame();
  EXPECT_NE(sCurrentTexts, before) << "shown at once";
  EXPECT_EQ(menu().race.language, 1 - language);
  ClickAndSettle(kCornerX, kMiddleY);
  EXPECT_EQ(sCurrentTexts, before);
  EXPECT_EQ(data.options.language, language);

  GoTo(kGame);
  At<GameOptionsScreen>(kGame).language = 1 - language;
  ClickAndSettle(kCornerX, kLowerY);
  EXPECT_EQ(data.options.language, 1 - language);
  EXPECT_NE(sCurrentTexts, before);
  GoTo(kGame);
  At<GameOptionsScreen>(kGame).language = language;
  ClickAndSettle(kCornerX, kLowerY);
  EXPECT_EQ(sCurrentTexts, before);
}

// A row waits with "???" until a key (or, on a pad page, a button) comes;
// the menu's cancel key ends the wait and changes nothing.
TEST_F(Options, AKeyRowWaitsUntilAKeyComesAndTheCancelKeyEndsTheWait)
{
  auto& keys = At<ControllerOptionsScreen>(kController);
  const KeyBindings before = menu().data.keys[0];
  GoTo(kController);
  const std::u16string first = keys.BindingText(0);
  harness->Click(kRowX, kFirstRowY);
  EXPECT_EQ(keys.waiting, 0);
  harness->Frame(20);
  EXPECT_EQ(keys.BindingText(0), u"???");
  Shot("76_controller_waiting");
  harness->Tap(kEscape);
  harness->Frame();
  EXPECT_EQ(keys.waiting, -1);
  EXPECT_EQ(keys.BindingText(0), first);
  EXPECT_EQ(harness->Current(), kController) << "the cancel key does not leave the page";

  harness->Click(kRowX, kFirstRowY);
  harness->Frame();
  harness->Tap('q');
  EXPECT_EQ(keys.waiting, -1);
  EXPECT_EQ(keys.edited[0].keys[0], 'q');

  // The race pad page: its first row takes the next pad button.
  keys.page = 1;
  harness->Frame();
  harness->Click(kRowX, kFirstRowY);
  harness->Frame(3);
  EXPECT_EQ(keys.BindingText(0), u"???");
  harness->PadButton(3, true);
  harness->Frame();
  harness->PadButton(3, false);
  harness->Frame();
  EXPECT_EQ(keys.waiting, -1);
  EXPECT_EQ(keys.edited[0].pad[1], 3);
  ClickAndSettle(kCornerX, kMiddleY);
  EXPECT_EQ(menu().data.keys[0].pad[1], before.pad[1]) << "back drops the new bindings";
  EXPECT_EQ(menu().data.keys[0].keys[0], before.keys[0]);
}

}  // namespace
