// The investigation cards room: its class and registry name, forgetting the cards of one investigation
// or all of them, the big pictures' files and their loading, and the saved flags.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/InvCards.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "memory_room_fixture.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/image_fixture.h"
#include "room_play_fixture.h"
#include "spy_fixture.h"

namespace {

using spy_test::id;

// A CInvCards built through the memory-room fixture under the name InvCards, with its protected
// flags and paths made public so tests can set and read them directly.
class Cards : public memory_room::Open<CInvCards> {
 public:
  Cards() : Open("InvCards") {}
  using CInvCards::m_openedSinceEntering;
  using CInvCards::m_openedSinceReset;
  using CInvCards::m_reset;
  using CRoomBase::m_paths;
};

// Thumbnails of three cards (one opened from the start by its definition) and a page tab that is no
// card, built from an items.ini text.
const char* const kItems =
    "[ICO_Knife]\nIsQuestItem=Inventory\nGroup=Kitchen\n[ICO_Rope]\nIsQuestItem=Inventory\nGroup=Kitchen\n"
    "[ICO_Map]\nIsQuestItem=Inventory\nGroup=Study\nUserData=Prologue\n[Kitchen]\nUserData=Kitchen\n";

// Each section of the text becomes one item, and one that AddItem turns away is deleted here, so
// the manager holds only the items it took. Group lists are built once all items exist, and the
// state is set to RoomBuilt before Reset.
void fill(Cards& cards, const char* items = kItems) {
  aOptionsFile ini;
  ini.LoadMemory(items, std::char_traits<char>::length(items), "items.ini");
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    auto* item = new CSpyItem;
    item->Init(id("InvCards", ini.GetSectionName()), nullptr, &cards.GetItemManager(), nullptr);
    item->OneTimeInit(ini);
    if (!cards.GetItemManager().AddItem(item)) delete item;
  }
  cards.GetItemManager().BuildGroupLists();
  cards.m_state = RoomBuilt;
  cards.Reset();
}

std::string userData(Cards& cards, const std::string& item) { return cards.item(item)->GetUserData(); }

TEST(InvCards, IsARegisteredRoomClassWithoutInventory) {
  std::shared_ptr<CRoomBase> room = CreateRoomOfClass("InvCards");
  ASSERT_NE(dynamic_cast<CInvCards*>(room.get()), nullptr);
  EXPECT_EQ(room->GetClassName(), "InvCards");
  EXPECT_FALSE(room->IsEnabled().hasInventory);
  EXPECT_FALSE(CInvCards::RegisterClass());  // taken already
}

// A page with its flag item "Kitchen_OPENED" and its closing tab "CLOSE_Kitchen".
const char* const kPages =
    "[ICO_Knife]\nIsQuestItem=Inventory\nGroup=Kitchen\n[ICO_Rope]\nIsQuestItem=Inventory\nGroup=Kitchen\n"
    "[Kitchen_OPENED]\n[CLOSE_Kitchen]\nUserData=Kitchen\n";

