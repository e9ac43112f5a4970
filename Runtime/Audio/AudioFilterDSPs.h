#pragma once
// The DSP units of the filters on a game object, as sources and listeners
// put them in their paths: script components answer theirs through the
// script component's filter query (made on demand when create is set).

#include "Platform/AudioKit/AudioKit.h"

#include <vector>

namespace Nuvra
{
class GameObject;

// Appends the units in component order; true when at least one was found.
bool GetFilterDSPs(GameObject& gameObject, bool create, std::vector<AudioKit::DSP*>& out);
// Every script filter of the game object that has a DSP releases it.
void CleanupScriptFilters(GameObject& gameObject);
} // namespace Nuvra
