// The photographing room: settings, the photo sequence, the hint frame, the paper photo and the save
// block.
#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"

#include <algorithm>
#include <cmath>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/sound/a_sound.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {

// Section of the extended room options that holds this room's photo keys; the main finder's Load
// reads the same section.
constexpr const char* kSection = "Photographing";
constexpr const char* kRoomWin = "ROOM_WIN";
constexpr const char* kFinalPhoto = "ON_FINAL_PHOTO";
constexpr int kPaperMargin = 12;  // paper around the white field
constexpr int kNoteHeight = 40;   // extra paper under the photo for the note
constexpr uint32_t kNoteColor = 0xFF350B62;

// Grows the rectangle by left on each side and by top above and below. Example:
// grown({10,10,20,20}, 2, 3) gives {8,7,24,26}.
aRect grown(const aRect& r, int left, int top) {
  return aRect(int16_t(r.x - left), int16_t(r.y - top), uint16_t(r.width + 2 * left), uint16_t(r.height + 2 * top));
}

// True when the input server reports button 0 as Pressed. A missing application or input server
// counts as no click.
bool leftButtonWentDown() {
  aApplication* app = aApplication::get();
  aInputServer* input = app ? app->inputServer() : nullptr;
  return input && input->getButtonState(0) == aInputServer::Pressed;
}

}  // namespace

// Runs at static initialisation, so the class is registered by name without any explicit call.
const bool CMirt1Room::ms_registered = CMirt1Room::RegisterClass();

CMirt1Room::CMirt1Room() = default;

CMirt1Room::~CMirt1Room() = default;

std::shared_ptr<CRoomBase> CMirt1Room::Create() { return std::make_shared<CMirt1Room>(); }

bool CMirt1Room::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CMirt1Room::KeepPanelBlocked() {
  const CDialogSpyGamePanel* panel = GetPanel();
  // Blocks only when the block widget is hidden, so a panel that is already blocked is not set
  // again every frame.
  if (panel && !panel->IsBlockWidgetVisible()) SetPanelBlocked(true);
}

CSpyItem* CMirt1Room::FindItem(const std::string& name) const {
  return m_itemManager.FindItem(name);
}

void CMirt1Room::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  // Only a queued room goes on. After the base call, only a room that reached RoomBuilt reads its
  // settings, so a failed build leaves the photo fields as they were.
  if (m_state != RoomQueued) return;
  CRoomBase::AfterLoadInit(evidenceBox, cardsRoom);
  if (m_state != RoomBuilt) return;

  m_hintFinder.SetFocusParams(0.0f, 0.025f, 3, 0.4f, 0.0f);
  aImageManager* images = m_resManager ? m_resManager->GetImageManager() : nullptr;
  m_hintFrameImage = images ? images->GetImage("viewfinder_for_hints", "") : nullptr;

  // These are cleared before the section is read, so a room loaded again without [Photographing]
  // keeps nothing from an earlier load.
  m_photoAfterTask = false;
  m_startItem = m_photoNowItem = nullptr;
  m_noteId.clear();
  if (m_extOptions.SetSection(kSection)) {
    m_mainFinder.Load(m_extOptions, kSection);
    m_photoAfterTask = m_extOptions.GetInt("PhotoAfterTaskFinished", 0) != 0;
    // GetItem is the look-up that logs unknown names; an unknown name leaves the pointer null.
    if (m_extOptions.HasKey("Item_StartFocusing")) m_startItem = GetItem(m_extOptions.GetValue("Item_StartFocusing"));
    if (m_extOptions.HasKey("Item_PhotoNow")) m_photoNowItem = GetItem(m_extOptions.GetValue("Item_PhotoNow"));
    m_noteId = m_extOptions.GetString("FinishPhotoNoteId", "");
  }

  m_backImage = images ? images->GetImage("photo_back", "") : nullptr;
  m_cornerImage = images ? images->GetImage("photo_galley", "") : nullptr;
  // Reset and FrameMove find this marker by name, so it must exist before play.
  PuzzleEnding::MarkerItem(m_itemManager, m_roomName, kRoomWin);
}

void CMirt1Room::Reset() {
  // A room that was never built has no finders or items to reset.
  if (m_state == RoomConstructed || m_state == RoomInitialised || m_state == RoomQueued) return;
  CRoomBase::Reset();
  m_phase = PhasePlay;
  m_mainFinder.Reset();
  if (CSpyItem* win = FindItem(kRoomWin)) win->SetVisible(false);
  // The photo is shown for 1.5 s in phase 3 before the win marker appears.
  m_photoTimer = 1.5f;
  m_hintFinder.Reset();
  m_hintItem = nullptr;
}

void CMirt1Room::Leave() {
  // Only phase 3 holds a captured photo that the finder must drop.
  if (IsEntered() && m_phase == PhasePhotoShown) m_mainFinder.ReleasePhoto();
  CRoomBase::Leave();
}

