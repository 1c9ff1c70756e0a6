// The tips: short help texts shown in a balloon over the game when the player meets a feature for the
// first time, idles or clicks something disabled. The manager keeps one record per tip, limits how
// often each tip shows per investigation (a level) and over how many investigations, honours the
// player's show-tips setting (the current profile's), fades the balloon in and out and saves its
// counters with the game.
//
// Model
// - One manager, held by the in-game dialog set, which initialises it, steps it and hides it; the
//   process-wide instance (aSingleton) for the rooms that ask it directly.
// - Tip records (TipRecord) in an ordered map by name. A negative LevelsCount or TimesPerLevel never
//   counts down to 0: no limit. Records come from the tips file (read when the tip data exists) or
//   from AddTip.
// - The balloon (TipBalloon) is held as plain values: the tip, quadrant, rectangle, text, buttons,
//   alpha, and copied onto the window "ToolTip" (its "balloon", "text", "close" and "dont_show" with the
//   tick "dont_show_auto_check") bound at Init; the balloon takes the style "tip_style<quadrant>". The
//   balloon timer t is ≥ 0 while fading in or shown (stopping at FadeTime + CloseAnywhereTime) and < 0
//   while fading out. Without a GUI server the plain values alone are kept.
// - Presses: the window covers the screen but takes a press only on the balloon (its text, box and
//   close button); a left press beside it reaches what lies beneath, as with no balloon up, and closes
//   the balloon as a click on the window does (from FadeTime + CloseAnywhereTime on). A modal balloon,
//   one the game waits for, takes no press at all (window and balloon alike) until it is fully shown: the
//   player cannot have seen it yet. From then on its window takes every press, and from the next update,
//   once no press that went beneath is held, it holds the screen (HoldsScreen) until it hides.
// Failure: an unknown tip logs "CTipManager::FindTip - tip '%s' not defined" (once per name) and shows
// nothing. With a GUI whose scripts lack "ToolTip", Init logs it and notes it with the GUI server, which
// stops the game; lacking one of its children, Init logs it and no tip shows. With FadeTime ≤ 0 a
// closing balloon hides at once. Saved as the object "<TipManager>" (counters of the tips it knows;
// unknown saved tips are read and dropped). Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <vector>

#include "ox2k/core/a_logOnce.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/gui/a_eventSet.h"
#include "ox2k/util/a_rect.h"
#include "ox2k/util/a_singleton.h"

class aSound;
namespace GUI {
class Style;
class Widget;
}  // namespace GUI

struct TipRecord {
  std::string name;
  uint8_t enabled = 1;
  int32_t quarter = -1;       // -1: chosen by the position
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;          // the balloon template's width unless the tip gives one
  int32_t formatting = 1;     // the text's horizontal formatting
  int32_t levelsCount = -1;
  int32_t levelsLeft = 0;
  int32_t timesPerLevel = -1;
  int32_t showsLeft = 0;      // this level
};

// The balloon as the window shows it.
struct TipBalloon {
  int32_t quadrant = 0;       // bit 0: left of the anchor, bit 1: above it
  aRect area;                 // the balloon's rectangle
  std::wstring text;
  int32_t textY = 0;
  int32_t boxY = 0;           // the don't-show box and the close button
  int32_t closeX = 0;         // the close button; in a balloon too narrow for both on one row it goes
  int32_t closeY = 0;         // below the box, at the template's margin from the right edge
  bool withButtons = false;
  bool tickShown = false;     // the don't-show box's tick
  float alpha = 0.0f;
};

class CTipManager : public aSerialize::aSerializeEntity, public aSingleton<CTipManager> {
 public:
  // Balloon template metrics (as the "ToolTip" window's script lays it out).
  struct Template {
    int32_t defaultWidth = 0;    // balloon width
    int32_t topOffset = 0;       // balloon y
    int32_t minHeight = 0;       // balloon height
    int32_t anchorOffset = 0;    // balloon x
    int32_t textMargin = 0;      // text y
    int32_t boxGap = 0;          // don't-show box y
    int32_t boxHeight = 0;
    int32_t dontShowRight = 0;   // the don't-show box's right edge
    int32_t closeX = 0;          // the close button's x and width
    int32_t closeWidth = 0;
  };

  CTipManager();
  // Undoes the window's event connections while the GUI tree of Init is alive.
  ~CTipManager();
  CTipManager(const CTipManager&) = delete;
  CTipManager& operator=(const CTipManager&) = delete;

