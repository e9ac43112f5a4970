/*
 * Answers sprite measure queries through a replaceable slot, whose default reports that no
 * renderer has a sprite.
 */
#include "Runtime/Objects/SpriteRendererQuery.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullSpriteRendererQuery final : public SpriteRendererQuery
{
public:
    // Leaves info untouched, so its values mean something only after a true answer.
    bool GetSpriteFitInfo(const Component&, SpriteFitInfo&) override { return false; }
};

NullSpriteRendererQuery s_NullQuery;
constinit ServiceSlot<SpriteRendererQuery> s_Slot(s_NullQuery);
} // namespace

SpriteRendererQuery& GetSpriteRendererQuery()
{
    return s_Slot.Get();
}

SpriteRendererQuery* SetSpriteRendererQuery(SpriteRendererQuery* implementation)
{
    return s_Slot.Install(implementation);
}
} // namespace Nuvra
