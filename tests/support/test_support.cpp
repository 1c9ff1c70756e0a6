#include "support/test_support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_serialize.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ox2k-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_path = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string dataDir() { return std::string(OX2K_TEST_DATA) + "/"; }
std::string demoDataDir() { return std::string(OX2K_DEMO_DATA) + "/"; }

LogCapture::LogCapture() { ox2k::log::open(m_dir.file("test.log"), 1 << 30); }
LogCapture::~LogCapture() { ox2k::log::close(); }

std::string LogCapture::text() const { return readFile(m_dir.file("test.log")); }

bool LogCapture::hasLine(const std::string& line) const {
  std::istringstream in(text());
  std::string l;
  while (std::getline(in, l)) {
    const auto tab = l.find('\t');
    if (tab != std::string::npos && l.substr(tab + 1) == line) return true;
  }
  return false;
}

size_t LogCapture::countLines(const std::string& line) const {
  const std::string text = this->text(), needle = "\t" + line + "\n";
  size_t count = 0;
  for (size_t p = 0; (p = text.find(needle, p)) != std::string::npos; ++p) ++count;
  return count;
}

bool LogCapture::contains(const std::string& fragment) const { return text().find(fragment) != std::string::npos; }

void writeGameSave(const std::string& path, const std::string& investigation, bool withBody) {
  aSerialize::aSerializeFile file;
  file.beginSave(path, true);
  auto header = file.beginObject("<SpyMain>", 1);
  uint8_t version = 0;
  std::string name = investigation;
  int32_t counters[3] = {10, 2, 1};
  float playTime = 5.0f;
  aSerialize::serializeValue(*header, version);
  header->serializeString(name);
  for (int32_t& c : counters) aSerialize::serializeValue(*header, c);
  aSerialize::serializeValue(*header, playTime);
  header->endOperation();
  if (withBody) {
    auto body = file.beginObject("<Investigation: " + investigation + ">", 0);
    aSerialize::serializeValue(*body, version);
    uint32_t junk = 7;
    aSerialize::serializeValue(*body, junk);
    body->endOperation();
  }
  file.close();
}

}  // namespace testing_support
