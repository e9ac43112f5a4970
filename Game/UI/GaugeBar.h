#pragma once
// The fill bar over an enemy (health or shield), as the enemies hold it.
// The panel systems grow this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class GaugeBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GaugeBar, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
