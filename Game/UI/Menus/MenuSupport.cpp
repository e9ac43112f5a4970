#include "Game/UI/Menus/MenuSupport.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game::MenuSupport
{
namespace
{
UiManager* Manager()
{
    UiManager* manager = UiManager::get_Instance();
    return NuvraEngine::Obj<UiManager>(manager) ? manager : nullptr;
}
} // namespace

std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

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

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    NuvraEngine::Obj<NuvraEngine::GameObject>(object)->SetActive(active);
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

bool TryStartScreenTransition()
{
    UiManager* manager = Manager();
    return manager != nullptr && manager->TryStartScreenTransition(-1.0f);
}

bool ControllerActive()
{
    return UiManager::ControllerMode();
}
} // namespace Game::MenuSupport
