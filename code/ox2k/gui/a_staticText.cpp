/*
 * Parses inline "<#key=value#>" tags out of a wide text into a tag-free text plus a list of
 * segments, lays that text out into lines of word pieces, and draws the pieces with scroll
 * offsets. Setting the text runs ParseTags, which replaces the widget's text with the tag-free
 * text. Later changes of text, font, size or a layout setting only mark the layout dirty. Layout
 * then runs at the next UpdateSelf, GetTextHeight or DrawSelf and fills m_lines and the m_pieces
 * pool that DrawSelf reads. Segment positions count shown characters, and Layout and DrawSelf
 * advance through them with the same count, so a change lands on the same word in both.
 */
#include "ox2k/gui/a_staticText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ox2k/gfx/a_font.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_scrollLink.h"
#include "ox2k/gui/a_scrollbar.h"
#include "ox2k/gui/a_textDraw.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_codepage.h"

namespace GUI {

namespace {

bool isBlank(wchar_t c) { return c == L' '; }
bool isBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }
// Blank, CR and LF are not shown characters.
bool isShown(wchar_t c) { return !isBlank(c) && !isBreak(c); }


// The match ignores case; an unknown or empty word falls back to left alignment.
int32_t horzCode(const std::string& word) {
  if (ox2k::caselessEqual(word, "center")) return StaticText::HorzCenter;
  if (ox2k::caselessEqual(word, "right")) return StaticText::HorzRight;
  if (ox2k::caselessEqual(word, "width")) return StaticText::HorzWidth;
  return StaticText::HorzLeft;
}

// The match ignores case; an unknown or empty word falls back to top alignment.
int32_t vertCode(const std::string& word) {
  if (ox2k::caselessEqual(word, "center")) return StaticText::VertCenter;
  if (ox2k::caselessEqual(word, "bottom")) return StaticText::VertBottom;
  return StaticText::VertTop;
}

}  // namespace

// --- tag parser ---

void TextRuns::AddRun(Kind kind, const std::wstring& text) {
  // Empty runs are dropped, so "<##>" adds no tag, and plain runs around a dropped tag merge into
  // one.
  if (text.empty()) return;
  if (kind == Plain && !m_runs.empty() && m_runs.back().kind == Plain)
    m_runs.back().text += text;
  else
    m_runs.push_back({kind, text});
}

void TextRuns::Parse(const std::wstring& text) {
  m_runs.clear();
  m_cursor = 0;
  size_t pos = 0;
  // For "a<#size=2#>b" the runs are Plain "a", Tag "size=2" and Plain "b"; a "#>" without an
  // earlier "<#" stays in the plain text.
  while (pos < text.size()) {
    const size_t open = text.find(openDelimiter, pos);
    if (open == std::wstring::npos) break;
    AddRun(Plain, text.substr(pos, open - pos));
    const size_t tagStart = open + openDelimiter.size();
    const size_t close = text.find(closeDelimiter, tagStart);
    if (close == std::wstring::npos) return;  // an unclosed tag drops the rest
    AddRun(Tag, text.substr(tagStart, close - tagStart));
    pos = close + closeDelimiter.size();
  }
  if (pos < text.size()) AddRun(Plain, text.substr(pos));
}

// --- static text ---

// The tag state while walking the text: the next segment, the current font and scale, the count of
// shown characters.
struct StaticText::TagState {
  size_t nextSegment = 0;
  aFont* font = nullptr;
  float scale = 1.0f;
  // Characters that are neither blank, CR nor LF, matching how ParseTags counts segment positions.
  int32_t shown = 0;
  // Set by ApplySegments so the caller can tell that a segment took effect.
  bool changed = false;
};

StaticText::StaticText(const std::string& name) : Widget(name) {
  AddProperty("TextNormalColor", &m_TextNormalColor);
  AddProperty("TextDisabledColor", &m_TextDisabledColor);
  AddProperty("HorzFormatting", &m_HorzFormatting);
  AddProperty("VertFormatting", &m_VertFormatting);
  AddProperty("LineSpacing", &m_LineSpacing);
  AddProperty("WordWrap", &m_WordWrap);
}

StaticText::~StaticText() = default;

