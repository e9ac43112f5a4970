#pragma once
// DualMaterialEffect: a camera image effect with two switches, each a
// full-screen pass through its own material. The component is enabled only
// while a switch is on, so the camera calls it only then; with both on the
// second pass is the one that shows.
//
//   effect->SetFirst(true);    // enabled, first material
//   effect->SetFirst(false);   // disabled again while the second is off

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Material;
class RenderTexture;
} // namespace NuvraEngine

namespace Game
{
class DualMaterialEffect : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DualMaterialEffect, NuvraEngine::ScriptBehaviour)
public:
    void Start() { ApplySwitches(); }
    void SetFirst(bool on);
    void SetSecond(bool on);
    void ApplySwitches();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::Material* firstMaterial;
    NuvraEngine::Material* secondMaterial;
    bool firstOn;
    bool secondOn;
};
} // namespace Game
