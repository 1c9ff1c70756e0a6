// The investigation cards room.
#include "game/SpyGame/Rooms/InvCards.h"

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "platform/pixel_formats.h"

namespace {

// Four characters long; FindBigImageFile strips it with a literal 4, so both must change together.
constexpr const char* kThumbnailPrefix = "ICO_";

// The folder of a list file, with its closing separator; empty for a bare name.
std::string folderOf(const std::string& listPath) {
  // Slash, backslash and colon all end a folder: "data/room/list.xml" gives "data/room/".
  const size_t sep = listPath.find_last_of("/\\:");
  return sep == std::string::npos ? std::string() : listPath.substr(0, sep + 1);
}

}  // namespace

// Runs RegisterClass while static data is initialised.
const bool CInvCards::ms_registered = CInvCards::RegisterClass();

CInvCards::CInvCards() { m_flags.hasInventory = false; }

CInvCards::~CInvCards() = default;

std::shared_ptr<CRoomBase> CInvCards::Create() { return std::make_shared<CInvCards>(); }

bool CInvCards::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CInvCards::Enter(CSpyItem* entryItem) {
  // Goes ahead only when the album is already entered or ready.
  if (!IsEntered() && m_state != RoomReady) return;
  CRoomBase::Enter(entryItem);
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetControlEnabled(CDialogSpyGamePanel::Clues, false);
    panel->SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, true);
    // Entering the album stops the blinking that OpenNewCard starts.
    panel->SetCluesBlink(false);
  }
  m_openedSinceEntering = false;
}

void CInvCards::Leave() {
  if (!IsEntered()) return;
  CRoomBase::Leave();
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetControlEnabled(CDialogSpyGamePanel::Clues, true);
  // The reset flag lasts from a full ForgetCards until the album is next left.
  m_reset = false;
}

void CInvCards::PutPickedItemToInventory() {
  // With no inventory to fill, only the state moves on, from 8 to 9.
  if (m_state == RoomQuestCollected) m_state = RoomPlaying;
}

void CInvCards::HandleInput(float dt) {
  const PlayMouse mouse = PlayMouse::Read();
  CSpyItem* item = m_focusedItem;
  // The album handles clicks first; a handled click returns without the base input.
  if (item && mouse.clicked && !item->IsLocked()) {
    // When collecting fails, the same click falls through to the item's own click.
    if (item->IsInventoryItem() && CollectItem(item, false)) return;
    if (item->OnClickUse()) {
      const std::string prefix = "CLOSE";
      // A name beginning with "CLOSE" gives false: "CLOSE_P1" hides the group named in its user
      // data, while "P1_BTN" shows that group's open cards.
      ShowCardGroup(item->GetUserData(), item->GetName().compare(0, prefix.size(), prefix) != 0);
      // Brings personage-dependent state up to date after the visibility change.
      UpdateForPersonage();
      return;
    }
  }
  CRoomBase::HandleInput(dt);
}

bool CInvCards::OpenNewCard(const std::string& cardName, const std::string& investigationName) {
  if (!IsEntered() && m_state != RoomReady) return false;
  CSpyItem* thumbnail = FindThumbnail(cardName);
  if (!thumbnail) {
    a_log("%s Not find thumbnail for card with name '%s'.", "CInvCards::OpenNewCard().", cardName.c_str());
    return false;
  }
  // Non-empty user data marks the card open; ShowCardGroup shows only such items.
  thumbnail->SetUserData(investigationName);
  const std::string pageFlag = thumbnail->GetGroup() + "_OPENED";
  // For a card in group "P2" the page flag is the item "P2_OPENED"; while the page is closed, the
  // card shows only when the page is next opened.
  if (CSpyItem* page = m_itemManager.GetItem(pageFlag); page && page->IsVisible()) thumbnail->SetVisible(true);
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetCluesBlink(true);
  m_openedSinceEntering = true;
  m_openedSinceReset = true;
  return true;
}

void CInvCards::ShowCardGroup(const std::string& group, bool show) {
  // An empty group would otherwise match every item without a group.
  if (group.empty()) return;
  for (CSpyItem* item : m_itemManager.GetItems())
    if (item->GetGroup() == group) item->SetVisible(show && !item->GetUserData().empty());
}

void CInvCards::ForgetCards(bool keep, const std::string& investigationName) {
  // States 0 to 2 change nothing, not even the flags.
  if (m_state <= RoomQueued) return;
  m_openedSinceEntering = false;
  if (keep) {
    // Only cards whose user data names this investigation are closed; cards of other
    // investigations stay open.
    for (CSpyItem* item : m_itemManager.GetItems())
      if (item->IsInventoryItem() && item->GetUserData() == investigationName) item->SetUserData(std::string());
    return;
  }
  // A full reset closes every card, whichever investigation opened it.
  CRoomBase::Reset();
  m_reset = true;
  m_openedSinceReset = false;
}

CSpyItem* CInvCards::FindThumbnail(const std::string& cardName) const {
  const std::string name = kThumbnailPrefix + cardName;
  return m_itemManager.FindItem(name);
}

std::string CInvCards::FindBigImageFile(const std::string& cardName) const {
  std::string name = cardName;
  // A length of at least 5 leaves a name after stripping, so "ICO_" on its own is kept whole.
  if (name.size() >= 5 && name.compare(0, 4, kThumbnailPrefix) == 0) name.erase(0, 4);
  // The room's image-list folder comes before the localised one.
  const std::string folders[] = {folderOf(m_paths.images) + "BigImages/", folderOf(m_paths.textImages) + "BigImages/"};
  // Extensions form the outer loop: a .jng in the second folder wins over a .jpg in the first.
  for (const char* ext : {"jng", "jpg", "png"})
    for (const std::string& folder : folders) {
      const std::string path = folder + name + "." + ext;
      if (file_exists(path)) return path;
    }
  return std::string();
}

std::shared_ptr<aImage> CInvCards::GetBigImage(const std::string& cardName) const {
  if (!IsEntered() && m_state != RoomReady) return nullptr;
  const std::string path = FindBigImageFile(cardName);
  if (path.empty()) return nullptr;
  // Each call decodes a new image from the file; nothing is cached here.
  return std::make_shared<aImage>(path, plat::D3DFMT_A4R4G4B4, plat::D3DFMT_A8R8G8B8);
}

aImage* CInvCards::GetCardImage(const std::string& cardName) {
  // Replaces the kept picture; the previous one is released unless another shared owner still
  // holds it.
  m_cardImage = GetBigImage(cardName);
  return m_cardImage.get();
}

void CInvCards::Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) {
  // The base block comes first, then the three flags in a fixed order that loading must follow.
  SerializeBase(unit, version);
  aSerialize::serializeValue(unit, m_openedSinceEntering);
  aSerialize::serializeValue(unit, m_reset);
  aSerialize::serializeValue(unit, m_openedSinceReset);
}
