#pragma once
// MarkerBehaviour: a component that only marks its object, for code and
// content that find objects by the components they carry. Its start and
// update do nothing.

#include "ScriptingAPI/Component.h"

namespace Game
{
class MarkerBehaviour : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MarkerBehaviour, NuvraEngine::ScriptBehaviour)
public:
    void Start() {}
    void Update() {}
};
} // namespace Game
