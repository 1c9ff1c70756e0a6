// The one primitive drawer that GUI widgets share for filled rectangles, ellipses and rings (list box
// selections, shapes). It is made on first use and made again when the application's graph server is
// not the one it was made with. Main thread only.
#pragma once

class aGDI;

namespace GUI {

// The shared drawer; never null (without a graph server it logs at creation and draws nothing).
aGDI* GetSharedGDI();

}  // namespace GUI
