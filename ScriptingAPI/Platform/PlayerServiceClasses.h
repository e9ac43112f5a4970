#pragma once
// The managed classes of the player's services: Time, PlayerPrefs,
// Profiler, AsyncOperation, Application, the scene classes and TextAsset.

namespace NuvraEngine
{
void RegisterPlayerServiceClasses();
} // namespace NuvraEngine
