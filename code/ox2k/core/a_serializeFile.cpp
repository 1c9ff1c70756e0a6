#include <string>
#include <vector>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_serialize.h"

namespace aSerialize {

namespace {

std::string realPathOf(const std::string& path) {
  const aFileServer* server = aFileServer::get();
  return server ? server->manglePath(path) : path;
}

}  // namespace

void aSerializeFile::beginSave(const std::string& path, bool dropAll) {
  if (getMode() != Idle) throw aSerializeException(ErrBusy);
  m_realPath = realPathOf(path);
  aSerializeUnit::beginSave(dropAll, false);
}

void aSerializeFile::close() {
  switch (getMode()) {
    case Idle:
      throw aSerializeException(ErrNoOperation);
    case Saving: {
      // The file layer writes a temporary file beside the old one, flushes it and renames it over the
      // old one: a write cut short leaves the last good save whole.
      const std::vector<uint8_t> image = makeFileImage(*this);
      if (!file_writeFull(m_realPath, image.data(), image.size()))
        throw aSerializeException(ErrCreateFile, m_realPath);
      resetOperation();
      break;
    }
    case Loading:
      endOperation();
      break;
  }
}

void aSerializeFile::load(const std::string& path) {
  m_realPath = realPathOf(path);
  const aFile file(path);
  if (!file.isLoaded() || file.size() == 0) throw aSerializeException(ErrOpenFile, m_realPath);
  loadFileImage(*this, file.data(), file.size(), path);
}

}  // namespace aSerialize
