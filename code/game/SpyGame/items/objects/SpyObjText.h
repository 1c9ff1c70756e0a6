// A text object (class "text"): a text box over an optional background picture, or over a box filled with
// the object's colour (none when Color is 0).
//
// The text comes from the text tables at Reset: the StringID in the room's group, else without group,
// else "@" + id. The font is looked up by name in the GUI server at Reset (a missing one is the server's
// log line; the box then has no font and draws no glyphs). The kind ignores angle changes: texts stay
// unrotated. Main thread only.
#pragma once
#include "game/SpyGame/items/objects/SpyObjImage.h"
#include "ox2k/gfx/a_textBox.h"

class aFont;

class CSpyObjText : public CSpyObjImage {
 public:
  static const char* GetClassStaticName() { return "text"; }
  static std::shared_ptr<CSpyObject> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // Base keys, then Image (optional), RectInImage, the icon picture, Width/Height (only without picture),
  // the box and font keys, StringID and TextColor (a value that is not hexadecimal keeps 0xFFFFFFFF).
  void Load(const std::string& name, const std::string& group, aOptionsFile& options,
            const std::string& folder) override;
  // The base reset, then the text box set-up and the text.
  void Reset() override;
  void Render() override;
  void RenderText() override;
  bool HasIcon() const override { return m_icon != nullptr; }
  void RenderIcon() override;
  // The picture's five samples with a background picture, else the base rectangle.
  bool HitTest(int x, int y) override;
  void SetAngle(float /*angle*/) override {}
  float GetWidth() const override;
  float GetHeight() const override;
  // Puts the text in the box and lays it out; with warn a text that does not fit logs
  // "CSpyObjText::SetText. Warning, specified text does not fit in the object '%s' region!".
  void SetText(const std::wstring& text, bool warn) override;
  std::wstring GetText() const override { return m_box.getText(); }
  // Saves or loads the wrapped base block, the text colour and the text; a damaged block throws the
  // archive's error and leaves the text as it was.
  void Serialize(aSerialize::aSerializeUnit& unit) override;

  virtual void SetTextColor(uint32_t color) { m_textColor = color; }
  virtual uint32_t GetTextColor() const { return m_textColor; }
  virtual aFont* GetFont() const { return m_box.font; }
  virtual float GetFontSize() const { return m_box.size; }

  const aTextBox& GetTextBox() const { return m_box; }
  const std::string& GetStringID() const { return m_stringId; }

 private:
  std::string m_stringId;
  std::string m_textGroup;
  std::string m_fontName;
  float m_fontSize = 1.0f;
  float m_lineSpacing = 0.0f;
  float m_charSpacing = 0.0f;
  int32_t m_horzFormat = aTextBox::AlignLeft;
  int32_t m_vertFormat = aTextBox::AlignTop;
  uint32_t m_loadedTextColor = 0xFFFFFFFF;
  uint32_t m_horzBorders = 0;
  uint32_t m_vertBorders = 0;
  bool m_wordWrap = true;
  bool m_forceIntXY = false;
  aTextBox m_box;
  uint32_t m_textColor = 0xFFFFFFFF;
};