void StaticText::EndFillProperties() {
  Widget::EndFillProperties();
  if (m_TextNormalColor.set) SetTextColor(GetColor(m_TextNormalColor));
  if (m_TextDisabledColor.set) SetDisabledTextColor(GetColor(m_TextDisabledColor));
  if (m_HorzFormatting.set) SetHorzFormatting(horzCode(m_HorzFormatting.value));
  if (m_VertFormatting.set) SetVertFormatting(vertCode(m_VertFormatting.value));
  if (m_LineSpacing.set) SetLineSpacing(GetFloat(m_LineSpacing));
  if (m_WordWrap.set) SetWordWrap(GetBool(m_WordWrap));
}

void StaticText::SetTextColor(uint32_t argb) { UnpackColor(argb, m_normalColor); }
void StaticText::SetDisabledTextColor(uint32_t argb) { UnpackColor(argb, m_disabledColor); }
uint32_t StaticText::GetTextColor() const { return PackColor(m_normalColor); }

void StaticText::SetHorzFormatting(int32_t code) {
  // Only a real change dirties the layout, so repeating the same value causes no relayout.
  if (code != m_horzFormat) m_layoutDirty = true;
  m_horzFormat = code;
}

void StaticText::SetVertFormatting(int32_t code) {
  if (code != m_vertFormat) m_layoutDirty = true;
  m_vertFormat = code;
}

void StaticText::SetLineSpacing(float spacing) {
  if (spacing != m_lineSpacing) m_layoutDirty = true;
  m_lineSpacing = spacing;
}

void StaticText::SetWordWrap(bool wrap) {
  if (wrap != m_wordWrap) m_layoutDirty = true;
  m_wordWrap = wrap;
}

void StaticText::Initialize() {
  Widget::Initialize();
  // Each bar's page size starts at the area's size; OnSized keeps it in step when the widget is
  // resized.
  m_hBar = AdoptAutoScrollbar(this, "_auto_hscroll", MemberBinder(this, &StaticText::OnHorzScrollChanged),
                              float(GetAreaRect().width));
  m_vBar = AdoptAutoScrollbar(this, "_auto_vscroll", MemberBinder(this, &StaticText::OnVertScrollChanged),
                              float(GetAreaRect().height));
  m_hScroll = m_vScroll = 0.0f;
}

bool StaticText::OnHorzScrollChanged(EventArgs&) {
  if (m_hBar) m_hScroll = m_hBar->GetScrollPosition();
  return true;
}

bool StaticText::OnVertScrollChanged(EventArgs&) {
  if (m_vBar) m_vScroll = m_vBar->GetScrollPosition();
  return true;
}

bool StaticText::OnSized(WidgetEventArgs& args) {
  // Wrapping and alignment depend on the area width, so a resize needs a relayout.
  m_layoutDirty = true;
  if (m_hBar) m_hBar->SetPageSize(float(GetAreaRect().width));
  if (m_vBar) m_vBar->SetPageSize(float(GetAreaRect().height));
  return Widget::OnSized(args);
}

bool StaticText::OnFontChanged(WidgetEventArgs& args) {
  m_layoutDirty = true;
  return Widget::OnFontChanged(args);
}

bool StaticText::OnTextChanged(WidgetEventArgs& args) {
  ParseTags();
  m_layoutDirty = true;
  return Widget::OnTextChanged(args);
}

