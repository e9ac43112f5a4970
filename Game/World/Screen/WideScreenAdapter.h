#pragma once
// WideScreenAdapter: the game's screens are laid out 2048 x 1536 (4:3) in a
// reference space 1536 units high whose width follows the screen. Once at
// start this widens a piece (scale mode) or moves it toward a screen edge
// (move mode) by what a wider screen adds to each side; on 4:3 nothing
// changes.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class WideScreenAdapter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WideScreenAdapter, NuvraEngine::ScriptBehaviour)
public:
    // Half the designed layout's width, in reference units.
    static constexpr float kDesignedHalfWidth = 1024.0f;
    // World x below which a piece counts as sitting at the usual UI place.
    static constexpr float kUsualUiX = 1000.0f;

    void Start();
    // What the screen's reference width adds to each side of the layout.
    static float ExtraHalfWidth(float referenceWidth) { return referenceWidth / 2.0f - kDesignedHalfWidth; }
    // The local scale of scale mode for that extra.
    static NuvraEngine::Vector3 WidenedScale(NuvraEngine::Vector3 scale, float extra, bool scaleHeight);

    bool scaleMode;
    bool scaleHeight;
    bool rightEdge;
};
} // namespace Game
