/*
 * Callers reach the hooks through one slot that starts on s_NoHooks, whose methods do nothing, so
 * they need no null check.
 */
#include "Game/Progression/Upgrades/Kinds/UpgradePlayerHooks.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
UpgradePlayerHooks s_NoHooks;
constinit Nuvra::ServiceSlot<UpgradePlayerHooks> s_Hooks(s_NoHooks);
} // namespace

UpgradePlayerHooks& GetUpgradePlayerHooks() { return s_Hooks.Get(); }
UpgradePlayerHooks* SetUpgradePlayerHooks(UpgradePlayerHooks* hooks) { return s_Hooks.Install(hooks); }
} // namespace Game