// A visible Kitchen_OPENED marks the page open, so opening Knife shows its thumbnail at once and
// stamps it with the investigation name. On a closed page Rope is recorded but stays hidden until
// ShowCardGroup opens the page.
TEST(InvCards, ACardOpensAtOnceOnAnOpenPageAndOtherwiseWhenItsPageOpens) {
  Cards cards;
  fill(cards, kPages);
  for (const char* name : {"ICO_Knife", "ICO_Rope"}) cards.item(name)->SetVisible(false);
  cards.item("Kitchen_OPENED")->SetVisible(true);
  ASSERT_TRUE(cards.OpenNewCard("Knife", "Lighthouse"));
  EXPECT_TRUE(cards.item("ICO_Knife")->IsVisible());
  EXPECT_EQ(userData(cards, "ICO_Knife"), "Lighthouse");
  EXPECT_TRUE(cards.IsCardOpenedSinceEntering());
  EXPECT_TRUE(cards.IsCardOpenedSinceReset());

  // Hidden first, so the page counts as closed for the Rope card opened next.
  cards.item("Kitchen_OPENED")->SetVisible(false);
  cards.ShowCardGroup("Kitchen", false);  // "CLOSE_Kitchen": the whole page hides
  EXPECT_FALSE(cards.item("ICO_Knife")->IsVisible());
  ASSERT_TRUE(cards.OpenNewCard("Rope", "Lighthouse"));
  EXPECT_FALSE(cards.item("ICO_Rope")->IsVisible());
  cards.ShowCardGroup("Kitchen", true);  // the page opens: its opened cards show
  EXPECT_TRUE(cards.item("ICO_Knife")->IsVisible());
  EXPECT_TRUE(cards.item("ICO_Rope")->IsVisible());

  testing_support::LogCapture log;
  EXPECT_FALSE(cards.OpenNewCard("Spoon", "Lighthouse"));
  EXPECT_TRUE(log.contains("CInvCards::OpenNewCard(). Not find thumbnail for card with name 'Spoon'.")) << log.text();
  // In RoomInitialised the request is refused, and Knife keeps the investigation it was opened
  // for.
  cards.m_state = RoomInitialised;  // neither entered nor ready
  EXPECT_FALSE(cards.OpenNewCard("Knife", "Harbour"));
  EXPECT_EQ(userData(cards, "ICO_Knife"), "Lighthouse");
}

TEST(InvCards, ThumbnailsAreFoundByCardName) {
  Cards cards;
  fill(cards);
  testing_support::LogCapture log;
  // Only the bare card name finds a thumbnail; the full item name and the page tab give null, and
  // neither miss is logged.
  EXPECT_EQ(cards.FindThumbnail("Knife"), cards.item("ICO_Knife"));
  EXPECT_EQ(cards.FindThumbnail("ICO_Knife"), nullptr);
  EXPECT_EQ(cards.FindThumbnail("Kitchen"), nullptr);
  EXPECT_EQ(log.text(), "");
}

TEST(InvCards, KeepingClosesExactlyTheCardsThatInvestigationOpened) {
  Cards cards;
  fill(cards);
  cards.item("ICO_Knife")->SetUserData("Harbour");
  cards.item("ICO_Rope")->SetUserData("Mill");
  cards.item("Kitchen")->SetUserData("Harbour");  // no card: stays
  cards.m_openedSinceEntering = cards.m_openedSinceReset = true;

  // ResetCards(true, Harbour) clears the user data only of cards stamped Harbour. Rope's Mill,
  // Map's Prologue and the Kitchen tab, which is no card, stay as they are. It clears the
  // since-entering flag but keeps since-reset and leaves the reset flag down.
  cards.ResetCards(true, "Harbour");
  EXPECT_EQ(userData(cards, "ICO_Knife"), "");
  EXPECT_EQ(userData(cards, "ICO_Rope"), "Mill");
  EXPECT_EQ(userData(cards, "ICO_Map"), "Prologue");
  EXPECT_EQ(userData(cards, "Kitchen"), "Harbour");
  EXPECT_FALSE(cards.IsCardOpenedSinceEntering());
  EXPECT_TRUE(cards.IsCardOpenedSinceReset());
  EXPECT_FALSE(cards.IsResetFlag());
}

TEST(InvCards, ForgettingWithoutKeepingResetsTheWholeAlbum) {
  Cards cards;
  fill(cards);
  cards.item("ICO_Knife")->SetUserData("Harbour");
  cards.item("ICO_Map")->SetUserData("");
  cards.m_openedSinceEntering = cards.m_openedSinceReset = true;

  // Without keeping, the album is reset whole: the room ends in RoomReady, each card's user data
  // returns to its items.ini value, the reset flag rises and both opened flags drop.
  cards.ForgetCards(false, "Harbour");
  EXPECT_EQ(cards.GetState(), RoomReady);
  EXPECT_EQ(userData(cards, "ICO_Knife"), "");
  EXPECT_EQ(userData(cards, "ICO_Map"), "Prologue");  // back to its definition
  EXPECT_TRUE(cards.IsResetFlag());
  EXPECT_FALSE(cards.IsCardOpenedSinceReset());
  EXPECT_FALSE(cards.IsCardOpenedSinceEntering());
}

