#include "Runtime/Objects/SpriteRendererQuery.h"

namespace Nuvra
{
namespace
{
class NullSpriteRendererQuery final : public SpriteRendererQuery
{
public:
    bool GetSpriteFitInfo(const Component&, SpriteFitInfo&) override { return false; }
};

NullSpriteRendererQuery s_NullQuery;
SpriteRendererQuery* s_Installed = nullptr;
} // namespace

SpriteRendererQuery& GetSpriteRendererQuery()
{
    return s_Installed != nullptr ? *s_Installed : s_NullQuery;
}

SpriteRendererQuery* SetSpriteRendererQuery(SpriteRendererQuery* implementation)
{
    SpriteRendererQuery* previous = s_Installed;
    s_Installed = implementation;
    return previous;
}
} // namespace Nuvra
