#pragma once
// GuideController: the guided sequence's owner as its world triggers reach
// it. Showing step n hides the HUD element the guide covers, opens the guide
// panel, hides the step's object, starts the step's camera flight and plays
// the step sound; a step without an object or a flight skips that part.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CurveMover;

class GuideController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GuideController, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    virtual void ShowStep(int32_t index);

    System::Collections::Generic::List<NuvraEngine::GameObject*>* stepObjects;
    System::Collections::Generic::List<CurveMover*>* stepMovers;
    // The HUD element number hidden while a step shows.
    int32_t hiddenHudElement;
};
} // namespace Game
