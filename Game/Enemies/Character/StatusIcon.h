#pragma once
// StatusIcon: the component of a status icon floating above an enemy. The
// enemy sends it the re-align message after every layout of its icons; the
// icon then turns to face the view again, and counts how often it did so
// (the icon's animation and tests read the count).

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class StatusIcon : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StatusIcon, NuvraEngine::ScriptBehaviour)
public:
    // Named as the message the enemy sends (Names::kIconRealignMessage).
    void Realign();

    // Run-time: the layouts this icon has followed.
    int32_t realigns;
};
} // namespace Game
