/*
 * Measures and draws bitmap text glyph by glyph; fonts loaded from the same path share one
 * description through a map of weak pointers, and every font draws its underlines through one aGDI
 * held in a file-level static. load makes that drawer when there is none, takes or reads the
 * description, then reset copies spacing and underline settings from it. setSize and setAngle keep
 * the scale and the cached cosine and sine that getTextSize and drawText read. drawText first
 * shifts the pen back for alignment, then advances it glyph by glyph, closing a pending underline
 * after the glyph that follows a "_".
 */
#include "ox2k/gfx/a_font.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_file.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/util/a_codepage.h"

namespace {

// Live descriptions by the path they were loaded from.
std::map<std::string, std::weak_ptr<aFontDataLoader>>& loaders() {
  static std::map<std::string, std::weak_ptr<aFontDataLoader>> map;
  return map;
}

std::shared_ptr<aFontDataLoader> loadShared(const std::string& path) {
  auto& map = loaders();
  // operator[] adds an empty entry for a new path, and locking it gives null, so a description is
  // read from disk only when no font of that path is alive.
  if (auto live = map[path].lock()) return live;
  auto loader = std::make_shared<aFontDataLoaderINI>();
  loader->load(path);
  map[path] = loader;
  // Forget the paths whose fonts are all gone.
  std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
  return loader;
}

// The one drawer of every font's underlines and the graph server it was made with.
struct UnderlineDrawer {
  std::unique_ptr<aGDI> gdi;
  aGraphServer* graph = nullptr;
};

UnderlineDrawer& underlineShared() {
  static UnderlineDrawer shared;
  return shared;
}

aGraphServer* currentGraph() {
  aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}

// The graph server is recorded next to the new aGDI, whose constructor also takes the
// application's graph server, so underlineDrawer can tell when the two no longer match.
void makeUnderlineDrawer() {
  UnderlineDrawer& shared = underlineShared();
  shared.graph = currentGraph();
  shared.gdi = std::make_unique<aGDI>();
}

}  // namespace

aFont::aFont() = default;

aFont::aFont(const std::string& path) { load(path); }

void aFont::load(const std::string& path) {
  // Only the first font to load makes the drawer; replacing it later is left to underlineDrawer.
  if (!underlineShared().gdi) makeUnderlineDrawer();
  // The old description is dropped before the lookup: when this font was its only holder, loading
  // the same path again reads the file anew.
  m_loader.reset();
  // The extension must equal "ini" exactly; any other path leaves the font without description.
  if (file_getExt(path) == "ini") m_loader = loadShared(path);
  reset();
}

void aFont::reset() {
  m_size = 1.0f;
  m_scale = 1.0f;
  color = 0xFFFFFFFF;
  setAngle(0.0f);
  if (!m_loader) return;
  m_charSpacing = m_loader->getCharSpacing();
  m_underlineOffset = m_loader->getUnderlineOffset();
  m_underlineThickness = m_loader->getUnderlineThickness();
  m_underlineColor = m_loader->getUnderlineColor();
}

// m_size keeps what was asked, negative included, while m_scale holds the factor used. Example:
// size −24 with a font height of 16 gives scale 24 / 16 = 1.5.
void aFont::setSize(float size) {
  m_size = size;
  if (size >= 0.0f) {
    m_scale = size;
    return;
  }
  // A font without height cannot be asked for a pixel height: the scale stays.
  const float height = m_loader ? m_loader->getFontHeight() : 0.0f;
  if (height > 0.0f) m_scale = -size / height;
}

void aFont::setAngle(float radians) {
  m_angle = radians;
  m_cos = std::cos(radians);
  m_sin = std::sin(radians);
}

// Sums glyph widths, then adds offsetBefore and kerning for every character after the first, and
// spacing plus extraAdvance after every character but the last. Example: "AB" with widths 10 and
// 12, spacing 1, zero offsets and kerning, scale 2: (10 + 1 + 12) × 2 = 46 wide.
plat::Vec2 aFont::getTextSize(const std::wstring& text) const {
  if (!m_loader) return {0.0f, 0.0f};
  const bool underline = hasUnderline();
  float sum = 0.0f;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const wchar_t c = text[i];
    if (!m_loader->has(c) || (underline && c == L'_')) continue;
    const aFontGlyph& glyph = m_loader->getChar(c);
    sum += glyph.rect.width;
    // Kerning looks at the character just before in the string, even one that was skipped for
    // lacking a glyph or for being a "_".
    if (i > 0) sum += glyph.kerningAfter(text[i - 1]) + glyph.offsetBefore;
    if (i + 1 != n) sum += m_charSpacing + glyph.extraAdvance;
  }
  return {sum * m_scale, m_loader->getFontHeight() * m_scale};
}

plat::Vec2 aFont::getTextSizeAnsi(const std::string& text) const { return getTextSize(string_toWide(text)); }

