#pragma once
// SkillDevice: the component of the device the timed-device skill places.
// What the device does while it stands belongs to the world objects; here
// it keeps the skill and level it was set up with and hears, once, that
// its time is up.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class TimedDeviceSkill;

class SkillDevice : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SkillDevice, NuvraEngine::ScriptBehaviour)
public:
    void Init(TimedDeviceSkill* skill);
    void Finish();

    TimedDeviceSkill* skill;
    int32_t level;
    bool finished;
};
} // namespace Game
