/*
 * Turns an image object into a text object. Load reads the layout, font and colour keys and only
 * stores them. Reset pushes them into the aTextBox, looks up the font and the localised text, and
 * lays the text out. Render draws the background picture or a coloured rectangle, and RenderText
 * draws the text with the object's alpha applied. Saving adds the text colour and the current text
 * to the wrapped base block.
 */
#include "game/SpyGame/items/objects/SpyObjText.h"

#include "game/resources/ResManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/util/a_codepage.h"
#include "ox2k/util/a_parsers.h"

const bool CSpyObjText::ms_registered = CSpyObjText::RegisterClass();

std::shared_ptr<CSpyObject> CSpyObjText::Create() { return std::make_shared<CSpyObjText>(); }

bool CSpyObjText::RegisterClass() { return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CSpyObjText::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                       const std::string& folder) {
  CSpyObject::Load(name, group, options, folder);
  LoadPictures(options, true);
  // With a picture, the box takes the picture's size and the Width and Height keys are ignored.
  if (m_image) {
    m_width = m_image->getWidth();
    m_height = m_image->getHeight();
  } else {
    m_width = uint32_t(options.GetInt("Width", 0));
    m_height = uint32_t(options.GetInt("Height", 0));
  }
  m_horzBorders = uint32_t(options.GetInt("HorzBorders", 0));
  m_vertBorders = uint32_t(options.GetInt("VertBorders", 0));
  m_fontName = options.GetString("Font", std::string());
  m_fontSize = options.GetFloat("FontSize", 1.0f);
  m_lineSpacing = options.GetFloat("LineSpacing", 0.0f);
  m_charSpacing = options.GetFloat("CharSpacing", 0.0f);
  m_horzFormat = aTextBox::horzAlignFromString(options.GetString("HorzFormat", "left"));
  m_vertFormat = aTextBox::vertAlignFromString(options.GetString("VertFormat", "top"));
  m_wordWrap = options.GetInt("WordWrap", 1) != 0;
  m_forceIntXY = options.GetInt("ForceIntXY", 0) != 0;
  m_stringId = options.GetString("StringID", std::string());
  m_textGroup = group;
  // Reset to white before parsing, so a TextColor value that is not hexadecimal keeps 0xFFFFFFFF.
  // The top byte acts as the text's alpha in RenderText.
  m_loadedTextColor = 0xFFFFFFFF;
  const std::string color = options.GetString("TextColor", "0xffffffff");
  const char* p = color.c_str();
  uint32_t value = 0;
  if (scan_hex(p, value)) m_loadedTextColor = value;
  // The current colour follows the loaded one until a Reset or SetTextColor changes it.
  m_textColor = m_loadedTextColor;
}

void CSpyObjText::Reset() {
  CSpyObject::Reset();
  // Cleared first, so that a failed lookup leaves no font from an earlier reset.
  m_box.font = nullptr;
  if (!m_fontName.empty()) {
    GUI::Server* gui = GUI::Server::getSingleton();
    if (gui) m_box.font = gui->GetFont(m_fontName);
  }
  m_box.size = m_fontSize;
  m_box.horzAlign = m_horzFormat;
  m_box.vertAlign = m_vertFormat;
  m_box.wholePixels = m_forceIntXY;
  m_box.wordWrap = m_wordWrap;
  m_box.lineSpacing = m_lineSpacing;
  m_box.charSpacing = m_charSpacing;
  m_textColor = m_loadedTextColor;
  // The sizes are cut to 16 bits for the box.
  m_box.setSize(uint16_t(m_width), uint16_t(m_height));
  m_box.setBorders(uint16_t(m_horzBorders), uint16_t(m_vertBorders));
  std::wstring text;
  // The lookup goes in this order: the room's group, then no group, then a visible marker. For
  // example, a missing id HELLO shows "@HELLO". An empty StringID gives an empty text.
  if (!m_stringId.empty()) {
    const aLocaleServer* locale = aLocaleServer::get();
    const std::wstring* inGroup = locale ? locale->findString(m_stringId, m_textGroup) : nullptr;
    if (inGroup) text = *inGroup;
    else if (locale && locale->findString(m_stringId)) text = locale->getString(m_stringId);
    else text = string_toWide("@" + m_stringId);
  }
  // Called even with an empty text, which clears any text set since the last reset.
  SetText(text, true);
  // The box colour is set after the layout, from the loaded colour restored above.
  m_box.color = m_textColor;
}

void CSpyObjText::SetText(const std::wstring& text, bool warn) {
  m_box.setText(text);
  m_box.update();
  if (warn && !m_box.isTextFit())
    a_log("%s. Warning, specified text does not fit in the object '%s' region!", "CSpyObjText::SetText",
          m_name.c_str());
}

float CSpyObjText::GetWidth() const {
  // In icon mode the size is the icon's unzoomed size. Otherwise it is the laid-out box scaled by
  // the zoom.
  if (IsIconMode() && m_icon) return float(m_icon->getWidth());
  return m_box.getBoxWidth() * m_zoom.x;
}

float CSpyObjText::GetHeight() const {
  if (IsIconMode() && m_icon) return float(m_icon->getHeight());
  return m_box.getBoxHeight() * m_zoom.y;
}

void CSpyObjText::Render() {
  // Color 0 hides the background, whether it is a picture or a rectangle. The text is drawn
  // separately by RenderText.
  if (m_color == 0) return;
  if (m_image) {
    CSpyObjImage::Render();
    return;
  }
  CResManager* res = CResManager::getSingleton();
  if (!res) return;
  // The +0.5 rounds the box to whole pixels. For example, a width of 99.6 gives 100.
  res->DrawColorRectWH(m_pos, uint32_t(m_box.getBoxWidth() + 0.5f), uint32_t(m_box.getBoxHeight() + 0.5f),
                       GetDrawColor(), &m_zoom, m_angle, &m_center);
}

void CSpyObjText::RenderText() {
  // Scales the text's own alpha by the object's alpha. For example, 0xFF at an alpha of 0.5 gives
  // 127. The box colour is restored afterwards, so saving and GetTextColor see the unscaled value.
  const uint32_t a = static_cast<uint32_t>(float(m_textColor >> 24) * m_alpha);
  m_box.color = (m_textColor & 0x00FFFFFFu) | (a << 24);
  m_box.draw(m_pos, &m_zoom, m_angle, &m_center);
  m_box.color = m_textColor;
}

void CSpyObjText::RenderIcon() {
  if (m_icon) m_icon->draw(m_pos.x, m_pos.y);
}

// With a picture, the hit test follows the picture's samples. Without one, it uses the plain
// rotated rectangle.
bool CSpyObjText::HitTest(int x, int y) { return m_image ? PictureHitTest(x, y) : CSpyObject::HitTest(x, y); }

void CSpyObjText::Serialize(aSerialize::aSerializeUnit& unit) {
  SerializeObjectBase(unit, *this);
  aSerialize::serializeValue(unit, m_textColor);
  // Saving writes the box's current text. When loading, this value is replaced by the archive's
  // text.
  std::wstring text = m_box.getText();
  // The count is checked against the bytes that remain before the text is sized.
  aSerialize::serializeWideString(unit, text);
  if (unit.getMode() == aSerialize::aSerializeUnit::Loading) {
    // Lays the loaded text out again and reapplies the loaded colour, because the box itself is
    // not saved.
    SetText(text, true);
    m_box.color = m_textColor;
  }
}