TEST(InvCards, NothingIsForgottenBeforeTheAlbumIsBuilt) {
  // Each state before RoomBuilt makes both kinds of forgetting do nothing, not even change the
  // state.
  for (RoomState state : {RoomConstructed, RoomInitialised, RoomQueued}) {
    Cards cards;
    fill(cards);
    cards.item("ICO_Knife")->SetUserData("Harbour");
    cards.m_openedSinceEntering = true;
    cards.m_state = state;
    cards.ForgetCards(true, "Harbour");
    cards.ForgetCards(false, "Harbour");
    EXPECT_EQ(userData(cards, "ICO_Knife"), "Harbour") << state;
    EXPECT_TRUE(cards.IsCardOpenedSinceEntering()) << state;
    EXPECT_FALSE(cards.IsResetFlag()) << state;
    EXPECT_EQ(cards.GetState(), state);
  }
}

TEST(InvCards, TheFlagsAreSavedAfterTheRoomsBlock) {
  Cards cards;
  fill(cards);
  cards.m_openedSinceEntering = true;
  cards.m_reset = false;
  cards.m_openedSinceReset = true;
  auto loaded = spy_test::saved([&](aSerialize::aSerializeUnit& root) { cards.Serialize(root, 0); });

  Cards back;
  fill(back);
  // Set opposite to the saved value, so reading back false proves the flag was loaded rather than
  // left as it was.
  back.m_reset = true;
  back.Serialize(*loaded, 0);
  EXPECT_TRUE(back.IsCardOpenedSinceEntering());
  EXPECT_FALSE(back.IsResetFlag());
  EXPECT_TRUE(back.IsCardOpenedSinceReset());
}

// Points the room's two image lists into a temporary folder, where big pictures are looked for in
// BigImages beside each list. put writes a one-byte file because only its presence counts.
class InvCardsPictures : public gfx_test::ImageTest {
 protected:
  void SetUp() override {
    makeScreen();
    cards.m_paths.images = dir.path() + "album/Images/_images.list";
    cards.m_paths.textImages = dir.path() + "album/lang/Images/_images.list";
  }
  // A file of that name under the room's (first) or the localised (second) big-picture folder.
  std::string put(bool localised, const std::string& name) {
    const std::string path = dir.path() + (localised ? "album/lang/Images/BigImages/" : "album/Images/BigImages/") + name;
    testing_support::writeFile(path, "x");
    return path;
  }
  Cards cards;
};

// A jng in either folder wins over jpg and png, and for one extension the room's folder comes
// before the localised one. So Knife finds the localised jng over the room's jpg and png, Rope
// finds the room's jpg, Map finds its only png, and Compass gives an empty string.
TEST_F(InvCardsPictures, ExtensionsComeBeforeFolders) {
  const std::string knifeJng = put(true, "Knife.jng");
  put(false, "Knife.jpg");
  put(false, "Knife.png");
  EXPECT_EQ(cards.FindBigImageFile("Knife"), knifeJng);

  const std::string ropeJpg = put(false, "Rope.jpg");
  put(true, "Rope.jpg");
  put(true, "Rope.png");
  EXPECT_EQ(cards.FindBigImageFile("Rope"), ropeJpg);

  const std::string mapPng = put(true, "Map.png");
  EXPECT_EQ(cards.FindBigImageFile("Map"), mapPng);
  EXPECT_EQ(cards.FindBigImageFile("Compass"), "");
}

// The ICO_ prefix is stripped once and only from a longer name: ICO_Knife looks for Knife, ICO_
// keeps its name, and ICO_ICO looks for ICO.
TEST_F(InvCardsPictures, ALeadingThumbnailPrefixIsDroppedFromLongerNames) {
  const std::string knife = put(false, "Knife.png");
  const std::string prefix = put(false, "ICO_.png");
  const std::string ico = put(false, "ICO.png");
  const struct {
    const char* card;
    std::string file;
  } cases[] = {{"ICO_Knife", knife}, {"Knife", knife}, {"ICO_", prefix}, {"ICO", ico}, {"ICO_ICO", ico}};
  for (const auto& c : cases) EXPECT_EQ(cards.FindBigImageFile(c.card), c.file) << c.card;
}

