#pragma once
// PlayerGuideMarkers: the pair of markers that point the player the way
// on, held by the player character. A completed room raises the flag, run
// code lowers it, and the player places the markers only while it is up.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PlayerGuideMarkers : public System::Object
{
    VORPEX_CLASS(PlayerGuideMarkers, System::Object)
public:
    NuvraEngine::GameObject* get_Anchor() { return anchor; }
    void set_Anchor(NuvraEngine::GameObject* value) { anchor = value; }
    NuvraEngine::GameObject* get_MarkerA() { return markerA; }
    void set_MarkerA(NuvraEngine::GameObject* value) { markerA = value; }
    NuvraEngine::GameObject* get_MarkerB() { return markerB; }
    void set_MarkerB(NuvraEngine::GameObject* value) { markerB = value; }
    bool get_GuideActive() { return guideActive; }
    void set_GuideActive(bool value) { guideActive = value; }

    NuvraEngine::GameObject* anchor;
    NuvraEngine::GameObject* markerA;
    NuvraEngine::GameObject* markerB;
    bool guideActive;
};
} // namespace Game
