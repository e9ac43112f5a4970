#pragma once
// StageIndicator: the map panel's mark of a new stage. The tutorial board
// flow asks it to show itself once the stage index passed the stage it
// recorded.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Behaviour;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class StageIndicator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StageIndicator, NuvraEngine::ScriptBehaviour)
public:
    // With a target and a recorded stage below the flow's stage index: the
    // target shown, the behaviour enabled and the sound played.
    void ShowIfDue();

    NuvraEngine::GameObject* Target;
    int32_t RecordedStage;
    NuvraEngine::Behaviour* Animation;
    System::String* Sound;
};
} // namespace Game
