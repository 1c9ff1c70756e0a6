// The two dialogs of the photo cropping room: the framing panel (CDialogPhotoCrop, window
// "PhotoCroppingPanel": ZoomIn 3, ZoomOut 4, Snap 5, Cancel 6), in which the player zooms the live shot
// and snaps it, and the check (CDialogPhotoAnalysing, window "PhotoAnalysing": Continue 3, Skip 4,
// TryAgain 5), which shows the captured photo with a tick line per condition of the photo task and
// offers Continue when it passed, Skip or Try again when not. The room shows them, polls their results
// and hides them.
//
// Model
// - The framing panel draws the room's photo live into its "PhotoArea" after the window's own drawing
//   ("EndRender"); the room enables "ZoomIn" and "ZoomOut" and captures the snapped picture from the
//   photo area's screen rectangle.
// - The check dialog draws the task's captured image fitted into its "PhotoArea"; its check boxes
//   "Check_1", "Check_2", ... (up to the first missing number, at most 99) are display only: disabled,
//   one line per condition of the task, the lines it does not need hidden.
// - The photo and the task are the room's (not owned) and stay set until replaced.
// - Without a GUI server the dialogs keep plain flags (the game's logic runs headless that way): the
//   zoom buttons' enabled flags and the outcome of the check.
// Failure: a missing window stops the game (logged and noted by CDialogBase); a missing control is
// logged once and its part skipped. Main thread only.
#pragma once
#include <vector>

#include "game/SpyGame/Dialogs/DialogButtons.h"

namespace PhotoCropping {
class CPhoto;
class CPhotoTask;
}  // namespace PhotoCropping

class CDialogPhotoCrop : public CDialogButtons {
 public:
  enum Result : int32_t { ZoomIn = 3, ZoomOut = 4, Snap = 5, Cancel = 6 };

  // The window "PhotoCroppingPanel", its "EndRender" drawing, "PhotoArea", "ZoomIn", "ZoomOut" and the
  // four buttons' results; then the base Init. Once.
  void Init() override;

  // The photo drawn in the photo area; null draws nothing.
  void SetPhoto(PhotoCropping::CPhoto* photo) { m_photo = photo; }
  PhotoCropping::CPhoto* GetPhoto() const { return m_photo; }
  // The zoom buttons' enabled state (the widgets', kept also as flags).
  void SetZoomInEnabled(bool enabled);
  void SetZoomOutEnabled(bool enabled);
  bool IsZoomInEnabled() const { return m_zoomInEnabled; }
  bool IsZoomOutEnabled() const { return m_zoomOutEnabled; }
  // The photo area's screen rectangle; without the widget the window's area.
  aRect GetPhotoAreaRect() const;

 private:
  bool OnEndRender(GUI::EventArgs&);

  GUI::Widget* m_photoArea = nullptr;
  GUI::Widget* m_zoomIn = nullptr;
  GUI::Widget* m_zoomOut = nullptr;
  PhotoCropping::CPhoto* m_photo = nullptr;
  bool m_zoomInEnabled = true;
  bool m_zoomOutEnabled = true;
};

class CDialogPhotoAnalysing : public CDialogButtons {
 public:
  enum Result : int32_t { Continue = 3, Skip = 4, TryAgain = 5 };
  static constexpr int MaxChecks = 99;

  // The window "PhotoAnalysing", its "EndRender" drawing, "PhotoArea", the three buttons' results and
  // the check boxes (disabled); then the base Init. Once.
  void Init() override;

  // The task under check: one line per condition (ticked by the condition's outcome; a Centered or
  // CloseUp line only while no Presence or Exclude line above it failed), the unused lines hidden; then
  // whether the photo passes (which completes the task): "Continue" visible exactly when it passes,
  // "Skip" and "TryAgain" when not. It does not show the dialog. Null: no lines, not passed.
  void SetPhoto(PhotoCropping::CPhotoTask* task);
  PhotoCropping::CPhotoTask* GetTask() const { return m_task; }
  bool IsContinueVisible() const { return m_passed; }
  bool IsSkipVisible() const { return !m_passed; }
  bool IsTryAgainVisible() const { return !m_passed; }
  const std::vector<GUI::Widget*>& GetChecks() const { return m_checks; }

 private:
  bool OnEndRender(GUI::EventArgs&);

  GUI::Widget* m_photoArea = nullptr;
  PhotoCropping::CPhotoTask* m_task = nullptr;
  std::vector<GUI::Widget*> m_checks;
  GUI::Widget* m_continue = nullptr;
  GUI::Widget* m_skip = nullptr;
  GUI::Widget* m_tryAgain = nullptr;
  bool m_passed = false;
};
