#pragma once
// The sounds of the dash's upgrade effects and of its small hooks, named
// once for the sound table and the tests.

namespace Game::DashEffectSounds
{
inline constexpr const char* kWake = "dashWake";
inline constexpr const char* kLauncher = "dashLauncher";
inline constexpr const char* kFrenzyEcho = "frenzyEcho";
inline constexpr const char* kFrenzyLoop = "frenzyLoop";
inline constexpr const char* kFrenzyEchoLoop = "frenzyEchoLoop";
inline constexpr const char* kSecondWind = "secondWind";
inline constexpr const char* kDashVoice = "dashVoice";
} // namespace Game::DashEffectSounds