  // Binds the window "ToolTip" and its children (their click handlers, the styles "tip_style0".."3",
  // the template metrics), takes the sound "show_tip" and reads the tips file (see ReadTips).
  void Init(const std::string& path);
  // The tips file: FadeTime and CloseAnywhereTime of its first section ("[General]"); every later
  // section a tip (Quarter, TimesPerLevel, LevelsCount when present; X, Y else 0; Width else the
  // template's). False when the file does not exist.
  bool ReadTips(const std::string& path);
  // A tip record of that name with the defaults (width: the template's), created when new; the same
  // record when it exists. The tips file makes its records the same way.
  TipRecord& AddTip(const std::string& name);
  // The record of that name; none, logged, when absent.
  TipRecord* FindTip(const std::string& name);
  // Shows the tip when it has levels and shows left (one show is used up), it is enabled and the
  // show-tips setting is on; true when shown. x or y −1: the tip's X / Y; empty text: "tip." + name.
  bool ShowTip(const std::string& name, int32_t x, int32_t y, const std::wstring& text);
  // Lays out and shows the balloon (no counters); the fade restarts. A balloon that would cover one of the
  // things to keep clear, or leave the area, opens at the clear place of the area nearest its own; when no
  // place is clear, at the place of the area nearest its own. Every balloon lies wholly on the screen
  // (the GUI root), moved the least from where its tip puts it.
  void ShowBalloon(TipRecord& tip, int32_t x, int32_t y, bool withButtons, const std::wstring& text);
  // Where balloons may open and what they keep clear of (the room's things and the windows open), as the
  // game last saw them; an empty area: every balloon opens where its tip puts it.
  void SetKeepClear(const aRect& area, std::vector<aRect> things);
  // The fade step; nothing without a balloon.
  void Update(float dt);
  // A balloon is up.
  bool IsShown() const { return m_current != nullptr; }
  // The balloon hidden at once; no current tip.
  void HideBalloon();
  // End of an investigation: HideBalloon, then every tip asked for in it gets its shows back and one
  // level less.
  void Hide();
  // Per tip: shows left := TimesPerLevel; a new game also levels left := LevelsCount and enabled.
  void ResetLevelCounters(bool newGame);
  // The game waits for the balloon up (modal: see the model for its presses) or not. Each balloon opens
  // not modal; one made not modal no longer holds the screen.
  void SetModal(bool modal);
  bool IsModal() const { return m_modal; }
  // A modal balloon has been fully shown and its window takes every press; true until it hides.
  bool HoldsScreen() const { return m_current && m_holding; }
  // The balloon goes: it fades out from the alpha it has reached (at once without a fade time or before
  // its first update), no longer holding the screen, a modal one taking no press meanwhile. Nothing
  // without a balloon or while it already fades out.
  void Close();
  // A click on the balloon (closeButton: on its close button): starts the fade-out when allowed.
  void OnClick(bool closeButton);
  // A click on the don't-show box: toggles the show-tips setting while the balloon is up.
  void OnDontShowClicked();
  // The counters of the known tips (see the model). Throws aSerializeException on a damaged archive.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  const std::string& GetPath() const { return m_path; }
  const std::map<std::string, TipRecord>& GetTips() const { return m_tips; }
  const TipRecord* GetCurrentTip() const { return m_current; }
  const TipBalloon& GetBalloon() const { return m_balloon; }
  float GetTimer() const { return m_time; }
  float GetFadeTime() const { return m_fadeTime; }
  float GetCloseAnywhereTime() const { return m_closeAnywhereTime; }
  void SetTimes(float fadeTime, float closeAnywhereTime) {
    m_fadeTime = fadeTime;
    m_closeAnywhereTime = closeAnywhereTime;
  }
  Template& GetTemplate() { return m_template; }

 private:
  void SerializeTip(aSerialize::aSerializeUnit& unit, TipRecord& tip);
  // The balloon moved to the clear place nearest it (unchanged when it is clear or there is no area; moved
  // into the area when no place is clear).
  aRect PlaceClear(const aRect& balloon) const;
  void StartFadeOut();
  void BindWindow();
  // The window bound lies in the GUI tree that is up now (false after a reload of the GUI).
  bool BoundToCurrentGui() const;
  // Drops the handlers subscribed by the last binding (while their widgets are still the GUI's) and the
  // widgets bound.
  void ReleaseWindow();
  // The balloon's values onto the window.
  void ApplyBalloon();
  // The left button went down in this update on something other than the window (the GUI has seen the
  // update's input).
  bool PressedBeside() const;
  // A press the window did not take (it went to what lies beneath) is held.
  bool PressHeldBeneath() const;
  // Which of the window and its balloon take presses, from the balloon's state (see the model).
  void ApplyPresses();
  bool OnClickEvent(GUI::EventArgs& args);
  bool OnDontShowEvent(GUI::EventArgs& args);
  // The laid-out height of the text at the width (0 without the text widget).
  float LayOutText(const std::wstring& text, int32_t width, int32_t formatting);

  struct Window {
    GUI::Widget* window = nullptr;
    GUI::Widget* balloon = nullptr;
    GUI::Widget* text = nullptr;
    GUI::Widget* close = nullptr;
    GUI::Widget* dontShow = nullptr;
    GUI::Widget* tick = nullptr;
  };
  Window m_window;
  GUI::Widget* m_root = nullptr;     // the GUI root of Init
  GUI::Widget* m_templateBalloon = nullptr;  // the balloon the template was measured on
  bool m_windowMissing = false;       // a GUI without the whole window: no tip shows
  GUI::Style* m_styles[4] = {};
  std::vector<GUI::EventConnection> m_connections;

  std::string m_path;
  aSound* m_showSound = nullptr;  // "show_tip"
  Template m_template;
  float m_fadeTime = 0.0f;
  float m_closeAnywhereTime = 0.0f;
  std::map<std::string, TipRecord> m_tips;
  aLogOncePerName m_reportedMissing;  // unknown names already logged
  TipRecord* m_current = nullptr;
  TipBalloon m_balloon;
  float m_time = 0.0f;
  bool m_modal = false;
  bool m_takesPresses = false;  // the window takes every press (a modal balloon fully shown)
  bool m_holding = false;       // see HoldsScreen
  aRect m_clearArea;
  std::vector<aRect> m_keepClear;
};