void StaticText::ParseTags() {
  m_runs.Parse(GetText());
  const auto& runs = m_runs.GetRuns();
  m_segments.clear();
  // A text without any tag stays as it is (a dropped unclosed tag still rebuilds it).
  if (runs.size() == 1 && runs[0].kind == TextRuns::Plain && runs[0].text == GetText()) return;
  Server* server = Server::getSingleton();
  // The state is cumulative: each tag changes one field, and a pushed segment copies all of them,
  // so a size tag after a colour tag keeps that colour.
  Segment state{0, 1, 1.0f, nullptr};  // a null font stands for the widget's own
  std::wstring plain;
  bool textSinceSegment = false;
  for (const TextRuns::Run* run = m_runs.Current(); run; m_runs.Next(), run = m_runs.Current()) {
    if (run->kind == TextRuns::Plain) {
      plain += run->text;
      for (wchar_t c : run->text)
        if (isShown(c)) ++state.position;
      textSinceSegment = true;
      continue;
    }
    // A tag without "=" has an empty value, which resets its key to the widget's own setting.
    const size_t eq = run->text.find(m_runs.separator);
    const std::wstring key = run->text.substr(0, eq);
    const std::string value = eq == std::wstring::npos ? std::string()
                                                       : string_wideToCp1251(run->text.substr(eq + 1));
    const bool reset = value.empty() || value == "default";
    if (key == L"color") {
      state.color = 1;
      unsigned int c = 0;
      // The value is read as hex. If it does not parse, the colour stays 1, the widget's own
      // colour.
      if (!reset && std::sscanf(value.c_str(), "%x", &c) == 1) state.color = c;
    } else if (key == L"size") {
      state.size = 1.0f;
      float s = 0.0f;
      // A multiplier of the widget's font size; an unparsable value keeps 1.
      if (!reset && std::sscanf(value.c_str(), "%f", &s) == 1) state.size = s;
    } else if (key == L"font") {
      state.font = nullptr;
      if (!reset && server) {
        // A font name the server cannot find keeps the widget's own font.
        if (aFont* f = server->GetFont(value)) state.font = f;
      }
    } else {
      // Unknown keys add no segment and leave textSinceSegment as it was.
      continue;
    }
    // Tags with no text between them fold into one segment. For example, "<#color=ff#><#size=2#>x"
    // gives one segment at position 0 that carries both changes.
    if (textSinceSegment || m_segments.empty()) {
      m_segments.push_back(state);
    } else {
      const int32_t position = m_segments.back().position;
      m_segments.back() = state;
      m_segments.back().position = position;
    }
    textSinceSegment = false;
  }
  // From here on, GetText returns the tag-free text that Layout and DrawSelf walk.
  AssignText(plain);
}

void StaticText::ApplySegments(TagState& state) const {
  // Applies, in order, every segment that the shown count has reached, so after a jump only the
  // last one's font and scale remain. The scale is the segment's size times the widget's font
  // size.
  const float g = GetFontSize(true);
  while (state.nextSegment < m_segments.size() && m_segments[state.nextSegment].position <= state.shown) {
    const Segment& s = m_segments[state.nextSegment++];
    state.font = s.font ? s.font : GetFont(true);
    state.scale = s.size * g;
    state.changed = true;
  }
}

// Sums the glyph width, its extra advance and the font's character spacing. It adds the glyph's
// leading offset except for a line's first character, then multiplies by the scale. A font without
// a loader measures 0.
float StaticText::Advance(wchar_t c, const TagState& state, bool first) const {
  const aFontDataLoader* loader = state.font ? state.font->getLoader() : nullptr;
  if (!loader) return 0.0f;
  const aFontGlyph& glyph = loader->getChar(c);
  float advance = float(glyph.rect.width) + glyph.extraAdvance + state.font->getCharSpacing();
  if (!first) advance += glyph.offsetBefore;
  return advance * state.scale;
}

