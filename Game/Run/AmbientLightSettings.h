#pragma once
// The ambient light settings as the game core reaches them: the stored
// brightness applied. The lighting set-up comes with the level data; until
// then the value goes to the run services (ignored by default, recorded in
// tests).

#include "Game/Run/DataTableLoader.h"

namespace Game
{
class AmbientLightSettings
{
public:
    // brightness 0..1.
    static void SetBrightness(float brightness) { GetRunServices().SetBrightness(brightness); }
};
} // namespace Game
