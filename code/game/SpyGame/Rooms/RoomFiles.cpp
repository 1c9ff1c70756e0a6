// A room's folders, paths and settings files, and the resource lists it queues and releases.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdio>

#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/resources/AnimManager.h"
#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "game/player/GameIni.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_advAnimManager.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_soundManager.h"

namespace {

// Shared room texts. They are loaded and unloaded alongside each room's own texts, under the
// room's group.
constexpr const char* kCommonTexts = "language:Text/Room_common.txt";
constexpr const char* kAfterLoadInit = "CRoomBase::AfterLoadInit";
// Every message adds a space and the detail after this prefix, for example "error in room_ext.ini,
// ShuffleGroups - group 'g' not exist!".
const std::string kExtError = "error in room_ext.ini,";

// "%f %f" into a point; a value without two numbers keeps the default.
plat::Vec2 readPair(const aOptionsFile& options, const std::string& key, plat::Vec2 def) {
  // A missing key reads as "", which sscanf cannot match, so def comes back. For example, "1024
  // 768" gives {1024, 768}, while "1024" alone scans one value and also returns def.
  const std::string value = options.GetString(key, "");
  float x = 0.0f, y = 0.0f;
  if (std::sscanf(value.c_str(), "%f %f", &x, &y) != 2) return def;
  return {x, y};
}

}  // namespace

void CRoomBase::Load(const std::string& roomName, const std::string& investigationName, const std::string& roomFolder,
                     const std::string& extFolder, const std::string& languageFolder, const aOptionsFile& roomOptions) {
  // A room already in RoomConstructed is left as it is. Otherwise Unload runs while m_roomName and
  // m_paths still describe the previous load.
  if (m_state == RoomConstructed) return;
  Unload();
  m_roomName = roomName;
  setEntityName(GetClassName() + " : " + roomName);
  setEntityFlag(0);
  m_investigationName = investigationName;
  m_roomOptions = roomOptions;
  // Cleared before the conditional load, so a room without room_ext.ini keeps no ext settings from
  // an earlier load.
  m_extOptions.Clear();
  if (file_exists(extFolder + "room_ext.ini")) m_extOptions.Load(extFolder + "room_ext.ini");
  // The order matters. BuildPaths reads InternalLanguage from m_extOptions, so that file must be
  // loaded first, and QueueResources needs the finished paths.
  BuildPaths(roomFolder, extFolder, languageFolder);
  QueueResources();
  m_state = RoomQueued;
}

void CRoomBase::BuildPaths(const std::string& roomFolder, const std::string& extFolder,
                           const std::string& languageFolder) {
  const CGameIni* gameIni = CGameIni::getSingleton();
  // The room's own Locale folder is used only when room_ext.ini's [Room] InternalLanguage equals
  // the game's current language. With no game ini, no key or another language, languageFolder is
  // used instead. For example, InternalLanguage=de with the game set to de gives roomFolder +
  // "Locale/".
  const bool internal = gameIni && m_extOptions.HasSectionKey("Room", "InternalLanguage") &&
                        m_extOptions.GetSectionValue("Room", "InternalLanguage") == gameIni->Language;
  const std::string& f = roomFolder;
  // The folders are joined by plain concatenation, so they must end with a separator. Texts,
  // objects, layouts, text images and voices follow the text folder; art, particles, animations,
  // sounds and ambient stay under the room folder.
  const std::string text = internal ? f + "Locale/" : languageFolder;
  m_paths.extFolder = extFolder;
  m_paths.roomFolder = f;
  m_paths.textFolder = text;
  m_paths.objectsFile = text + "objects.ini";
  m_paths.layoutsFile = text + "layouts.list";
  m_paths.roomTexts = text + "room.txt";
  m_paths.itemTexts = text + "items.txt";
  m_paths.images = f + "Images/_images.list";
  m_paths.textImages = text + "Images/_images.list";
  m_paths.imagesExt = f + "ImagesExt/_images.list";
  m_paths.textImagesExt = text + "ImagesExt/_images.list";
  m_paths.particles = f + "Particles/_particles.list";
  m_paths.autoParticles = f + "Particles/AutoObjects/_auto_particles.list";
  m_paths.animations = f + "animations.ini";
  m_paths.advAnims = f + "AdvAnims/_animations.list";
  m_paths.sounds = f + "Sounds/_sounds.list";
  m_paths.voices = text + "Voices/_sounds.list";
  m_paths.ambient = f + "Sounds/ambient.ini";
}

