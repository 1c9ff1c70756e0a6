/*
 * Lays a wide string out into Line records and draws them glyph by glyph from a bitmap font's
 * texture. setText, setSize and setBorders either mark the layout due or resize automatic
 * dimensions at once. update compares the public settings with the m_laid* snapshot; when anything
 * differs, it calls layout and then derives the text size and the automatic box sizes from the
 * lines. draw takes font, size and spacings from the snapshot, but alignment, colour and
 * whole-pixel mode straight from the public fields. Lines store a start index and a count into
 * m_text rather than copies of it.
 */
#include "ox2k/gfx/a_textBox.h"

#include <algorithm>

#include "ox2k/gfx/a_font.h"
#include "ox2k/util/a_string.h"

namespace {

// Carriage return (13) and line feed (10) both end a line; layout also treats the pair CR LF as a
// single break.
bool isBreak(wchar_t c) { return c == 13 || c == 10; }
// Only the space character counts as a blank; tabs and other white space are laid out as glyphs.
bool isBlank(wchar_t c) { return c == L' '; }

}  // namespace

// m_dirty starts true only for non-empty text. An empty box is laid out once a setting differs
// from its snapshot.
aTextBox::aTextBox(const std::wstring& text, uint16_t width, uint16_t height)
    : m_text(text),
      m_boxWidth(width),
      m_boxHeight(height),
      m_autoWidth(width == 0),
      m_autoHeight(height == 0),
      m_dirty(!text.empty()) {}

void aTextBox::setText(const std::wstring& text) {
  m_text = text;
  m_dirty = true;
}

void aTextBox::setSize(uint16_t width, uint16_t height) {
  // A box with automatic width already follows the text, so asking for width 0 again counts as
  // unchanged.
  const bool sameWidth = float(width) == m_boxWidth || (width == 0 && m_autoWidth);
  const bool sameHeight = float(height) == m_boxHeight || (height == 0 && m_autoHeight);
  if (sameWidth && sameHeight) return;
  m_autoWidth = width == 0;
  m_autoHeight = height == 0;
  // An automatic dimension takes the last measured text plus its borders right away; update
  // refreshes it after the new layout.
  m_boxWidth = m_autoWidth ? m_textWidth + 2.0f * m_horzBorder : float(width);
  m_boxHeight = m_autoHeight ? m_textHeight + 2.0f * m_vertBorder : float(height);
  m_dirty = true;
}

void aTextBox::setBorders(uint16_t horizontal, uint16_t vertical) {
  if (horizontal == m_horzBorder && vertical == m_vertBorder) return;
  m_horzBorder = horizontal;
  m_vertBorder = vertical;
  // With automatic width, wrapping is off and borders cannot change any line, so only the box
  // sizes follow. A fixed width changes the room left for wrapping, so the layout is due again.
  if (m_autoWidth) {
    m_boxWidth = m_textWidth + 2.0f * m_horzBorder;
    if (m_autoHeight) m_boxHeight = m_textHeight + 2.0f * m_vertBorder;
  } else {
    m_dirty = true;
  }
}

bool aTextBox::isTextFit() const {
  if (!m_autoWidth && m_boxWidth < m_textWidth + 2.0f * m_horzBorder) return false;
  if (!m_autoHeight && m_boxHeight < m_textHeight + 2.0f * m_vertBorder) return false;
  return true;
}

void aTextBox::update() {
  if (!m_dirty && font == m_laidFont && size == m_laidSize && charSpacing == m_laidCharSpacing &&
      wordWrap == m_laidWordWrap && lineSpacing == m_laidLineSpacing)
    return;
  m_laidFont = font;
  m_laidSize = size;
  m_laidCharSpacing = charSpacing;
  m_laidWordWrap = wordWrap;
  m_laidLineSpacing = lineSpacing;
  m_dirty = false;

  layout();

  m_textWidth = 0.0f;
  for (const Line& line : m_lines) m_textWidth = std::max(m_textWidth, line.width);
  const float lines = float(m_lines.size());
  // With 3 lines, a font height of 10, lineSpacing 2 and size 1.5, the height is 1.5 × (30 + 4) =
  // 51.
  m_textHeight = m_lines.empty() ? 0.0f
                                 : size * (lines * font->getLoader()->getFontHeight() + (lines - 1) * lineSpacing);
  if (m_autoHeight) m_boxHeight = m_textHeight + 2.0f * m_vertBorder;
  if (m_autoWidth) m_boxWidth = m_textWidth + 2.0f * m_horzBorder;
}

