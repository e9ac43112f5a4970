#pragma once
// The player's derived manager fields: the build settings' scene list (the
// project's scenes in build order) and version text (this engine's), and the
// Resources catalogue (keys and dependency lists) of the Resources documents,
// the audio clips' sounds (AudioClipDerivation.h) and the animation clips'
// muscle clips and bindings (AnimationClipDerivation.h).
// Registered by the data writer program, which builds with the player's classes.

#include <string>

namespace Nuvra::DataWriter
{
// contentRoot: the folder holding "project.json".
void RegisterPlayerDerivations(const std::string& contentRoot);
} // namespace Nuvra::DataWriter
