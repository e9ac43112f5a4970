#pragma once
// StageMarkers: one marker object per stage of the run. Markers of the
// stages reached stay on, the newest one flashes with the highlight
// material for `highlightTime` seconds, and on the last stage the complete
// object shows for as long, or for good with `keepCompleteObject`.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Material;
class Renderer;
}

namespace Game
{
class StageMarkers : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StageMarkers, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();
    // Remembers the base material and switches off the markers of the
    // stages not reached.
    void Prepare();
    void ShowStage();

    NuvraEngine::GameObject* completeObject;
    bool keepCompleteObject;
    System::ArrayOf<NuvraEngine::GameObject*>* markers;
    NuvraEngine::Material* highlightMaterial;
    NuvraEngine::Material* baseMaterial;
    float highlightTime;
    float timer;
    float unusedTuning;
    NuvraEngine::Renderer* currentRenderer;

private:
    int32_t MarkerCount() const;
};
} // namespace Game
