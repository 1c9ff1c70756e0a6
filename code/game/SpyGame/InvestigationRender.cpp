// Drawing the investigation: the room stack with its frames and darkening, the dialogs, what a state
// shows on top, and the debug overlay.
#include "game/SpyGame/Investigation.h"

void CInvestigation::Render() {}

void CInvestigation::RenderRoomStack() {}

void CInvestigation::RenderDebugInfo() {}
