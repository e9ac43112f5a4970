/*
 * Registers the timed gauge with the runtime: its elapsed time, private and not serialized, and
 * its two methods.
 */
#include "Game/World/Gauges/TimedGauge.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::TimedGauge, "Game", "TimedGauge", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(ResetGauge)
VORPEX_END_CLASS()
