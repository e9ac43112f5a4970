#pragma once
// GuideController: the guided sequence's owner as its world triggers reach
// it. Until the guide panels come, showing a step does nothing.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class GuideController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GuideController, NuvraEngine::ScriptBehaviour)
public:
    virtual void ShowStep(int32_t) {}
};
} // namespace Game
