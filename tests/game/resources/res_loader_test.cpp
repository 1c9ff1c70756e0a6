// The loading screen: its script, pictures and texts written by the test; the states, the caption, the
// inlay, the progress picture and the plain bar read back from the frame, and the cursor while loading.
#include "game/resources/ResLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/util/a_string.h"
#include "platform/clock.h"
#include "game/shell/screen_fixture.h"

namespace {

using testing_support::hex;

constexpr uint32_t kGreen = 0xFF00C000;
constexpr uint32_t kRed = 0xFFC00000;

// The screen's window with every control; the progress control is not where the picture is drawn.
const char* const kFullScript = R"(
fontlist
{
  typewriter_2 gui:mono.ini
}
window LoadingScreen
{
  AreaRect 0 0 1024 768
  widget progress
  {
    AreaRect 10 10 100 20
  }
  widget ColoredInlay
  {
    AreaRect 0 0 50 50
  }
  widget InvNumber
  {
    AreaRect 400 100 200 30
  }
}
)";

class ResLoaderTest : public shell_test::ScreenTest {
 protected:
  void TearDown() override {
    plat::useManualClock(false);
    loader.reset();
    gui.reset();
    res.reset();
    ScreenTest::TearDown();
  }

  // The screen, the resource manager, the GUI server (unless withoutGui), the files of the loading
  // screen with the script given, one picture queued for the next batch, and an initialised loader.
  void build(const std::string& script, uint16_t w = 1024, uint16_t h = 768, bool fullscreen = false,
             bool withoutGui = false) {
    makeScreen(w, h, fullscreen);
    aFileServer& fs = app.fileServer();
    fs.setAssign("gui", dir.path() + "gui/");
    fs.setAssign("images", dir.path() + "images/");
    fs.setAssign("language", dir.path() + "lang/");
    res = std::make_unique<CResManager>();
    if (!withoutGui) gui = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());

    // The progress picture: twice as wide as the progress control, green on its left half.
    picture("images/LoadingScreen/progress.bmp", 200, 20, [](uint32_t x, uint32_t) { return x < 100 ? kGreen : kRed; });
    text("images/LoadingScreen/_images.list", "progress.bmp 8888 8888\n");
    text("lang/Text/Main.txt", "prologue \"Prologue\"\ninvestigation \"Investigation\"\n");
    res->GetLocaleServer()->loadFile("language:Text/Main.txt", "");
    std::string ini = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = glyphs.bmp\n\n[Charlist]\n";
    for (unsigned c = 32; c < 127; ++c) ini += string_format("%X = 0 0 10 20 0 0\n", c);
    text("gui/mono.ini", ini);
    solid("gui/glyphs.bmp", 16, 16, 0xFFFFFFFF);
    text("gui/LoadingScreen.agui", script);

    loader = std::make_unique<CResLoader>();
    loader->Init(res.get());
    // The batch the loading screen will drive: four pictures of one size. Each takes 200 ms of a manual
    // clock, so that a step (100 ms) loads one of them: the loaded fraction grows by a quarter a step.
    std::string list;
    for (int i = 0; i < kBatch; ++i) {
      solid(string_format("images/dot%d.bmp", i), 4, 4, 0xFFFFFFFF);
      list += string_format("dot%d.bmp 8888 8888\n", i);
    }
    text("images/_images.list", list);
    res->GetImageManager()->AddListToTask("images:_images.list", "", "");
    plat::useManualClock(true);
    res->GetImageManager()->SetLoadCallback([](const void*) { plat::advanceManualClock(200000000ull); });
  }
  static constexpr int kBatch = 4;

  // Show, then the batch begins.
  void startLoading(int32_t investigation = -1) {
    loader->Show(investigation);
    loader->StartLoading();
    ASSERT_EQ(loader->GetState(), CResLoader::Loading);
  }

  void render() {
    frame([&] { loader->Render(); });
  }

  std::unique_ptr<CResManager> res;
  std::unique_ptr<GUI::Server> gui;
  std::unique_ptr<CResLoader> loader;
};

TEST_F(ResLoaderTest, InitLoadsTheScreenAndHidesItsWindow) {
  build(kFullScript);
  EXPECT_EQ(loader->GetState(), CResLoader::Ready);
  ASSERT_NE(loader->GetWindow(), nullptr);
  EXPECT_EQ(loader->GetWindow()->GetName(), "LoadingScreen");
  EXPECT_FALSE(loader->GetWindow()->IsVisible(true));
  EXPECT_FALSE(loader->IsVisible());
  ASSERT_NE(loader->GetProgressWidget(), nullptr);
  ASSERT_NE(loader->GetInlay(), nullptr);
  ASSERT_NE(loader->GetCaption(), nullptr);
  EXPECT_EQ(loader->GetProgressWidth(), 100);
  EXPECT_EQ(loader->GetProgressHeight(), 20);
  // The screen's pictures are loaded at once and not queued again for the next batch.
  EXPECT_TRUE(res->GetImageManager()->HasImage("progress", "LoadingScreen"));
  EXPECT_EQ(res->GetImageManager()->GetTasks().size(), size_t(kBatch));  // only the test's own batch
  loader->Init(res.get());  // only once
  EXPECT_FALSE(log->contains("already loaded"));
}

