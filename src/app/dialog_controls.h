#pragma once
// The controls of the main dialog (resource 102): ids, captions and places.
// Ids double as the widgets' object names.

#include <array>

#include "ui/dialog_units.h"
#include "ui/skin_bitmaps.h"

namespace quillrush::controls {

constexpr int kStatusLine = 1000;
constexpr int kPanelAnchor = 1001;
constexpr int kDictionaryList = 1004;
constexpr int kPlayHint = skin_buttons::kPlayHint;
constexpr int kCollapse = skin_buttons::kCollapse;
constexpr int kShowHint = skin_buttons::kShowHint;
constexpr int kAutoplay = skin_buttons::kAutoplay;
constexpr int kScanSolve = skin_buttons::kScanSolve;
constexpr int kDefaultButton = 1062;
constexpr int kGamesAnchor = 1071;

constexpr std::array<int, 4> kColumns = {1064, 1065, 1066, 1067};
constexpr std::array<int, 10> kTiles = {1005, 1006, 1007, 1008, 1009, 1010, 1012, 1013, 1014, 1015};
constexpr std::array<int, 5> kSkinButtons = {kPlayHint, kCollapse, kShowHint, kAutoplay, kScanSolve};

// Menu commands that a dictionary load grays.
constexpr int kProgramOptions = 32771;
constexpr int kDictionaryEditor = 32772;
// The word columns' popup command.
constexpr int kDefinition = 32784;

// Rectangles in dialog units.
constexpr DluRect kStatusRect{1, 209, 187, 14};
constexpr DluRect kPanelRect{0, 153, 188, 50};
constexpr DluRect kDictionaryListRect{159, 71, 29, 15};
constexpr DluRect kDefaultButtonRect{173, 164, 6, 6};
constexpr DluRect kGamesRect{88, 156, 55, 20};
constexpr std::array<DluRect, 4> kColumnRects = {{{3, 1, 40, 83}, {47, 1, 40, 83}, {91, 1, 40, 83}, {135, 1, 40, 83}}};
constexpr std::array<DluRect, 10> kTileRects = {{
    {54, 88, 20, 17}, {85, 88, 20, 17}, {115, 88, 20, 17},
    {40, 112, 20, 16}, {71, 112, 20, 16}, {101, 112, 20, 16}, {129, 112, 20, 16},
    {55, 134, 20, 17}, {86, 134, 20, 17}, {116, 134, 20, 17},
}};

// The dialog's own size in dialog units; the layout resizes it at start-up.
constexpr int kDialogWidthDlu = 189;
constexpr int kDialogHeightDlu = 225;

constexpr const char* kTitle = "Quillrush 4.3 - Lumo Version";

}  // namespace quillrush::controls
