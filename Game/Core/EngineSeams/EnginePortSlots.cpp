// The slots of the engine seams the game's base declares (attribution and
// the achievement service), each answering its null port until a platform
// client (or a test's fake) installs itself.

#include "Game/Core/EngineSeams/AttributionPort.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Core/EngineSeams/LegacyEmitterPort.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
AttributionPort s_NoAttribution;
constinit Nuvra::ServiceSlot<AttributionPort> s_Attribution(s_NoAttribution);
GameCenterPort s_NoGameCenter;
constinit Nuvra::ServiceSlot<GameCenterPort> s_GameCenter(s_NoGameCenter);
LegacyEmitterPort s_NoLegacyEmitter;
constinit Nuvra::ServiceSlot<LegacyEmitterPort> s_LegacyEmitter(s_NoLegacyEmitter);
} // namespace

AttributionPort& GetAttributionPort() { return s_Attribution.Get(); }
AttributionPort* SetAttributionPort(AttributionPort* port) { return s_Attribution.Install(port); }
GameCenterPort& GetGameCenterPort() { return s_GameCenter.Get(); }
GameCenterPort* SetGameCenterPort(GameCenterPort* port) { return s_GameCenter.Install(port); }
LegacyEmitterPort& GetLegacyEmitterPort() { return s_LegacyEmitter.Get(); }
LegacyEmitterPort* SetLegacyEmitterPort(LegacyEmitterPort* port) { return s_LegacyEmitter.Install(port); }

} // namespace Game
