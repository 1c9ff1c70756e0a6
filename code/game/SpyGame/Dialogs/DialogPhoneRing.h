// A telephone call between the current (main) personage and one or more others, phrase by phrase from
// the text tables: the main personage's portrait on the left, the caller's on the right, the speaking
// side large and the listening side small, over a darkened screen, advanced by "Continue".
//
// Model
// - Phrase n of a conversation (CConversation) is the text "<dialog>_<personage>_<n>"; its speaker is
//   the first personage (the others in order, then the main one) that has it in the string group. The
//   conversation ends at the first n nobody has.
// - Each side (CPhoneRingSide) holds its big and small pictures (image names of the group
//   "PhoneRings" and their alphas), its name picture and the picture fading in (a third of a second).
// - The dim grows to 1 in half a second while shown; the darkening is half of it.
// - The owner (the investigation) sees the end by the dialog no longer being visible.
// Failure: nothing starts before Init, with no other personage (assertion line logged) or without a
// phrase 1. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogBase.h"

namespace GUI {
class EventArgs;
class StaticImage;
class StaticText;
}  // namespace GUI

// The phrase scheme shared by the phone call and the personage dialogue: the dialog name, the string
// group, the main personage, the personages in speaking priority (the others, then the main one) and
// the current phrase number.
class CConversation {
 public:
  static constexpr uint32_t MaxPhrases = 99;

  // Names kept; personages := the others, then the main personage; phrase 0.
  void Begin(const std::string& dialogName, const std::string& group, const std::string& mainPersonage,
             const std::vector<std::string>& others);
  // The speaker of phrase n: the first personage with its text in the group; empty when none has it.
  std::string Speaker(uint32_t n) const;
  // The first other personage who speaks within the first 99 phrases, up to the first phrase nobody
  // has; empty when only the main personage speaks there. hasFirst: phrase 1 has a speaker.
  std::string FirstOtherSpeaker(bool& hasFirst) const;
  // One phrase on: its speaker, or empty at the end.
  std::string Next() { return Speaker(++phrase); }
  // The text of the current phrase by the speaker.
  std::wstring Text(const std::string& speaker) const;

  std::string dialogName;
  std::string group;
  std::string mainPersonage;
  std::vector<std::string> personages;
  uint32_t phrase = 0;
};

class CPhoneRingSide {
 public:
  enum Picture : int32_t { None = 0, Big = 1, Small = 2 };
  static constexpr float FadeSpeed = 3.0f;

  // The side name kept; the pictures are the window's widgets "<side>PersBig", "<side>PersSmall" and
  // "<side>PersName" (anywhere in it; none without a window).
  void Init(GUI::Widget* window, const std::string& sideName);
  // The big picture shows "<personage>_<side>_1", the name picture "<personage>_name".
  void SetSpeaking(const std::string& personage, bool crossFade);
  // The small picture shows "<personage>_<side>_0", the name picture "<personage>_name".
  void SetListening(const std::string& personage, bool crossFade);
  // Pictures emptied, nothing fading.
  void Clear();
  // The cross-fade finished at once.
  void FinishFade();
  void Update(float dt);

  const std::string& GetBigImage() const { return m_bigImage; }
  const std::string& GetSmallImage() const { return m_smallImage; }
  const std::string& GetNameImage() const { return m_nameImage; }
  float GetBigAlpha() const { return m_bigAlpha; }
  float GetSmallAlpha() const { return m_smallAlpha; }
  int32_t GetFading() const { return m_fading; }

 private:
  void SetPicture(Picture picture, const std::string& personage, const char* suffix, bool crossFade);
  // The images and alphas onto the widgets.
  void ApplyImages();
  void ApplyAlphas();

  std::string m_sideName;   // "Left" or "Right"
  std::string m_bigImage;
  std::string m_smallImage;
  std::string m_nameImage;
  float m_bigAlpha = 0.0f;
  float m_smallAlpha = 0.0f;
  int32_t m_fading = None;
  GUI::StaticImage* m_bigWidget = nullptr;
  GUI::StaticImage* m_smallWidget = nullptr;
  GUI::StaticImage* m_nameWidget = nullptr;
};

class CDialogPhoneRing : public CDialogBase {
 public:
  // Horizontal formatting of the phrase text: the main personage speaks (1), another one (2).
  enum Formatting : int32_t { MainSpeaks = 1, OtherSpeaks = 2 };

  // Once: the window "PhoneRing", the sides "Left" and "Right", the text "PhoneDialogText", "Continue"
  // and the darkening drawn before the window; hidden.
  void Init() override;
  // Dim 0, then shown.
  void Show() override;
  // Starts the call with phrase 1 and shows it; false when it cannot start (see the model).
  bool StartPhoneSpeak(const std::string& prefix, const std::string& group, const std::string& mainPersonage,
                       const std::vector<std::string>& others);
  // While shown: the dim grows, the sides cross-fade.
  void Update(float dt);
  // "Continue": fades finish, the next phrase with cross-fade, or hidden after the last one.
  void OnContinue();
  // The window's drawing begins: state 2; the screen darkens by half the dim before the window draws.
  void OnBeginRender();

  const std::string& GetDialogName() const { return m_talk.dialogName; }
  const std::string& GetRightPersonage() const { return m_rightPersonage; }
  const std::vector<std::string>& GetPersonages() const { return m_talk.personages; }
  uint32_t GetPhraseNumber() const { return m_talk.phrase; }
  const std::wstring& GetPhraseText() const { return m_phraseText; }
  int32_t GetFormatting() const { return m_formatting; }
  float GetDim() const { return m_dim; }
  const CPhoneRingSide& GetLeftSide() const { return m_left; }
  const CPhoneRingSide& GetRightSide() const { return m_right; }

 private:
  bool NextPhrase(bool crossFade);
  bool OnBeginRenderEvent(GUI::EventArgs& args);
  bool OnContinueEvent(GUI::EventArgs& args);

  CConversation m_talk;
  std::string m_rightPersonage;
  CPhoneRingSide m_left;
  CPhoneRingSide m_right;
  std::wstring m_phraseText;
  int32_t m_formatting = MainSpeaks;
  float m_dim = 0.0f;
  GUI::StaticText* m_textWidget = nullptr;
};
