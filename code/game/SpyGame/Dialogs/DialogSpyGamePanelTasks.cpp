// The game panel's two task lists: the personage's and the current room's, with the room list's line
// records that follow the finds reported by the rooms.
#include <algorithm>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/util/a_codepage.h"

namespace {

// The dash before every task line.
const std::wstring kDash = L"- ";

// The text of the id in the group when the text tables hold it; "@" + id otherwise.
std::wstring taskText(const std::string& id, const std::string& group) {
  // Each lookup tolerates a missing resource manager or locale server and falls back to "@" and
  // the identifier, so a line still shows something when the text tables lack it.
  const CResManager* rm = CResManager::getSingleton();
  const aLocaleServer* locale = rm ? rm->GetLocaleServer() : nullptr;
  const std::wstring* found = locale ? locale->findString(id, group) : nullptr;
  return found ? *found : L"@" + string_cp1251ToWide(id);
}

// How far below a glyph's top the stroke of '-' lies: the first row of its middle column with any
// alpha; half the font height and one without one.
int strikeOffset(const aFont& font) {
  const aRect glyph = font.getCharRect(L'-');
  // The middle column of the dash glyph is scanned top to bottom; a glyph at x 10 with width 8 is
  // scanned in column 14.
  const int x = glyph.x + glyph.width / 2;
  for (int row = 0; row < glyph.height; ++row)
    if (font.getImage().getPixel(x, glyph.y + row) >> 24) return row;
  return int(font.getFontHeight()) / 2 + 1;
}

}  // namespace

GUI::StaticText* CDialogSpyGamePanel::NotepadText(const char* name) const {
  // Null when the window has no notepads or no personage is chosen; the notepad is the child named
  // after the personage, and its text is used only when it is a StaticText.
  if (!m_notepads || m_currentPersonage.empty()) return nullptr;
  GUI::Widget* notepad = m_notepads->GetChild(m_currentPersonage, true);
  return notepad ? dynamic_cast<GUI::StaticText*>(notepad->GetChild(name, true)) : nullptr;
}

plat::Vec2 CDialogSpyGamePanel::LayoutNotepadHeader(GUI::StaticText* header, const std::string& headerId,
                                                     const std::string& group) {
  plat::Vec2 point;
  if (!header) return point;
  // The point is the header's area position plus the notepads container's: a container at (100,
  // 50) and a header at (10, 20) give (110, 70).
  point.x = float((m_notepads ? m_notepads->GetAreaRect().x : 0) + header->GetAreaRect().x);
  point.y = float((m_notepads ? m_notepads->GetAreaRect().y : 0) + header->GetAreaRect().y);
  // An empty id blanks the header, and the list starts at the header's own top rather than below
  // it.
  if (headerId.empty()) {
    header->SetText(std::wstring());
    return point;
  }
  const CResManager* rm = CResManager::getSingleton();
  header->SetText(rm ? rm->GetString(headerId, group) : std::wstring());
  // A header 24 high at y 70 starts its list at y 94.
  point.y += header->GetTextHeight();
  return point;
}

void CDialogSpyGamePanel::UpdateNotepadVisibility() {
  if (!m_personageText) return;
  auto anyVisible = [](const RoomTaskList* tasks) {
    return tasks && std::any_of(tasks->begin(), tasks->end(), [](const RoomTask& t) { return t.IsVisible(); });
  };
  // Shown when either list holds at least one visible task; two null lists, or lists with only
  // hidden tasks, hide it.
  m_personageText->SetVisible(anyVisible(m_personageList) || anyVisible(m_roomList));
}

void CDialogSpyGamePanel::StartTaskEffect(float x, float y) {
  // The flag keeps DrawTaskList from restarting the effects every frame until SetRoomTasks clears
  // it.
  m_taskEffectStarted = true;
  for (aParticleSystem* effect : m_taskEffects) effect->startAt(x, y);
}

