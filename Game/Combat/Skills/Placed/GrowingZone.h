#pragma once
// GrowingZone: the component of the zone the pull-zone skill places. The
// zone's growth and its closing strikes belong to the world objects and
// read their values from the skill table's pull-zone slot; here it answers
// the skill's end message (kEndMessage) once.

#include "ScriptingAPI/Component.h"

namespace Game
{
class GrowingZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GrowingZone, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kEndMessage = "EndZone";

    void EndZone();

    bool ended;
};
} // namespace Game
