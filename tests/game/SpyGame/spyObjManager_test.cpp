// The object manager: layouts.list, objects.ini and the automatic particle list merged into objects,
// lookups, empty objects, clones and saving.
#include <gtest/gtest.h>

#include "game/SpyGame/items/objects/SpyObjManager.h"
#include "game/SpyGame/items/objects/SpyObjParticles.h"
#include "objects_fixture.h"

namespace objects_test {
namespace {

class ObjManagerTest : public ObjectsTest {
 protected:
  // Each file is written only when its text is not empty, so a case can leave any of the three
  // absent; CreateObjects then reads the objects file, the layout list and the folder holding the
  // auto particle list.
  void build(const std::string& layout, const std::string& objects, const std::string& autoList = std::string()) {
    if (!layout.empty()) text("layouts.list", layout);
    if (!objects.empty()) text("objects.ini", objects);
    if (!autoList.empty()) text("Particles/AutoObjects/_auto_particles.list", autoList);
    manager.CreateObjects(dir.file("objects.ini"), dir.file("layouts.list"), kGroup, dir.path());
    // Reset brings each object's start values into its current ones, which the GetPos checks read.
    for (const auto& obj : manager.GetObjects()) obj->Reset();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& obj : manager.GetObjects()) out.push_back(obj->GetName());
    return out;
  }

