/*
 * Runs the phone-call dialog. CConversation finds each phrase's speaker by looking up
 * "<dialog>_<personage>_<n>" in the locale server. Each CPhoneRingSide maps its big, small and
 * name pictures to image names and cross-fades between the big and small ones. CDialogPhoneRing
 * joins them to the window: StartPhoneSpeak clears both sides, picks the right-side personage and
 * shows phrase 1. Each "Continue" finishes the fades and moves on with a cross-fade, or hides the
 * dialog when no speaker is found. Update works only while shown; each drawing darkens the screen
 * by half the dim.
 */
#include "game/SpyGame/Dialogs/DialogPhoneRing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_staticText.h"

namespace {

// The portrait group of the phone call.
const char* const PortraitGroup = "PhoneRings";

// Each char goes through unsigned char because std::tolower must not be given a negative value;
// "Left" becomes "left".
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// ---- CConversation ----

void CConversation::Begin(const std::string& name, const std::string& textGroup, const std::string& main,
                          const std::vector<std::string>& others) {
  dialogName = name;
  group = textGroup;
  mainPersonage = main;
  personages = others;
  // The main personage goes last, so when several personages have text for the same phrase an
  // other one wins.
  personages.push_back(main);
  // Phrase 0, so the first Next gives phrase 1.
  phrase = 0;
}

std::string CConversation::Speaker(uint32_t n) const {
  const CResManager* rm = CResManager::getSingleton();
  const aLocaleServer* locale = rm ? rm->GetLocaleServer() : nullptr;
  // Without a locale server every phrase has no speaker, so the conversation ends at once.
  if (!locale) return std::string();
  char number[16];
  // For dialog "call", personage "A" and n 12 the key looked up is "call_A_12".
  std::snprintf(number, sizeof(number), "%u", n);
  for (const std::string& personage : personages) {
    if (locale->findString(dialogName + "_" + personage + "_" + number, group)) return personage;
  }
  return std::string();
}

std::string CConversation::FirstOtherSpeaker(bool& hasFirst) const {
  hasFirst = false;
  // Stops at the first phrase nobody has, or after phrase 99.
  for (uint32_t n = 1; n <= MaxPhrases; ++n) {
    const std::string speaker = Speaker(n);
    if (speaker.empty()) break;
    hasFirst = true;
    if (speaker != mainPersonage) return speaker;
  }
  return std::string();
}

std::wstring CConversation::Text(const std::string& speaker) const {
  const CResManager* rm = CResManager::getSingleton();
  char number[16];
  std::snprintf(number, sizeof(number), "%u", phrase);
  // Uses the current phrase, so it belongs after Next has moved the number on.
  return rm ? rm->GetString(dialogName + "_" + speaker + "_" + number, group) : std::wstring();
}

// ---- CPhoneRingSide ----

void CPhoneRingSide::Init(GUI::Widget* window, const std::string& sideName) {
  m_sideName = sideName;
  // Without a window the widgets stay null; the images and alphas are still kept but shown
  // nowhere.
  if (!window) return;
  auto picture = [&](const char* suffix) {
    return dynamic_cast<GUI::StaticImage*>(FindNamedWidget(window, sideName + suffix, true, "CPhoneRingSide"));
  };
  m_bigWidget = picture("PersBig");
  m_smallWidget = picture("PersSmall");
  m_nameWidget = picture("PersName");
}

void CPhoneRingSide::ApplyImages() {
  const CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  auto show = [&](GUI::StaticImage* widget, const std::string& name) {
    // With an empty name or no image manager the widget's image is set to null.
    if (widget) widget->SetNormalImage(images && !name.empty() ? images->GetImage(name, PortraitGroup) : nullptr);
  };
  show(m_bigWidget, m_bigImage);
  show(m_smallWidget, m_smallImage);
  show(m_nameWidget, m_nameImage);
}

void CPhoneRingSide::ApplyAlphas() {
  if (m_bigWidget) m_bigWidget->SetAlpha(m_bigAlpha);
  if (m_smallWidget) m_smallWidget->SetAlpha(m_smallAlpha);
}

void CPhoneRingSide::SetPicture(Picture picture, const std::string& personage, const char* suffix, bool crossFade) {
  // For personage "A" on side "Left" with suffix "_1", "A_left_1" goes to DialogImageName.
  const std::string image = DialogImageName(personage + "_" + lower(m_sideName) + suffix, PortraitGroup);
  (picture == Big ? m_bigImage : m_smallImage) = image;
  m_nameImage = DialogImageName(personage + "_name", PortraitGroup);
  m_fading = picture;
  ApplyImages();
  // Without cross-fade the alphas jump at once to the picture just set.
  if (!crossFade) FinishFade();
}

void CPhoneRingSide::SetSpeaking(const std::string& personage, bool crossFade) {
  SetPicture(Big, personage, "_1", crossFade);
}

void CPhoneRingSide::SetListening(const std::string& personage, bool crossFade) {
  SetPicture(Small, personage, "_0", crossFade);
}

void CPhoneRingSide::Clear() {
  m_bigImage.clear();
  m_smallImage.clear();
  m_nameImage.clear();
  m_fading = None;
  ApplyImages();
}

void CPhoneRingSide::FinishFade() {
  // With nothing fading the alphas stay as they are and are only applied again.
  if (m_fading == Big) {
    m_bigAlpha = 1.0f;
    m_smallAlpha = 0.0f;
  } else if (m_fading == Small) {
    m_smallAlpha = 1.0f;
    m_bigAlpha = 0.0f;
  }
  m_fading = None;
  ApplyAlphas();
}

void CPhoneRingSide::Update(float dt) {
  if (m_fading == None) return;
  float& in = m_fading == Big ? m_bigAlpha : m_smallAlpha;
  float& out = m_fading == Big ? m_smallAlpha : m_bigAlpha;
  in = std::min(1.0f, in + FadeSpeed * dt);
  out = 1.0f - in;
  if (in >= 1.0f) m_fading = None;
  ApplyAlphas();
}

// ---- CDialogPhoneRing ----

void CDialogPhoneRing::Init() {
  if (IsInitialised()) return;
  // Without a GUI root the sides still get their names, but no widgets.
  GUI::Widget* window = GetGuiRoot() ? BindWindow("CDialogPhoneRing", "PhoneRing") : nullptr;
  m_left.Init(window, "Left");
  m_right.Init(window, "Right");
  if (window) {
    m_textWidget = dynamic_cast<GUI::StaticText*>(FindControl("PhoneDialogText"));
    SubscribeWidgetHandler(window, "BeginRender", GUI::MemberBinder(this, &CDialogPhoneRing::OnBeginRenderEvent));
    SubscribeWidgetHandler(FindControl("Continue"), "Click", GUI::MemberBinder(this, &CDialogPhoneRing::OnContinueEvent));
  }
  CDialogBase::Init();
}

void CDialogPhoneRing::OnBeginRender() {
  m_state = StateShown;
  CResManager* rm = CResManager::getSingleton();
  const aGraphServer* graph = aGraphServer::current();
  if (!rm || !graph) return;
  aGDI& gdi = rm->GetGDI();
  // Only the top byte is set, to dim × 0.5 × 255: dim 1 gives 127, so 0x7F000000.
  gdi.color = static_cast<uint32_t>(m_dim * 0.5f * 255.0f) << 24;
  gdi.drawRectXYWH(0.0f, 0.0f, graph->screenWidth(), graph->screenHeight(), true);
}

bool CDialogPhoneRing::OnBeginRenderEvent(GUI::EventArgs&) {
  OnBeginRender();
  return true;
}

bool CDialogPhoneRing::OnContinueEvent(GUI::EventArgs&) {
  OnContinue();
  return true;
}

void CDialogPhoneRing::Show() {
  // The dim starts again at 0 on each Show, so the darkening fades in every time.
  m_dim = 0.0f;
  CDialogBase::Show();
}

bool CDialogPhoneRing::StartPhoneSpeak(const std::string& prefix, const std::string& group,
                                       const std::string& mainPersonage, const std::vector<std::string>& others) {
  if (!IsInitialised()) return false;
  if (others.empty()) {
    a_log("%s: %s %s", "CDialogPhoneRing::StartPhoneSpeak", "!dialogWithPersonages.empty()",
          a_sourcePos(__FILE__, __LINE__));
    return false;
  }
  m_talk.Begin(prefix, group, mainPersonage, others);
  m_left.Clear();
  m_right.Clear();
  // The right side shows the first other personage who speaks in the call.
  bool hasFirst = false;
  const std::string firstOther = m_talk.FirstOtherSpeaker(hasFirst);
  // When no other personage speaks, the first one in the list is still shown listening on the
  // right.
  m_rightPersonage = firstOther.empty() ? others.front() : firstOther;
  // When phrase 1 has no speaker the call does not start and the dialog stays hidden.
  if (!NextPhrase(false)) return false;
  Show();
  return true;
}

bool CDialogPhoneRing::NextPhrase(bool crossFade) {
  const std::string speaker = m_talk.Next();
  if (speaker.empty()) return false;
  if (speaker != m_talk.mainPersonage) {
    // Kept, so later phrases spoken by the main personage show the last other speaker listening.
    m_rightPersonage = speaker;
    m_left.SetListening(m_talk.mainPersonage, crossFade);
    m_right.SetSpeaking(speaker, crossFade);
    m_formatting = OtherSpeaks;
  } else {
    m_left.SetSpeaking(m_talk.mainPersonage, crossFade);
    m_right.SetListening(m_rightPersonage, crossFade);
    m_formatting = MainSpeaks;
  }
  m_phraseText = m_talk.Text(speaker);
  if (m_textWidget) {
    m_textWidget->SetHorzFormatting(m_formatting);
    m_textWidget->SetText(m_phraseText);
  }
  return true;
}

void CDialogPhoneRing::Update(float dt) {
  if (m_state != StateShown) return;
  // Grows 2 per second: full after half a second; dt 0.1 adds 0.2.
  m_dim = std::min(1.0f, m_dim + 2.0f * dt);
  m_left.Update(dt);
  m_right.Update(dt);
}

void CDialogPhoneRing::OnContinue() {
  if (!IsVisible()) return;
  // Fades still running jump to their end first, so the next cross-fade starts from full alphas.
  m_left.FinishFade();
  m_right.FinishFade();
  // After the last phrase the dialog hides, which is how the owner sees the call has ended.
  if (!NextPhrase(true)) Hide();
}
