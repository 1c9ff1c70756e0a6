/*
 * Implements the archive unit: a mode switch between Idle, Saving and Loading, a byte buffer read
 * from a position, and child units opened either anonymously in order or by name. In saving mode
 * each serialize call appends to m_data; in loading mode the same calls read from m_readPos and
 * advance it. Lengths and counts read from the data are checked against the bytes left before
 * anything is sized, so a damaged archive throws instead of allocating. endOperation checks that a
 * loading routine consumed every child and byte.
 */
#include "ox2k/core/a_serialize.h"

#include <cstring>

#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_serializeCodec.h"

namespace aSerialize {

std::string aSerializeException::getMessage() const {
  // Only the file, entity and object codes include the name in their text.
  switch (m_code) {
    case ErrBusy: return "The previous operation has not been finished.";
    case ErrNoOperation: return "There is no current operation.";
    case ErrOpenFile: return "Error opening file: '" + m_name + "'.";
    case ErrCrc: return "CRC failed in file: '" + m_name + "'.";
    case ErrSizeType: return "Error in size type, possible variables order violating.";
    case ErrNoData: return "There is no more data in saved object.";
    case ErrDataLeft: return "Not all data has been claimed from saved object.";
    case ErrNoChild: return "There are no more saved child objects.";
    case ErrChildLeft: return "Not all child objects has been claimed from saved object.";
    case ErrNoEntity: return "Entity '" + m_name + "' not found.";
    case ErrNoObject: return "Load object '" + m_name + "' not exist.";
    case ErrCreateFile: return "Error creating file: '" + m_name + "'.";
    case ErrBadData: return "Bad value in saved object.";
    default: return std::string();
  }
}

void aSerializeUnit::beginSave(bool dropAll, bool force) {
  if (m_mode != Idle && !force) throw aSerializeException(ErrBusy);
  m_data.clear();
  m_readPos = 0;
  m_children.clear();
  m_childPos = 0;
  if (dropAll) {
    m_entities.clear();
  } else {
    // Named children whose flag byte is non-zero survive a save without dropAll, together with
    // their saved contents.
    std::erase_if(m_entities, [](const auto& entry) { return entry.second->m_flag == 0; });
  }
  m_mode = Saving;
}

void aSerializeUnit::beginLoad(bool force) {
  if (m_mode != Idle && !force) throw aSerializeException(ErrBusy);
  // Rewinds without clearing: the data and children being read are the ones already present.
  m_readPos = 0;
  m_childPos = 0;
  m_mode = Loading;
}

void aSerializeUnit::endOperation() {
  if (m_mode == Idle) throw aSerializeException(ErrNoOperation);
  if (m_mode == Loading) {
    // Unread children are reported before unread data bytes; a save needs no check.
    if (m_childPos < m_children.size()) throw aSerializeException(ErrChildLeft);
    if (m_readPos < m_data.size()) throw aSerializeException(ErrDataLeft);
  }
  m_mode = Idle;
}

void aSerializeUnit::serializeBytes(void* p, size_t n) {
  if (m_mode == Saving) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    m_data.insert(m_data.end(), bytes, bytes + n);
  } else if (m_mode == Loading) {
    if (n > dataLeft()) throw aSerializeException(ErrNoData);
    // Skipping memcpy for n 0 avoids touching an empty buffer.
    if (n) std::memcpy(p, m_data.data() + m_readPos, n);
    m_readPos += n;
  }
}

void aSerializeUnit::serializeSize(uint32_t& value) {
  if (m_mode == Saving) {
    appendSize(m_data, value);
  } else if (m_mode == Loading) {
    ByteReader in{m_data.data(), m_data.size(), m_readPos};
    value = in.readSize();
    // The read position moves only after readSize has returned.
    m_readPos = in.pos;
  }
}

void aSerializeUnit::serializeCount(uint32_t& count, size_t minBytes) {
  serializeSize(count);
  // Dividing avoids overflowing count * minBytes: with 10 bytes left and minBytes 4 at most 2
  // records fit, so count 3 throws. minBytes 0 skips the check.
  if (m_mode == Loading && minBytes > 0 && count > dataLeft() / minBytes) throw aSerializeException(ErrNoData);
}

