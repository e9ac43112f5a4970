#pragma once
// TokenCounterHud: the HUD's counter of the tokens the player carries. It
// shows while the player has tokens and the floor's room card is on show,
// and when tokens arrive while the card shows it points the card's hint at
// them once.
//
// Prepare runs when the HUD wakes, ArmHint when it is enabled; Update
// follows the player's count every frame, and the card logic calls Hide.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class UILabel;

class TokenCounterHud : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TokenCounterHud, NuvraEngine::ScriptBehaviour)
public:
    // The card panel whose companion holds the floor's card, and the label's format.
    static constexpr const char* kCardPanelName = "RoomCardPanel";
    static constexpr const char* kCountPrefix = "x";

    void Awake() { Prepare(); }
    void OnEnable() { ArmHint(); }
    void Prepare();
    void ArmHint();
    void Update();
    void ShowCounter(bool show);
    void Hide() { ShowCounter(false); }

    // Serialized, in this order.
    UILabel* tokenLabel;
    Kite::KiteTweener* showTween;
    bool refreshPending;
    bool hintPending;
    bool hasTokens;
    int32_t lastTokenCount;

private:
    static int32_t CarriedTokens();
    static bool CardOnShow();
};
} // namespace Game
