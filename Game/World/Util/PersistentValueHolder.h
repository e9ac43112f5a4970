#pragma once
// PersistentValueHolder: one number that outlives scene loads, kept by a
// single object that makes itself on first use. A second holder that wakes
// (a scene that carries its own) hands its place in the hierarchy to the
// first and goes.
//
//   int32_t value = PersistentValueHolder::GetValue();

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class PersistentValueHolder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PersistentValueHolder, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kObjectName = "Persistent Value Holder";
    static constexpr const char* kClosingError = "A persistent value holder woke while the game is closing.";

    static PersistentValueHolder* get_Instance();
    static int32_t GetValue() { return get_Instance()->value; }
    void Awake();

    int32_t value;

    static inline PersistentValueHolder* Instance = nullptr;
    // Set while the game shuts down: a holder made then would survive it.
    static inline bool closing = false;
};
} // namespace Game
