#pragma once
// StageInfoLabels: two labels and an extra object that show the developer
// console's text lines on the first stage. Two lines fill both labels; one
// line fills the first and hides the second; three or more fill both and
// show the extra object. Elsewhere, or without lines, the labels keep
// what the prefab gave them.
//
// PresentationMarker and PresentationDataAsset carry no behaviour: the first
// marks objects other components look for, the second is an empty data
// asset.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptableObject.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UILabel;

class StageInfoLabels : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StageInfoLabels, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    // The lines shown on the given stage; Start passes the console's.
    void ShowLines(int32_t stageIndex, System::Collections::Generic::List<System::String*>* lines);

    System::Collections::Generic::List<UILabel*>* labels;
    NuvraEngine::GameObject* extraObject;
};

class PresentationMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PresentationMarker, NuvraEngine::ScriptBehaviour)
};

class PresentationDataAsset : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(PresentationDataAsset, NuvraEngine::ScriptableObject)
};
} // namespace Game
