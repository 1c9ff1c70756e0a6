// Save archives. Everything the program saves is a tree of units, each holding a byte buffer, anonymous
// child units and named child units, flattened into a file with a trailing CRC-32. Every saveable class
// has one serialize routine that calls the same unit operations in the same order: in saving mode they
// append bytes, in loading mode they read them back. Every violation throws aSerializeException.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace aSerialize {

// Codes of aSerializeException.
enum ErrorCode : int {
  ErrBusy = 0,           // the previous operation has not been finished
  ErrNoOperation = 1,    // no current operation
  ErrOpenFile = 2,       // file missing, unreadable or empty (name: the real path)
  ErrCrc = 3,            // stored CRC-32 does not match (name: the path as given)
  ErrSizeType = 4,       // bad size value tag
  ErrNoData = 5,         // fewer bytes left than asked for
  ErrDataLeft = 6,       // unread bytes at the end of an object
  ErrNoChild = 7,        // no anonymous child left
  ErrChildLeft = 8,      // unread anonymous children at the end of an object
  ErrNoEntity = 9,       // no named child of that name (name: the entity name)
  ErrNoObject = 10,      // a saved reference names an object that no longer exists (raised by game code)
  ErrCreateFile = 11,    // the file cannot be written (name: the real path)
  ErrBadData = 12,       // a saved value that cannot be taken (raised by the loading routine)
};

class aSerializeException {
 public:
  explicit aSerializeException(int code, std::string name = std::string())
      : m_code(code), m_name(std::move(name)) {}

  int getCode() const { return m_code; }
  const std::string& getName() const { return m_name; }
  // The text of the code; empty for unknown codes.
  std::string getMessage() const;

 private:
  int m_code;
  std::string m_name;
};

class aSerializeUnit;
using aSerializeUnitPtr = std::shared_ptr<aSerializeUnit>;

// One node of the archive tree.
class aSerializeUnit {
 public:
  enum Mode : int { Idle = 0, Saving = 1, Loading = 2 };

  explicit aSerializeUnit(Mode mode = Idle) : m_mode(mode) {}
  ~aSerializeUnit();
  aSerializeUnit(const aSerializeUnit&) = delete;
  aSerializeUnit& operator=(const aSerializeUnit&) = delete;

  // Clears the data and anonymous children (and the named children: all of them with dropAll, else those
  // whose flag byte is 0) and enters saving mode. Error 0 when not idle, unless forced.
  void beginSave(bool dropAll, bool force);
  // Rewinds the data and the anonymous children and enters loading mode. Error 0 when not idle, unless
  // forced.
  void beginLoad(bool force);
  // Error 1 when idle. When loading: error 8 when anonymous children are left unread, then error 6 when
  // data bytes are left unread. Then idle.
  void endOperation();
  // Idle at once, without checks (after a failed save or load).
  void resetOperation() { m_mode = Idle; }

  // Saving appends n bytes from p; loading copies the next n bytes to p (error 5 when fewer remain);
  // idle does nothing.
  void serializeBytes(void* p, size_t n);
  // A checked size value: a 16-bit tag (byte count and 12-bit check) and the value's significant bytes.
  void serializeSize(uint32_t& value);
  // A record count as a size value. Loading: error 5 when that many records of at least minBytes each
  // cannot fit in the data left, so a damaged count never sizes a container.
  void serializeCount(uint32_t& count, size_t minBytes);
  // The length as a size value, then the bytes.
  void serializeString(std::string& s);

  // Opens a child: saving, the named child (cleared and reused when it exists) or a new anonymous one
  // for an empty name, its flag byte set to flag; loading, the named child (error 9) or the next
  // anonymous one (error 7), put in loading mode. Idle: null.
  aSerializeUnitPtr beginObject(const std::string& name, uint8_t flag);
  bool hasEntity(const std::string& name) const { return m_entities.count(name) != 0; }

  Mode getMode() const { return m_mode; }
  uint8_t getFlag() const { return m_flag; }
  // What a loading routine has left to read: data bytes and anonymous children.
  size_t dataLeft() const { return m_data.size() - m_readPos; }
  size_t childrenLeft() const { return m_children.size() - m_childPos; }

  // The unit flattened: flag byte, data, anonymous children, named children in byte order of names.
  std::vector<uint8_t> flatten() const;

 private:
  friend class UnitCodec;