void aTextBox::layout() {
  m_lines.clear();
  // Leaving m_lines empty makes update report a text size of 0.
  if (m_text.empty() || !font || !font->getLoader()) return;
  const aFontDataLoader& data = *font->getLoader();
  const float available = m_boxWidth - 2.0f * m_horzBorder;
  // Wrapping only applies to a fixed width; an automatic width grows to the longest line instead.
  const bool wrap = wordWrap && !m_autoWidth;
  if (wrap && size * font->getTextSize(L"01").x > available) return;
  const float spacing = font->getCharSpacing() + charSpacing;

  const size_t n = m_text.size();
  size_t start = 0;
  while (start < n) {
    Line line;
    line.first = int32_t(start);
    float width = 0.0f, carry = 0.0f;
    size_t count = 0, blanks = 0;
    bool seenWord = false, hasBreak = false;
    float breakWidth = 0.0f;
    size_t breakCount = 0, breakBlanks = 0;
    size_t i = start;
    for (; i < n && !isBreak(m_text[i]); ++i) {
      const wchar_t c = m_text[i];
      const aFontGlyph& glyph = data.getChar(c);
      float advance = glyph.rect.width;
      if (i > start) {
        const wchar_t p = m_text[i - 1];
        // From the second character on, the advance adds the previous glyph's extra advance, the
        // kerning pair, the spacing and the glyph's leading offset.
        advance += data.getChar(p).extraAdvance + glyph.kerningAfter(p) + spacing + glyph.offsetBefore;
      }
      advance = advance * size + carry;
      // A zero or negative advance is not added at once but carried into the next character. For
      // example, advances 5, -1 and 4 give widths 5, 5 and 8, so the width never shrinks mid-line.
      carry = 0.0f;
      // A break happens only once a character is on the line (count > 0). Each line therefore
      // takes at least one character and the outer loop always advances. Characters that add no
      // width never break a line.
      if (wrap && count > 0 && advance > 0.0f && width + advance > available) break;
      if (isBlank(c)) {
        // Only the first blank after a word is a break point, recorded before that blank is
        // counted. Blanks at the start of a line are neither break points nor counted.
        if (seenWord && !isBlank(m_text[i - 1])) {
          hasBreak = true;
          breakWidth = width;
          breakCount = count;
          breakBlanks = blanks;
        }
        if (seenWord) ++blanks;
      } else {
        seenWord = true;
      }
      if (advance > 0.0f)
        width += advance;
      else
        carry = advance;
      ++count;
    }
    // Ended inside a word: go back to the last word boundary.
    if (i < n && !isBlank(m_text[i]) && !isBreak(m_text[i]) && hasBreak) {
      width = breakWidth;
      count = breakCount;
      blanks = breakBlanks;
      // The characters after breakCount start the next line once the blanks below are skipped.
      i = start + count;
    }
    line.count = int32_t(count);
    line.width = width;

    size_t next = i;
    // CR, LF and CR LF each count as one break. After a wrapped line, the blanks it stopped on are
    // skipped so the next line starts with a word.
    if (next < n && m_text[next] == 13) {
      ++next;
      if (next < n && m_text[next] == 10) ++next;
    } else if (next < n && m_text[next] == 10) {
      ++next;
    } else {
      while (next < n && isBlank(m_text[next])) ++next;
    }
    // Only wrapped lines that are not last and not ended by a break are justified. For example, an
    // available width of 100, a width of 88 and 3 blanks give 4 extra after each blank.
    if (wrap && next < n && !(i < n && isBreak(m_text[i])) && blanks > 0 && width != available)
      line.blankExtra = (available - width) / float(blanks);
    m_lines.push_back(line);
    start = next;
  }
}

