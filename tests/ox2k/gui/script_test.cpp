/*
 * Loads GUI scripts into a server and checks the widgets, styles, cursors and regions they build,
 * along with the messages they log. ScriptTest mounts the test data directory under an assign and
 * loads a full test screen. StyleTest renders a generated picture through a style's nine parts and
 * samples pixels. The other tests write small scripts to a temporary directory, load them, and
 * inspect hit tests, drawing and cursor hand-off. Many checks compare logged text word for word,
 * so any change to a message must be made here too.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "ox2k/gui/a_mouseCursor.h"
#include "ox2k/gui/a_region.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_style.h"
#include "ox2k/gui/a_window.h"

namespace gui_test {
namespace {

class ScriptTest : public GuiTest {
 protected:
  void load() {
    // The assign must exist before LoadScript, because the script path and its includes are named
    // through the "guitest:" prefix.
    app.fileServer().setAssign("guitest", testing_support::dataDir() + "gui/");
    server->LoadScript("guitest:screen.agui");
  }
};

TEST_F(ScriptTest, TestScreenBuildsTheTree) {
  load();
  auto* main = dynamic_cast<GUI::Window*>(root->GetChild("MAIN"));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetAreaRect(), aRect(10, 20, 200, 100));
  EXPECT_TRUE(main->GetDrag());
  EXPECT_EQ(main->GetTag(), 1);                 // the first template of the name holds
  EXPECT_FLOAT_EQ(main->GetAlpha(true), 1.0f);  // the ignored second "caption" set it
  EXPECT_EQ(main->GetNormalStyle(), server->GetStyle("frame"));
  EXPECT_EQ(main->GetHotkeyCode(), 0x3C);
  EXPECT_EQ(main->GetHotkeyModifiers(), 2u);

  GUI::Widget* title = main->GetChild("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetTag(), 9);  // the later template wins
  EXPECT_EQ(title->GetText(), L"Harbour   Office");
  EXPECT_TRUE(title->IsStatic());

  // A widget given no name in the script is found under the generated name auto0000.
  GUI::Widget* autoNamed = main->GetChild("auto0000");
  ASSERT_NE(autoNamed, nullptr);
  EXPECT_EQ(autoNamed->GetTag(), 1);

  GUI::Widget* plain = main->GetChild("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetText(), L"Harbour Office");
  EXPECT_EQ(plain->GetCursorName(), "ff80ff80");

  // None of these three is found from the root. Broken failed to be created, and the log checks
  // below show that LostChild and InsideStyle were never even attempted.
  EXPECT_EQ(root->GetChild("Broken", true), nullptr);
  EXPECT_EQ(root->GetChild("LostChild", true), nullptr);
  EXPECT_EQ(root->GetChild("InsideStyle", true), nullptr);
  auto* picture = dynamic_cast<GUI::StaticImage*>(main->GetChild("Picture"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetAreaRect().width, 0);

  // The block left open at the end is never ended: its widget, half made, is left out, and the script
  // says where the block began: the file's line 52, two blank lines above it.
  EXPECT_EQ(root->GetChild("Open", true), nullptr);
  ASSERT_FALSE(server->GetErrors().empty());
  // The unclosed-block error is raised only once the whole file has been read, so it is the last
  // error in the list.
  const aScriptLoader::ScriptError& unclosed = server->GetErrors().back();
  EXPECT_EQ(unclosed.path, "guitest:screen.agui");
  EXPECT_EQ(unclosed.line, 52);
  EXPECT_EQ(unclosed.what, "block not closed by the end of \"guitest:screen.agui\"");
  EXPECT_TRUE(log->hasLine("Server - widget 'Open' left out: its block is not closed"));

  const std::string path = "guitest:screen.agui";
  // Started and finished are both logged even though the script holds errors: parsing goes on past
  // them.
  EXPECT_TRUE(log->hasLine("GUI script '" + path + "' parsing started"));
  EXPECT_TRUE(log->hasLine("GUI script '" + path + "' parsing finished"));
  EXPECT_TRUE(log->hasLine("Server - style 'Frame' already exists"));
  EXPECT_TRUE(log->hasLine("Server - template 'caption' already exists"));
  EXPECT_TRUE(log->hasLine("WidgetFactory::NewWidget - cannot create widget 'Broken' of unregistered class 'button'"));
  EXPECT_TRUE(log->hasLine("WidgetFactory::NewWidget - cannot create widget 'Inner' of unregistered class 'style'"));
  EXPECT_TRUE(log->hasLine("Server - invalid template parameter 1"));
  EXPECT_FALSE(log->contains("LostChild"));
  EXPECT_FALSE(log->contains("InsideStyle"));
}

TEST_F(ScriptTest, ResourceBlocksAndTheirMessages) {
  testing_support::TempDir dir;
  // The script holds a style, a cursor and a template with no name, a cursor C that repeats c in
  // another case, and a region list that names r twice. It ends with a widget whose template
  // parameters are unknown and unclosed.
  testing_support::writeFile(dir.file("a.agui"),
                             "style\n{\n}\ncursor\n{\n}\ntemplate\n{\n}\ncursor c\n{\nNumFrames 2\n}\ncursor C\n{\n}\n"
                             "regionlist\n{\nr " +
                                 dir.file("none.bmp") +
                                 "\nr x\nshort\n}\n"
                                 "widget ww <missing> <x\n{\nRegion r\nFont nofont\nSoundMove s\n}\n");
  server->LoadScript(dir.file("a.agui"));
  EXPECT_TRUE(log->hasLine("Server - style name not specified in section header"));
  EXPECT_TRUE(log->hasLine("Server - mouse cursor name not specified in section header"));
  EXPECT_TRUE(log->hasLine("Server. Template name not specified section header"));
  EXPECT_TRUE(log->hasLine("Server - mouse cursor 'C' already exists"));
  EXPECT_TRUE(log->hasLine("Server - region with name 'r' already exists"));
  EXPECT_TRUE(log->hasLine("Server::ApplyTemplate - template 'missing' not found"));
  EXPECT_TRUE(log->hasLine("Server - invalid template parameter 2"));
  EXPECT_TRUE(log->hasLine("Server::GetFont - font 'nofont' not found!"));
  EXPECT_TRUE(log->hasLine("Server::NewSound - sound 's' not found!"));
  // The region is kept although its file failed, and hits nothing.
  GUI::Widget* w = root->GetChild("ww");
  ASSERT_NE(w, nullptr);
  // Looking up "R" finds the region named "r", so region names match in any case.
  EXPECT_EQ(w->GetRegion(), server->GetRegion("R"));
  EXPECT_NE(w->GetRegion(), nullptr);
  // The region's file does not exist, so its mask is empty and no point hits.
  EXPECT_FALSE(w->HitTestLocal(0, 0));
  EXPECT_NE(server->GetMouseCursor("c"), nullptr);
  EXPECT_EQ(server->GetMouseCursor("none"), nullptr);
  EXPECT_TRUE(log->hasLine("Server::GetMouseCursor - mouse cursor 'none' not found!"));
  // Drawing asks for fonts, images and sounds every frame: a missing one is logged once per name.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(server->GetFont("nofont"), nullptr);
    EXPECT_EQ(server->NewSound("s"), nullptr);
    EXPECT_EQ(server->GetImage("noimage"), nullptr);
  }
  EXPECT_EQ(log->countLines("Server::GetFont - font 'nofont' not found!"), 1u);
  EXPECT_EQ(log->countLines("Server::NewSound - sound 's' not found!"), 1u);
  EXPECT_EQ(log->countLines("GUI::Server::GetImage - image \"noimage\" not found!"), 1u);
  // The once-per-name rule is per name: a new missing font is still logged.
  EXPECT_EQ(server->GetFont("otherfont"), nullptr);
  EXPECT_TRUE(log->hasLine("Server::GetFont - font 'otherfont' not found!"));
}

// A window whose block a cut script never closes would look whole without the half that was cut: it is
// left out with its children, and whoever needs it is told where the scripts are damaged. A later script
// builds under the root again.
TEST_F(ScriptTest, AWindowWhoseBlockIsNotClosedIsLeftOut) {
  testing_support::TempDir dir;
  const std::string a = dir.file("a.agui"), b = dir.file("b.agui");
  testing_support::writeFile(a, "window Whole\n{\n AreaRect 0 0 10 10\n}\nwindow Cut\n{\n AreaRect 0 0 10 10\n"
                                " widget Part\n {\n  AreaRect 1 1 2 2\n");
  testing_support::writeFile(b, "window Later\n{\n AreaRect 0 0 10 10\n}\n");
  server->LoadScript(a);
  server->LoadScript(b);
  ASSERT_NE(root->GetChild("Whole"), nullptr);
  EXPECT_EQ(root->GetChild("Cut", true), nullptr);
  EXPECT_EQ(root->GetChild("Part", true), nullptr);
  ASSERT_NE(root->GetChild("Later"), nullptr);
  // Later is a direct child of the root, so the open blocks of a left no parent behind for b to
  // attach to.
  EXPECT_EQ(root->GetChild("Later")->GetParent(), root);
  EXPECT_TRUE(log->hasLine("Error in script \"" + a + "\", line 5: block not closed by the end of \"" + a + "\""));
  EXPECT_TRUE(log->hasLine("Server - widget 'Part' left out: its block is not closed"));
  EXPECT_TRUE(log->hasLine("Server - widget 'Cut' left out: its block is not closed"));

  // The list is empty until a window is reported missing. The description then names every script
  // loaded so far and each damaged one, with its line and reason.
  EXPECT_TRUE(server->GetMissingWindows().empty());
  server->NoteMissingWindow("Cut", "CDialogCut");
  ASSERT_EQ(server->GetMissingWindows().size(), 1u);
  EXPECT_EQ(server->DescribeMissingWindow(server->GetMissingWindows()[0]),
            "window 'Cut' of CDialogCut is missing from the GUI scripts '" + a + "', '" + b + "'; damaged: '" + a +
                "' at line 5 (block not closed by the end of \"" + a + "\")");
}

// A 90 × 60 picture: 30 × 20 cells, each a colour of its own.
class StyleTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Cell colours: red is x / 30 * 80 + 40 and green is y / 20 * 80 + 40, so each channel is 40,
    // 120 or 200. For example, pixel (45, 25) lies in cell (1, 1), which is red 120 and green 120.
    const std::string path = png("frame.png", picture(90, 60, [](uint32_t x, uint32_t y) {
                                   return 0xFF000000u | (x / 30 * 80 + 40) << 16 | (y / 20 * 80 + 40) << 8;
                                 }));
    images->LoadFile(dir.path(), "frame.png 8888 8888", "");
  }
  // Each call writes a style named s0, s1 and so on, so repeated calls add new styles instead of
  // clashing with an existing name.
  GUI::Style* style(const std::string& body) {
    testing_support::writeFile(dir.file("s.agui"), "style s" + std::to_string(n) + "\n{\n" + body + "\n}\n");
    server->LoadScript(dir.file("s.agui"));
    // The lookup uses the current n, and n then moves on for the next call.
    return server->GetStyle("s" + std::to_string(n++));
  }
  int n = 0;
};

TEST_F(StyleTest, AutoSliceDropsTheRemainder) {
  // The slice rectangle 100 × 50 gives parts of 100 / 3 = 33 by 50 / 3 = 16, dropping the
  // remainder. So Right starts at x 66, y 16, and BottomRight at y 32.
  GUI::Style* s = style("Image frame\nAutoSlice 0 0 100 50\nEdgeGlobal stretch\nFillType tile");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetPart(GUI::Style::TopLeft), aRect(0, 0, 33, 16));
  EXPECT_EQ(s->GetPart(GUI::Style::Right), aRect(66, 16, 33, 16));
  EXPECT_EQ(s->GetPart(GUI::Style::BottomRight), aRect(66, 32, 33, 16));
  EXPECT_EQ(s->GetPart(GUI::Style::Bottom), aRect(33, 32, 33, 16));
  EXPECT_FALSE(log->contains("Style::MakeFromScript"));
}

TEST_F(StyleTest, MissingTypesAreLoggedAndOnlyCornersRead) {
  // No edge or fill types are given: each type is logged as invalid with an empty value, and of
  // the parts given only the corner is kept.
  GUI::Style* s = style("Image frame\nTopLeft 0 0 30 20\nTop 30 0 30 20\nInterior 30 20 30 20");
  ASSERT_NE(s, nullptr);
  for (const char* key : {"EdgeLeft", "EdgeTop", "EdgeRight", "EdgeBottom"})
    EXPECT_TRUE(log->hasLine(std::string("Style::MakeFromScript - invalid ") + key + " = ''"));
  EXPECT_TRUE(log->hasLine("Style::MakeFromScript - invalid FillType = ''"));
  EXPECT_EQ(s->GetPart(GUI::Style::TopLeft), aRect(0, 0, 30, 20));
  EXPECT_EQ(s->GetPart(GUI::Style::Top), aRect());
  EXPECT_EQ(s->GetPart(GUI::Style::Interior), aRect());
  // An unknown edge type leaves None, while "TILE" is accepted as Tile, so fill type names match
  // in any case.
  GUI::Style* bad = style("EdgeGlobal wobble\nFillType TILE");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(log->hasLine("Style::MakeFromScript - invalid EdgeType = 'wobble'"));
  EXPECT_EQ(bad->GetFillType(), GUI::Style::Tile);
  EXPECT_EQ(bad->GetEdgeType(0), GUI::Style::None);
}

TEST_F(StyleTest, NineSliceDrawsCornersUnscaledAndStretchesEdges) {
  // "all" slices the 90 × 60 picture into 30 × 20 parts. The minimum size is two corners: 60 × 40.
  GUI::Style* s = style("Image frame\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetMinWidth(), 60);
  EXPECT_EQ(s->GetMinHeight(), 40);
  // The destination is 150 × 100 at (10, 10). The corners take 30 × 20 at each end, so the top
  // edge covers x 40 to 129, and the interior covers 40 to 129 by 30 to 89.
  frame([&] { s->Draw(aRect(10, 10, 150, 100), 0xFFFFFFFF); });
  auto cell = [](int i, int j) { return 0xFF000000u | uint32_t(i * 80 + 40) << 16 | uint32_t(j * 80 + 40) << 8; };
  EXPECT_EQ(pixel(10, 10), cell(0, 0));
  EXPECT_EQ(pixel(39, 29), cell(0, 0));
  EXPECT_EQ(pixel(40, 10), cell(1, 0));  // top edge stretched from 40 to 130
  EXPECT_EQ(pixel(129, 10), cell(1, 0));
  EXPECT_EQ(pixel(130, 10), cell(2, 0));  // top-right corner at x + w − 30
  EXPECT_EQ(pixel(80, 60), cell(1, 1));   // interior
  EXPECT_EQ(pixel(159, 109), cell(2, 2));
  // x 160 lies just past the right border of the drawn area, so the cleared black shows.
  EXPECT_EQ(pixel(160, 60), 0xFF000000u);
}

TEST_F(StyleTest, NarrowDestinationDrawsNoTopEdge) {
  GUI::Style* s = style("Image frame\nAutoSlice all\nEdgeGlobal tile\nFillType none");
  ASSERT_NE(s, nullptr);
  // At width 50, below the 60 minimum, the top-right corner starts at x 20 and overlaps the left
  // one. Pixel 25 therefore shows cell (2, 0), red 200 and green 40.
  frame([&] { s->Draw(aRect(0, 0, 50, 100), 0xFFFFFFFF); });
  // Corners overlap; between them in the top row no edge is drawn: only corner colours.
  EXPECT_EQ(pixel(25, 5), 0xFF000000u | 200u << 16 | 40u << 8);  // the right corner drawn last
  EXPECT_EQ(pixel(5, 50), 0xFF000000u | 40u << 16 | 120u << 8);  // left edge tiled
}

TEST_F(StyleTest, TiledEdgesShowTheSourceFromItsStart) {
  GUI::Style* s = style("Image frame\nAutoSlice all\nEdgeGlobal tile\nFillType tile");
  ASSERT_NE(s, nullptr);
  frame([&] { s->Draw(aRect(0, 0, 100, 60), 0xFFFFFFFF); });
  // Interior 40 × 20 from x 30: one full 30-wide tile, then a 10-wide one starting at the source's left.
  EXPECT_EQ(pixel(30, 30), 0xFF000000u | 120u << 16 | 120u << 8);
  EXPECT_EQ(pixel(65, 30), 0xFF000000u | 120u << 16 | 120u << 8);
}

TEST_F(GuiTest, StaticImageTakesTheImageSizeAndItsTint) {
  // Left half is opaque white; the right half has alpha 0x64, which is 100.
  png("pic.png", picture(20, 10, [](uint32_t x, uint32_t) { return x < 10 ? 0xFFFFFFFFu : 0x64FFFFFFu; }));
  images->LoadFile(dir.path(), "pic.png 8888 8888", "");
  testing_support::writeFile(dir.file("a.agui"),
                             "staticimage pic\n{\nNormalImage pic\nColor 80ff0000\nAreaRect 5 5 0 0\n"
                             "TransparentAlpha 128\n}\nwidget under\n{\nAreaRect 0 0 100 100\n}\n");
  testing_support::writeFile(dir.file("b.agui"), "");
  server->LoadScript(dir.file("a.agui"));
  auto* pic = dynamic_cast<GUI::StaticImage*>(root->GetChild("pic"));
  ASSERT_NE(pic, nullptr);
  // A zero width and height in AreaRect are replaced by the image's 20 × 10 size.
  EXPECT_EQ(pic->GetAreaRect(), aRect(5, 5, 20, 10));
  // under was added later, so it lies above: move the picture up.
  pic->MoveToFront();
  root->RemoveFromDrawOrder(pic);
  root->InsertIntoDrawOrder(pic, false);
  GUI::Widget* under = root->GetChild("under");
  root->RemoveFromDrawOrder(under);
  root->InsertIntoDrawOrder(under, true);
  EXPECT_EQ(root->GetWidgetAt(7, 7), pic);     // alpha 255
  EXPECT_EQ(root->GetWidgetAt(20, 7), under);  // alpha 100 < 128 passes through
  // With a rotation the point that passed through the translucent half now hits the picture.
  pic->SetRotation(10.0f);
  EXPECT_EQ(root->GetWidgetAt(20, 7), pic);
  pic->SetRotation(0.0f);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(7, 7), 0xFFFF0000u);  // red at the widget's alpha 1, not the colour's half alpha
  pic->SetEnabled(false);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(7, 7), 0xFFFF0000u);  // no disabled image: still the tinted normal one
}

TEST_F(GuiTest, ChildrenAreClippedByTheirParent) {
  png("white.png", solidPicture(8, 8, 0xFFFFFFFF));
  images->LoadFile(dir.path(), "white.png 8888 8888", "");
  // The child sits at (10, 10) inside a parent at (10, 10), so it covers screen pixels 20 to 39,
  // while the parent ends at 29.
  GUI::Widget* p = add(root, "widget", "p", aRect(10, 10, 20, 20));
  auto* c = add<GUI::StaticImage>(p, "staticimage", "c", aRect(10, 10, 20, 20));
  c->SetNormalImage(images->GetImage("white"));
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(25, 25), 0xFFFFFFFFu);
  // (35, 35) is inside the child but outside its parent, so clipping leaves it black.
  EXPECT_EQ(pixel(35, 35), 0xFF000000u);
  c->SetClipByParent(false);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(35, 35), 0xFFFFFFFFu);
  p->SetVisible(false);
  frame([&] { server->Render(); });
  // Hiding the parent hides the child too.
  EXPECT_EQ(pixel(25, 25), 0xFF000000u);
}

TEST_F(GuiTest, DisabledWindowDrawsItsDisabledStyle) {
  png("n.png", solidPicture(9, 9, 0xFF0000FF));
  png("d.png", solidPicture(9, 9, 0xFF00FF00));
  images->LoadFile(dir.path(), "n.png 8888 8888", "");
  images->LoadFile(dir.path(), "d.png 8888 8888", "");
  testing_support::writeFile(
      dir.file("a.agui"),
      "style n\n{\nImage n\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch\n}\n"
      "style d\n{\nImage d\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch\n}\n"
      "window win\n{\nAreaRect 0 0 30 30\nNormalStyle n\nDisabledStyle d\nHoverStyle missing\n}\n");
  server->LoadScript(dir.file("a.agui"));
  auto* w = dynamic_cast<GUI::Window*>(root->GetChild("win"));
  ASSERT_NE(w, nullptr);
  // A missing hover style is logged, but the window still loads and uses its other styles.
  EXPECT_TRUE(log->hasLine("Server::GetStyle - style 'missing' not found!"));
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(15, 15), 0xFF0000FFu);
  w->SetEnabled(false);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(15, 15), 0xFF00FF00u);
  // With the disabled style cleared, a disabled window draws its normal style.
  w->SetStyles(w->GetNormalStyle(), nullptr, nullptr);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(15, 15), 0xFF0000FFu);
}

TEST_F(GuiTest, CursorFramesAreCutFromTheImageAndHandedToTheInputServer) {
  png("cur.png", solidPicture(64, 16, 0xFFFFFFFF));
  images->LoadFile(dir.path(), "cur.png 8888 8888", "");
  // Fractional values are cut to integers: frame width 16.9 becomes 16, and hot spot x 2.7 becomes
  // 2. FPS 8 gives a frame time of 1 / 8 = 0.125 s.
  testing_support::writeFile(dir.file("a.agui"),
                             "cursor default\n{\nImage cur\nNumFrames 4\nFrameSize 16.9 16\nFPS 8\nHotSpot 2.7 3\n}\n"
                             "cursor empty\n{\n}\n");
  server->LoadScript(dir.file("a.agui"));
  // The lookup of "DEFAULT" finds "default", so cursor names match in any case.
  GUI::MouseCursor* c = server->GetMouseCursor("DEFAULT");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetAnim().getFrameCount(), 4);
  EXPECT_EQ(c->GetAnim().getFrameWidth(), 16);
  EXPECT_FLOAT_EQ(c->GetAnim().getFrameTime(), 0.125f);
  EXPECT_EQ(c->GetHotSpotX(), 2);
  server->SetMouseCursor("default");  // cursors are off until the widgets are initialized
  EXPECT_FALSE(c->IsActive());
  server->InitializeWidgets();
  server->SetMouseCursor("default");
  EXPECT_TRUE(c->IsActive());
  EXPECT_EQ(input->cursorSource(), &c->GetAnim());
  int16_t hx, hy;
  input->getCursorHotSpot(hx, hy);
  EXPECT_EQ(hx, 2);
  EXPECT_EQ(hy, 3);
  // A cursor with no image hands no source to the input server and falls back to the application's
  // arrow cursor.
  server->SetMouseCursor("empty");
  EXPECT_FALSE(c->IsActive());
  EXPECT_EQ(input->cursorSource(), nullptr);
  EXPECT_EQ(app.systemCursor(), aApplication::ArrowCursor);
}

}  // namespace
}  // namespace gui_test

namespace gui_test {
namespace {

// The demo game's GUI resources load without a complaint.
TEST_F(GuiTest, DemoResourcesLoad) {
  // Both assigns must be set before loading, because images.list and resources.agui name their
  // files through them.
  const std::string gui = testing_support::demoDataDir() + "GameData/Language/English/GUI/";
  app.fileServer().setAssign("gui", gui);
  app.fileServer().setAssign("fonts", testing_support::demoDataDir() + "GameData/Language/English/Fonts/");
  images->LoadList("gui:images.list", "");
  server->LoadScript("gui:resources.agui");
  EXPECT_NE(server->GetFont("menu"), nullptr);
  EXPECT_NE(server->GetFont("typewriter"), nullptr);
  GUI::Region* region = server->GetRegion("RoundButton");
  ASSERT_NE(region, nullptr);
  // The middle of the RoundButton mask hits and the corner misses.
  EXPECT_TRUE(region->Test(32, 32));
  EXPECT_FALSE(region->Test(0, 0));
  GUI::Style* frame = server->GetStyle("frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPart(GUI::Style::Interior), aRect(16, 16, 16, 16));
  GUI::MouseCursor* cursor = server->GetMouseCursor("default");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetAnim().getFrameCount(), 4);
  // Every complaint from the server, style parsing or the script loader contains one of these four
  // texts. The first check also prints the whole log on failure.
  EXPECT_FALSE(log->contains("Server::")) << log->text();
  EXPECT_FALSE(log->contains("Server -"));
  EXPECT_FALSE(log->contains("invalid"));
  EXPECT_FALSE(log->contains("Error in script"));
}

}  // namespace
}  // namespace gui_test
