#pragma once
// UiTextureScroller: scrolls a toolkit texture's UV rectangle at a constant
// speed (UV units per scaled second), for moving backdrops and stripes.
//
//   {"script": "Game.UiTextureScroller", "fields": {"texture": {"ref": "stripes"}, "speed": 0.25}}

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteTexture;
}

namespace Game
{
class UiTextureScroller : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UiTextureScroller, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Update();

    // Serialized, in this order.
    Kite::KiteTexture* texture;
    float speed;
    bool scrollX;
    bool scrollY;
};
} // namespace Game
