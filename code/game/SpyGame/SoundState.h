// Playing sounds in the save game: the state of one sound, and an optional sound slot around it.
//
// A sound's state is, as raw little-endian values: playing, paused, muted, looped (1 byte each),
// position (4, milliseconds), pan (4, float), volume (4, float), priority (1), then the sound group name
// as a byte string. Loading sets volume, pan, mute, priority and group on the sound, then plays it
// (single channel, the saved loop flag) at the saved position with the saved pause state, or stops it.
// Failure: the archive's errors are thrown; the sound is changed only once its whole state has been read.
#pragma once

class aSound;

namespace aSerialize {
class aSerializeUnit;
}

// Saves the sound's state into unit, or loads it back into the sound.
void SerializeSoundState(aSound& sound, aSerialize::aSerializeUnit& unit);
// A presence byte (1 when slot holds a sound), then the sound's state when present. Loading a state for
// an empty slot reads it into a temporary sound that is then dropped: the slot stays empty.
void SerializeOptionalSound(aSound* slot, aSerialize::aSerializeUnit& unit);
