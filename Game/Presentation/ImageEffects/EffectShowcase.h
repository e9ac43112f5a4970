#pragma once
// How the game program shows one image effect at a time in its frames:
// "-noeffects" holds the camera's presets off, so every effect stays off
// (the plain frame); "-effect BloomEffect,GlobalFogEffect" holds them off
// the same way and then switches on exactly the named effect components of
// the game camera's object. The program hands the switches over before the
// engine starts; the camera applies them once it has started.
//
//   Game::SetNoEffects();                       // "-noeffects"
//   Game::SetShowcaseEffects("BloomEffect");    // "-effect BloomEffect"

#include <string>
#include <vector>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
void SetNoEffects();
// A comma-separated list of effect class names (as given on the line).
void SetShowcaseEffects(const char* names);
// True when either switch was given: the presets stay off.
bool ShowcaseHoldsPresetsOff();
const std::vector<std::string>& GetShowcaseEffects();
// Switches off every image effect of the camera's object, then on the
// named ones (matched by class name); an unknown name is one error line.
void ApplyShowcase(NuvraEngine::GameObject* cameraObject);
// Back to no switches (tests).
void ResetShowcase();
} // namespace Game
