/*
 * Holds the state of one placed device. Init must come first, as it clears the finished flag;
 * Finish then sets it, and TimedDeviceSkill::FinishLater tests it so that a device finishes once.
 */
#include "Game/Combat/Skills/Placed/SkillDevice.h"

#include "Game/Combat/Skills/Placed/TimedDeviceSkill.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SkillDevice::Init(TimedDeviceSkill* owner)
{
    skill = owner;
    // A copy, so a level gained later does not change this device's.
    level = owner->level;
    finished = false;
}

void SkillDevice::Finish() { finished = true; }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SkillDevice, "Game", "SkillDevice", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(skill, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(level, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Finish)
VORPEX_END_CLASS()
