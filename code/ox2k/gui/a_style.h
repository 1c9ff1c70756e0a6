// Nine-slice styles: one image cut into four corners, four edges and an interior that frame windows and
// buttons at any size.
//
// Model: the image (non-owning; the image manager's, found through the GUI server by name), nine part
// rectangles of it (0 TopLeft, 1 TopRight, 2 BottomLeft, 3 BottomRight, 4 Left, 5 Top, 6 Right,
// 7 Bottom, 8 Interior; all zero at first), the interior's fill type and the four edge types (1 none,
// 2 stretch, 3 tile; all 1 at first). A script fills the properties; the block's end
// (EndFillProperties = MakeFromScript) reads them. The GUI server owns its styles by name.
// Failure: a bad type word is logged and the previous type stays; a style without image draws nothing.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_propertySet.h"
#include "ox2k/util/a_rect.h"

class aImage;

namespace GUI {

class Style : public PropertySet {
 public:
  enum Part { TopLeft = 0, TopRight, BottomLeft, BottomRight, Left, Top, Right, Bottom, Interior, PartCount };
  enum Type : int32_t { None = 1, Stretch = 2, Tile = 3 };
  enum Edge { EdgeLeftSide = 0, EdgeTopSide, EdgeRightSide, EdgeBottomSide };

  Style();
  ~Style() override;

  void EndFillProperties() override { MakeFromScript(); }
  // Reads the image, the edge and fill types and the parts from the properties (see the header).
  // Bad words log "Style::MakeFromScript - invalid EdgeType = '%s'", "... invalid %s = '%s'" (an edge
  // key) or "... invalid FillType = '%s'" and keep the type.
  void MakeFromScript();
  // Draws the nine parts into the rectangle with the colour; nothing without image or with alpha 0.
  void Draw(const aRect& dest, uint32_t color) const;
  // The larger of the two top or bottom corner widths / left or right corner heights.
  int GetMinWidth() const;
  int GetMinHeight() const;

  // The type word's value (case-insensitive "none", "stretch", "tile"); 0 for any other word.
  static int32_t ParseType(const std::string& word);

  const aImage* GetImage() const { return m_image; }
  const aRect& GetPart(int part) const { return m_parts[part]; }
  int32_t GetFillType() const { return m_fillType; }
  int32_t GetEdgeType(int edge) const { return m_edgeTypes[edge]; }

 private:
  const aImage* m_image = nullptr;
  aRect m_parts[PartCount];
  int32_t m_fillType = None;
  int32_t m_edgeTypes[4] = {None, None, None, None};  // left, top, right, bottom

  Property m_Image, m_AutoSlice, m_EdgeGlobal, m_FillType;
  Property m_PartSlots[PartCount];
  Property m_EdgeLeft, m_EdgeTop, m_EdgeRight, m_EdgeBottom;
};

// Fills dest with unscaled tiles of the source rectangle, row by row from the top-left; the last
// column and row show the top-left part of the source. Nothing without image or with alpha 0.
void DrawImageTiled(const aImage* image, const aRect& src, const aRect& dest, uint32_t color);

}  // namespace GUI