  Mode m_mode;
  uint8_t m_flag = 0;
  std::vector<uint8_t> m_data;
  size_t m_readPos = 0;
  std::vector<aSerializeUnitPtr> m_children;
  size_t m_childPos = 0;
  std::map<std::string, aSerializeUnitPtr> m_entities;  // std::string orders by unsigned bytes
};

// The bytes of an archive file: the flattened root followed by the CRC-32 of those bytes, low byte first.
std::vector<uint8_t> makeFileImage(const aSerializeUnit& root);
// Checks the CRC-32 of an archive file's bytes (error 3 with name), rebuilds root from them (named
// children that exist are reused and refilled; error 6 when bytes are left before the CRC; error 4 or 5
// when a size value is damaged or a length or count exceeds the bytes left) and puts the root in loading
// mode. On error the root is left as it was.
void loadFileImage(aSerializeUnit& root, const uint8_t* data, size_t size, const std::string& name);

// A root unit saved to or loaded from one file. Lives for one save (beginSave ... close) or one load
// (load ... close).
class aSerializeFile : public aSerializeUnit {
 public:
  aSerializeFile() = default;

  // Keeps the path expanded to a real path and starts saving the root (error 0 when it is busy).
  void beginSave(const std::string& path, bool dropAll);
  // Error 1 when idle. After saving: writes the file image, replacing the file through a temporary file
  // in the same folder (error 11 with the real path when it cannot be written; the old file is left
  // whole), then idle. After loading: the root's endOperation with its tests.
  void close();
  // Reads the whole file (on disk or in an archive): error 2 with the real path when it is missing or
  // empty, error 3 with the given path on a CRC failure; otherwise the root is rebuilt and loading.
  void load(const std::string& path);

  const std::string& getRealPath() const { return m_realPath; }

 private:
  std::string m_realPath;
};

// Base of every saveable game class: the entity name and the flag byte its unit is opened with.
class aSerializeEntity {
 public:
  const std::string& getEntityName() const { return m_entityName; }
  void setEntityName(const std::string& name) { m_entityName = name; }
  uint8_t getEntityFlag() const { return m_entityFlag; }
  void setEntityFlag(uint8_t flag) { m_entityFlag = flag; }
  // The object's unit under parent: parent.beginObject(entity name, flag byte).
  aSerializeUnitPtr beginEntityObject(aSerializeUnit& parent) const {
    return parent.beginObject(m_entityName, m_entityFlag);
  }

 protected:
  explicit aSerializeEntity(std::string name = std::string(), uint8_t flag = 0)
      : m_entityName(std::move(name)), m_entityFlag(flag) {}
  ~aSerializeEntity() = default;  // not virtual: never deleted through the base
  aSerializeEntity(const aSerializeEntity&) = default;
  aSerializeEntity& operator=(const aSerializeEntity&) = default;

 private:
  std::string m_entityName;
  uint8_t m_entityFlag;
};

// Gives a saved record type T its version number: the version byte written for it.
template <class T>
class aClassVersionBase {
 public:
  virtual ~aClassVersionBase() = default;
  // True would mean the version byte is chosen at run time instead of being the class's fixed number;
  // no record type does that, so the answer is false and the version byte never depends on it.
  virtual bool isVersionChosenAtRunTime() const { return false; }
};

template <class T, uint8_t V>
class aClassVersion : public aClassVersionBase<T> {
 public:
  static constexpr uint8_t ClassVersion = V;
  static constexpr uint8_t getClassVersion() { return V; }
};

// A byte string: a size value, then one byte per character; loading resizes the string first.
void serializeStdString(aSerializeUnit& unit, std::string& s);
// A wide string as UTF-16 code units: their count as a size value, then each unit little-endian.
void serializeWideString(aSerializeUnit& unit, std::wstring& s);
// An object's version byte: saving writes current; loading gives the saved version (idle: current).
uint8_t serializeVersion(aSerializeUnit& unit, uint8_t current);

// A number, flag or enumeration as its little-endian bytes.
template <class T>
void serializeValue(aSerializeUnit& unit, T& value) {
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain numbers only");
  static_assert(std::endian::native == std::endian::little, "archives hold numbers little-endian");
  if constexpr (std::is_same_v<T, bool>) {
    uint8_t b = value ? 1 : 0;
    unit.serializeBytes(&b, 1);
    value = b != 0;
  } else {
    unit.serializeBytes(&value, sizeof(T));
  }
}

}  // namespace aSerialize
