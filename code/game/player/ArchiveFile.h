// A file the shell keeps for the player (the profiles, the records table): one archive read whole at
// start-up and written whole through a temporary file in the same folder. The owner's serialize routine
// reads or writes the archive's root.
// Failure: a file that fails to load keeps what the routine read before the error and is marked
// damaged; before the next write (or deletion) it is renamed to "<file>.bad" (or "<file>.bad1", ... when
// an earlier one is there: one is never replaced), so the player's data is not overwritten. A write
// that fails keeps the old file and is remembered until the owner takes it (to tell the player).
// Errors are logged, never thrown. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ox2k/core/a_serialize.h"

class ArchiveFile {
 public:
  using Routine = std::function<void(aSerialize::aSerializeUnit&)>;

  // what names the file in the log lines ("Error loading <what>: ...").
  explicit ArchiveFile(std::string what) : m_what(std::move(what)) {}

  // Whether the file exists (false without an application).
  static bool Exists(const std::string& path);
  // Reads the file with the routine; false after a failure, logged as "Error loading <what>: " and the
  // archive's message, which marks the file damaged.
  bool Load(const std::string& path, const Routine& serialize);
  // Moves a damaged file aside, then writes the file with the routine. False after a failure, logged as
  // "Error saving <what>: " and the message; the old file stays and the failure is remembered.
  bool Save(const std::string& path, const Routine& serialize);
  // Whether a write failed since the last call.
  bool TakeWriteFailure();
  // A damaged file is moved aside (MoveAside); nothing for a sound file. False when a damaged file stays
  // in place (the next write replaces it); it is not tried again.
  bool MoveAsideDamaged(const std::string& path);
  // Renames a damaged file as RenameAside does, logged as "Damaged <what> moved aside as <aside>" or
  // "Cannot move the damaged <what> aside as <aside>: <reason>"; false when it stays.
  static bool MoveAside(const std::string& path, const std::string& what);

  // Where RenameAside put a file: its new name (a virtual path, as the file's), and why it stays when
  // the rename failed (empty when done).
  struct Aside {
    std::string name;
    std::string error;
  };
  // How many aside names there are: "<path>.bad", then "<path>.bad1" to "<path>.bad99".
  static constexpr uint32_t MaxAsideNames = 100;
  // Renames the file to the first aside name that does not exist, so an earlier file put aside is kept;
  // no log line. The error is set when the rename fails or every aside name is taken (the file stays),
  // and without an application.
  static Aside RenameAside(const std::string& path);

 private:
  std::string m_what;
  bool m_damaged = false;
  bool m_writeFailed = false;
};

// A list stored as anonymous children of unit: the count as a size value, then one child per item with
// the item's own Serialize. Loading refuses a count larger than the children stored (ErrNoChild) before
// anything is allocated, then empties the list and appends each item, made from blank, once it is read
// whole. Throws the archive's errors.
template <class T>
void serializeChildList(aSerialize::aSerializeUnit& unit, std::vector<T>& items, const T& blank) {
  uint32_t count = uint32_t(items.size());
  unit.serializeSize(count);
  if (unit.getMode() == aSerialize::aSerializeUnit::Loading) {
    if (count > unit.childrenLeft()) throw aSerialize::aSerializeException(aSerialize::ErrNoChild);
    items.clear();
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      T item = blank;
      aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0);
      item.Serialize(*child);
      child->endOperation();
      items.push_back(std::move(item));
    }
  } else {
    for (T& item : items) {
      aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0);
      if (!child) return;
      item.Serialize(*child);
      child->endOperation();
    }
  }
}