  CSpyObjManager manager;
};

TEST_F(ObjManagerTest, ALayoutLineGivesAnImageNamedLikeItsPicture) {
  // A layout line with no matching objects.ini section makes an image whose picture has the line's
  // name, so its width is the 30-pixel picture width.
  addImage("Table", solidPicture(30, 12, 0xFFFFFFFF));
  build("Table {X=10, Y=20}\n", "");
  ASSERT_EQ(names(), std::vector<std::string>{"Table"});
  auto table = manager.GetObject("Table");
  EXPECT_EQ(table->GetClassName(), "image");
  EXPECT_EQ(table->GetPos().x, 10.0f);
  EXPECT_EQ(table->GetPos().y, 20.0f);
  EXPECT_EQ(table->GetWidth(), 30.0f);
  EXPECT_EQ(manager.getEntityName(), "<SpyObjManager: room>");
}

TEST_F(ObjManagerTest, AnAtNameDeclaresAClickArea) {
  // The @ prefix makes a plain object named without the @, clickable over its Width × Height box:
  // (44, 94) is its last pixel, and x 45 is outside.
  build("@Door {X=5, Y=5, Width=40, Height=90}\n", "");
  auto door = manager.GetObject("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->GetClassName(), "object");
  EXPECT_TRUE(door->HitTest(44, 94));
  EXPECT_FALSE(door->HitTest(45, 50));
}

TEST_F(ObjManagerTest, ObjectsFileRefinesKeyByKeyAndPrevObjectPlacesAfterALayoutObject) {
  addAnimation("Lamp", solidPicture(4, 4, 0xFFFFFFFF));
  // Layout lines keep their order. An objects.ini section of the same name overrides only the keys
  // it has, so Lamp takes class animation and X 99 but keeps Y 33. PrevObject puts Glow right
  // after Lamp, and Extra, known only to objects.ini, comes last.
  build("Table {X=10, Y=20}\nLamp {X=1, Y=33}\nChair { X = 10 ,Y=20 }\n",
        "[Extra]\nX = 1\nY = 1\n[Lamp]\nClass = animation\nX = 99\n[Glow]\nPrevObject = Lamp\nX = 2\nY = 3\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"Table", "Lamp", "Glow", "Chair", "Extra"}));
  auto lamp = manager.GetObject("Lamp");
  EXPECT_EQ(lamp->GetClassName(), "animation");
  EXPECT_EQ(lamp->GetPos().x, 99.0f);
  EXPECT_EQ(lamp->GetPos().y, 33.0f);
  // A section with no Class and no layout line is a plain object.
  EXPECT_EQ(manager.GetObject("Glow")->GetClassName(), "object");
  EXPECT_EQ(manager.GetObject("Glow")->GetPos().y, 3.0f);
  auto chair = manager.GetObject("Chair");
  // Blanks around =, commas and braces do not change the values.
  EXPECT_EQ(chair->GetPos().x, 10.0f);
  EXPECT_EQ(chair->GetPos().y, 20.0f);
}

TEST_F(ObjManagerTest, LinesWithoutBracesOrNameAreSkippedAndNamesKeepTheirBlanks) {
  // Lines without an opening brace, without a closing brace or without a name give nothing; an
  // entry without = is ignored while the rest of its line is read.
  build("NoBraces X=1\nOpen {X=1, Y=2\n {X=1, Y=2}\nBig Table {X=3, Y=4, junk}\n", "");
  EXPECT_EQ(names(), std::vector<std::string>{"Big Table"});
  EXPECT_EQ(manager.GetObject("Big Table")->GetPos().y, 4.0f);
}

TEST_F(ObjManagerTest, ARepeatedLayoutNameGivesTwoSectionsAndTheFirstTakesAllValues) {
  // Both objects are named Vase, and the keys of both lines reach the first one, leaving the
  // second at Y 0; GetObject returns the first match.
  build("@Vase {X=1}\n@Vase {Y=2}\n", "");
  ASSERT_EQ(names(), (std::vector<std::string>{"Vase", "Vase"}));
  EXPECT_EQ(manager.GetObjects()[0]->GetPos().x, 1.0f);
  EXPECT_EQ(manager.GetObjects()[0]->GetPos().y, 2.0f);
  EXPECT_EQ(manager.GetObjects()[1]->GetPos().y, 0.0f);
  EXPECT_EQ(manager.GetObject("Vase"), manager.GetObjects()[0]);
}

TEST_F(ObjManagerTest, AutoParticlesNeverTakeClicksAndBadLinesAreLogged) {
  addParticles("Smoke");
  addParticles("Ash");
  build("@Table {X=0, Y=0, Width=5, Height=5}\n", "",
        "Smoke, 100, 200\nAsh 100 200\nTable 1 2\nDust 100\n\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"Table", "Smoke", "Ash"}));
  auto smoke = manager.GetObject("Smoke");
  EXPECT_EQ(smoke->GetClassName(), "particles");
  EXPECT_EQ(smoke->GetStartPos().x, 100.0f);
  EXPECT_EQ(smoke->GetStartPos().y, 200.0f);
  // Auto particles get AlphaClick 255, so they are never hit.
  EXPECT_EQ(smoke->GetAlphaClick(), 255);
  EXPECT_FALSE(smoke->HitTest(100, 200));
  EXPECT_TRUE(log->hasLine(
      "CSpyObjManager::CreateObjects. Error, auto particle 'Table' not created, object with same name already exist!"))
      << log->text();
  EXPECT_TRUE(log->hasLine("CSpyObjManager::CreateObjects. Error in list file '" + dir.path() +
                           "Particles/AutoObjects/_auto_particles.list'!"));
  EXPECT_EQ(log->countLines("CSpyObjManager::CreateObjects. Error in list file '" + dir.path() +
                            "Particles/AutoObjects/_auto_particles.list'!"),
            1u);
}

TEST_F(ObjManagerTest, AnUnknownClassIsLoggedAndMakesNoObject) {
  // The unknown class is logged and skipped, while the next section is still made.
  build("", "[Ghost]\nClass = spirit\nX = 1\nY = 1\n[Box]\nX = 2\nY = 2\n");
  EXPECT_EQ(names(), std::vector<std::string>{"Box"});
  EXPECT_TRUE(log->hasLine("CSpyObjManager::CreateObjects(). Not find class 'spirit' for object 'Ghost'"));
}

TEST_F(ObjManagerTest, MissingFilesGiveNoObjectsAndNoLogLine) {
  manager.CreateObjects(dir.file("none.ini"), dir.file("none.list"), kGroup, dir.path());
  EXPECT_TRUE(manager.GetObjects().empty());
  EXPECT_FALSE(log->contains("CSpyObjManager"));
}

TEST_F(ObjManagerTest, LookupsEmptyObjectsAndClones) {
  build("@Door {X=5, Y=5, Width=40, Height=90}\n", "");
  // GetObject logs a missing name and returns null; an unknown class name gives no object.
  EXPECT_EQ(manager.GetObject("Window"), nullptr);
  EXPECT_TRUE(log->hasLine("CSpyObjManager::GetObject(). Cannot find object: Window"));
  EXPECT_FALSE(manager.HasObject("Window"));
  EXPECT_TRUE(manager.HasObject("Door"));
  EXPECT_EQ(manager.CreateObjectOfClass("spirit"), nullptr);

  // An empty object is appended after the loaded ones, with the given start position and size.
  auto empty = manager.CreateEmptyObject("ROOM_WIN", kGroup, {3, 4}, 10, 12);
  EXPECT_EQ(empty->GetClassName(), "object");
  EXPECT_EQ(empty->GetStartPos().y, 4.0f);
  EXPECT_EQ(empty->GetDefHeight(), 12u);
  EXPECT_EQ(manager.GetObjects().back(), empty);

  // A clone keeps the source's size and starts at the given position; it is refused when the new
  // name exists or the source does not.
  auto clone = manager.CloneObject("Door", "Door2", plat::Vec2{50, 60});
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetStartPos().x, 50.0f);
  EXPECT_EQ(clone->GetDefWidth(), 40u);
  EXPECT_EQ(manager.CloneObject("Door", "Door2"), nullptr);  // the name is taken
  EXPECT_EQ(manager.CloneObject("Nothing", "Other"), nullptr);
}

TEST_F(ObjManagerTest, SavingUsesNamedUnitsAndAMissingUnitKeepsTheObjectAsReset) {
  build("@A {X=1, Y=1, Width=5, Height=5}\n@B {X=2, Y=2, Width=5, Height=5}\n", "");
  manager.GetObject("A")->SetPos({11, 12});
  manager.GetObject("B")->SetPos({21, 22});
  aSerialize::aSerializeUnit save(aSerialize::aSerializeUnit::Saving);
  // Each object is saved as a unit named after it, so loading finds A by name; B has no unit and
  // keeps its Reset position of 2.
  manager.SerializeObject(save, *manager.GetObject("A"));  // B left out of the save
  EXPECT_TRUE(save.hasEntity("A"));
  const auto image = aSerialize::makeFileImage(save);

  CSpyObjManager other;
  other.CreateObjects(dir.file("objects.ini"), dir.file("layouts.list"), kGroup, dir.path());
  for (const auto& obj : other.GetObjects()) obj->Reset();
  aSerialize::aSerializeUnit root;
  aSerialize::loadFileImage(root, image.data(), image.size(), "x");
  other.Serialize(root);
  root.endOperation();
  EXPECT_EQ(other.GetObject("A")->GetPos().x, 11.0f);
  EXPECT_EQ(other.GetObject("B")->GetPos().x, 2.0f);
}

}  // namespace
}  // namespace objects_test
