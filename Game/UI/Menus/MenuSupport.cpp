/*
 * Wraps the store, registry, sound, panel and selection calls that the menu panels make, turning C
 * strings into runtime strings on the way. Panel calls and the transition request go through
 * Manager(), so without a UI manager they do nothing or give null or false, while PlayerOf raises
 * an error when its player is not found. No state is kept here: SubmitSelectedOnReturn stores its
 * memory in a pointer that the caller owns and must pass again every frame.
 */
#include "Game/UI/Menus/MenuSupport.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/KiteTools.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"

namespace Game::MenuSupport
{
namespace
{
// Obj's test decides whether the manager counts as present; one that fails it comes back as a
// plain null, so callers need only compare with nullptr.
UiManager* Manager()
{
    UiManager* manager = UiManager::get_Instance();
    return NuvraEngine::Obj<UiManager>(manager) ? manager : nullptr;
}
} // namespace

// Null gives an empty string. The bytes are copied up to the first zero character, so the result
// outlives the temporary conversion.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// The last argument matches the one SetFlag passes, so a value is read by the path it was written
// by. RecordsPanel passes true for its page number and therefore calls SaveStore directly.
bool GetFlag(const std::string& key, bool fallback)
{
    return SaveStore::GetBool(Text(key), fallback, false);
}

void SetFlag(const std::string& key, bool value)
{
    SaveStore::SetBool(Text(key), value, false);
}

int32_t GetStoredInt(const char* key, int32_t fallback)
{
    return SaveStore::GetInt(Nuvra::Vorpex::NewString(key), fallback, false);
}

void SetStoredInt(const char* key, int32_t value)
{
    SaveStore::SetInt(Nuvra::Vorpex::NewString(key), value, false);
}

PlayerCharacter* PlayerOf(int32_t character)
{
    EntityRegistry* registry = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    PlayerCharacter* player = nullptr;
    // A missing player table ends in the same error as a missing key.
    if (registry->get_Players() == nullptr || !registry->get_Players()->TryGetValue(character, player))
        Nuvra::Vorpex::RaiseException(System::Collections::Generic::KeyNotFoundException::VorpexClass(),
                                      "The given key was not present in the dictionary.");
    return NuvraEngine::Obj<PlayerCharacter>(player).operator->();
}

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    NuvraEngine::Obj<NuvraEngine::GameObject>(object)->SetActive(active);
}

void SetActiveIfAny(NuvraEngine::GameObject* object, bool active)
{
    if (NuvraEngine::Object::op_Implicit(object))
        object->SetActive(active);
}

void RestartTween(Kite::KiteTweener* tween, bool forward)
{
    NuvraEngine::Obj<Kite::KiteTweener> live(tween);
    live->Play(forward);
    live->ResetToBeginning();
    live->Play(forward);
}

void PlaySound(const char* name)
{
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(name));
}

Kite::ToolkitPanel* GetOrCreatePanel(const char* name)
{
    UiManager* manager = Manager();
    return manager != nullptr ? manager->GetOrCreatePanel(Nuvra::Vorpex::NewString(name)) : nullptr;
}

Kite::ToolkitPanel* FindAndActivatePanel(const char* name)
{
    UiManager* manager = Manager();
    return manager != nullptr ? manager->FindAndActivatePanel(Nuvra::Vorpex::NewString(name)) : nullptr;
}

Kite::ToolkitPanel* InstantiatePanel(const char* name)
{
    UiManager* manager = Manager();
    return manager != nullptr ? manager->InstantiatePanel(Nuvra::Vorpex::NewString(name), manager->panelRoot) : nullptr;
}

void DestroyPanel(const char* name)
{
    if (UiManager* manager = Manager())
        manager->DestroyPanel(Nuvra::Vorpex::NewString(name), 1);
}

// Callers use this as a gate and go on only when it gives true; no manager counts as a refusal.
bool TryStartScreenTransition()
{
    UiManager* manager = Manager();
    return manager != nullptr && manager->TryStartScreenTransition(-1.0f);
}

bool ControllerActive()
{
    return UiManager::ControllerMode();
}

void SelectStartingNavigation(NuvraEngine::GameObject* root)
{
    NuvraEngine::GameObject* selected = UICamera::get_SelectedObject();
    // A selection that is active and can navigate is left alone, so calling this again does not
    // move the player's choice.
    if (selected != nullptr && selected->get_activeInHierarchy() &&
        NuvraEngine::Obj<Kite::ToolkitKeyNavigation>(selected->GetComponent<Kite::ToolkitKeyNavigation>()))
        return;
    if (!NuvraEngine::Obj<NuvraEngine::GameObject>(root))
        return;
    auto* navigations = root->GetComponentsInChildren<Kite::ToolkitKeyNavigation>(false);
    // The first match in the array's order wins; when none starts selected, the selection stays as
    // it was.
    for (int32_t i = 0; navigations != nullptr && i < navigations->GetLength(); ++i)
        if (Kite::ToolkitKeyNavigation* navigation = (*navigations)[i]; navigation != nullptr && navigation->startsSelected)
        {
            UICamera::SetSelection(navigation->get_gameObject(), UICamera::InputScheme::Controller);
            return;
        }
}
void SubmitSelectedOnReturn(NuvraEngine::GameObject* root, NuvraEngine::GameObject*& remembered)
{
    constexpr int32_t kReturnKey = 13;
    constexpr int32_t kKeypadEnterKey = 271;
    const bool submit = NuvraEngine::Input::GetKeyDownInt(kReturnKey) || NuvraEngine::Input::GetKeyDownInt(kKeypadEnterKey);
    // A remembered button that has since been hidden is not clicked; the code goes on to look at
    // the current selection.
    if (submit && NuvraEngine::Obj<NuvraEngine::GameObject>(remembered) && remembered->get_activeInHierarchy())
    {
        NuvraEngine::GameObject* target = remembered;
        // Cleared before the click, because the handler may tear down the panel whose field this
        // reference points to.
        remembered = nullptr;
        UICamera::Notify(target, "OnClick", nullptr);
        return;
    }
    NuvraEngine::GameObject* selected = UICamera::get_SelectedObject();
    // A selection that is no button under root leaves the remembered one untouched. Button A
    // selected in one frame is thus still remembered in the next, when Return has already moved
    // the selection away, and gets the click.
    if (selected == nullptr || !NuvraEngine::Obj<NuvraEngine::GameObject>(root) ||
        !NuvraEngine::Obj<Kite::KiteButton>(selected->GetComponent<Kite::KiteButton>()) ||
        !Kite::KiteTools::IsChild(root->get_transform(), selected->get_transform()))
        return;
    remembered = selected;
}
} // namespace Game::MenuSupport