RoomState CMirt1Room::FrameMove(float dt, bool skipInput) {
  CRoomBase::FrameMove(dt, skipInput);
  // The base step has already run; the photo logic does not step while the room is not entered or
  // input is skipped.
  if (!IsEntered() || skipInput) return m_state;

  switch (m_phase) {
    case PhasePlay: {
      const int32_t hint = m_hintFinder.Update(dt);
      if (hint == CViewFinder::Focused) {
        // Once the hint frame is focused it stays for m_hintTimer, which ShowHintForItem sets to 1
        // s, before Finish fades it out.
        m_hintTimer -= dt;
        if (m_hintTimer < 0.0f) m_hintFinder.Finish();
      } else if (hint == CViewFinder::Ended && m_hintItem) {
        m_hintItem->SetFlashType(CSpyItem::FlashNone);
        m_hintItem = nullptr;
      }
      const bool startShown = m_startItem && m_startItem->IsVisible();
      const bool taskDone = m_photoAfterTask && m_personage && m_personage->IsISpyListComplete(m_roomName);
      // The photo starts only once no collected item is still in flight. Either the start item or
      // the finished task is enough.
      if (m_flyingItems.empty() && (startShown || taskDone)) {
        m_mainFinder.Start(true, false, true, true, false);
        m_phase = PhaseAiming;
        SetPanelBlocked(true);
      }
      return m_state;
    }
    case PhaseAiming: {
      m_clicked = true;  // no bad clicks while the camera works
      KeepPanelBlocked();
      const int32_t camera = m_mainFinder.Update(dt);
      if (camera == CViewFinder::Focused) {
        // With no photo-now item the camera shoots as soon as it is focused; otherwise it stays
        // focused until that item is visible.
        if (!m_photoNowItem || m_photoNowItem->IsVisible()) {
          m_mainFinder.Shoot(true);
          m_cursorInside = false;
        }
      } else if (camera == CViewFinder::Flashing || camera == CViewFinder::Ended) {
        m_cursorInside = true;
        m_phase = PhaseShot;
      }
      break;
    }
    case PhaseShot:
      m_clicked = true;
      KeepPanelBlocked();
      if (m_mainFinder.Update(dt) == CViewFinder::Ended) {
        m_phase = PhasePhotoShown;
        // The final-photo item is optional; if it is absent, only its showing is skipped.
        if (CSpyItem* finalPhoto = FindItem(kFinalPhoto)) finalPhoto->SetVisible(true);
      }
      break;
    case PhasePhotoShown:
      m_clicked = true;
      // Once the timer has run out the panel is no longer forced blocked, so the unblock below
      // holds.
      if (m_photoTimer > 0.0f) KeepPanelBlocked();
      m_photoTimer -= dt;
      // The timer is set to 0 and then goes negative, so this branch runs on every later frame of
      // phase 3, showing ROOM_WIN and unblocking each time.
      if (m_photoTimer <= 0.0f || leftButtonWentDown()) {
        m_photoTimer = 0.0f;
        if (CSpyItem* win = FindItem(kRoomWin)) win->SetVisible(true);
        SetPanelBlocked(false);
      }
      break;
    default:
      break;
  }
  return m_state;
}

void CMirt1Room::Render() {
  if (!IsEntered() && m_state != RoomReady) return;
  switch (m_phase) {
    case PhasePlay:
      CRoomBase::Render();
      m_hintFinder.Render();
      break;
    case PhaseAiming:
      CRoomBase::Render();
      m_mainFinder.Render();
      break;
    // From phase 2 on, the live room is not drawn: the photo takes its place and the finder draws
    // its flash on top.
    case PhaseShot:
      RenderPhoto();
      m_mainFinder.Render();
      break;
    case PhasePhotoShown:
      RenderPhoto();
      break;
    default:
      break;
  }
}

void CMirt1Room::SetPos(const plat::Vec2& pos, const aRect* viewport) {
  CRoomBase::SetPos(pos, viewport);
  // Both finders take m_viewport as it stands after the base call.
  m_mainFinder.SetArea(m_viewport);
  m_hintFinder.SetArea(m_viewport);
}

bool CMirt1Room::CanShowHint() {
  // Also false while a hint item is set, so only one hint frame shows at a time.
  return !m_hintItem && CRoomBase::CanShowHint() && m_mainFinder.GetState() == CViewFinder::Idle;
}

