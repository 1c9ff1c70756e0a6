/*
 * Turns a command line into aCmdLine's word table. The text is copied into one owned buffer and
 * split in place, or the given words are packed one after another into that buffer, and m_args
 * points into it. Word 0 is always g_word0, so real words start at index 1, and at most MaxArgs -
 * 1 of them are kept.
 */
#include "ox2k/core/a_cmdLine.h"

#include <algorithm>
#include <cstring>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"

namespace {
const char g_word0[] = "invalid";
}  // namespace

aCmdLine::aCmdLine() {
  const aApplication* app = aApplication::get();
  if (!app) {
    a_log("aCmdLine. Error, aApplication object not created!");
    return;
  }
  setText(app->commandLine() ? app->commandLine() : "");
}

aCmdLine::aCmdLine(const std::string& text) { setText(text.c_str()); }

void aCmdLine::setText(const char* text) {
  m_length = std::strlen(text);
  m_copy.reset(new char[m_length + 1]);
  std::memcpy(m_copy.get(), text, m_length + 1);
  split();
}

aCmdLine::aCmdLine(const std::vector<std::string>& words) { setWords(words); }

void aCmdLine::setWords(const std::vector<std::string>& words) {
  // One slot goes to word 0: with 70 words given, used is 63 and m_count ends at 64.
  const size_t used = std::min(words.size(), size_t(MaxArgs - 1));
  size_t total = 0;
  // Each word takes its size plus a terminator; the byte added below holds the final terminator,
  // so an empty list still gets a one-byte buffer.
  for (size_t i = 0; i < used; ++i) total += words[i].size() + 1;
  m_copy.reset(new char[total + 1]);
  m_length = total;
  m_args[0] = g_word0;
  m_count = 1;
  char* out = m_copy.get();
  for (size_t i = 0; i < used; ++i) {
    std::memcpy(out, words[i].c_str(), words[i].size() + 1);
    m_args[m_count++] = out;
    out += words[i].size() + 1;
  }
  *out = '\0';
}

// Splits the copy in place: separators and closing quotes become terminators.
void aCmdLine::split() {
  m_args[0] = g_word0;
  m_count = 1;
  char* p = m_copy.get();
  char* const end = p + m_length;
  // Parsing stops once MaxArgs words are held, and the rest of the text is dropped.
  while (m_count < MaxArgs && p < end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end) break;
    if (*p == '"') {
      char* close = static_cast<char*>(std::memchr(p + 1, '"', size_t(end - p - 1)));
      if (close) {
        *close = '\0';
        m_args[m_count++] = p + 1;
        // Text right after a closing quote starts a new word: "a"b gives the words a and b.
        p = close + 1;
        continue;
      }
      ++p;  // an opening quote without a closing one is skipped
    }
    m_args[m_count++] = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    if (p == end) break;
    *p++ = '\0';
  }
}
