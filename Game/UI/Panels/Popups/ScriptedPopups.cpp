/*
 * Drives small popups: one hides its element and clears the camera's extra offset, another shows
 * one page out of a list. Objects are checked before use, so closing works with the element,
 * registry or camera absent.
 */
#include "Game/UI/Panels/Popups/ScriptedPopups.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void StepPopup::Close()
{
    if (Obj<GameObject>(element))
        element->SetActive(false);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return;
    if (GameCamera* camera = registry->get_GameCamera(); Obj<GameCamera>(camera))
        camera->ClearExtraOffset();
}

void DialoguePopup::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    pages = Nuvra::Vorpex::New<ObjectList>();
}

void DialoguePopup::ShowPage(int32_t value)
{
    // Stored before the list is checked, so get_Page returns the requested number even when no
    // page matches it.
    page = value;
    if (pages == nullptr)
        return;
    // Every live page is set on each call, so no earlier page stays on: with three pages,
    // ShowPage(1) gives off, on, off, and ShowPage(3) turns all three off.
    for (int32_t i = 0; i < pages->GetCount(); ++i)
        if (GameObject* object = (*pages)[i]; Obj<GameObject>(object))
            object->SetActive(i == value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FlagPopup, "Game", "FlagPopup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(flag, kFieldPublic)
    VORPEX_METHOD(SetFlag)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StepPopup, "Game", "StepPopup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(element, kFieldPublic)
    VORPEX_METHOD(Close)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DialoguePopup, "Game", "DialoguePopup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pages, kFieldPublic)
    VORPEX_METHOD(ShowPage)
VORPEX_END_CLASS()
