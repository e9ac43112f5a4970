#pragma once
// TweenTestButtons: four layout buttons for trying two named tween presets
// of a target object by hand: play and stop the first, play and stop the
// second. Each press looks its preset up afresh, so presets can be renamed
// or added while the scene runs.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class TweenTestButtons : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TweenTestButtons, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFirstTween = "TestTweenA";
    static constexpr const char* kSecondTween = "TestTweenB";
    static constexpr const char* kPlayFirstCaption = "Play A";
    static constexpr const char* kStopFirstCaption = "Stop A";
    static constexpr const char* kPlaySecondCaption = "Play B";
    static constexpr const char* kStopSecondCaption = "Stop B";

    void OnGUI();

    // The object carrying the tweens.
    NuvraEngine::GameObject* target;
};
} // namespace Game
