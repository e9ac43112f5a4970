/*
 * Allocates a holder for four references, fills it in one call and registers the type with the
 * runtime.
 */
#include "Game/World/Util/ReferenceQuad.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
ReferenceQuad* ReferenceQuad::New(System::Object* first, System::Object* second, System::Object* third,
                                  System::Object* fourth)
{
    // The allocation takes no values, so the references are stored straight after it; null is
    // accepted for each of them.
    auto* quad = Nuvra::Vorpex::New<ReferenceQuad>();
    quad->first = first;
    quad->second = second;
    quad->third = third;
    quad->fourth = fourth;
    return quad;
}
} // namespace Game

// The fields are registered as private although the C++ class leaves them public.
VORPEX_BEGIN_CLASS(Game::ReferenceQuad, "Game", "ReferenceQuad", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(first, kFieldPrivate)
    VORPEX_FIELD(second, kFieldPrivate)
    VORPEX_FIELD(third, kFieldPrivate)
    VORPEX_FIELD(fourth, kFieldPrivate)
    VORPEX_METHOD(New)
    VORPEX_METHOD(get_First)
    VORPEX_METHOD(set_First)
    VORPEX_METHOD(get_Second)
    VORPEX_METHOD(set_Second)
    VORPEX_METHOD(get_Third)
    VORPEX_METHOD(set_Third)
    VORPEX_METHOD(get_Fourth)
    VORPEX_METHOD(set_Fourth)
VORPEX_END_CLASS()