void CMirt1Room::Serialize(aSerializeUnit& unit, uint8_t version) {
  SerializeBase(unit, version);
  aSerialize::serializeValue(unit, m_phase);
  // The phase is checked right after it is read, so a bad value fails before the finders are read.
  if (unit.getMode() == aSerializeUnit::Loading && (m_phase < PhasePlay || m_phase > PhasePhotoShown))
    throw aSerializeException(aSerialize::ErrBadData, "photo phase " + std::to_string(m_phase));
  SerializeViewFinder(unit, m_mainFinder);
  aSerialize::serializeValue(unit, m_photoTimer);
  SerializeViewFinder(unit, m_hintFinder);
  m_itemManager.SerializeItemRef(unit, m_hintItem, false);
  aSerialize::serializeValue(unit, m_hintTimer);
}

void CMirt1Room::HandleInput(float dt) {
  if (m_phase == PhasePlay) CRoomBase::HandleInput(dt);
}

bool CMirt1Room::CollectItem(CSpyItem* item, bool flyEvenIfQuest) {
  // Finish fades the hint frame out. m_hintItem is cleared later, when FrameMove sees the finder
  // report Ended.
  if (item && item == m_hintItem) m_hintFinder.Finish();
  return CRoomBase::CollectItem(item, flyEvenIfQuest);
}

void CMirt1Room::ShowHintForItem(const std::string& itemName) {
  if (m_state != RoomPlaying && m_state != RoomQuestCollected) return;
  m_hintItem = GetItem(itemName);
  if (!m_hintItem) return;
  m_hintedNames.insert(itemName);
  if (aSound* sound = GetSound("show_hint")) sound->Play(false, false);
  m_hintItem->SetFlashType(CSpyItem::FlashRapid);

  // The frame around the item, relative to the viewport: the hint picture's size centred on the item
  // (turned upright for a tall item), or the item grown by 12 pixels.
  const aRect itemRect = m_hintItem->GetRect();
  // The item's rectangle is made relative to the viewport, which is the finders' area.
  aRect r(int16_t(itemRect.x - m_viewport.x), int16_t(itemRect.y - m_viewport.y), itemRect.width, itemRect.height);
  if (m_hintFrameImage) {
    const uint16_t iw = m_hintFrameImage->getWidth();
    const uint16_t ih = m_hintFrameImage->getHeight();
    // A wide item takes the picture as it is; a tall or square item swaps its width and height.
    const bool wide = itemRect.width > itemRect.height;
    r.width = wide ? iw : ih;
    r.height = wide ? ih : iw;
    // Example: an item 40 pixels wide and a frame 100 wide move x by (40 - 100) * 0.5 = -30, which
    // centres the frame on the item.
    r.x = int16_t(r.x + int((float(m_hintItem->GetWidthRounded()) - float(r.width)) * 0.5f));
    r.y = int16_t(r.y + int((m_hintItem->GetHeight() - float(r.height)) * 0.5f));
  } else {
    // Without the picture the frame is the item plus 12 pixels on each side, so a 40×30 item gives
    // 64×54.
    r = grown(r, 12, 12);
  }
  m_hintTimer = 1.0f;
  m_hintFinder.SetTarget(r, {r.x, r.y}, m_hintFrameImage, true, 0.5f);
  m_hintFinder.Start(true, false, false, true, false);
}

aRect CMirt1Room::GetPaperRect() const {
  const std::shared_ptr<aImage>& photo = m_mainFinder.GetPhoto();
  if (!photo) return aRect();
  // The tilt widens the white field on each side; for example, an angle of 0.1 gives t = 6 pixels.
  const int t = int(std::fabs(m_mainFinder.GetAngle()) * 60.0f);
  const int pw = photo->getWidth();
  const int ph = photo->getHeight();
  // This centres the photo in the viewport. Example: viewport x 0, width 800 and a photo 600 wide
  // give x0 = 100.
  const int x0 = int(float(m_viewport.x) + float(int(m_viewport.width) - pw) * 0.5f);
  const int y0 = int(float(m_viewport.y) + float(int(m_viewport.height) - ph) * 0.5f);
  const int extra = m_noteId.empty() ? 0 : kNoteHeight;
  // Example: a 600×400 photo with t 6 and a note gives paper 636 wide (600+12+24) and 476 tall
  // (400+12+24+40), placed at x0-18, y0-18.
  return aRect(int16_t(x0 - t - kPaperMargin), int16_t(y0 - t - kPaperMargin), uint16_t(pw + 2 * t + 2 * kPaperMargin),
               uint16_t(ph + 2 * t + 2 * kPaperMargin + extra));
}