void CDialogSpyGamePanel::DrawTaskList(GUI::StaticText* widget, const std::string& group, const RoomTaskList* tasks,
                                       plat::Vec2& point) {
  // A null widget or a null or empty list draws nothing and leaves the point where it was.
  if (!widget || !tasks || tasks->empty()) return;
  aFont* font = widget->GetFont();
  CResManager* rm = CResManager::getSingleton();
  if (!font || !rm) return;  // a notepad text without a font draws no list
  // The font is shared with other text, so its size and colour are saved here and restored after
  // the loop.
  const float savedSize = font->getSize();
  const uint32_t savedColor = font->color;
  font->setSize(widget->GetFontSize());
  font->color = widget->GetTextColor();
  const float dashWidth = font->getTextSize(kDash).x;
  const int dash = int(dashWidth);
  const int widgetWidth = widget->GetAreaRect().width;

  // The one free text from Init lays out every line and takes the notepad text's colour, font,
  // wrap and spacing; its width leaves room for the dash indent.
  GUI::StaticText& line = *m_itemTasks;
  line.SetTextColor(widget->GetTextColor());
  line.SetFont(font);
  line.SetFontSize(widget->GetFontSize());
  line.SetWordWrap(widget->GetWordWrap());
  line.SetLineSpacing(widget->GetLineSpacing());
  line.SetWidth(widgetWidth - dash);

  aGDI& gdi = rm->GetGDI();
  const uint32_t savedGdiColor = gdi.color;
  // Strike-through lines are opaque black; the GDI colour is put back after the loop.
  gdi.color = 0xFF000000;
  const int strike = strikeOffset(*font);
  const int lineStep = int(font->getFontHeight() + widget->GetLineSpacing());
  // A line spacing of 3 gives a step of font height plus 3 per wrapped row and a gap of 4 between
  // task lines.
  const int gap = int(widget->GetLineSpacing() + 1.0f);
  int mouseX = 0, mouseY = 0;
  const aApplication* app = aApplication::get();
  // Without an application or input server the mouse stays at (0, 0) for the hover test.
  if (const aInputServer* input = app ? app->inputServer() : nullptr) input->getMousePos(mouseX, mouseY);
  const bool roomList = widget == m_roomText;
  // Only the room list collects hint targets, rebuilt on every draw so they follow the lines last
  // drawn.
  if (roomList) m_hintTargets.clear();
  aImageManager* images = rm->GetImageManager();
  aImage* select = images && images->HasImage("select_item", "GamePanel") ? images->GetImage("select_item", "GamePanel") : nullptr;

  for (const RoomTask& task : *tasks) {
    if (!task.IsVisible()) continue;
    const bool named = !task.GetRawName().empty();
    // A task with neither a name nor items has no text and is skipped, as in UpdateTaskList.
    if (!named && task.GetItems().empty()) continue;
    const std::string textId = TaskTextId(task);
    line.SetPosition(int(point.x) + dash, int(point.y));
    line.SetText(taskText(textId, group));
    line.Layout();
    const int textHeight = int(line.GetTextHeight());

    if (roomList) {
      // Named tasks find their record by name, since their text id changes as the count falls;
      // unnamed ones by text id.
      const auto record = std::find_if(m_taskLines.begin(), m_taskLines.end(), [&](const TaskLineRecord& r) {
        return named ? r.key == task.GetRawName() : r.textId == textId;
      });
      // Only a recorded line still Open takes a hint; Changing and Done lines give no target.
      if (record != m_taskLines.end() && record->state == TaskLineRecord::Open) {
        HintTarget target;
        // The target spans the widget's width from the text's left and reaches up by the gap, so a
        // click between two lines falls to the lower one.
        target.area = aRect(int16_t(int(point.x) + dash), int16_t(int(point.y) - gap), uint16_t(widgetWidth),
                            uint16_t(textHeight + gap));
        if (named) {
          // A named task's target is its first undone item; with every item done the item stays
          // empty.
          for (const RoomTaskItem& item : task.GetItems())
            if (!item.IsDone()) {
              target.item = item.name;
              break;
            }
        } else {
          target.item = record->textId;
        }
        const bool hovered = mouseX >= target.area.left() && mouseX < target.area.right() &&
                             mouseY >= target.area.top() && mouseY < target.area.bottom();
        // One marker per wrapped row, 4 pixels left of the dash: text 48 high with a step of 16
        // gets three.
        if (m_hintTargeting && hovered && select && lineStep > 0)
          for (int k = 0; k < textHeight / lineStep; ++k)
            select->drawInt(int16_t(point.x - 4.0f), int16_t(int(point.y) + k * lineStep));
        m_hintTargets.push_back(std::move(target));
      }
    }

    font->drawText(float(int(point.x)), float(int(point.y)), kDash);
    line.DrawSelf();
    const std::string name = task.GetName();
    // These two tasks of these two groups are drawn bold, by drawing the text again one pixel to
    // the right, and start the task effect at the line's centre on the stroke row.
    if ((group == "Photo_of_Three_Girls" && name == "BUTTERFLY") || (group == "Varduns_Kitchen1" && name == "RECEPT")) {
      if (!m_taskEffectStarted) StartTaskEffect(point.x + float(widgetWidth) / 2.0f, point.y + float(strike));
      line.SetPosition(int(point.x) + dash + 1, int(point.y));
      line.DrawSelf();  // bold
    }
    // A task with no open item is struck through on every wrapped row at the dash's stroke height.
    if (task.GetOpenCount() == 0 && lineStep > 0)
      for (int k = 0; k < textHeight / lineStep; ++k) {
        const float y = point.y + float(strike + k * lineStep);
        gdi.drawLine(point.x, y, point.x + float(widgetWidth), y);
      }
    point.y += float(textHeight + gap);
  }
  gdi.color = savedGdiColor;
  font->setSize(savedSize);
  font->color = savedColor;
}

