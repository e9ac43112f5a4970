/*
 * Turns a character's mark in the flow controller into active states of scene objects, and keeps
 * the outcome in isUnlocked for other code to read. Start refreshes once and nothing here polls,
 * so a mark that changes later shows only after another Refresh.
 */
#include "Game/World/Scene/CharacterLockIndicator.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <iterator>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

std::string CharacterLockIndicator::FlagKey(int32_t characterIndex)
{
    // The range check comes before the table is read, so a negative or too large index gives an
    // empty key instead of reading past the names.
    if (characterIndex < 0 || characterIndex >= static_cast<int32_t>(std::size(Names::kCharacterKindNames)))
        return "";
    char key[64];
    // snprintf writes at most 63 characters and the terminator, so a long name is cut rather than
    // overrunning the buffer.
    std::snprintf(key, sizeof(key), kFlagKeyFormat, Names::kCharacterKindNames[characterIndex]);
    return key;
}

void CharacterLockIndicator::Refresh()
{
    // This return leaves isUnlocked at its former value.
    if (!Obj<GameObject>(unlockedObject) || !Obj<GameObject>(lockedObject))
        return;
    // The flag object is optional, unlike the two looks, and this one test guards its use in both
    // branches.
    const bool flagShown = static_cast<bool>(Obj<GameObject>(flagObject));
    if (Obj<GameFlowController>(GameFlowController::get_Instance())->GetCharacterMark(characterIndex))
    {
        unlockedObject->SetActive(true);
        lockedObject->SetActive(false);
        if (flagShown)
            flagObject->SetActive(SaveStore::GetBool(Nuvra::Vorpex::NewString(FlagKey(characterIndex).c_str()), false, false));
        isUnlocked = true;
        return;
    }
    // The unlocked look is left as the scene has it.
    lockedObject->SetActive(true);
    if (flagShown)
        flagObject->SetActive(false);
    isUnlocked = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterLockIndicator, "Game", "CharacterLockIndicator", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(unlockedObject, kFieldPublic)
    VORPEX_FIELD(lockedObject, kFieldPublic)
    VORPEX_FIELD(flagObject, kFieldPublic)
    VORPEX_FIELD(isUnlocked, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(get_IsUnlocked)
    VORPEX_METHOD(set_IsUnlocked)
VORPEX_END_CLASS()
