#pragma once
// TuningAsset: ten tuning numbers kept as an asset with their defaults,
// for whichever behaviour reads them.

#include "ScriptingAPI/ScriptableObject.h"

namespace Game
{
class TuningAsset : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(TuningAsset, NuvraEngine::ScriptableObject)
public:
    void ManagedConstructor() override;
    float valueA;
    float valueB;
    float valueC;
    float valueD;
    float valueE;
    float valueF;
    float valueG;
    float valueH;
    float valueI;
    float valueJ;
};
} // namespace Game
