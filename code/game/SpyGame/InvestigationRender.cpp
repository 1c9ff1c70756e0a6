// Drawing the investigation: the room stack with its frames and darkening, the dialogs, what a state
// shows on top, and the debug overlay.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_style.h"
#include "ox2k/gui/a_window.h"
#include "platform/keyboard.h"

namespace {

// The play area under a covering room is darkened with black of this alpha.
constexpr float kDimAlpha = 176.0f;
// A frame is this much larger than the close-up it surrounds.
constexpr int kFrameMargin = 10;

// Gives null when no application exists, and keyHeld then reports every key as released.
aInputServer* inputServer() {
  aApplication* app = aApplication::get();
  return app ? app->inputServer() : nullptr;
}

bool keyHeld(aInputServer* input, uint8_t key) { return input && input->isKeyPressed(key); }

// The investigation's own resource manager wins; the singleton is the fallback.
CResManager* resManager(CResManager* bound) { return bound ? bound : CResManager::getSingleton(); }

// Clamps before truncating, so a zoom-scaled dim like 176 × 0.5 gives 88 and out-of-range values
// cannot wrap.
uint8_t alphaByte(float alpha) { return uint8_t(std::clamp(alpha, 0.0f, 255.0f)); }

}  // namespace

// The mouse position is read once, only for the hint eye. Each state picks its layers: the room
// stack, then the dialogs, then anything drawn above them. States that play comics, flashes or
// clips draw only the dialogs.
void CInvestigation::Render() {
  int mouseX = 0, mouseY = 0;
  if (aInputServer* input = inputServer()) input->getMousePos(mouseX, mouseY);

  auto renderDialogs = [this] {
    if (m_dialogs) m_dialogs->Render();
  };

  switch (m_state) {
    case InvPlaying:
    case InvZoomIn:
    case InvZoomOut:
    case InvInDockets:
    case InvInCards:
    case InvTip:
    case InvOnMap:
      RenderRoomStack();
      renderDialogs();
      // The item on the cursor is drawn after the dialogs, so it stays on top.
      if (m_currentRoom) m_currentRoom->RenderPickedItem();
      break;

    case InvPhoneCall:
    case InvCardDialog:
    case InvEventForItem:
    case InvPersonagesDialog:
    case InvSearchFinished:
    case InvLocationFinished:
    case InvSolveConfirm:
    case InvMenu:
    case InvClickWarning:
    case InvTimeIsOver:
    case InvChooseMode:
    case InvQuitConfirm:
    case InvHelp:
    // The finale's black overlay fades the room and the panel together.
    case InvCompleteEffect:
      RenderRoomStack();
      renderDialogs();
      break;

    case InvComics:
    case InvFlash:
    case InvClip:
    case InvPaused:
      renderDialogs();
      break;

    case InvCollectedItem:
      RenderRoomStack();
      renderDialogs();
      if (m_collectedItem) m_collectedItem->RenderIcon();
      break;

    case InvCollectedEvidence:
      // The item lies in the dialog's box: kept out of the room, drawn whole above the dialog.
      if (m_collectedItem) m_collectedItem->SetVisible(false);
      RenderRoomStack();
      renderDialogs();
      if (m_collectedItem) {
        m_collectedItem->SetVisible(true);
        m_collectedItem->Render();
      }
      break;

    case InvItemIdent:
      RenderRoomStack();
      renderDialogs();
      // The item is drawn unzoomed, centred in the identification box, then its position, zoom and
      // visibility are restored. Signed arithmetic lets a wider item centre with a negative
      // offset: a 100-wide box and a 120-wide item give -10.
      if (m_identifiedItem && m_dialogs) {
        CSpyItem* item = m_identifiedItem;
        const plat::Vec2 pos = item->GetPos();
        const plat::Vec2 zoom = item->GetZoom();
        const bool visible = item->IsVisible();
        item->SetZoom({1.0f, 1.0f}, false, false);
        const aRect box = m_dialogs->GetItemIdent().GetIdentItemRect();
        const int x = box.x + (int(box.width) - int(item->GetWidthRounded())) / 2;
        const int y = box.y + (int(box.height) - int(item->GetHeightRounded())) / 2;
        item->SetPos({float(x), float(y)}, false);
        item->SetVisible(true);
        item->Render();
        item->SetPos(pos, false);
        item->SetZoom(zoom, false, false);
        item->SetVisible(visible);
      }
      break;

    case InvHintTargeting:
      RenderRoomStack();
      renderDialogs();
      if (CResManager* res = resManager(m_resManager)) {
        aImageManager* images = res->GetImageManager();
        if (images && images->HasImage("eye", "GamePanel")) {
          const aImage* eye = images->GetImage("eye", "GamePanel");
          // The eye's left edge sits at the cursor, vertically centred on it: a 40-pixel eye has
          // its top 20 pixels above the mouse.
          eye->drawInt(int16_t(mouseX), int16_t(mouseY - eye->getHeight() / 2), nullptr, 0xFFFFFFFF);
        }
      }
      break;

    default:
      if (GUI::Server* gui = GUI::Server::getSingleton()) {
        if (aFont* font = gui->GetFont("sys_s")) {
          const uint32_t color = font->color;
          font->color = 0xFFFF0000;
          font->drawTextAnsi(0.0f, 0.0f, "Error - unknown state!");
          font->color = color;
        }
      }
      break;
  }
}

