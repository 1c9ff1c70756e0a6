// The image manager: list lines, keys, format codes, errors, unloading, tasks and the demo image list.
#include "image_fixture.h"
#include "ox2k/gfx/a_imageManager.h"
#include "platform/pixel_formats.h"

namespace gfx_test {
namespace {

// Collects each name passed to the load callback, each followed by a semicolon; SetUp clears it so
// every test starts from an empty record.
std::string g_loaded;
void remember(const void* arg) { g_loaded += std::string(static_cast<const char*>(arg)) + ";"; }

class ImageManagerTest : public ImageTest {
 protected:
  // Before each test, writes a 4×2 green PNG in a subfolder and a 2×2 white picture named with
  // .jpg into the fixture's temporary folder.
  void SetUp() override {
    png("Interface/Btn.Ok.png", solidPicture(4, 2, 0xFF00FF00));
    png("back.jpg", solidPicture(2, 2, 0xFFFFFFFF));  // the loader goes by the signature, not the name
    g_loaded.clear();
  }
  aImageManager images;
};

TEST_F(ImageManagerTest, LinesAreFiledUnderCaselessNameAndGroup) {
  makeScreen();
  images.SetLoadCallback(remember);
  // A list line is the file name followed by two format codes: the first is for the low colour
  // mode, the second for HiColor. The third argument names the group.
  images.LoadFile(dir.path(), "Interface/Btn.Ok.png 8888 8888", "menu");
  ASSERT_EQ(images.GetImages().size(), 1u);
  // The key drops the extension and joins name and group with a colon, keeping the letter case
  // written in the line.
  EXPECT_EQ(images.GetImages().begin()->first, "Interface/Btn.Ok:menu");
  // Lookup ignores case in both name and group, so this finds the entry filed as
  // "Interface/Btn.Ok:menu".
  aImage* img = images.GetImage("INTERFACE/btn.ok", "MENU");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->getData()->path, dir.path() + "Interface/Btn.Ok.png");
  EXPECT_EQ(img->getPixel(3, 1), 0xFF00FF00u);
  // The callback fired once, with the file name as it stood in the line.
  EXPECT_EQ(g_loaded, "Interface/Btn.Ok.png;");
  EXPECT_TRUE(images.HasImage("interface/BTN.OK", "menu"));
  // Without a group the empty group is used, and that is a different key from the one filed under
  // "menu".
  EXPECT_FALSE(images.HasImage("Interface/Btn.Ok"));
  // HasImage only answers; unlike GetImage, it writes nothing to the log.
  EXPECT_FALSE(log->contains("Cannot find image"));

