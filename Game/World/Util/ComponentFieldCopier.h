#pragma once
// ComponentFieldCopier: when it starts, copies the public fields (instance
// and static) of `source` into the fields of the same name of `target`.
// A field is copied only when both fields are of one type; a mismatch
// raises and logs the argument error a reflective set of the wrong type
// gives, and the remaining fields are still copied.
//
//   copier->source = preset; copier->target = live;   // copied at its start

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class ComponentFieldCopier : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ComponentFieldCopier, NuvraEngine::ScriptBehaviour)
public:
    void Start() { CopyFields(); }
    void Update() {}
    // The number of fields copied.
    int32_t CopyFields();

    NuvraEngine::Component* source;
    NuvraEngine::Component* target;
};
} // namespace Game
