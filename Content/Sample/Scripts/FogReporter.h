#pragma once
// The sample's environment witness: at start it logs the scene's fog and
// ambient light as its render settings hold them; at frame `tintAtFrame`
// it tints the fog and the ambient light from script and logs the fog
// again, showing the shader state follow.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class FogReporter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FogReporter, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    int32_t tintAtFrame; // 0 never
};
} // namespace Game
