// A container item (class "Container"): using it shows the items of its ContainerShow list and then hides
// those of its ContainerHide list (item references; items in the inventory are left alone). The lists are
// definition data, never saved and never consumed. References to missing items are logged at each Reset
// and skipped on use.
#pragma once
#include <string>
#include <vector>

#include "game/SpyGame/items/SpyItem.h"

class CSpyItemContainer : public CSpyItem {
 public:
  CSpyItemContainer() = default;
  ~CSpyItemContainer() override = default;

  static const char* GetClassStaticName() { return "Container"; }
  static std::unique_ptr<CSpyItem> Create();
  // Registers "Container" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // The plain keys, then ContainerShow and ContainerHide appended to the lists.
  void OneTimeInit(const aOptionsFile& options) override;
  // The plain Reset, then "CSpyItemContainer. Item '%s' - not exist item '%s' in ContainerShow" (or
  // ContainerHide) for each reference to a missing item; the entries stay.
  void Reset() override;
  // False while locked (nothing happens); else shows, then hides the listed items.
  bool OnClickUse() override;

  const std::vector<std::string>& GetShowList() const { return m_show; }
  const std::vector<std::string>& GetHideList() const { return m_hide; }

 protected:
  void CopyKindFrom(const CSpyItem& other) override;

 private:
  std::vector<std::string> m_show;
  std::vector<std::string> m_hide;
};