void CRoomBase::QueueResources() {
  // Without a resource manager nothing is queued. Everything is queued under the room name as its
  // group, and ReleaseResources unloads by that same group.
  if (!m_resManager) return;
  const std::string& group = m_roomName;
  aImageManager* images = m_resManager->GetImageManager();
  // The main image list is queued without an existence check. Every other list is queued only when
  // its file exists.
  images->AddListToTask(m_paths.images, group, "");
  for (const std::string* list : {&m_paths.textImages, &m_paths.imagesExt, &m_paths.textImagesExt})
    if (file_exists(*list)) images->AddListToTask(*list, group, "");
  if (file_exists(m_paths.animations)) m_resManager->GetAnimManager()->AddFileToQueue(m_paths.animations, group);
  if (file_exists(m_paths.advAnims)) m_resManager->GetAdvAnimManager()->AddListToTask(m_paths.advAnims, group, "");
  for (const std::string* list : {&m_paths.particles, &m_paths.autoParticles})
    if (file_exists(*list)) m_resManager->GetParticleManager()->AddListToTask(*list, group, "");
  for (const std::string* list : {&m_paths.sounds, &m_paths.voices})
    if (file_exists(*list)) m_resManager->GetSoundManager()->AddListToTask(*list, group, "~SFX~");
  const CGameIni* gameIni = CGameIni::getSingleton();
  // Ambient loading lists are built only when the game ini enables Ambient and the room has an
  // ambient.ini.
  if (gameIni && gameIni->Ambient && file_exists(m_paths.ambient))
    m_ambient.CreateResLoadingLists(m_paths.ambient, "ambients:_sounds.list", m_resManager->GetSoundManager());
  // The common texts come first, then the room's texts, then the item texts. Each is loaded only
  // if its file exists.
  for (const std::string& texts : {std::string(kCommonTexts), m_paths.roomTexts, m_paths.itemTexts})
    if (file_exists(texts)) m_resManager->GetLocaleServer()->loadFile(texts, group);
}

void CRoomBase::ReleaseResources() {
  // Without a resource manager there is nothing to unload, but the ambient state is still cleared.
  if (!m_resManager) {
    m_ambient.Clear();
    return;
  }
  const std::string& group = m_roomName;
  // These releases repeat QueueResources's existence checks, so a list skipped when queueing is
  // not unloaded. The main image list is again unconditional.
  if (file_exists(m_paths.animations)) m_resManager->GetAnimManager()->UnloadFile(m_paths.animations, group);
  if (file_exists(m_paths.advAnims)) m_resManager->GetAdvAnimManager()->UnloadList(m_paths.advAnims, group);
  for (const std::string* list : {&m_paths.particles, &m_paths.autoParticles})
    if (file_exists(*list)) m_resManager->GetParticleManager()->UnloadList(*list, group);
  for (const std::string* list : {&m_paths.sounds, &m_paths.voices})
    if (file_exists(*list)) m_resManager->GetSoundManager()->UnloadList(*list, group);
  m_ambient.Clear();
  // Runs after this room's ambient has been cleared, so the sounds it held are no longer counted
  // as in use by it.
  aAmbientSoundSystem::ReleaseUnusedSounds(m_resManager->GetSoundManager());
  for (const std::string& texts : {std::string(kCommonTexts), m_paths.roomTexts, m_paths.itemTexts})
    if (file_exists(texts)) m_resManager->GetLocaleServer()->unloadFile(texts, group);
  aImageManager* images = m_resManager->GetImageManager();
  images->UnloadList(m_paths.images, group);
  for (const std::string* list : {&m_paths.textImages, &m_paths.imagesExt, &m_paths.textImagesExt})
    if (file_exists(*list)) images->UnloadList(*list, group);
}

void CRoomBase::ReadRoomSettings() {
  // When room.ini has no [Room] section, every setting below keeps its current value.
  if (!m_roomOptions.SetSection("Room")) return;
  m_roomSize = readPair(m_roomOptions, "RoomSize", {0.0f, 0.0f});
  m_startZoom = readPair(m_roomOptions, "RoomZoom", {1.0f, 1.0f});
  // Any nonzero integer turns full reset on.
  m_everyFullReset = m_roomOptions.GetInt("EveryFullReset", 0) != 0;
  m_soundOnEntry = GetSoundFromKey(m_roomOptions, "SoundOnEntry");
  m_soundOnBack = GetSoundFromKey(m_roomOptions, "SoundOnBack");
  // Entry and back sounds take whatever GetSoundFromKey returns. The bad-click sound is replaced
  // only when a sound comes back, so the current one stays otherwise.
  if (aSound* badClick = GetSoundFromKey(m_roomOptions, "SoundOnBadClick")) m_soundBadClick = badClick;
}

