// The names of the tips the game asks the tip manager for (the section names of tips.ini; a tip's text is
// "tip." + its name). Every place that asks for a tip takes its name from here, so that the list below
// is the whole set the game's data must define.
#pragma once

namespace TipNames {

// The bonus symbols: their hunt explained, the first one found, the whole set.
inline constexpr const char* AboutSymbols = "about_zemp";
inline constexpr const char* FirstSymbol = "first_zemp";
inline constexpr const char* AllSymbols = "all_zemp";
// A player idle in a hidden-object room, a press on the disabled hint button, the first hint targeting.
inline constexpr const char* Inaction = "30_sec_inaction";
inline constexpr const char* DisabledHints = "click_disabled_hints";
inline constexpr const char* HintTargeting = "hint_targeting";
// The photo-cropping room: its start, the framing panel, the check of a good or a useless print.
inline constexpr const char* PhotoStart = "photo_start";
inline constexpr const char* PhotoCrop = "photo_crop";
inline constexpr const char* PhotoDone = "photo_done";
inline constexpr const char* PhotoBad = "photo_bad";
// The cake room: its start (tools, colours, spatula in that order) and a click on a tool's icon.
inline constexpr const char* CakeTools = "cake_tools";
inline constexpr const char* CakeColors = "cake_colors";
inline constexpr const char* CakeSpatula = "cake_spatula";
inline constexpr const char* CakeIcon = "cake_click_icon";
// The flower room's start and the Solve button of a puzzle room.
inline constexpr const char* FlowerStart = "flower_start";
inline constexpr const char* SolveButton = "solve_btn";

inline constexpr const char* All[] = {AboutSymbols, FirstSymbol, AllSymbols,  Inaction,    DisabledHints,
                                      HintTargeting, PhotoStart, PhotoCrop,   PhotoDone,   PhotoBad,
                                      CakeTools,    CakeColors,  CakeSpatula, CakeIcon,    FlowerStart,
                                      SolveButton};

}  // namespace TipNames
