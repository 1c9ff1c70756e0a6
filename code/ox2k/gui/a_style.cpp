/*
 * Builds a nine-part frame from one image and draws it at any size: four corners, four edges and
 * an interior. MakeFromScript reads the filled properties and looks the image up on the GUI
 * server. It then parses the edge and fill types and takes the part rectangles either from their
 * own properties or from an even 3×3 slicing given by AutoSlice. Draw fills the interior, then the
 * edges between the corners, then the corners, so the corners cover the edge ends. DrawImageTiled
 * repeats a source rectangle across a destination and is used for every part drawn as a tile.
 */
#include "ox2k/gui/a_style.h"

#include <algorithm>

#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/util/a_caseless.h"

namespace GUI {

namespace {
// The property names in part order; a name's index is the part it fills.
const char* const kPartKeys[Style::PartCount] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Left",
                                                 "Top",     "Right",    "Bottom",     "Interior"};
}  // namespace

Style::Style() {
  AddProperty("Image", &m_Image);
  AddProperty("AutoSlice", &m_AutoSlice);
  AddProperty("EdgeGlobal", &m_EdgeGlobal);
  AddProperty("FillType", &m_FillType);
  for (int i = 0; i < PartCount; ++i) AddProperty(kPartKeys[i], &m_PartSlots[i]);
  AddProperty("EdgeLeft", &m_EdgeLeft);
  AddProperty("EdgeTop", &m_EdgeTop);
  AddProperty("EdgeRight", &m_EdgeRight);
  AddProperty("EdgeBottom", &m_EdgeBottom);
}

Style::~Style() = default;

// A result of 0 marks an unknown or empty word. MakeFromScript logs it and keeps the earlier type.
int32_t Style::ParseType(const std::string& word) {
  if (ox2k::caselessEqual(word, "none")) return None;
  if (ox2k::caselessEqual(word, "stretch")) return Stretch;
  if (ox2k::caselessEqual(word, "tile")) return Tile;
  return 0;
}

void Style::MakeFromScript() {
  Server* server = Server::getSingleton();
  // The image is looked up even when Image was not given; without a server or a match, Draw draws
  // nothing.
  m_image = server ? server->GetImage(m_Image.value) : nullptr;

  // EdgeGlobal, when given, replaces all four side properties.
  if (m_EdgeGlobal.set) {
    const int32_t t = ParseType(m_EdgeGlobal.value);
    if (t)
      std::fill(std::begin(m_edgeTypes), std::end(m_edgeTypes), t);
    else
      a_log("Style::MakeFromScript - invalid EdgeType = '%s'", m_EdgeGlobal.value.c_str());
  } else {
    const std::pair<const char*, Property*> edges[4] = {
        {"EdgeLeft", &m_EdgeLeft}, {"EdgeTop", &m_EdgeTop}, {"EdgeRight", &m_EdgeRight}, {"EdgeBottom", &m_EdgeBottom}};
    // A side left unset has an empty value, so it is logged and keeps its earlier type.
    for (int i = 0; i < 4; ++i) {
      const int32_t t = ParseType(edges[i].second->value);
      if (t)
        m_edgeTypes[i] = t;
      else
        a_log("Style::MakeFromScript - invalid %s = '%s'", edges[i].first, edges[i].second->value.c_str());
    }
  }

  const int32_t fill = ParseType(m_FillType.value);
  if (fill)
    m_fillType = fill;
  else
    a_log("Style::MakeFromScript - invalid FillType = '%s'", m_FillType.value.c_str());

  // Corners are always read. Edge and interior rectangles are read only for parts that will be
  // drawn; the other parts keep their earlier rectangles.
  if (!m_AutoSlice.set) {
    for (int i = TopLeft; i <= BottomRight; ++i) m_parts[i] = GetRect(m_PartSlots[i]);
    const int edgeParts[4] = {Left, Top, Right, Bottom};
    for (int i = 0; i < 4; ++i)
      if (m_edgeTypes[i] != None) m_parts[edgeParts[i]] = GetRect(m_PartSlots[edgeParts[i]]);
    if (m_fillType != None) m_parts[Interior] = GetRect(m_PartSlots[Interior]);
    return;
  }
  aRect src;
  if (ox2k::caselessEqual(m_AutoSlice.value, "all")) {
    if (m_image) src = aRect(0, 0, m_image->getWidth(), m_image->getHeight());
  } else {
    src = GetRect(m_AutoSlice);
  }
  // Example: a 100×60 source gives 33×20 cells at x 0, 33 and 66, leaving the last pixel column
  // unused.
  const int cw = src.width / 3, ch = src.height / 3;
  // The column and row of each part, in the order of kPartKeys.
  const int grid[PartCount][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 1}, {1, 0}, {2, 1}, {1, 2}, {1, 1}};
  for (int i = 0; i < PartCount; ++i)
    m_parts[i] = aRect(int16_t(src.x + grid[i][0] * cw), int16_t(src.y + grid[i][1] * ch), uint16_t(cw), uint16_t(ch));
}