// In RoomBuilt nothing loads although the file exists. In RoomReady and RoomPlaying the localised
// Knife.png loads at 6 × 4 with its written pixel, with the ICO_ prefix accepted, while Rope,
// which has no file, gives null.
TEST_F(InvCardsPictures, TheBigPictureLoadsOnlyWhileTheAlbumIsReadyOrEntered) {
  png("album/lang/Images/BigImages/Knife.png", solidPicture(6, 4, 0xFF00FF00));
  cards.m_state = RoomBuilt;
  EXPECT_EQ(cards.GetBigImage("Knife"), nullptr);
  EXPECT_EQ(cards.GetCardImage("Knife"), nullptr);

  for (RoomState state : {RoomReady, RoomPlaying}) {
    cards.m_state = state;
    std::shared_ptr<aImage> big = cards.GetBigImage("ICO_Knife");
    ASSERT_NE(big, nullptr) << state;
    EXPECT_EQ(big->getWidth(), 6);
    EXPECT_EQ(big->getPixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(cards.GetBigImage("Rope"), nullptr);
  }
  // The room keeps the picture it hands out as a plain pointer until the next request.
  aImage* kept = cards.GetCardImage("Knife");
  ASSERT_NE(kept, nullptr);
  // Read before the next request, since that request replaces the picture the pointer refers to.
  EXPECT_EQ(kept->getWidth(), 6);
  EXPECT_EQ(cards.GetCardImage("Rope"), nullptr);
}

}  // namespace

namespace room_play_test {
namespace {

// The album in play: a page tab and its closing tab over the page's two cards, one of them opened.
TEST_F(PlayRoomTest, ClicksOnTheTabsOpenAndCloseAPageOfTheAlbum) {
  using Album = PlayRoomOf<CInvCards>;
  // Each layout line gives an item's name and its x, y, width and height, so close_kitchen spans x
  // 80 to 100 and the Kitchen tab spans x 60 to 80 along the top.
  Album& album = makeRoom<Album>(
      {"ico_knife 0 0 20 20", "ico_rope 20 0 20 20", "kitchen 60 0 20 20", "close_kitchen 80 0 20 20"},
      "[ICO_Knife]\nIsQuestItem=Inventory\nGroup=Kitchen\nUserData=Lighthouse\n"
      "[ICO_Rope]\nIsQuestItem=Inventory\nGroup=Kitchen\n"
      "[Kitchen]\nUserData=Kitchen\n[CLOSE_Kitchen]\nUserData=Kitchen\n",
      "");
  CSpyItem* knife = album.GetItem("ICO_Knife");
  CSpyItem* rope = album.GetItem("ICO_Rope");
  ASSERT_TRUE(knife && rope);
  ASSERT_EQ(album.GetItem("CLOSE_Kitchen")->GetUserData(), "Kitchen");
  ASSERT_EQ(knife->GetUserData(), "Lighthouse");
  ASSERT_TRUE(knife->IsVisible());
  ASSERT_TRUE(rope->IsVisible());

  frame(album, 90, 10);  // "CLOSE_Kitchen": every item of the page hides
  EXPECT_FALSE(knife->IsVisible());
  EXPECT_FALSE(rope->IsVisible());
  EXPECT_TRUE(album.GetItem("Kitchen")->IsVisible());
  EXPECT_EQ(album.GetState(), RoomPlaying);

  // Knife alone carries an investigation in its user data, which marks it opened; Rope has none
  // and stays hidden.
  frame(album, 70, 10);  // the page's tab: only its opened card shows
  EXPECT_TRUE(knife->IsVisible());
  EXPECT_FALSE(rope->IsVisible());

  album.GetItem("CLOSE_Kitchen")->SetAnimLock(true);  // a locked tab does nothing
  frame(album, 90, 10);
  // Knife staying visible shows that the click on the locked tab did not close the page.
  EXPECT_TRUE(knife->IsVisible());
}

}  // namespace
}  // namespace room_play_test
