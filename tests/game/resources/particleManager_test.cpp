/*
 * Tests the particle manager and the reader for auto-particle lists, on the resource fixture with
 * two small particle scripts in its temporary folder. SetUp writes fire.psys and smoke.psys and
 * keeps the particle manager that the resource manager owns. The tests cover how a list line is
 * cut to a script name, lookup by name and group, a duplicate load, unloading by line and loading
 * whole lists. The CAutoParticles tests check "name, x, y" parsing, placement after MoveTo, and
 * whether a later Load adds to the items or clears them.
 */
#include <gtest/gtest.h>

#include "game/resources/AutoParticles.h"
#include "game/resources/ParticleManager.h"
#include "ox2k/gfx/a_imageManager.h"
#include "res_fixture.h"

namespace res_test {
namespace {

class ParticleManagerTest : public ResTest {
 protected:
  // The base SetUp must run first, since it creates res, which the particle manager is read from.
  void SetUp() override {
    ResTest::SetUp();
    particles = res->GetParticleManager();
    // Both scripts hold only an fps of 30, which later checks read back through settings().
    text("fire.psys", "fps 30\n");
    text("smoke.psys", "fps 30\n");
  }
  CParticleManager* particles = nullptr;
};

TEST_F(ParticleManagerTest, ALineNamesItsScriptUpToTheFirstBlankOrComma) {
  struct Case {
    const char* line;
    const char* name;
  };
  // Only the first blank, tab or comma ends the name, so "Smoke, 100, 200" gives "Smoke" and
  // "fire\tx" gives "fire".
  const Case cases[] = {{"fire more words", "fire"}, {"fire", "fire"}, {"Smoke, 100, 200", "Smoke"},
                        {"smoke,10,20", "smoke"},    {"fire\tx", "fire"}};
  for (const Case& c : cases) EXPECT_EQ(particles->GetFileName(c.line), c.name) << c.line;

  particles->AddFileToTask(dir.path(), "fire more words", "room1", "");
  particles->AddFileToTask(dir.path(), "Smoke, 100, 200", "room1", "");
  particles->LoadAllTasks();
  EXPECT_TRUE(particles->IsParticleLoaded("fire", "room1"));
  // "Smoke" was loaded but is found as "smoke" in group "ROOM1", so neither the name nor the group
  // is matched by case.
  EXPECT_TRUE(particles->IsParticleLoaded("smoke", "ROOM1"));
  // The empty group is a group of its own, so "fire" filed under "room1" is not found there.
  EXPECT_FALSE(particles->IsParticleLoaded("fire", ""));
  // The comma is cut before ".psys" is added, so no file name is built from "Smoke,".
  EXPECT_FALSE(log->contains("Smoke,.psys"));
  aParticleSystem* fire = res->GetParticle("fire", "room1");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->settings().fps, 30);
  EXPECT_FALSE(fire->isStarted());
}

TEST_F(ParticleManagerTest, ADuplicateKeepsTheFirstAndUnloadErasesByLine) {
  particles->AddFileToTask(dir.path(), "fire", "", "");
  particles->LoadAllTasks();
  const aParticleSystem* first = particles->GetParticle("fire", "");
  // "FIRE" matches the loaded "fire" regardless of case, so the load is refused and logged.
  particles->LoadFile(dir.path(), "FIRE", "");
  EXPECT_TRUE(log->hasLine("CParticleManager. Particle with name \"FIRE.psys\" already loaded!"));
  EXPECT_EQ(particles->GetParticle("fire", ""), first);
  // Unload also cuts the line to its first word, so "fire and more" removes "fire", and the second
  // call finds nothing.
  EXPECT_TRUE(particles->Unload("fire and more", ""));
  EXPECT_FALSE(particles->Unload("fire", ""));
  // A group that holds nothing gives null and logs both the name and the group.
  EXPECT_EQ(particles->GetParticle("fire", "g"), nullptr);
  EXPECT_TRUE(log->hasLine("CParticleManager. Cannot find particle: fire : g"));
}

TEST_F(ParticleManagerTest, ParticleListsLoadThroughTheBase) {
  text("_particles.list", "fire\nsmoke\n");
  particles->LoadList(dir.file("_particles.list"), "");
  EXPECT_EQ(particles->GetParticles().size(), 2u);
  particles->UnloadList(dir.file("_particles.list"), "");
  EXPECT_TRUE(particles->GetParticles().empty());
}

TEST(ParticleManager, WithoutInitLoadsNothing) {
  testing_support::LogCapture log;
  CParticleManager particles;
  // Built directly and never initialised, the manager only logs and leaves its particle set empty.
  particles.LoadFile("", "fire", "");
  EXPECT_TRUE(log.hasLine("CParticleManager. Class Not Initialized!"));
  EXPECT_TRUE(particles.GetParticles().empty());
}

TEST_F(ParticleManagerTest, AutoParticleLinesReadAlikeWithOrWithoutBlanks) {
  // The third line has blanks on both sides of its commas, a negative x and a fractional y.
  const std::string list = text("_auto_particles.list", "smoke,10,20\nsmoke, 10, 20\nfire  ,  -5 , 7.5\n");
  CAutoParticles autos;
  ASSERT_TRUE(autos.Load(list, res->GetImageManager(), "particles", false));
  ASSERT_EQ(autos.GetItems().size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(autos.GetItems()[i].x, 10.0f);
    EXPECT_EQ(autos.GetItems()[i].y, 20.0f);
  }
  EXPECT_EQ(autos.GetItems()[2].x, -5.0f);
  EXPECT_EQ(autos.GetItems()[2].y, 7.5f);
  EXPECT_EQ(autos.GetItems()[2].system->settings().fps, 30);
  EXPECT_FALSE(autos.GetItems()[0].system->isStarted());

  // Each system is placed at the point plus its item's offset, for example (95, 57.5) for the
  // third item.
  autos.MoveTo(100, 50);
  for (const CAutoParticles::Item& item : autos.GetItems()) {
    EXPECT_EQ(item.system->position().x, 100 + item.x);
    EXPECT_EQ(item.system->position().y, 50 + item.y);
  }
  // Updating and rendering only have to run inside a frame without failing.
  frame([&] {
    autos.Update(0.1f);
    autos.Render();
  });
}

TEST_F(ParticleManagerTest, AutoParticleLinesOfOtherLengthsAreLogged) {
  // A line with two fields and one with four are each logged once and skipped.
  const std::string list = text("_auto_particles.list", "smoke, 10\nsmoke, 1, 2, 3\nfire, 1, 2\n");
  CAutoParticles autos;
  ASSERT_TRUE(autos.Load(list, res->GetImageManager(), "particles", false));
  EXPECT_EQ(log->countLines("CAutoParticles::Load. Error in list file '" + list + "'!"), 2u);
  EXPECT_EQ(autos.GetItems().size(), 1u);
}

TEST_F(ParticleManagerTest, AMissingAutoParticleListGivesFalse) {
  const std::string list = text("_auto_particles.list", "fire, 1, 2\n");
  CAutoParticles autos;
  ASSERT_TRUE(autos.Load(list, res->GetImageManager(), "", false));
  // A failed Load with false leaves the earlier item in place.
  EXPECT_FALSE(autos.Load(dir.file("none.list"), res->GetImageManager(), "", false));
  EXPECT_EQ(autos.GetItems().size(), 1u);
  // Loading the same list again adds its items to those already there.
  ASSERT_TRUE(autos.Load(list, res->GetImageManager(), "", false));
  EXPECT_EQ(autos.GetItems().size(), 2u);
  // With true the items are cleared even though the file is missing.
  EXPECT_FALSE(autos.Load(dir.file("none.list"), res->GetImageManager(), "", true));
  EXPECT_TRUE(autos.GetItems().empty());
}

}  // namespace
}  // namespace res_test