void Style::Draw(const aRect& dest, uint32_t color) const {
  // Nothing is drawn without an image or when the colour's alpha byte is 0.
  if (!m_image || (color >> 24) == 0) return;
  const aRect &TL = m_parts[TopLeft], &TR = m_parts[TopRight], &BL = m_parts[BottomLeft], &BR = m_parts[BottomRight];
  const aRect &L = m_parts[Left], &T = m_parts[Top], &R = m_parts[Right], &B = m_parts[Bottom], &I = m_parts[Interior];
  const int x = dest.x, y = dest.y, w = dest.width, h = dest.height;
  auto stretched = [&](const aRect& part, int px, int py, float sx, float sy) {
    const plat::Vec2 scale{sx, sy};
    m_image->draw(float(px), float(py), &part, color, &scale);
  };
  auto clip16 = [](int px, int py, int pw, int ph) {
    return aRect(int16_t(px), int16_t(py), uint16_t(pw), uint16_t(ph));
  };

  // Interior.
  const int iw = w - R.width - L.width, ih = h - B.height - T.height;
  // The interior size subtracts the edge parts, not the corners, from the destination. Example: a
  // 10-wide interior part stretched into 50 pixels is drawn at scale 5.
  if (m_fillType == Stretch) {
    // A destination smaller than its borders would give a mirrored interior: nothing then.
    if (I.width && I.height && iw > 0 && ih > 0)
      stretched(I, x + L.width, y + T.height, float(iw) / I.width, float(ih) / I.height);
  } else if (m_fillType == Tile) {
    if (iw > 0 && ih > 0) DrawImageTiled(m_image, I, clip16(x + L.width, y + T.height, iw, ih), color);
  }
  // Top and bottom edges.
  if (m_edgeTypes[EdgeTopSide] != None) {
    // An edge spans the space between its two corners and is scaled or tiled only along its
    // length; a destination no wider than the corners gets no top edge.
    const int n = w - TR.width - TL.width;
    if (n > 0) {
      if (m_edgeTypes[EdgeTopSide] == Stretch) {
        if (T.width) stretched(T, x + TL.width, y, float(n) / T.width, 1.0f);
      } else {
        DrawImageTiled(m_image, T, clip16(x + TL.width, y, n, T.height), color);
      }
    }
  }
  if (m_edgeTypes[EdgeBottomSide] != None) {
    const int n = w - BR.width - BL.width;
    if (n > 0) {
      if (m_edgeTypes[EdgeBottomSide] == Stretch) {
        if (B.width) stretched(B, x + BL.width, y + h - B.height, float(n) / B.width, 1.0f);
      } else {
        DrawImageTiled(m_image, B, clip16(x + BL.width, y + h - B.height, n, B.height), color);
      }
    }
  }
  // Left and right edges.
  if (m_edgeTypes[EdgeLeftSide] != None) {
    const int n = h - TL.height - BL.height;
    if (n > 0) {
      if (m_edgeTypes[EdgeLeftSide] == Stretch) {
        if (L.height) stretched(L, x, y + TL.height, 1.0f, float(n) / L.height);
      } else {
        DrawImageTiled(m_image, L, clip16(x, y + TL.height, L.width, n), color);
      }
    }
  }
  if (m_edgeTypes[EdgeRightSide] != None) {
    const int n = h - TR.height - BR.height;
    if (n > 0) {
      if (m_edgeTypes[EdgeRightSide] == Stretch) {
        if (R.height) stretched(R, x + w - R.width, y + TR.height, 1.0f, float(n) / R.height);
      } else {
        DrawImageTiled(m_image, R, clip16(x + w - R.width, y + TR.height, R.width, n), color);
      }
    }
  }
  // Corners.
  m_image->draw(float(x), float(y), &TL, color);
  // The corners are drawn unscaled and last, so they cover the edge ends; in a destination smaller
  // than the corners they overlap each other.
  m_image->draw(float(x + w - TR.width), float(y), &TR, color);
  m_image->draw(float(x), float(y + h - BL.height), &BL, color);
  m_image->draw(float(x + w - BR.width), float(y + h - BR.height), &BR, color);
}

// The wider corner pair decides: top corners 8 and 12 wide with bottom corners 10 and 10 give 20.
int Style::GetMinWidth() const {
  return std::max(m_parts[TopLeft].width + m_parts[TopRight].width,
                  m_parts[BottomLeft].width + m_parts[BottomRight].width);
}

int Style::GetMinHeight() const {
  return std::max(m_parts[TopLeft].height + m_parts[BottomLeft].height,
                  m_parts[TopRight].height + m_parts[BottomRight].height);
}

// Each tile starts at the source's top-left, so the last column and row show a clipped top-left
// part of it. Example: 50 pixels filled from a 20-wide source give tiles 20, 20 and 10 wide.
void DrawImageTiled(const aImage* image, const aRect& src, const aRect& dest, uint32_t color) {
  if (!image || (color >> 24) == 0 || src.width == 0 || src.height == 0) return;
  int tileH = std::min<int>(dest.height, src.height);
  const int bottom = dest.y + dest.height, right = dest.x + dest.width;
  for (int y = dest.y; y < bottom && tileH > 0;) {
    // The tile width is reset on each row because the previous row's last column shrank it.
    int tileW = std::min<int>(dest.width, src.width);
    for (int x = dest.x; x < right && tileW > 0;) {
      const aRect part(src.x, src.y, uint16_t(tileW), uint16_t(tileH));
      image->draw(float(x), float(y), &part, color);
      x += tileW;
      tileW = std::min(tileW, right - x);
    }
    y += tileH;
    tileH = std::min(tileH, bottom - y);
  }
}

}  // namespace GUI
