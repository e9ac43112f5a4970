/*
 * Plays the intro as a single coroutine launched by Start, spreading the cut-scene, the two
 * prefabs and the scene change over several frames. All loaders share one static flag, so only the
 * first Start gets through unless the flag is reset by its setter.
 */
#include "Game/UI/Panels/Results/IntroLoader.h"

#include "Game/Presentation/CutsceneDirector.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::Obj;

void IntroLoader::Start()
{
    if (sequenceRan)
    {
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Intro: already played, the loader stands down"));
        return;
    }
    // Set before the coroutine starts, so a loader that starts while the sequence is still waiting
    // also stands down.
    sequenceRan = true;
    StartCoroutine(Sequence());
}

Nuvra::Vorpex::ManagedEnumerator IntroLoader::Sequence()
{
    co_yield nullptr;
    CutsceneDirector::PlayCutscene(false, 0);
    while (CutsceneDirector::get_IsPlaying())
        co_yield nullptr;
    // Removes the director's whole game object, not just the component, once the cut-scene no
    // longer plays.
    if (Obj<CutsceneDirector>(cutsceneDirector))
        NuvraEngine::Object::Destroy(cutsceneDirector->get_gameObject());
    cutsceneDirector = nullptr;
    LoadSecondPrefab();
    // Leaves three frames between placing the second prefab and the first.
    for (int32_t i = 0; i < 3; ++i)
        co_yield nullptr;
    LoadFirstPrefab();
    co_yield nullptr;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Intro: loading the next scene"));
    NuvraEngine::Application::LoadLevelByIndex(kNextSceneIndex);
}

NuvraEngine::GameObject* IntroLoader::LoadFirstPrefab()
{
    return LoadPrefab(kFirstPrefabPath);
}

NuvraEngine::GameObject* IntroLoader::LoadSecondPrefab()
{
    return LoadPrefab(kSecondPrefabPath);
}

NuvraEngine::GameObject* IntroLoader::LoadPrefab(const char* path)
{
    NuvraEngine::GameObject* prefab =
        dynamic_cast<NuvraEngine::GameObject*>(NuvraEngine::Resources::Load(Nuvra::Vorpex::NewString(path)));
    // The cast gives null both for a failed load and for a resource of another type, so one check
    // covers both.
    if (!Obj<NuvraEngine::GameObject>(prefab))
    {
        NuvraEngine::Debug::LogWarning(
            Nuvra::Vorpex::NewString((std::string("Intro: no prefab at ") + path).c_str()));
        return nullptr;
    }
    NuvraEngine::GameObject* copy = NuvraEngine::Object::Instantiate(prefab);
    NuvraEngine::Transform* transform = copy->get_transform();
    if (Obj<NuvraEngine::GameObject>(prefabParent))
        transform->set_parent(prefabParent->get_transform());
    // Applied after parenting: the position is in world space, so the copy sits at the world
    // origin wherever the parent stands, while the scale is relative to the parent.
    transform->set_position(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    return copy;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::IntroLoader, "Game", "IntroLoader", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cutsceneDirector, kFieldPublic)
    VORPEX_FIELD(prefabParent, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(LoadFirstPrefab)
    VORPEX_METHOD(LoadSecondPrefab)
VORPEX_END_CLASS()
