/*
 * Copies the developer console's lines into the HUD labels once, when the component starts.
 * Start() gathers the stage index and the lines, and ShowLines() decides what to show, so it can
 * also be called with other values. LabelAt() turns a short list or a dead label into null, which
 * Show() accepts, so a partly filled prefab still works.
 */
#include "Game/Combat/Presentation/StageInfoLabels.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using NuvraEngine::Obj;

// The index is checked against the upper end only; callers pass 0 and 1, never a negative.
UILabel* LabelAt(System::Collections::Generic::List<UILabel*>* labels, int32_t index)
{
    if (labels == nullptr || index >= labels->GetCount())
        return nullptr;
    UILabel* label = (*labels)[index];
    return Obj<UILabel>(label) ? label : nullptr;
}

// The HUD's lines start hidden, so a run without console lines shows no
// empty labels: a line given is shown with its text.
void Show(UILabel* label, System::String* text)
{
    if (label == nullptr)
        return;
    // The text goes in before the label is activated, so it does not appear with its old text.
    label->SetText(text);
    label->get_gameObject()->SetActive(true);
}
} // namespace

void StageInfoLabels::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    labels = Nuvra::Vorpex::New<System::Collections::Generic::List<UILabel*>>();
}

void StageInfoLabels::Start()
{
    DevConsole* console = DevConsole::get_Instance();
    // A missing console becomes a null list, which ShowLines() treats like an empty one.
    ShowLines(GameFlowController::get_StageIndex(), Obj<DevConsole>(console) ? console->TextLines : nullptr);
}

void StageInfoLabels::ShowLines(int32_t stageIndex, System::Collections::Generic::List<System::String*>* lines)
{
    if (stageIndex != 0 || lines == nullptr || lines->GetCount() == 0)
        return;
    const int32_t count = lines->GetCount();
    // Both labels may be null from here on, so each use has to allow for it.
    UILabel* first = LabelAt(labels, 0);
    UILabel* second = LabelAt(labels, 1);
    Show(first, (*lines)[0]);
    if (count == 1)
    {
        if (second != nullptr)
            second->get_gameObject()->SetActive(false);
        return;
    }
    Show(second, (*lines)[1]);
    // Lines past the second are not printed: with four lines, the labels show the first two and
    // extraObject stands for the rest.
    if (count >= 3 && Obj<NuvraEngine::GameObject>(extraObject))
        extraObject->SetActive(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StageInfoLabels, "Game", "StageInfoLabels", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(labels, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PresentationMarker, "Game", "PresentationMarker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PresentationDataAsset, "Game", "PresentationDataAsset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
