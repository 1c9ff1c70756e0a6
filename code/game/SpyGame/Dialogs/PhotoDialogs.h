// The two dialogs of the photo cropping room: the framing panel (CDialogPhotoCrop, window
// "PhotoCroppingPanel": ZoomIn 3, ZoomOut 4, Snap 5, Cancel 6), in which the player zooms the live shot
// and snaps it, and the check (CDialogPhotoAnalysing, window "PhotoAnalysing": Continue 3, Skip 4,
// TryAgain 5), which shows the captured photo with a tick line per condition of the photo task and
// offers Continue when it passed, Skip or Try again when not. The room shows them, polls their results
// and hides them. Main thread only.
#pragma once
#include "game/SpyGame/Dialogs/DialogBase.h"

class CDialogPhotoCrop : public CDialogBase {
 public:
  enum Result : int32_t { ZoomIn = 3, ZoomOut = 4, Snap = 5, Cancel = 6 };

  void SetZoomInEnabled(bool enabled) { m_zoomInEnabled = enabled; }
  void SetZoomOutEnabled(bool enabled) { m_zoomOutEnabled = enabled; }
  bool IsZoomInEnabled() const { return m_zoomInEnabled; }
  bool IsZoomOutEnabled() const { return m_zoomOutEnabled; }

 private:
  bool m_zoomInEnabled = true;
  bool m_zoomOutEnabled = true;
};

class CDialogPhotoAnalysing : public CDialogBase {
 public:
  enum Result : int32_t { Continue = 3, Skip = 4, TryAgain = 5 };

  // The check's outcome: "Continue" visible exactly when passed, "Skip" and "TryAgain" when not. It
  // does not show the dialog.
  void SetPassed(bool passed) { m_passed = passed; }
  bool IsContinueVisible() const { return m_passed; }
  bool IsSkipVisible() const { return !m_passed; }
  bool IsTryAgainVisible() const { return !m_passed; }

 private:
  bool m_passed = false;
};
