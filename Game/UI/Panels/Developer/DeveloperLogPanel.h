#pragma once
// The developer sub-panel's parts. DeveloperLogPanel lists the debug
// overlay's two captured lists (plain lines and errors, each a message and
// its stack trace) as rows of two grids; a row's click shows its pair in
// the detail label. DeveloperInfoLabel writes one line of device or game
// information: the used heap, the screen's diagonal, the overlay's device
// mode or the current room.
//
//   DeveloperLogPanel::Reload();          // lists cleared, the sub-panel made again
//   DeveloperInfoLabel::ScreenDiagonalInches(1536, 2048, 264.0f);   // 9.7

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class KiteGrid;
} // namespace Kite

namespace Game
{
class UILabel;

class DeveloperLogRow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeveloperLogRow, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();

    System::String* firstText;
    System::String* secondText;
    UILabel* rowLabel;
    Kite::KiteButton* rowButton;
};

class DeveloperLogPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeveloperLogPanel, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Populate(); }
    static void Reload();
    void Populate();
    void ShowPair(System::String* first, System::String* second);

    // Serialized, in this order.
    UILabel* detailLabel;
    Kite::KiteGrid* secondGrid;
    NuvraEngine::GameObject* secondTarget;
    Kite::KiteGrid* firstGrid;
    NuvraEngine::GameObject* firstTarget;
    NuvraEngine::GameObject* rowPrefab;
};

class DeveloperInfoLabel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeveloperInfoLabel, NuvraEngine::ScriptBehaviour)
public:
    void Begin() { Refresh(); }
    void Refresh();
    // The text of infoKind (the default text outside 0..3).
    System::String* InfoText();
    // The current screen's diagonal in inches, one decimal place.
    static float ScreenDiagonalInches();
    // The same for a screen; 0 for a dpi of 0 or less (no size known).
    static float ScreenDiagonalInches(int32_t width, int32_t height, float dpi);
    // Kind 1's line for a screen: the no-dpi text when the dpi is 0 or less.
    static System::String* DiagonalText(int32_t width, int32_t height, float dpi);

    UILabel* label;
    int32_t infoKind;
};
} // namespace Game
