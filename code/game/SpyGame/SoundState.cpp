/*
 * Moves one sound's state through the archive in both directions along a single code path. When
 * saving, the locals are filled from the sound. When loading, they start at defaults and are
 * overwritten by the reads. The optional-slot wrapper puts a presence byte in front of that state.
 */
#include "game/SpyGame/SoundState.h"

#include <cstdint>
#include <string>

#include "ox2k/core/a_serialize.h"
#include "ox2k/sound/a_sound.h"

void SerializeSoundState(aSound& sound, aSerialize::aSerializeUnit& unit) {
  using aSerialize::serializeValue;
  const bool saving = unit.getMode() == aSerialize::aSerializeUnit::Saving;
  bool playing = saving && sound.IsPlaying();
  bool paused = saving && sound.IsPaused();
  bool muted = saving && sound.IsMuted();
  bool looped = saving && sound.IsLooped();
  uint32_t position = saving ? sound.GetPosition() : 0;
  float pan = saving ? sound.GetPan() : 0.0f;
  float volume = saving ? sound.GetVolume() : 1.0f;
  uint8_t priority = saving ? sound.GetPriority() : 0;
  std::string group = saving ? sound.GetSoundGroup() : std::string();
  // Saving and loading share this sequence, so its order is the stored layout, and reordering it
  // makes existing save data read wrong.
  serializeValue(unit, playing);
  serializeValue(unit, paused);
  serializeValue(unit, muted);
  serializeValue(unit, looped);
  serializeValue(unit, position);
  serializeValue(unit, pan);
  serializeValue(unit, volume);
  serializeValue(unit, priority);
  aSerialize::serializeStdString(unit, group);
  // Saving returns here, so the sound is only queried and never changed.
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  sound.SetVolume(volume);
  sound.SetPan(pan);
  sound.SetMute(muted);
  sound.SetPriority(priority);
  sound.SetSoundGroup(group);
  if (playing) {
    sound.Play(looped, false);
    sound.SetPosition(position);
    sound.SetPaused(paused);
  } else {
    sound.Stop();
  }
}

void SerializeOptionalSound(aSound* slot, aSerialize::aSerializeUnit& unit) {
  uint8_t present = slot ? 1 : 0;
  aSerialize::serializeValue(unit, present);
  // When loading, present comes from the archive, so it may disagree with the slot; the scratch
  // branch still reads the stored state and keeps the archive position aligned.
  if (!present) return;
  if (slot) {
    SerializeSoundState(*slot, unit);
  } else {
    aSound scratch;
    SerializeSoundState(scratch, unit);
  }
}
