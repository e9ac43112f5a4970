#pragma once
// The elements of a game controller and their names in replay files
// ("buttonA", "leftStickY", ...). Header-only: the replay reader is built
// without the engine.

#include <cstdint>
#include <cstring>

namespace Nuvra
{
enum ControllerElement : int32_t
{
    kControllerLeftStickX,
    kControllerLeftStickY, // up is positive
    kControllerRightStickX,
    kControllerRightStickY,
    kControllerDpadUp,
    kControllerDpadRight,
    kControllerDpadDown,
    kControllerDpadLeft,
    kControllerLeftShoulder,
    kControllerRightShoulder,
    kControllerLeftTrigger,
    kControllerRightTrigger,
    kControllerButtonY,
    kControllerButtonB,
    kControllerButtonA,
    kControllerButtonX,
    kControllerElementCount,
};

inline constexpr const char* kControllerElementNames[kControllerElementCount] = {
    "leftStickX",   "leftStickY",    "rightStickX", "rightStickY",  "dpadUp",  "dpadRight", "dpadDown", "dpadLeft",
    "leftShoulder", "rightShoulder", "leftTrigger", "rightTrigger", "buttonY", "buttonB",   "buttonA",  "buttonX",
};

inline const char* ControllerElementName(int32_t element)
{
    return element >= 0 && element < kControllerElementCount ? kControllerElementNames[element] : "";
}

// -1 for an unknown name.
inline int32_t ControllerElementFromName(const char* name)
{
    for (int32_t element = 0; name != nullptr && element < kControllerElementCount; ++element)
    {
        if (std::strcmp(name, kControllerElementNames[element]) == 0)
            return element;
    }
    return -1;
}
} // namespace Nuvra
