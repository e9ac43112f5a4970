#pragma once
// LevelDecoration: dresses an object for the current level and the selected
// character at start: the level's material, the animator held on the first
// frame of the "<character>-level-<n>" pose, and the selected character's
// own objects switched on. Levels past the last entry use the last entry.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
class Material;
class Renderer;
}

namespace Game
{
class LevelDecorationEntry : public System::Object
{
    VORPEX_CLASS(LevelDecorationEntry, System::Object)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    NuvraEngine::Material* Material;
    ObjectList* CharacterObjects0;
    ObjectList* CharacterObjects1;
    ObjectList* CharacterObjects2;
    ObjectList* CharacterObjects3;
};

class LevelDecoration : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LevelDecoration, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<LevelDecorationEntry*>;

    static constexpr const char* kStatePrefix = "Decor";
    static constexpr const char* kStateInfix = "-level-";

    void ManagedConstructor() override;
    void Start();
    static void ActivateAll(LevelDecorationEntry::ObjectList* objects);

    // Serialized, in this order.
    NuvraEngine::Renderer* TargetRenderer;
    NuvraEngine::Animator* TargetAnimator;
    EntryList* Entries;
};
} // namespace Game