TEST_F(ResLoaderTest, CaptionNamesThePrologueOrTheInvestigation) {
  build(kFullScript);
  struct Case {
    int32_t number;
    bool visible;
    const wchar_t* text;
  };
  for (const Case& c : {Case{-1, false, L""}, Case{0, true, L"Prologue"}, Case{3, true, L"Investigation 3"}}) {
    GUI::Widget* caption = loader->GetCaption();
    caption->SetText(L"");
    caption->SetAlpha(0.7f);
    loader->Show(c.number);
    EXPECT_EQ(loader->GetState(), CResLoader::Shown);
    EXPECT_TRUE(loader->IsVisible());
    EXPECT_EQ(caption->IsVisible(true), c.visible) << c.number;
    EXPECT_EQ(caption->GetText(), c.text) << c.number;
    EXPECT_FLOAT_EQ(caption->GetAlpha(true), 0.0f);
    if (c.visible) EXPECT_EQ(caption->GetFont(true), gui->GetFont("typewriter_2"));
    EXPECT_EQ(loader->GetProgressWidget()->GetAreaRect().width, 0);
    EXPECT_EQ(loader->GetProgressWidget()->GetAreaRect().height, 20);
    EXPECT_FLOAT_EQ(loader->GetInlay()->GetAlpha(true), 1.0f);
    loader->Hide();
    EXPECT_FALSE(loader->IsVisible());
    EXPECT_EQ(loader->GetState(), CResLoader::Shown);  // hiding keeps the state
    // Back to state 1 through a loading, so that Show is accepted again.
    loader->StartLoading();
    while (loader->Update(0.04f) != CResLoader::Ready) {
    }
  }
}

TEST_F(ResLoaderTest, TheCaptionFadesInWithinAQuarterSecondAndTheInlayOutWithTheLoading) {
  build(kFullScript);
  startLoading(2);
  EXPECT_FLOAT_EQ(loader->GetInlay()->GetAlpha(true), 1.0f);
  for (int i = 1; i <= kBatch; ++i) {
    EXPECT_EQ(loader->Update(0.0625f), CResLoader::Loading);
    EXPECT_FLOAT_EQ(res->GetLoadingProgress(), 0.25f * float(i));
    EXPECT_FLOAT_EQ(loader->GetFade(), 0.25f * float(i));
    EXPECT_FLOAT_EQ(loader->GetCaption()->GetAlpha(true), 0.25f * float(i));
    EXPECT_FLOAT_EQ(loader->GetInlay()->GetAlpha(true), 1.0f - 0.25f * float(i));
  }
  // The caption is opaque after a quarter second; the inlay transparent exactly when everything is
  // loaded, which the next update reports.
  EXPECT_TRUE(res->IsLoadingFinished());
  EXPECT_EQ(loader->Update(0.0625f), CResLoader::Loaded);
  EXPECT_FLOAT_EQ(loader->GetInlay()->GetAlpha(true), 0.0f);
}

TEST_F(ResLoaderTest, TheFadeStopsAtOne) {
  build(kFullScript);
  startLoading(1);
  loader->Update(0.3f);
  EXPECT_FLOAT_EQ(loader->GetFade(), 1.0f);
  EXPECT_FLOAT_EQ(loader->GetCaption()->GetAlpha(true), 1.0f);
}

TEST_F(ResLoaderTest, LoadingEndedIsReportedOnceAndShowIsIgnoredWhileLoading) {
  build(kFullScript);
  EXPECT_EQ(loader->Update(0.04f), CResLoader::Ready);  // nothing before a loading
  loader->StartLoading();                                 // only after Show
  EXPECT_EQ(loader->GetState(), CResLoader::Ready);
  startLoading(0);
  loader->Show(5);
  EXPECT_EQ(loader->GetState(), CResLoader::Loading);
  EXPECT_EQ(loader->GetCaption()->GetText(), L"Prologue");
  std::vector<int32_t> states;
  for (int i = 0; i < kBatch + 4; ++i) states.push_back(loader->Update(0.04f));
  EXPECT_EQ(states, (std::vector<int32_t>{3, 3, 3, 3, 4, 1, 1, 1}));
  // Show is accepted again in state 4.
  startLoading(-1);
  while (loader->Update(0.04f) != CResLoader::Loaded) {
  }
  loader->Show(4);
  EXPECT_EQ(loader->GetState(), CResLoader::Shown);
  EXPECT_EQ(loader->GetCaption()->GetText(), L"Investigation 4");
}

