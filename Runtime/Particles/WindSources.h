#pragma once
// WindSources: the scene's active wind sources as the external-forces
// module reads them. No wind-source component exists in this engine yet, so
// the list is a seam: the null implementation answers no source (nothing
// is pushed), and whoever brings wind sources installs a provider.
//
//   class MyWind : public WindSourceProvider { ... };
//   MyWind wind;
//   SetWindSourceProvider(&wind);             // start-up or a test's set-up
//   GetWindSourceProvider().GetActiveWindSources(list);
//
// Asked on the main thread only, before a system's update.

#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
template <class T> class dynamic_array;

enum WindSourceMode : int32_t
{
    kWindDirectional = 0,
    kWindSpherical = 1,
};

// One active source as its component and transform describe it.
struct WindSourceDescription
{
    Vector3f position;  // world position
    Vector3f direction; // third column of the local-to-world matrix, not normalised
    int32_t mode = kWindDirectional;
    float radius = 0.0f;
    float mainStrength = 0.0f;
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;
};

class WindSourceProvider
{
public:
    virtual ~WindSourceProvider() = default;
    // Appends every active source, in list order.
    virtual void GetActiveWindSources(dynamic_array<WindSourceDescription>& out) const { (void)out; }
    // The time since the last scene load, the phase of the pulses.
    virtual float GetTimeSinceSceneLoad() const { return 0.0f; }
};

WindSourceProvider& GetWindSourceProvider();
// Installs a provider (null: back to no sources); answers the previous one.
WindSourceProvider* SetWindSourceProvider(WindSourceProvider* provider);
} // namespace Nuvra
