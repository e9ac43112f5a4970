#pragma once
// CharacterLockIndicator: shows a character's locked or unlocked look in the
// menus from the flow controller's character marks, with a flag object for
// characters the save store has flagged. Without both looks it does nothing.

#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CharacterLockIndicator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterLockIndicator, NuvraEngine::ScriptBehaviour)
public:
    // The save key of a character's flag: the format with the character's name.
    static constexpr const char* kFlagKeyFormat = "characterFlag_%s";

    void Start() { Refresh(); }
    void Refresh();
    bool get_IsUnlocked() { return isUnlocked; }
    void set_IsUnlocked(bool value) { isUnlocked = value; }
    // The flag key of a character index; "" outside the characters.
    static std::string FlagKey(int32_t characterIndex);

    // Serialized, in this order.
    int32_t characterIndex;
    NuvraEngine::GameObject* unlockedObject;
    NuvraEngine::GameObject* lockedObject;
    NuvraEngine::GameObject* flagObject;
    bool isUnlocked;
};
} // namespace Game