void CInvestigation::RenderRoomStack() {
  if (!m_currentRoom) return;
  const int areaWidth = m_playArea.width;
  const int areaHeight = m_playArea.height;
  auto isSmall = [&](CRoomBase* room) {
    return room->GetScaledWidth() < areaWidth && room->GetScaledHeight() < areaHeight;
  };
  // A room covers what lies behind once it is at full scale and fills the play area both ways.
  auto covers = [&](CRoomBase* room) {
    return room->GetItemsAlpha() >= 1.0f && room->GetScaledWidth() >= areaWidth &&
           room->GetScaledHeight() >= areaHeight;
  };

  // Front first: the current room, then the back stack from the innermost outwards.
  std::vector<CRoomBase*> rooms{m_currentRoom};
  // The walk stops after the first room that covers. If the current room covers, only it is drawn.
  for (auto it = m_backStack.rbegin(); it != m_backStack.rend(); ++it) {
    if (covers(rooms.back())) break;
    if (*it) rooms.push_back(*it);
  }

  aGDI* gdi = nullptr;
  if (CResManager* res = resManager(m_resManager)) gdi = &res->GetGDI();
  const float zoom = std::clamp(m_zoomFactor, 0.0f, 1.0f);

  // Drawn in reverse of collection, so the outermost room comes first and the current room last.
  for (size_t i = rooms.size(); i-- > 0;) {
    CRoomBase* room = rooms[i];
    room->Render();
    // Only rooms smaller than the play area both ways get a frame. It is 10 pixels larger, but not
    // below the style's minimum, and centred: a 300×200 room at (50,40) gets a 310×210 frame at
    // (45,35). Only the current room's frame fades with the zoom.
    if (isSmall(room) && m_frameWindow) {
      const int roomWidth = room->GetScaledWidth();
      const int roomHeight = room->GetScaledHeight();
      const int minWidth = m_frameStyle ? m_frameStyle->GetMinWidth() : 0;
      const int minHeight = m_frameStyle ? m_frameStyle->GetMinHeight() : 0;
      const int width = std::max(roomWidth + kFrameMargin, minWidth);
      const int height = std::max(roomHeight + kFrameMargin, minHeight);
      const plat::Vec2 pos = room->GetPos();
      m_frameWindow->SetPosition(int(pos.x) - (width - roomWidth) / 2, int(pos.y) - (height - roomHeight) / 2);
      m_frameWindow->SetSize(width, height);
      m_frameWindow->SetAlpha(i == 0 ? zoom : 1.0f);
      m_frameWindow->Render();
    }
    if (i != 0 && gdi) {
      // The room right beneath the current one fades in with the zoom; rooms further back stay dark.
      const float alpha = i == 1 ? kDimAlpha * zoom : kDimAlpha;
      // Black with the alpha in the top byte.
      gdi->color = uint32_t(alphaByte(alpha)) << 24;
      gdi->drawRect(m_playArea, true);
    }
  }
}

// Outlines the debug selection. The item under the mouse is white; the others flip their RGB
// through XOR in the second half of the blink phase.
void CInvestigation::RenderDebugInfo() {
  if (!m_currentRoom) return;
  CSpyItem* underMouse = m_currentRoom->GetItemUnderCursor();
  CResManager* res = resManager(m_resManager);
  if (!res) return;
  aGDI& gdi = res->GetGDI();
  aInputServer* input = inputServer();

  for (CSpyItem* item : m_debugOutline) {
    if (!item) continue;
    if (item == underMouse)
      gdi.color = 0xFFFFFFFF;
    else
      gdi.color = m_debugBlinkPhase >= 0.5f ? m_debugColour ^ 0x00FFFFFFu : m_debugColour;
    // An item without a main object gets an empty rectangle.
    const aRect rect = item->GetMainObject() ? item->GetRect() : aRect();
    gdi.drawRect(rect, false);

    // Hit points are drawn only for the hovered item when it is not the room's focused item and
    // left Ctrl is up. X shows all points and Z the topmost; the points are x,y pairs, hence the
    // halved count.
    if (item != underMouse || item == m_currentRoom->GetFocusedItem()) continue;
    if (keyHeld(input, plat::DIK_LCONTROL)) continue;
    auto drawPoints = [&gdi](const std::vector<float>& points) {
      gdi.color = 0xFFFFFFFF;
      gdi.drawPoints(points.data(), points.size() / 2);
    };
    if (keyHeld(input, plat::DIK_X)) drawPoints(m_hitPoints.CollectAll(item, rect));
    if (keyHeld(input, plat::DIK_Z))
      drawPoints(m_hitPoints.CollectTopmost(m_currentRoom->GetItemManager(), item, rect));
  }
}
