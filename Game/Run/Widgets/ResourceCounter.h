#pragma once
// ResourceCounter: a number on a label, for one resource of the level or
// for a value other code sets. What the UI sets is here: the value shown at
// once, without the counting animation (which comes with the run widgets).
//
//   counter->SetValueNow(12);   // shown and target 12, label "12"

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class UILabel;

class ResourceCounter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResourceCounter, NuvraEngine::ScriptBehaviour)
public:
    // The kind whose value only outside code sets.
    static constexpr int32_t kExternalKind = 6;

    void ManagedConstructor() override;
    void SetValueNow(int32_t value);
    // The label shows the shown value.
    void Refresh();

    int32_t Kind;
    UILabel* ValueLabel;
    int32_t Target;
    int32_t Shown;
};
} // namespace Game
