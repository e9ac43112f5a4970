#pragma once
// The spawning and companion upgrades and the scripts of the objects they
// hand themselves to, registered so content can hold them by name.

namespace Game
{
void RegisterCompanionUpgradeClasses();
}
