// Playing sounds in the save game: a sound's state and an optional sound slot.
#include <gtest/gtest.h>

#include <functional>

#include "game/SpyGame/SoundState.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/sound/a_sound.h"

namespace {

class SoundStateTest : public res_test::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    // The tone loads under the group "~SFX~".
    ASSERT_TRUE(sound.Load(wav("tone.wav", 1000), "~SFX~", false));
  }
  void TearDown() override {
    // The sound is stopped before the base teardown runs.
    sound.Stop();
    ResTest::TearDown();
  }
  // Saves with save, then loads with load from the same unit.
  template <class Save, class Load>
  void roundTrip(Save save, Load load) {
    // Saves into one unit and then reloads from that same unit. between runs in the gap so the
    // loaded values can't just be the ones left behind.
    aSerialize::aSerializeUnit unit;
    unit.beginSave(true, false);
    save(unit);
    unit.endOperation();
    between();
    unit.beginLoad(false);
    load(unit);
    unit.endOperation();  // every byte read
  }
  // Does nothing unless a test replaces it.
  std::function<void()> between = [] {};
  aSound sound;
};

TEST_F(SoundStateTest, APausedSoundComesBackPlayingFromItsPositionAndPaused) {
  sound.SetVolume(0.25f);
  sound.SetPan(-0.5f);
  sound.SetPriority(9);
  sound.SetSoundGroup("Clocks");
  sound.Play(true, false);
  sound.SetPaused(true);
  sound.SetPosition(400);
  const uint32_t at = sound.GetPosition();
  ASSERT_EQ(at, 400u);
  // Changes every saved property to another value, so each check after loading shows what was read
  // back.
  between = [this] {
    sound.Stop();
    sound.SetVolume(1.0f);
    sound.SetPan(0.0f);
    sound.SetPriority(128);
    sound.SetSoundGroup("");
  };
  roundTrip([this](auto& u) { SerializeSoundState(sound, u); }, [this](auto& u) { SerializeSoundState(sound, u); });
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_TRUE(sound.IsPaused());
  EXPECT_TRUE(sound.IsLooped());
  // The restored position must be within 2 of 400.
  EXPECT_NEAR(double(sound.GetPosition()), double(at), 2.0);
  EXPECT_EQ(sound.GetVolume(), 0.25f);
  EXPECT_EQ(sound.GetPan(), -0.5f);
  EXPECT_EQ(sound.GetPriority(), 9);
  EXPECT_EQ(sound.GetSoundGroup(), "Clocks");
}

TEST_F(SoundStateTest, ASoundSavedStoppedIsStoppedAfterLoading) {
  // The sound is started between save and load, so the load has to stop it again.
  between = [this] { sound.Play(false, false); };
  roundTrip([this](auto& u) { SerializeSoundState(sound, u); }, [this](auto& u) { SerializeSoundState(sound, u); });
  EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(SoundStateTest, LoadingIntoAnEmptySlotConsumesTheStateAndLeavesTheSlotEmpty) {
  sound.Play(false, false);
  aSerialize::aSerializeUnit unit;
  unit.beginSave(true, false);
  // Writes a state for the playing sound, then an entry for no sound, then the marker 0x5A. The
  // load reads these in swapped slot order.
  SerializeOptionalSound(&sound, unit);
  SerializeOptionalSound(nullptr, unit);
  uint8_t marker = 0x5A;
  aSerialize::serializeValue(unit, marker);
  unit.endOperation();
  sound.Stop();
  unit.beginLoad(false);
  // The null slot reads and discards the saved state. The marker then checks that the following
  // reads stay in step.
  SerializeOptionalSound(nullptr, unit);
  SerializeOptionalSound(&sound, unit);  // the absent one: nothing read, nothing changed
  marker = 0;
  aSerialize::serializeValue(unit, marker);
  unit.endOperation();
  EXPECT_EQ(marker, 0x5A);
  EXPECT_FALSE(sound.IsPlaying());
}

}  // namespace