void StaticText::Layout() {
  m_layoutDirty = false;
  m_lines.clear();
  m_lineCount = 0;
  m_totalHeight = 0.0f;
  m_widestWidth = 0.0f;
  aFont* own = GetFont(true);
  if (!own) return;
  const float g = GetFontSize(true);
  own->setSize(g);
  own->setAngle(0.0f);
  // Justified text always wraps, whatever WordWrap says.
  const bool wrap = m_wordWrap || m_horzFormat == HorzWidth;
  const float w = float(GetAreaRect().width);
  const std::wstring& text = GetText();
  const size_t n = text.size();
  size_t usedPieces = 0;

  TagState state;
  state.font = own;
  state.scale = g;
  // These maxima carry across lines. They are reset only when a segment takes effect at a line's
  // start; otherwise they keep the tallest font met so far.
  float maxFontHeight = FontHeight(own), maxScale = g;
  size_t start = 0;
  while (start < n) {
    state.changed = false;
    // Segments are applied only here and at blanks, so a tag inside a word takes effect at the
    // next blank or line start.
    ApplySegments(state);
    if (state.changed) {
      maxFontHeight = FontHeight(state.font);
      maxScale = state.scale;
    }
    const TagState lineState = state;

    // Measuring.
    TagState m = lineState;
    // The measuring pass advances only the copy m; the real state is advanced by the building pass
    // below.
    std::vector<float> advances;
    float width = 0.0f;
    bool leading = true, endedByWidth = false;
    int32_t gaps = 0;
    bool hasBreak = false;
    size_t breakPos = 0;
    float breakWidth = 0.0f;
    int32_t breakGaps = 0;
    size_t i = start;
    for (; i < n; ++i) {
      const wchar_t c = text[i];
      if (isBreak(c)) break;
      if (isBlank(c)) ApplySegments(m);
      const float adv = Advance(c, m, i == start);
      // The i > start test keeps at least one character on each line, so a glyph wider than the
      // area still makes progress.
      if (wrap && width + adv > w && i > start) {
        endedByWidth = true;
        break;
      }
      // A blank right after a non-blank is the last word boundary where the line can be cut. gaps
      // counts every blank after the first shown character, for justification.
      if (isBlank(c)) {
        if (!leading) {
          if (!isBlank(text[i - 1])) {
            hasBreak = true;
            breakPos = i;
            breakWidth = width;
            breakGaps = gaps;
          }
          ++gaps;
        }
      } else {
        leading = false;
        ++m.shown;
      }
      width += adv;
      advances.push_back(adv);
    }
    size_t end = i;

    // Fixing a cut inside a word.
    if (endedByWidth && isShown(text[end])) {
      // Example of the step-back rule below: "abcdef" alone with room for "abcde" is cut before
      // its last letter. So end steps back one character, and the lines become "abcd" and "ef"
      // instead of leaving one letter alone.
      bool moved = false;
      if (hasBreak) {
        // The word after the last boundary is measured alone, with the own font at the current
        // scale. If it fits on a whole line, the line ends at the boundary and the word moves down
        // intact; otherwise the word is cut by characters.
        size_t wordEnd = breakPos + 1;
        while (wordEnd < n && isShown(text[wordEnd])) ++wordEnd;
        TagState ws = m;
        ws.font = own;
        float wordWidth = 0.0f;
        for (size_t k = breakPos + 1; k < wordEnd; ++k) wordWidth += Advance(text[k], ws, k == breakPos + 1);
        if (wordWidth <= w) {
          end = breakPos;
          width = breakWidth;
          gaps = breakGaps;
          moved = true;
        }
      }
      if (!moved && end - start > 1 && (end + 1 >= n || !isShown(text[end + 1]))) {
        --end;
        width -= advances.back();
      }
    }

    // Alignment.
    const bool wrapped = end < n && !isBreak(text[end]);
    float x = m_horzFormat == HorzCenter ? (w - width) * 0.5f : m_horzFormat == HorzRight ? w - width : 0.0f;
    float extra = 0.0f;
    // Only lines ended by width are justified, so a paragraph's last line stays left-aligned.
    // Example: w 100, width 80 and 4 gaps widen each blank after the first word by 5.
    if (m_horzFormat == HorzWidth && wrapped && gaps > 0 && w - width > 0.0f) extra = (w - width) / float(gaps);

    // Building.
    Line line;
    // The pool is never shrunk; entries past usedPieces keep old text, and no line refers to them.
    line.firstPiece = usedPieces;
    Piece* piece = nullptr;
    leading = true;
    for (size_t k = start; k < end; ++k) {
      const wchar_t c = text[k];
      // A blank closes the current piece, so each piece is one run of shown characters with its
      // own x.
      if (isBlank(c)) {
        state.changed = false;
        ApplySegments(state);
        if (state.changed) {
          maxFontHeight = std::max(maxFontHeight, FontHeight(state.font));
          maxScale = std::max(maxScale, state.scale);
        }
        if (!leading) x += extra;
        piece = nullptr;
      } else {
        leading = false;
        if (!piece) {
          if (usedPieces == m_pieces.size()) m_pieces.emplace_back();
          piece = &m_pieces[usedPieces++];
          piece->text.clear();
          piece->x = x;
          ++line.pieceCount;
        }
        piece->text += c;
        ++state.shown;
      }
      // x also advances over blanks, so the spaces between words stay in the following pieces'
      // offsets.
      x += Advance(c, state, k == start);
    }
    line.height = maxFontHeight * maxScale;
    m_totalHeight += line.height;
    m_lines.push_back(line);
    ++m_lineCount;
    m_widestWidth = std::max(m_widestWidth, width);

    // The next line.
    start = end;
    // CR LF counts as one break, and two breaks in a row give a line without pieces. A line cut by
    // width skips the blanks at the cut so the next line starts with a word.
    if (start < n && isBreak(text[start])) {
      if (text[start] == L'\r' && start + 1 < n && text[start + 1] == L'\n') ++start;
      ++start;
    } else if (wrapped) {
      while (start < n && isBlank(text[start])) ++start;
    }
  }
  // Spacing goes only between lines: 3 lines of height 20 with spacing 4 total 68.
  if (m_lineCount > 0) m_totalHeight += float(m_lineCount - 1) * m_lineSpacing;
  if (m_hBar) m_hBar->SetDocumentSize(m_widestWidth);
  if (m_vBar) m_vBar->SetDocumentSize(m_totalHeight);
}