std::string CDialogSpyGamePanel::TaskTextId(const RoomTask& task) {
  // An unnamed task shows its first item's identifier, or an empty id without items.
  if (task.GetRawName().empty()) return task.GetItems().empty() ? std::string() : task.GetItems().front().name;
  const uint16_t open = task.GetOpenCount();
  // Three open items give name_3; none open gives name_1, so a finished line keeps its last step's
  // text.
  return task.GetRawName() + "_" + std::to_string(open == 0 ? 1 : open);
}

void CDialogSpyGamePanel::SetPersonageTasks(const std::string& headerId, const RoomTaskList* tasks,
                                            const std::string& group) {
  m_personageList = tasks;
  m_personageGroup = group;
  m_personageHeaderId = headerId;
  // The notepad is looked up for the personage set before this call; the start point is kept per
  // personage.
  m_personageText = NotepadText("text");
  m_personageStart[m_currentPersonage] = LayoutNotepadHeader(m_personageText, headerId, group);
  UpdateNotepadVisibility();
}

void CDialogSpyGamePanel::SetRoomTasks(const std::string& headerId, const RoomTaskList* tasks,
                                       const std::string& group, bool searchActive) {
  // Records and pending finds belong to the previous list and are dropped before the new one is
  // recorded.
  m_taskLines.clear();
  m_foundNames.clear();
  m_roomList = tasks;
  m_roomGroup = group;
  m_searchActive = searchActive;
  SetPause(!searchActive);
  m_roomHeaderId = headerId;
  m_roomText = NotepadText("text2");
  // The effect of a marked task line plays once per room list.
  for (aParticleSystem* effect : m_taskEffects) effect->reset();
  m_taskEffectStarted = false;
  m_roomStart[m_currentPersonage] = LayoutNotepadHeader(m_roomText, headerId, group);
  // Builds the records of the new list: a task with no open item starts Done, any other Open.
  UpdateTaskList();
  UpdateNotepadVisibility();
  const CResManager* rm = CResManager::getSingleton();
  // A carefree game blanks the clock and clears low time and the warning; an inactive search shows
  // the pause text; an active search leaves the clock untouched here.
  if (Profile::Current().carefree) {
    SetClockText(std::wstring());
    ShowClockChildren(false, true);
    m_lowTime = false;
    m_clockWarning = false;
    m_clockWarningTime = 0.0f;
  } else if (!searchActive) {
    SetClockText(rm ? rm->GetString("pause") : std::wstring());
    ShowClockChildren(false, false);
  }
  if (m_roomName) {
    const aLocaleServer* locale = rm ? rm->GetLocaleServer() : nullptr;
    // The room name is the text under the group's id; a group without one shows nothing.
    const std::wstring* name = locale ? locale->findString(group) : nullptr;
    SetWidgetText(m_roomName, name ? *name : std::wstring());
  }
  SetControlVisible(ItemsToFind, searchActive);
}