  // A failed GetImage logs the name alone when the group is empty, and "name : group" otherwise.
  EXPECT_EQ(images.GetImage("Interface/Btn.Ok"), nullptr);
  EXPECT_TRUE(log->hasLine("aImageManager. Cannot find image: Interface/Btn.Ok"));
  EXPECT_EQ(images.GetImage("Nothing", "menu"), nullptr);
  EXPECT_TRUE(log->hasLine("aImageManager. Cannot find image: Nothing : menu"));
  // Drawing asks for a missing picture every frame: it is logged once per name.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(images.GetImage("Nothing", "menu"), nullptr);
  EXPECT_EQ(log->countLines("aImageManager. Cannot find image: Nothing : menu"), 1u);
  EXPECT_EQ(images.GetImage("Nothing"), nullptr);
  EXPECT_TRUE(log->hasLine("aImageManager. Cannot find image: Nothing"));
}

// Each case loads one line into a fresh manager with its own log capture, so one case's images and
// log lines cannot satisfy another case.
TEST_F(ImageManagerTest, LineSyntax) {
  struct Case {
    std::string line;
    bool filed;
    int32_t format, hiColorFormat;
    std::string logLine;
  };
  // Codes match exactly and with case: "565" and "dxt1" are unknown. For an unknown code, that
  // format becomes 0 and the line is still filed with a warning. A line with fewer than two codes,
  // or a name with no extension, is rejected and not filed.
  const Case cases[] = {
      {"back.jpg 0565 0888", true, plat::D3DFMT_R5G6B5, plat::D3DFMT_R8G8B8, ""},
      {"back.jpg \t 1555   4444  ", true, plat::D3DFMT_A1R5G5B5, plat::D3DFMT_A4R4G4B4, ""},
      {"back.jpg DXT1 DXT5", true, plat::D3DFMT_DXT1, plat::D3DFMT_DXT5, ""},
      {"back.jpg 565 0888", true, 0, plat::D3DFMT_R8G8B8, "aImageManager. Unknown image format: back.jpg 565 0888"},
      {"back.jpg 8888 dxt1", true, plat::D3DFMT_A8R8G8B8, 0, "aImageManager. Unknown image format: back.jpg 8888 dxt1"},
      {"back.jpg 0565", false, 0, 0, "aImageManager: Error in line: back.jpg 0565"},
      {"back.jpg 0565 ", false, 0, 0, "aImageManager: Error in line: back.jpg 0565 "},
      {"back.jpg", false, 0, 0, "aImageManager: Error in line: back.jpg"},
      {"back 0565 0888", false, 0, 0, "aImageManager: Error in line: back 0565 0888"},
  };
  makeScreen();
  for (const Case& c : cases) {
    testing_support::LogCapture caseLog;
    aImageManager m;
    m.LoadFile(dir.path(), c.line, "");
    // The key is the name without its extension in the empty group, so "back.jpg" is found as
    // "back".
    EXPECT_EQ(m.HasImage("back"), c.filed) << c.line;
    if (c.filed) {
      EXPECT_EQ(m.GetImage("back")->getData()->format, c.format) << c.line;
      EXPECT_EQ(m.GetImage("back")->getData()->hiColorFormat, c.hiColorFormat) << c.line;
    }
    if (!c.logLine.empty()) EXPECT_TRUE(caseLog.hasLine(c.logLine)) << c.line;
  }
  testing_support::LogCapture nameLog;
  // GetFileName returns the first word of a valid line. For a line without codes it returns an
  // empty string and logs the error.
  EXPECT_EQ(images.GetFileName("Interface/Btn.Ok.png 8888 8888"), "Interface/Btn.Ok.png");
  EXPECT_EQ(images.GetFileName("back.jpg"), "");
  EXPECT_TRUE(nameLog.hasLine("aImageManager: Error in line: back.jpg"));
}

// With HiColor off, the first code (0565) sets the texture format. After the graph server is
// rebuilt in HiColor mode, the same line uses the second code (0888).
TEST_F(ImageManagerTest, TheFormatInForceFollowsTheColourMode) {
  makeScreen(false);
  images.LoadFile(dir.path(), "back.jpg 0565 0888", "");
  EXPECT_EQ(images.GetImage("back")->getTexture()->format(), plat::D3DFMT_R5G6B5);
  // Destroys the first graph server so the following make creates a fresh one with HiColor on.
  graph.reset();
  make(64, 48, false, true);
  aImageManager hi;
  hi.LoadFile(dir.path(), "back.jpg 0565 0888", "");
  EXPECT_EQ(hi.GetImage("back")->getTexture()->format(), plat::D3DFMT_R8G8B8);
  EXPECT_EQ(hi.GetImage("back")->getPixel(0, 0), 0xFFFFFFFFu);
}

// The second line differs from the first only in the case of name and group, so it maps to the
// same key and is refused.
TEST_F(ImageManagerTest, SecondLoadOfAKeyKeepsTheFirst) {
  makeScreen();
  images.LoadFile(dir.path(), "back.jpg 8888 8888", "g");
  aImage* first = images.GetImage("back", "g");
  images.LoadFile(dir.path(), "BACK.jpg 0565 0565", "G");
  EXPECT_TRUE(log->hasLine("aImageManager. Image with name \"BACK.jpg\" already loaded!"));
  EXPECT_EQ(images.GetImage("back", "g"), first);
  // The refused line's 0565 did not overwrite the format of the first load.
  EXPECT_EQ(first->getData()->format, plat::D3DFMT_A8R8G8B8);
  images.LoadFile(dir.path(), "back.jpg 8888 8888", "other");  // another group is another key
  EXPECT_EQ(images.GetImages().size(), 2u);
}

TEST_F(ImageManagerTest, UnloadRemovesOnceAndCopiesOutliveIt) {
  makeScreen();
  images.LoadFile(dir.path(), "Interface/Btn.Ok.png 8888 8888", "menu");
  // The copy shares the image data, so it keeps its pixels after the manager drops the entry.
  const aImage copy = *images.GetImage("Interface/Btn.Ok", "menu");
  EXPECT_TRUE(images.Unload("Interface/Btn.Ok.png", "menu"));
  // A second unload of the same key finds nothing and returns false.
  EXPECT_FALSE(images.Unload("Interface/Btn.Ok.png", "menu"));
  EXPECT_FALSE(images.HasImage("Interface/Btn.Ok", "menu"));
  EXPECT_EQ(copy.getPixel(0, 0), 0xFF00FF00u);
  // A whole list line names the same key.
  images.LoadFile(dir.path(), "Interface/Btn.Ok.png 8888 8888", "menu");
  EXPECT_TRUE(images.Unload("Interface/Btn.Ok.png 8888 8888", "menu"));
  EXPECT_TRUE(images.GetImages().empty());
}

// A file that cannot be read is still filed under its key, but without a texture, and the failure
// is logged.
TEST_F(ImageManagerTest, MissingFilesAreFiledWithoutTexture) {
  makeScreen();
  images.LoadFile(dir.path(), "gone.png 8888 8888", "");
  ASSERT_TRUE(images.HasImage("gone"));
  EXPECT_FALSE(images.GetImage("gone")->hasTexture());
  EXPECT_TRUE(log->contains("Texture \"" + dir.path() + "gone.png\" load failed ("));
}

// AddFileToTask and AddListToTask only queue work; LoadAllTasks loads it and empties the queue.
// UnloadList then removes just the list's two images and leaves "back".
TEST_F(ImageManagerTest, PrivateManagersLoadThroughTheTaskOperations) {
  makeScreen();
  testing_support::writeFile(dir.file("list/pics.list"), "a.png 8888 8888\nb.png 4444 8888\n");
  png("list/a.png", solidPicture(2, 2, 0xFF112233));
  png("list/b.png", solidPicture(2, 2, 0xFF445566));
  aImageManager own;
  own.ClearTasks();
  own.AddFileToTask(dir.path(), "back.jpg 8888 8888", "", "");
  own.AddListToTask(dir.file("list/pics.list"), "g", "");
  own.LoadAllTasks();
  EXPECT_TRUE(own.HasImage("back"));
  ASSERT_TRUE(own.HasImage("a", "g"));
  EXPECT_EQ(own.GetImage("b", "g")->getPixel(1, 1), 0xFF445566u);
  EXPECT_TRUE(own.GetTasks().empty());
  own.UnloadList(dir.file("list/pics.list"), "g");
  EXPECT_EQ(own.GetImages().size(), 1u);
}

// The demo list must give four entries, all with textures, and produce no load failure or manager
// log line.
TEST_F(ImageManagerTest, TheDemoImageListLoadsWhole) {
  makeScreen();
  const std::string list = testing_support::demoDataDir() + "GameData/Images/images.list";
  images.LoadList(list, "demo");
  EXPECT_EQ(images.GetImages().size(), 4u);
  for (const auto& [key, image] : images.GetImages()) EXPECT_TRUE(image.hasTexture()) << key;
  EXPECT_FALSE(log->contains("load failed"));
  EXPECT_FALSE(log->contains("aImageManager"));
  const aImage* gull = images.GetImage("Items/gull", "demo");
  ASSERT_NE(gull, nullptr);
  EXPECT_EQ(gull->getPixel(0, 0) >> 24, 0u);  // the JNG's alpha: the corner is clear
  EXPECT_EQ(images.GetImage("Backgrounds/lighthouse", "demo")->getWidth(), 1024);
}

}  // namespace
}  // namespace gfx_test