float StaticText::GetTextHeight() {
  if (m_layoutDirty) Layout();
  return m_vBar ? std::min(m_totalHeight, float(GetAreaRect().height)) : m_totalHeight;
}

void StaticText::UpdateSelf(float dt) {
  if (m_layoutDirty) Layout();
  Widget::UpdateSelf(dt);
}

uint32_t StaticText::FirstShownLine() const {
  if (m_lineCount == 0) return 0;
  const float step = m_totalHeight / float(m_lineCount) + m_lineSpacing;
  if (!(step > 0.0f)) return 0;  // lines without height: nothing to scroll
  const float first = std::round(m_vScroll / step);
  return first <= 0.0f ? 0 : uint32_t(std::min(first, float(m_lineCount)));
}

void StaticText::DrawSelf() {
  // A text changed since the last update (a screen drawn without one, as while loading) is laid out now.
  if (m_layoutDirty) Layout();
  aFont* own = GetFont(true);
  if (!own || m_lineCount == 0) return;
  const aRect screen = GetScreenRect();
  // Clips only along the axes that have a scroll bar.
  ViewportClip clip(screen, m_hBar != nullptr, m_vBar != nullptr);
  const float g = GetFontSize(true);
  own->setSize(g);
  own->setAngle(0.0f);
  // Only the widget colour, used for segment colour 1, is packed with the widget's alpha; a tag
  // colour is used as written.
  const uint32_t base = PackColor(IsEnabled() ? m_normalColor : m_disabledColor, GetAlpha());
  aFont* font = own;
  font->color = base;
  const float x0 = float(screen.x) - m_hScroll;
  float y0 = float(screen.y);
  // When the text is taller than the widget, these offsets are negative, so bottom alignment shows
  // the last lines.
  if (m_vertFormat == VertCenter)
    y0 += (float(screen.height) - m_totalHeight) * 0.5f;
  else if (m_vertFormat == VertBottom)
    y0 += float(screen.height) - m_totalHeight;
  const uint32_t first = FirstShownLine();
  size_t nextSegment = 0;
  int32_t shown = 0;
  float y = 0.0f;
  // Lines above the first shown one are still walked so the segment index and shown count stay in
  // step. Drawing stops at the first line that starts below the widget.
  for (uint32_t l = 0; l < m_lineCount; ++l) {
    const Line& line = m_lines[l];
    const bool drawn = l >= first;
    if (drawn && y >= float(screen.height)) break;
    for (uint32_t p = 0; p < line.pieceCount; ++p) {
      const Piece& piece = m_pieces[line.firstPiece + p];
      // Segments are applied before each piece, at the same shown count at which Layout applied
      // them at the preceding blank.
      while (nextSegment < m_segments.size() && m_segments[nextSegment].position <= shown) {
        const Segment& s = m_segments[nextSegment++];
        font = s.font ? s.font : own;
        font->color = s.color == 1 ? base : s.color;
        font->setSize(s.size * g);
        font->setAngle(0.0f);
      }
      if (drawn) font->drawText(x0 + piece.x, y0 + y, piece.text, m_drawFlags);
      shown += int32_t(piece.text.size());
    }
    if (drawn) y += line.height + m_lineSpacing;
  }
  // Only the own font's size is restored; a tag font keeps the colour and size set here until it
  // is used again.
  own->setSize(g);
}

}  // namespace GUI
