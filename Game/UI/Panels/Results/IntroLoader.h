#pragma once
// IntroLoader: the opening scene's sequence. It plays the first cut-scene,
// waits for it to end, removes the director, places the two intro prefabs
// under its prefab parent and then loads the scene that follows the intro
// (build index 1).
//
// A loader runs its sequence once per process: when the scene it loads
// holds a loader too (or the intro scene is loaded again), that loader
// stands down at once instead of playing the intro and loading the scene
// over and over.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CutsceneDirector;

class IntroLoader : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(IntroLoader, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFirstPrefabPath = "Prefabs/IntroFirst";
    static constexpr const char* kSecondPrefabPath = "Prefabs/IntroSecond";
    static constexpr int32_t kNextSceneIndex = 1;
    // The scene at kNextSceneIndex: the title, where the game proper starts
    // (and where replays recorded from the title start).
    static constexpr const char* kTitleSceneName = "Main";

    void Start();
    Nuvra::Vorpex::ManagedEnumerator Sequence();
    NuvraEngine::GameObject* LoadFirstPrefab();
    NuvraEngine::GameObject* LoadSecondPrefab();
    // Loads a resource, keeps it only when it is a game object, and places
    // its copy under the prefab parent at the origin with unit scale. Null
    // (with a warning) when the path holds no game object.
    NuvraEngine::GameObject* LoadPrefab(const char* path);

    // Whether a loader's sequence has run in this process.
    static bool get_SequenceRan() { return sequenceRan; }
    static void set_SequenceRan(bool value) { sequenceRan = value; }

    // Serialized.
    CutsceneDirector* cutsceneDirector;
    NuvraEngine::GameObject* prefabParent;

private:
    static inline bool sequenceRan = false;
};
} // namespace Game
