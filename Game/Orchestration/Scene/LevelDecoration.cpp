/*
 * Picks one entry by level and one list of objects by character, then applies them to the
 * renderer, the animator and the scene in a single pass at start. The clamped entry number drives
 * both the material and the pose name, so the two cannot drift apart. Nothing is updated
 * afterwards; a later change of level or character has no effect on an object already dressed.
 */
#include "Game/Orchestration/Scene/LevelDecoration.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::Obj;

void LevelDecoration::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Gives a newly constructed component an empty list, so Start can ask for its count without a
    // null check.
    Entries = Nuvra::Vorpex::New<EntryList>();
}

void LevelDecoration::ActivateAll(LevelDecorationEntry::ObjectList* objects)
{
    for (int32_t index = 0; index < objects->GetCount(); ++index)
        Obj<NuvraEngine::GameObject>((*objects)[index])->SetActive(true);
}

void LevelDecoration::Start()
{
    const int32_t level = GameFlowController::get_CurrentLevel();
    // Levels count from 1 and list positions from 0. With 3 entries, level 0 gives number 1, level
    // 2 gives 2 and level 5 gives 3. The limit by count is applied last, so it wins over the
    // minimum of 1.
    const int32_t number = std::min(Entries->GetCount(), std::max(1, level));
    // An empty list gives number 0: the list's checked indexer raises the
    // index error here, before anything of the object has changed.
    LevelDecorationEntry* entry = (*Entries)[number - 1];

    // A null slot in the list stops here, before the renderer or the animator is touched.
    if (entry == nullptr)
        NuvraEngine::RaiseNullObjReference();
    Obj<NuvraEngine::Renderer>(TargetRenderer)->set_material(entry->Material);

    const int32_t character = Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_SelectedCharacter();
    // Uses the clamped number and not the raw level: at level 5 with 3 entries the name ends in
    // "-level-3", matching the material set above.
    const std::string state = std::string(kStatePrefix) + Nuvra::Vorpex::StringToUtf8(CharacterKindUtil::NameOf(character)).c_str() +
                              kStateInfix + std::to_string(number);
    NuvraEngine::Animator* animator = Obj<NuvraEngine::Animator>(TargetAnimator).operator->();
    animator->PlayByName(Nuvra::Vorpex::NewString(state.c_str()), 0);
    // Speed 0 holds the pose of the state's first frame.
    animator->set_speed(0.0f);

    // The character's number is the position in this array, so the order of the four lists must
    // follow the character numbering.
    LevelDecorationEntry::ObjectList* const lists[] = {entry->CharacterObjects0, entry->CharacterObjects1,
                                                       entry->CharacterObjects2, entry->CharacterObjects3};
    // A character outside 0 to 3 still gets the material and the pose, but no objects. Lists of
    // the other characters are not switched off here.
    if (character >= 0 && character < static_cast<int32_t>(std::size(lists)))
        ActivateAll(lists[character]);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelDecorationEntry, "Game", "LevelDecorationEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Material, kFieldPublic)
    VORPEX_FIELD(CharacterObjects0, kFieldPublic)
    VORPEX_FIELD(CharacterObjects1, kFieldPublic)
    VORPEX_FIELD(CharacterObjects2, kFieldPublic)
    VORPEX_FIELD(CharacterObjects3, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LevelDecoration, "Game", "LevelDecoration", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(TargetRenderer, kFieldPublic)
    VORPEX_FIELD(TargetAnimator, kFieldPublic)
    VORPEX_FIELD(Entries, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ActivateAll)
VORPEX_END_CLASS()