void CMirt1Room::RenderPhoto() {
  if (!m_backImage || !m_resManager) return;
  const aRect& v = m_viewport;
  // The back picture is tiled over the whole viewport first; without it nothing of the photo is
  // drawn.
  drawImageTiled(*m_backImage, aRect(0, 0, m_backImage->getWidth(), m_backImage->getHeight()), v, 0xFFFFFFFF, 0.0f,
                 0.0f, false);

  const std::shared_ptr<aImage>& photo = m_mainFinder.GetPhoto();
  if (!photo) return;
  const float a = m_mainFinder.GetAngle();
  const int t = int(std::fabs(a) * 60.0f);
  const int pw = photo->getWidth();
  const int ph = photo->getHeight();
  const float fx = float(v.x) + float(int(v.width) - pw) * 0.5f;
  const float fy = float(v.y) + float(int(v.height) - ph) * 0.5f;
  // The white field is the photo grown by t on each side, the inner part of the rectangle
  // GetPaperRect returns.
  const aRect white(int16_t(int(fx) - t), int16_t(int(fy) - t), uint16_t(pw + 2 * t), uint16_t(ph + 2 * t));
  const aRect paper = GetPaperRect();

  aGDI& gdi = m_resManager->GetGDI();
  // The GDI colour is shared, so it is saved before the shadow and put back afterwards.
  const uint32_t savedColor = gdi.color;
  // Three outlines 1, 2 and 3 pixels outside the paper, black at alpha 60, 40 and 20, make a soft
  // shadow.
  const int shadowAlpha[] = {60, 40, 20};
  for (int i = 0; i < 3; ++i) {
    gdi.color = uint32_t(shadowAlpha[i]) << 24;
    gdi.drawRect(grown(paper, i + 1, i + 1), false);
  }
  gdi.color = savedColor;
  m_resManager->DrawColorRectInRect(paper, 0xFFD0D0D0);
  m_resManager->DrawColorRectInRect(white, 0xFFFFFFFF);

  aGraphServer* graph = aGraphServer::current();
  const aRect savedViewport = graph ? graph->viewport() : aRect();
  // Clipping to the white field keeps the photo and the white bands inside it; the old viewport is
  // restored afterwards.
  if (graph) graph->setViewport(white);
  photo->draw(fx, fy, nullptr, 0xFFFFFFFF);
  if (a != 0.0f) {
    // White bands turned by the final tilt about the photo: the picture shows as a tilted frame of the
    // photo's shape, as large as fits inside the photo once turned, so that it never meets the white
    // field's straight edge. They turn about the photo where it lies on the paper (the white field),
    // which is the finder's own rectangle only when the finder stood in the middle of the viewport.
    const float c = std::cos(std::fabs(a));
    const float s = std::sin(std::fabs(a));
    // k is the largest scale at which a pw×ph frame turned by a still fits in pw×ph. Example: for
    // 600×400 at a = 0.1, 600/636.9 ≈ 0.942 and 400/457.9 ≈ 0.874, so k ≈ 0.874 and the frame is
    // 524×349.
    const float k = std::min(float(pw) / (float(pw) * c + float(ph) * s), float(ph) / (float(pw) * s + float(ph) * c));
    const int fw = int(float(pw) * k);
    const int fh = int(float(ph) * k);
    const aRect frame(int16_t(int(fx) + (pw - fw) / 2), int16_t(int(fy) + (ph - fh) / 2), uint16_t(fw), uint16_t(fh));
    // The bands fill from a rectangle a quarter of the paper larger on each side inward to the
    // frame; the viewport clip cuts them to the white field.
    const aRect outer = grown(paper, paper.width / 4, paper.height / 4);
    CViewFinder::FillAroundRect(outer, frame, 0xFFFFFFFF, a);
  }
  if (graph) graph->setViewport(savedViewport);

  if (!m_noteId.empty()) {
    GUI::Server* gui = GUI::Server::getSingleton();
    aFont* font = gui ? gui->GetFont("handwriter") : nullptr;
    aLocaleServer* locale = m_resManager->GetLocaleServer();
    // The note is drawn only when the locale has the string, so a missing text leaves the paper
    // blank.
    if (font && locale && locale->findString(m_noteId, m_roomName)) {
      font->reset();
      font->color = kNoteColor;
      // Centred vertically 20 pixels above the paper's bottom, inside the 40-pixel note strip.
      font->drawText(float(paper.x + kPaperMargin), float(paper.bottom() - 20), m_resManager->GetString(m_noteId, m_roomName),
                     aFont::AlignVCenter);
    }
  }

  if (m_cornerImage) {
    const int gw = m_cornerImage->getWidth();
    const int gh = m_cornerImage->getHeight();
    // One corner goes at the top-left and the other, flipped both ways, at the bottom-right. Both
    // are placed kPaperMargin beyond the paper's edge.
    m_cornerImage->draw(float(paper.x - kPaperMargin), float(paper.y - kPaperMargin));
    m_cornerImage->draw(float(paper.right() + kPaperMargin - gw), float(paper.bottom() + kPaperMargin - gh), nullptr,
                        0xFFFFFFFF, nullptr, 0.0f, nullptr, aImage::FlipVertical | aImage::FlipHorizontal);
  }
}