void CDialogSpyGamePanel::ClearTasks() {
  // The lists are dropped first; the two calls below run only with a chosen personage and blank
  // its notepad headers.
  m_personageList = m_roomList = nullptr;
  if (!m_currentPersonage.empty()) {
    SetRoomTasks(std::string(), nullptr, std::string(), false);
    SetPersonageTasks(std::string(), nullptr, std::string());
  }
  m_evidencesBlink = m_cluesBlink = false;
  m_searchActive = false;
  m_taskEffectStarted = false;
  m_taskLines.clear();
  m_foundNames.clear();
  m_clockWarningTime = 0.0f;
  m_clockWarning = false;
}

void CDialogSpyGamePanel::MarkItemFound(const std::string& itemIdent) {
  const auto record = std::find_if(m_taskLines.begin(), m_taskLines.end(),
                                   [&](const TaskLineRecord& r) { return r.textId == itemIdent; });
  // Only the first record with this id is marked; the id is queued either way, so UpdateTaskList
  // can match it to the task holding the item, which also catches named lines whose id is
  // name_count.
  if (record != m_taskLines.end()) record->state = TaskLineRecord::Changing;
  m_foundNames.push_back(itemIdent);
  m_findsPending = true;
}

void CDialogSpyGamePanel::UpdateTaskList() {
  if (!m_roomList) return;
  for (const RoomTask& task : *m_roomList) {
    const std::string& name = task.GetRawName();
    const bool named = !name.empty();
    if (!named && task.GetItems().empty()) continue;
    const uint16_t open = task.GetOpenCount();
    const std::string textId = TaskTextId(task);

    auto record = std::find_if(m_taskLines.begin(), m_taskLines.end(), [&](const TaskLineRecord& r) {
      return named ? r.key == name : r.textId == textId;
    });
    // A task seen for the first time gets its record; one already finished starts Done and never
    // takes a find.
    if (record == m_taskLines.end()) {
      m_taskLines.push_back({textId, name, open == 0 ? TaskLineRecord::Done : TaskLineRecord::Open});
      record = std::prev(m_taskLines.end());
    }

    // Each task consumes at most one pending find per pass: the first found identifier it
    // contains.
    if (record->state != TaskLineRecord::Done && m_findsPending) {
      const std::string lastId = name + "_1";
      for (auto found = m_foundNames.begin(); found != m_foundNames.end(); ++found) {
        if (!task.ContainsItem(*found)) continue;
        m_foundNames.erase(found);
        const bool lastOfNamed = named && open <= 1 && record->textId == lastId;
        // An unnamed task, or a named one showing name_1 with one item open, is done at once; any
        // other line goes Changing and its shown count drops by one, e.g. name_3 becomes name_2.
        if (!named || (open == 1 && record->textId == lastId)) {
          record->state = TaskLineRecord::Done;
          m_findsPending = !m_foundNames.empty();
        } else {
          record->state = TaskLineRecord::Changing;
        }
        if (named && !lastOfNamed) {
          // The count a line shows goes down by one per find.
          for (uint32_t i = open; i >= 2; --i) {
            if (record->textId == name + "_" + std::to_string(i)) {
              record->textId = name + "_" + std::to_string(i - 1);
              break;
            }
          }
        }
        break;
      }
    }

    // A line still Open closes once the task reports no open item.
    if (record->state == TaskLineRecord::Open && open == 0) record->state = TaskLineRecord::Done;
    if (record->state == TaskLineRecord::Changing) {
      // A Changing line reopens when its shown id matches the task's open count, e.g. name_2 with
      // two open, and closes when none is open.
      if (record->textId == name + "_" + std::to_string(open)) record->state = TaskLineRecord::Open;
      if (open == 0) record->state = TaskLineRecord::Done;
    }
  }
}