void aTextBox::draw(const plat::Vec2& position, const plat::Vec2* scale, float angle,
                    const plat::Vec2* center) const {
  if (!m_laidFont || !m_laidFont->getLoader() || m_lines.empty()) return;
  const aFontDataLoader& data = *m_laidFont->getLoader();
  const aImage& texture = data.getTexture();
  const plat::Vec2 s = scale ? *scale : plat::Vec2{1.0f, 1.0f};
  const plat::Vec2 d{m_laidSize * s.x, m_laidSize * s.y};
  if (d.x == 0.0f || d.y == 0.0f) return;
  const float lineHeight = data.getFontHeight() * d.y;

  // The clip edges are widened by 0.1 so that glyphs lying exactly on the border are kept.
  const float left = position.x + m_horzBorder * s.x - 0.1f;
  const float right = position.x + (m_boxWidth - m_horzBorder) * s.x + 0.1f;
  const float top = position.y + m_vertBorder * s.y;
  const float bottom = position.y + (m_boxHeight - m_vertBorder) * s.y + 0.1f;

  float y = position.y + m_vertBorder * s.y;
  // Bottom alignment keeps the bottom border; centring splits the whole box height and ignores
  // both borders.
  if (vertAlign == AlignBottom)
    y = position.y + (m_boxHeight - m_vertBorder - m_textHeight) * s.y;
  else if (vertAlign == AlignVCenter)
    y = position.y + (m_boxHeight - m_textHeight) / 2 * s.y;

  // Every glyph turns about the same screen point.
  const plat::Vec2 c = center ? *center : plat::Vec2{m_boxWidth / 2, m_boxHeight / 2};
  const bool turned = angle != 0.0f;
  const float spacing = m_laidFont->getCharSpacing() + m_laidCharSpacing;

  for (const Line& line : m_lines) {
    // When text taller than the box is aligned to the bottom or the centre, the lines above the
    // top are stepped over with their full height. The first line that reaches below the bottom
    // ends the drawing.
    if (y < top) {
      y += lineHeight + m_laidLineSpacing * d.y;
      continue;
    }
    if (y + lineHeight > bottom) break;
    // x0 is in box units; centring, like the vertical case, ignores the borders.
    float x0 = m_horzBorder;
    if (horzAlign == AlignRight)
      x0 = m_boxWidth - m_horzBorder - line.width;
    else if (horzAlign == AlignCenter)
      x0 = (m_boxWidth - line.width) / 2;
    float x = position.x + x0 * s.x;
    bool seenWord = false;
    // The text may have been replaced since the layout: never read past its end.
    const int32_t count = std::min<int64_t>(line.count, std::max<int64_t>(0, int64_t(m_text.size()) - line.first));
    for (int32_t k = 0; k < count; ++k) {
      const wchar_t ch = m_text[size_t(line.first + k)];
      const aFontGlyph& glyph = data.getChar(ch);
      if (k > 0) {
        const wchar_t p = m_text[size_t(line.first + k - 1)];
        x += (glyph.offsetBefore + glyph.kerningAfter(p) + data.getChar(p).extraAdvance) * d.x;
      }
      // A glyph crossing the right edge ends the line. A glyph left of the left edge is skipped
      // but still advances x.
      if (x + glyph.rect.width * d.x > right) break;
      if (x >= left) {
        const float gx = wholePixels ? float(aFont::wholePixel(x)) : x;
        const float gy = wholePixels ? float(aFont::wholePixel(y)) : y;
        plat::Vec2 pivot{0.0f, 0.0f};
        // The pivot is in the glyph's unscaled units from its drawing point, so every glyph turns
        // about position + c × scale. For example, with size 2, scale 1, c.x 50 and a glyph 30
        // from position.x, pivot.x = 25 − 15 = 10, which becomes 20 on screen, so the point lands
        // 50 from position.x.
        if (turned) pivot = {c.x / m_laidSize - (gx - position.x) / d.x, c.y / m_laidSize - (gy - position.y) / d.y};
        if (wholePixels)
          texture.drawInt(int16_t(gx), int16_t(gy), &glyph.rect, color, &d, angle, turned ? &pivot : nullptr);
        else
          texture.draw(x, y, &glyph.rect, color, &d, angle, turned ? &pivot : nullptr);
      }
      x += (spacing + glyph.rect.width) * d.x;
      if (isBlank(ch)) {
        // blankExtra was computed from widths already multiplied by size, so only the draw scale
        // is applied here.
        if (seenWord && horzAlign == AlignWidth) x += line.blankExtra * s.x;
      } else {
        seenWord = true;
      }
    }
    y += lineHeight + m_laidLineSpacing * d.y;
  }
}

// Lower-cases the word with string_toLower; "left" and any unknown word fall through to AlignLeft.
int32_t aTextBox::horzAlignFromString(const std::string& word) {
  const std::string w = string_toLower(word);
  if (w == "right") return AlignRight;
  if (w == "center") return AlignCenter;
  if (w == "width") return AlignWidth;
  return AlignLeft;
}

int32_t aTextBox::vertAlignFromString(const std::string& word) {
  const std::string w = string_toLower(word);
  if (w == "bottom") return AlignBottom;
  if (w == "center") return AlignVCenter;
  return AlignTop;
}
