#pragma once
// The HUD's fixed texts: its sprite names, its quit music and its named
// sounds. They only have to agree with the HUD prefab, the atlas and the
// sound table.

namespace Game::HudNames
{
// The portrait sprite of character n is this prefix followed by n.
inline constexpr const char* kPortraitPrefix = "Portrait";
// The track the quit button starts and the parameter it sets to 4.
inline constexpr int kQuitMusicTrack = 0;
inline constexpr const char* kQuitMusicParameter = "Stage";
inline constexpr float kQuitMusicValue = 4.0f;
// Named sounds of the sound table.
inline constexpr const char* kGaugeSound = "HudGauge";
inline constexpr const char* kLoopSound = "HudLoop";
inline constexpr const char* kQuitSound = "HudQuit";
inline constexpr const char* kRevealSound = "HudReveal";
} // namespace Game::HudNames
