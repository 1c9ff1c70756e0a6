// A conversation in the room between the current (main) personage and one or more others, phrase by
// phrase from the text tables (the phrase scheme of DialogPhoneRing.h): another personage speaks in
// the window "PersDialog" with portrait and name, the main personage in the window "CurrPers";
// advanced by any press of the left mouse button.
//
// Model: the message dialog (not owned; hidden while another personage speaks and at the end), the
// conversation's names, the phrase number, and the two windows' contents as plain values (texts,
// image names of the group "NpcDialogs", visible flags), copied onto the windows' widgets when they
// change. The owner (the investigation) sees the end by
// the dialog no longer being visible.
// Failure: nothing starts before InitWithMessage, with no other personage (assertion line logged) or
// without a phrase 1 ("Not find dialog" line). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/SpyGame/Dialogs/DialogPhoneRing.h"

class CDialogMessage;

class CDialogSpeakPersonages : public CDialogBase {
 public:
  // Keeps the message dialog; binds "PersDialog" with "NpcBox2", "DlgPersFoto", "DlgPersPhrase", "text",
  // "PersIcon", "PersName" and "CurrPers" with "PersIcon" and "text"; then the base Init (hidden).
  void InitWithMessage(CDialogMessage* message);
  // Starts the conversation with phrase 1 and shows it; false when it cannot start.
  bool StartPersonagesDialog(const std::string& prefix, const std::string& group, const std::string& mainPersonage,
                             const std::vector<std::string>& others);
  // Hidden; "CurrPers" hidden too.
  void Hide() override;
  // While visible, a left-button press this frame (read from the input server) advances; false when
  // the conversation ended in this call.
  bool Update(float dt);
  // As Update, with the press given.
  bool UpdateWithPress(bool leftPressed);

  // "PersDialog"'s portrait and name pictures show the personage's images.
  void SetSpeaker(const std::string& personage);

  const std::string& GetDialogName() const { return m_talk.dialogName; }
  const std::vector<std::string>& GetPersonages() const { return m_talk.personages; }
  uint32_t GetPhraseNumber() const { return m_talk.phrase; }
  // "PersDialog": the other personage's phrase, portrait and name pictures.
  const std::wstring& GetNpcText() const { return m_npcText; }
  const std::string& GetSpeakerIcon() const { return m_speakerIcon; }
  const std::string& GetSpeakerName() const { return m_speakerName; }
  bool IsNpcPhraseVisible() const { return m_npcPhraseVisible; }
  bool IsNpcBoxVisible() const { return m_npcBoxVisible; }
  bool IsPersFotoVisible() const { return m_persFotoVisible; }
  // "CurrPers": the main personage's phrase and portrait.
  const std::wstring& GetMainText() const { return m_mainText; }
  const std::string& GetMainIcon() const { return m_mainIcon; }
  bool IsCurrPersVisible() const { return m_currPersVisible; }

 private:
  bool NextPhrase();
  // The plain values onto the windows' widgets.
  void Refresh();

  struct Widgets {
    GUI::Widget* npcBox = nullptr;
    GUI::Widget* persFoto = nullptr;
    GUI::Widget* persPhrase = nullptr;
    GUI::Widget* npcText = nullptr;
    GUI::Widget* npcIcon = nullptr;
    GUI::Widget* npcName = nullptr;
    GUI::Widget* currPers = nullptr;
    GUI::Widget* mainIcon = nullptr;
    GUI::Widget* mainText = nullptr;
  };
  Widgets m_widgets;

  CDialogMessage* m_message = nullptr;
  CConversation m_talk;
  std::wstring m_npcText;
  std::string m_speakerIcon;
  std::string m_speakerName;
  bool m_npcPhraseVisible = false;
  bool m_npcBoxVisible = false;
  bool m_persFotoVisible = false;
  std::wstring m_mainText;
  std::string m_mainIcon;
  bool m_currPersVisible = false;
};