TEST_F(ResLoaderTest, TheProgressPictureIsCutToTheLoadedFractionAtItsFixedPlace) {
  build(kFullScript);
  const plat::Rect around{250, 550, 300, 100};
  loader->Show(-1);
  render();
  EXPECT_EQ(coverage(around, 0xFF000000), plat::Rect{});  // shown: the window only
  loader->StartLoading();
  render();
  EXPECT_EQ(coverage(around, 0xFF000000), plat::Rect{});  // nothing loaded yet: width 0
  for (int width : {25, 50, 75, 100}) {
    loader->Update(0.04f);
    render();
    EXPECT_EQ(coverage(around, 0xFF000000), (plat::Rect{293, 590, width, 20}));
  }
  EXPECT_EQ(hex(pixel(392, 609)), hex(kGreen));  // the picture's own width (200) is not reached
  while (loader->Update(0.04f) != CResLoader::Loaded) {
  }
  render();
  EXPECT_EQ(coverage(around, 0xFF000000), (plat::Rect{293, 590, 100, 20}));
  EXPECT_EQ(coverage({0, 680, 1024, 60}, 0xFF000000), plat::Rect{});  // no plain bar
  loader->Hide();
  render();
  EXPECT_EQ(coverage(around, 0xFF000000), plat::Rect{});  // hidden window: no picture
  loader->Update(0.04f);
  render();
  EXPECT_EQ(coverage({0, 0, 1024, 768}, 0xFF000000), plat::Rect{});  // state 1 draws nothing
}

struct PlainBarCase {
  const char* name;
  const char* script;
  bool withoutGui;
  bool window;
};

class PlainBarTest : public ResLoaderTest, public ::testing::WithParamInterface<PlainBarCase> {};

TEST_P(PlainBarTest, WithoutTheWindowOrItsProgressControlAPlainBarIsDrawn) {
  const PlainBarCase& c = GetParam();
  build(c.script, 1024, 768, false, c.withoutGui);
  EXPECT_EQ(loader->GetState(), CResLoader::Ready);
  EXPECT_EQ(loader->GetWindow() != nullptr, c.window);
  EXPECT_EQ(loader->GetProgressWidget(), nullptr);
  startLoading(3);
  render();
  EXPECT_EQ(coverage({0, 680, 1024, 60}, 0xFF000000), (plat::Rect{0, 700, 1024, 30}));  // the outline
  EXPECT_EQ(hex(pixel(512, 715)), "FF000000");  // nothing loaded yet
  loader->Update(0.04f);
  render();
  EXPECT_EQ(coverage({1, 701, 1022, 28}, 0xFF000000), (plat::Rect{1, 701, 255, 28}));  // a quarter filled
  EXPECT_EQ(hex(pixel(100, 715)), "FFFFFFFF");
  while (loader->Update(0.04f) != CResLoader::Loaded) {
  }
  render();
  EXPECT_EQ(hex(pixel(512, 715)), "FF00A000");
  EXPECT_EQ(hex(pixel(0, 700)), "FF00A000");
  EXPECT_EQ(coverage({200, 500, 300, 150}, 0xFF000000), plat::Rect{});  // no progress picture
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlainBarTest,
    ::testing::Values(PlainBarCase{"NoGuiServer", kFullScript, true, false},
                      PlainBarCase{"NoWindow", "window Elsewhere\n{\n  AreaRect 0 0 10 10\n}\n", false, false},
                      PlainBarCase{"NoProgressControl", "window LoadingScreen\n{\n  AreaRect 0 0 1024 768\n}\n", false,
                                   true}),
    [](const ::testing::TestParamInfo<PlainBarCase>& info) { return std::string(info.param.name); });

TEST_F(ResLoaderTest, InFullScreenTheCursorIsHiddenWhileLoadingAndShownAfter) {
  build(kFullScript, 64, 48, true);
  ASSERT_TRUE(graph->isFullscreen());
  startLoading();
  EXPECT_TRUE(input->isMouseShared());
  for (int i = 0; i < kBatch; ++i) {
    EXPECT_EQ(loader->Update(0.04f), CResLoader::Loading);
    EXPECT_FALSE(input->isMouseShared());
  }
  EXPECT_EQ(loader->Update(0.04f), CResLoader::Loaded);
  EXPECT_TRUE(input->isMouseShared());
}

TEST_F(ResLoaderTest, InAWindowTheCursorIsShownWhileLoading) {
  build(kFullScript);
  input->createMouse(false, false);
  startLoading();
  EXPECT_FALSE(input->isMouseShared());  // not before the loading steps
  loader->Update(0.04f);
  EXPECT_TRUE(input->isMouseShared());
}

}  // namespace