void CRoomBase::ReadExtSettings() {
  // Without a [Room] section in room_ext.ini, the music name, shuffle groups and auto-pick items
  // are not touched.
  if (m_extOptions.SetSection("Room")) {
    m_musicName = m_extOptions.HasKey("Music") ? m_extOptions.GetValue("Music") : std::string();

    m_shuffleGroups.clear();
    std::vector<std::string> groups;
    if (m_extOptions.HasKey("ShuffleGroups")) m_extOptions.GetList("ShuffleGroups", groups);
    for (const std::string& group : groups) {
      // Only groups the item manager knows are kept. Unknown groups are logged and dropped.
      if (m_itemManager.GetGroupItems(group))
        m_shuffleGroups.push_back(group);
      else
        LogRoom(kAfterLoadInit, kExtError + " ShuffleGroups - group '" + group + "' not exist!");
    }

    m_autoPickItems.clear();
    std::vector<std::string> entries;
    if (m_extOptions.HasKey("AutoPickItems")) m_extOptions.GetList("AutoPickItems", entries);
    for (const std::string& entry : entries) {
      const ItemIdent ident = ItemIdent::ItemIdentFromText(entry);
      // An entry must parse to both a room and an item, and the item must exist here. Valid items
      // are appended under their room, so several entries for one room collect in order.
      if (ident.room.empty() || ident.item.empty()) {
        LogRoom(kAfterLoadInit, kExtError + " bad syntax in key 'AutoPickItems'!");
      } else if (!m_itemManager.HasItem(ident.item)) {
        LogRoom(kAfterLoadInit, kExtError + " AutoPickItems - item '" + ident.item + "' not exist!");
      } else {
        m_autoPickItems[ident.room].push_back(ident.item);
      }
    }
  }

  // The hint switches are read whether or not [Room] exists. Each defaults to true, so a missing
  // key leaves that kind of hint on.
  const char* const hints = "Hints";
  RoomHintSwitches& on = m_hintSwitches;
  on.roomTaskQuestItems = m_extOptions.GetSectionBool(hints, "HintsForRoomTaskQuestItems", true);
  on.roomTaskClickItems = m_extOptions.GetSectionBool(hints, "HintsForRoomTaskClickItems", true);
  on.roomTaskUseItems = m_extOptions.GetSectionBool(hints, "HintsForRoomTaskUseItems", true);
  on.invTaskQuestItems = m_extOptions.GetSectionBool(hints, "HintsForInvTaskQuestItems", true);
  on.invTaskClickItems = m_extOptions.GetSectionBool(hints, "HintsForInvTaskClickItems", true);
  on.invTaskUseItems = m_extOptions.GetSectionBool(hints, "HintsForInvTaskUseItems", true);
  on.questItems = m_extOptions.GetSectionBool(hints, "HintsForQuestItems", true);
  on.clickUseItems = m_extOptions.GetSectionBool(hints, "HintsForClickUseItems", true);
  on.lockedItems = m_extOptions.GetSectionBool(hints, "HintsForLockedItems", true);
  on.magicStarsDoors = m_extOptions.GetSectionBool(hints, "HintsForMagicStarsDoors", true);

  // Both lists keep their entries as written, and a bad entry is only logged. RebuildHintList
  // later filters entries through itemForPersonage.
  for (auto [key, list] : {std::pair{"OneClickItems", &m_oneClickItems}, std::pair{"ExcludeItems", &m_excludeItems}}) {
    list->clear();
    if (m_extOptions.HasSectionKey(hints, key)) m_extOptions.GetSectionList(hints, key, *list);
    for (const std::string& entry : *list) {
      const ItemIdent ident = ItemIdent::ItemIdentFromText(entry);
      // A qualified entry whose personage is unknown is reported. With no personages manager,
      // every qualified entry is reported.
      if (!ident.room.empty() && !(m_personagesManager && m_personagesManager->GetPersonage(ident.room)))
        LogRoom(kAfterLoadInit, kExtError + " " + key + " - personage '" + ident.room + "' not exist!");
      if (!m_itemManager.HasItem(ident.item))
        LogRoom(kAfterLoadInit, kExtError + " " + key + " - item '" + ident.item + "' not exist!");
    }
  }
}