void aSerializeUnit::serializeString(std::string& s) {
  if (m_mode == Saving) {
    A_ASSERT(s.size() <= 0xFFFFFFFFu);
    uint32_t length = static_cast<uint32_t>(s.size());
    serializeSize(length);
    serializeBytes(s.data(), s.size());
  } else if (m_mode == Loading) {
    uint32_t length = 0;
    serializeSize(length);
    // The length comes from the file: check it before sizing the string.
    if (length > dataLeft()) throw aSerializeException(ErrNoData);
    s.resize(length);
    serializeBytes(s.data(), length);
  }
}

aSerializeUnitPtr aSerializeUnit::beginObject(const std::string& name, uint8_t flag) {
  aSerializeUnitPtr child;
  if (m_mode == Saving) {
    if (name.empty()) {
      child = std::make_shared<aSerializeUnit>(Saving);
      m_children.push_back(child);
    } else if (auto it = m_entities.find(name); it != m_entities.end()) {
      child = it->second;
      child->beginSave(false, true);
    } else {
      child = std::make_shared<aSerializeUnit>(Saving);
      m_entities.emplace(name, child);
    }
    child->m_flag = flag;
  } else if (m_mode == Loading) {
    if (name.empty()) {
      if (m_childPos >= m_children.size()) throw aSerializeException(ErrNoChild);
      child = m_children[m_childPos++];
    } else {
      auto it = m_entities.find(name);
      if (it == m_entities.end()) throw aSerializeException(ErrNoEntity, name);
      child = it->second;
    }
    // Forced because the child may be left in another mode; anonymous children are handed out in
    // saved order.
    child->beginLoad(true);
  }
  return child;
}

void serializeStdString(aSerializeUnit& unit, std::string& s) { unit.serializeString(s); }

void serializeWideString(aSerializeUnit& unit, std::wstring& s) {
  if (unit.getMode() == aSerializeUnit::Saving) {
    std::vector<uint8_t> bytes;
    bytes.reserve(s.size() * 2);
    auto put = [&bytes](uint32_t u) {
      bytes.push_back(uint8_t(u));
      bytes.push_back(uint8_t(u >> 8));
    };
    for (wchar_t wc : s) {
      const uint32_t c = static_cast<uint32_t>(wc);
      // Code points above 0xFFFF become a surrogate pair: 0x1F600 gives 0xF600, so 0xD800 + 0x3D =
      // 0xD83D and 0xDC00 + 0x200 = 0xDE00. Values past 0x10FFFF become 0xFFFD.
      if (c >= 0x10000 && c <= 0x10FFFF) {
        put(0xD800 + ((c - 0x10000) >> 10));
        put(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        put(c <= 0xFFFF ? c : 0xFFFD);
      }
    }
    A_ASSERT(bytes.size() / 2 <= 0xFFFFFFFFu);
    // The stored count is of 16-bit units, not characters.
    uint32_t units = static_cast<uint32_t>(bytes.size() / 2);
    unit.serializeSize(units);
    unit.serializeBytes(bytes.data(), bytes.size());
  } else if (unit.getMode() == aSerializeUnit::Loading) {
    uint32_t units = 0;
    unit.serializeSize(units);
    // The count comes from the file: check it before allocating.
    if (units > unit.dataLeft() / 2) throw aSerializeException(ErrNoData);
    std::vector<uint8_t> bytes(size_t(units) * 2);
    unit.serializeBytes(bytes.data(), bytes.size());
    std::wstring out;
    out.reserve(units);
    for (size_t i = 0; i < bytes.size(); i += 2) {
      const uint32_t u = uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8;
      // A high surrogate joins the next unit only when that unit exists (i + 3 < size) and is a
      // low surrogate.
      if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
        const uint32_t low = uint32_t(bytes[i + 2]) | uint32_t(bytes[i + 3]) << 8;
        if (low >= 0xDC00 && low < 0xE000) {
          out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
          i += 2;
          continue;
        }
      }
      out.push_back(static_cast<wchar_t>(u));  // lone surrogates are kept as they are
    }
    s = std::move(out);
  }
}

uint8_t serializeVersion(aSerializeUnit& unit, uint8_t current) {
  uint8_t version = current;
  // When idle serializeBytes does nothing, so current is returned unchanged.
  unit.serializeBytes(&version, 1);
  return version;
}

}  // namespace aSerialize