void aFont::drawText(float x, float y, const std::wstring& text, int32_t flags) const {
  if (!m_loader) return;
  // Moves the pen back along the text direction (cos, −sin) by the aligned width and up along the
  // downward normal (sin, cos) by the aligned height. Example: angle 0, AlignRight | AlignBottom,
  // size (46, 32): drawing starts at (x − 46, y − 32).
  if (flags & (AlignCenter | AlignRight | AlignVCenter | AlignBottom)) {
    const plat::Vec2 size = getTextSize(text);
    const float w = (flags & AlignRight) ? size.x : (flags & AlignCenter) ? size.x / 2 : 0.0f;
    const float h = (flags & AlignBottom) ? size.y : (flags & AlignVCenter) ? size.y / 2 : 0.0f;
    x += -w * m_cos - h * m_sin;
    y += w * m_sin - h * m_cos;
  }

  const bool underline = hasUnderline();
  aGDI* gdi = underline ? underlineDrawer() : nullptr;
  // An underline colour of 0 means the text colour.
  if (gdi) gdi->color = m_underlineColor != 0 ? m_underlineColor : color;

  const aImage& texture = m_loader->getTexture();
  const plat::Vec2 scale{m_scale, m_scale};
  const plat::Vec2 corner{0.0f, 0.0f};
  // aImage turns clockwise; the pen turns counter-clockwise: the glyphs take the opposite angle.
  const float glyphAngle = -m_angle;
  bool pending = false;
  plat::Vec2 start;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // A "_" only records where the pen stands and does not move it; several "_" in a row keep the
    // last position.
    if (underline && c == L'_') {
      start = {x, y};
      pending = true;
      continue;
    }
    if (!m_loader->has(c)) continue;
    const aFontGlyph& glyph = m_loader->getChar(c);
    if (i > 0) {
      const float a = (glyph.offsetBefore + glyph.kerningAfter(text[i - 1])) * m_scale;
      x += a * m_cos;
      y -= a * m_sin;
    }
    // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors do not
    // build up along the line.
    if (flags & WholePixels)
      texture.draw(wholePixel(x), wholePixel(y), &glyph.rect, color, &scale, glyphAngle, &corner);
    else
      texture.draw(x, y, &glyph.rect, color, &scale, glyphAngle, &corner);
    // Unlike getTextSize, spacing is added after every glyph here, the last included.
    const float a = (glyph.rect.width + glyph.extraAdvance + m_charSpacing) * m_scale;
    x += a * m_cos;
    y -= a * m_sin;
    if (pending) {
      plat::Vec2 q[4];
      // The underline reaches from the pen at the "_" to the pen after the next glyph and its
      // spacing; the offset grows with the scale, the thickness does not.
      underlineQuad(start, {x, y}, m_cos, m_sin, m_underlineOffset * m_scale, m_underlineThickness, q);
      if (gdi) gdi->drawQuad(q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y, true);
      pending = false;
    }
  }
}

void aFont::drawTextAnsi(float x, float y, const std::string& text, int32_t flags) const {
  drawText(x, y, string_toWide(text), flags);
}

void aFont::drawCString(float x, float y, const char* text, int32_t flags) const {
  if (text) drawText(x, y, string_toWide(text), flags);
}

const aImage& aFont::getImage() const {
  if (!m_loader) ox2k::assertionFailed("loader", __PRETTY_FUNCTION__, "gfx/a_font", 60);
  return m_loader->getTexture();
}

float aFont::getFontHeight() const {
  if (!m_loader) ox2k::assertionFailed("loader", __PRETTY_FUNCTION__, "gfx/a_font", 86);
  return m_loader->getFontHeight();
}

aRect aFont::getCharRect(wchar_t code) const {
  if (!m_loader) ox2k::assertionFailed("loader", __PRETTY_FUNCTION__, "gfx/a_font", 88);
  return m_loader->getChar(code).rect;
}

// Rounds half up towards positive infinity for positive values only: 2.5 gives 3, −2.5 gives
// trunc(−2.0) = −2, −2.7 gives −2. NaN would make the clamp meaningless, so it yields 0.
int16_t aFont::wholePixel(float v) {
  const float r = std::trunc(v + 0.5f);
  if (std::isnan(r)) return 0;
  return int16_t(std::clamp(r, -32768.0f, 32767.0f));
}

// q0 is the start moved half a pixel back along the text, q1 the end half a pixel forward, both
// pushed d along the downward normal (sn, c); q2 and q3 repeat them t further. Example at angle 0:
// q0 = (s.x − 0.5, s.y + d), q1 = (e.x + 0.5, e.y + d), q2 = (q1.x, q1.y + t), q3 = (q0.x, q0.y +
// t).
void aFont::underlineQuad(const plat::Vec2& s, const plat::Vec2& e, float c, float sn, float d, float t,
                          plat::Vec2 q[4]) {
  q[0] = {s.x - c / 2 + sn * d, s.y + sn / 2 + c * d};
  q[1] = {e.x + c / 2 + sn * d, e.y - sn / 2 + c * d};
  q[2] = {q[1].x + sn * t, q[1].y + c * t};
  q[3] = {q[0].x + sn * t, q[0].y + c * t};
}

aGDI* aFont::underlineDrawer() {
  UnderlineDrawer& shared = underlineShared();
  // A drawer keeps the graph server it was made with: follow a new one rather than draw through a gone one.
  if (shared.gdi && shared.graph != currentGraph()) makeUnderlineDrawer();
  return shared.gdi.get();
}
