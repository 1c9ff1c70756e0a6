/*
 * Implements the two photo-room dialogs. The framing panel binds its window, zoom buttons and
 * photo area once, then redraws the room's photo into that area after each render of the window.
 * The check dialog collects its numbered check boxes at Init; SetPhoto then fills them from the
 * task's conditions and chooses which of Continue, Skip and TryAgain show. SetPhoto only walks the
 * boxes Init found, so before Init it shows no lines.
 */
#include "game/SpyGame/Dialogs/PhotoDialogs.h"

#include <string>

#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_widget.h"

// ---- CDialogPhotoCrop ----

void CDialogPhotoCrop::Init() {
  // Returns at once unless the dialog is still in state 0, so the EndRender handler is not
  // subscribed a second time.
  if (m_state != 0) return;
  GUI::Widget* window = InitWindow("CDialogPhotoCrop", "PhotoCroppingPanel",
                                   {{"ZoomIn", ZoomIn}, {"ZoomOut", ZoomOut}, {"Snap", Snap}, {"Cancel", Cancel}});
  if (!window) return;
  SubscribeWidgetHandler(window, "EndRender", GUI::MemberBinder(this, &CDialogPhotoCrop::OnEndRender));
  m_photoArea = FindControl("PhotoArea");
  m_zoomIn = FindControl("ZoomIn");
  m_zoomOut = FindControl("ZoomOut");
  // Flags set before Init, such as the room disabling ZoomIn early, reach the buttons here; a
  // missing button keeps only the flag.
  SetZoomInEnabled(m_zoomInEnabled);
  SetZoomOutEnabled(m_zoomOutEnabled);
}

void CDialogPhotoCrop::SetZoomInEnabled(bool enabled) {
  m_zoomInEnabled = enabled;
  if (m_zoomIn) m_zoomIn->SetEnabled(enabled);
}

void CDialogPhotoCrop::SetZoomOutEnabled(bool enabled) {
  m_zoomOutEnabled = enabled;
  if (m_zoomOut) m_zoomOut->SetEnabled(enabled);
}

// Without PhotoArea the dialog's own position rectangle stands in, so drawing and snapping still
// get an area.
aRect CDialogPhotoCrop::GetPhotoAreaRect() const { return m_photoArea ? m_photoArea->GetScreenRect() : GetPosition(); }

bool CDialogPhotoCrop::OnEndRender(GUI::EventArgs&) {
  // A null photo draws nothing; the header puts this handler after the window's own drawing, so
  // the photo lies over it.
  if (m_photo) m_photo->Render(GetPhotoAreaRect());
  return true;
}

// ---- CDialogPhotoAnalysing ----

void CDialogPhotoAnalysing::Init() {
  if (m_state != 0) return;
  GUI::Widget* window =
      InitWindow("CDialogPhotoAnalysing", "PhotoAnalysing", {{"Continue", Continue}, {"Skip", Skip}, {"TryAgain", TryAgain}});
  if (!window) return;
  SubscribeWidgetHandler(window, "EndRender", GUI::MemberBinder(this, &CDialogPhotoAnalysing::OnEndRender));
  m_photoArea = FindControl("PhotoArea");
  m_continue = FindControl("Continue");
  m_skip = FindControl("Skip");
  m_tryAgain = FindControl("TryAgain");
  // The lines are numbered from 1; the first missing number ends them (not logged: it is how the
  // window says how many it has).
  for (int k = 1; k <= MaxChecks; ++k) {
    GUI::Widget* check = window->GetChild("Check_" + std::to_string(k), true);
    if (!check) break;
    // Disabled so the player cannot toggle them: they only report the task's conditions.
    check->SetEnabled(false);
    m_checks.push_back(check);
  }
}

void CDialogPhotoAnalysing::SetPhoto(PhotoCropping::CPhotoTask* task) {
  using PhotoCropping::CPhotoCondition;
  m_task = task;
  bool allMet = true;
  // Box i shows condition i; boxes beyond the task's last condition, or every box for a null task,
  // are hidden.
  for (size_t i = 0; i < m_checks.size(); ++i) {
    GUI::Widget* check = m_checks[i];
    const CPhotoCondition* condition = task ? task->GetCondition(i) : nullptr;
    if (!condition) {
      check->SetVisible(false);
      continue;
    }
    const bool met = task->IsConditionMet(i);
    const bool placement = condition->GetKind() == CPhotoCondition::Presence ||
                           condition->GetKind() == CPhotoCondition::Exclude;
    if (placement && !met) allMet = false;
    check->SetVisible(true);
    // Only checkbox widgets get a tick; any other kind of widget just gets the text.
    if (auto* box = dynamic_cast<GUI::Checkbox*>(check)) box->SetChecked(placement ? met : met && allMet);
    check->SetText(condition->GetText());
  }
  // A null task never passes, so Skip and TryAgain show.
  m_passed = task && task->IsCompleted();
  if (m_continue) m_continue->SetVisible(m_passed);
  if (m_skip) m_skip->SetVisible(!m_passed);
  if (m_tryAgain) m_tryAgain->SetVisible(!m_passed);
}

bool CDialogPhotoAnalysing::OnEndRender(GUI::EventArgs&) {
  // Needs both the task and the area; the task's captured photo is drawn, not the live one.
  if (m_task && m_photoArea) m_task->GetPhoto().RenderFitted(m_photoArea->GetScreenRect(), false);
  return true;
}
