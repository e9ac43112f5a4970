/*
 * Carries out the small scene actions that tutorial steps trigger: finishing a marker and hiding
 * its panel, replaying an effect object, and switching on a list of objects over several frames.
 * The parts share no state; each keeps its own flag or count of what it has done.
 */
#include "Game/UI/Tutorial/Steps/StepParts.h"

#include "Game/Core/Support/Checked.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void StepMarker::Complete()
{
    done = true;
    Kite::ToolkitPanel* panel = Checked(Checked(UiManager::get_Instance())->GetOrCreatePanel(NewString(kMarkerPanel)));
    panel->get_gameObject()->SetActive(false);
}

void HudEffect::Play()
{
    // Checked first, so a missing effect raises before the play is counted or logged.
    GameObject* shown = Checked(effect);
    shown->SetActive(false);
    shown->SetActive(true);
    ++playCount;
    NuvraEngine::Debug::Log(NewString(kPlayedLog));
}

Nuvra::Vorpex::ManagedEnumerator StepSpawner::SpawnRoutine()
{
    // The count is fixed at the start, so objects added later are ignored. The list may shrink or
    // go away between frames, so it is tested again on each pass: cut from 5 to 3, it stops at
    // index 3.
    const int32_t count = objects != nullptr ? objects->GetCount() : 0;
    for (int32_t index = 0; index < count && objects != nullptr && index < objects->GetCount(); ++index)
    {
        if (GameObject* object = (*objects)[index]; Obj<GameObject>(object))
        {
            object->SetActive(true);
            ++spawned;
        }
        // A skipped entry also takes its frame, but spawned does not count it.
        co_yield nullptr;
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StepMarker, "Game", "StepMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(armed, kFieldPublic)
    VORPEX_FIELD(done, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Complete)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudEffect, "Game", "HudEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(effect, kFieldPublic)
    VORPEX_FIELD(playCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Play)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StepSpawner, "Game", "StepSpawner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(objects, kFieldPublic)
    VORPEX_FIELD(spawned, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
