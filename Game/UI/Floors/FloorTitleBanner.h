#pragma once
// FloorTitleBanner: the panel that announces a floor. Its title (with the
// level number), subtitle and badge slide in from enterX, drift through
// the hold positions and slide out to exitX, on unscaled time (it moves
// while the game is paused); then the panel destroys itself. It belongs to
// the place it woke in: enabled after the player moved to another room it
// goes at once, and disabled halfway it goes too.
//
//   ui->GetOrCreatePanel(NewString("FloorBanner"));   // Start sets the texts

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteSprite;
}

namespace NuvraEngine
{
class AnimationCurve;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class UILabel;

class FloorTitleBanner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FloorTitleBanner, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPanelName = "FloorBanner";
    static constexpr const char* kTitleKey = "banner_title";
    static constexpr const char* kSubtitleKey = "banner_sub";
    static constexpr const char* kSecondSubtitleKey = "banner_sub_alt";
    static constexpr const char* kSpriteSuffix = "_alt";

    void ManagedConstructor() override;
    void Awake();
    void OnEnable();
    void Start();
    void OnDisable();

    bool get_Variant() { return variant; }
    void set_Variant(bool value) { variant = value; }

    // The part's local x from fromX to toX along the curve over the
    // duration, one step per frame on unscaled time. A duration of 0 or
    // below jumps to toX at the first step.
    static Nuvra::Vorpex::ManagedEnumerator SlideX(NuvraEngine::GameObject* part, NuvraEngine::AnimationCurve* curve,
                                                   float fromX, float toX, float duration);
    Nuvra::Vorpex::ManagedEnumerator Sequence();
    // The id of the registry's current room, 0 with none.
    static int32_t CurrentRoomId();
    // The own panel destroyed through the UI manager, once.
    void DestroyOwnPanel();

    bool finished;
    int32_t roomId;
    UILabel* titleLabel;
    UILabel* subtitleLabel;
    Kite::KiteSprite* badgeSprite;
    float enterX;
    float exitX;
    float enterTime;
    float holdTime;
    float exitTime;
    NuvraEngine::AnimationCurve* moveCurve;
    NuvraEngine::GameObject* partOne;
    float partOneHoldFrom;
    float partOneHoldTo;
    NuvraEngine::AnimationCurve* partOneHoldCurve;
    NuvraEngine::GameObject* partTwo;
    float partTwoHoldFrom;
    float partTwoHoldTo;
    NuvraEngine::AnimationCurve* partTwoHoldCurve;
    NuvraEngine::GameObject* moveObject;
    NuvraEngine::GameObject* holdObject;
    bool variant;
    bool destroyRequested;
};
} // namespace Game
