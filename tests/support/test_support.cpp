#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ox2k/core/a_log.h"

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

}  // namespace testing_support
