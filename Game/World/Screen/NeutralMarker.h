#pragma once
// NeutralMarker: a scene component with no fields and no behaviour; level
// objects carry it to be found by type.

#include "ScriptingAPI/Component.h"

namespace Game
{
class NeutralMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(NeutralMarker, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
