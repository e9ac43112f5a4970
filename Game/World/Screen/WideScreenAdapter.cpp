/*
 * Fits one layout piece to the screen in a single pass at start. The extra half width is worked
 * out first, and the mode flag then decides whether it becomes a scale factor or a world-space
 * shift. Both branches build on the piece's present transform, so running Start a second time
 * would add the change again.
 */
#include "Game/World/Screen/WideScreenAdapter.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Kits/Kite/ToolkitRoot.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

Vector3 WideScreenAdapter::WidenedScale(Vector3 scale, float extra, bool scaleHeight)
{
    // With a reference width of 2560, extra is 1280 - 1024 = 256 and the factor is 1.25. A width
    // of 1920 gives -64 and shrinks the piece to 0.9375.
    const float factor = 1.0f + extra / kDesignedHalfWidth;
    // Without scaleHeight, y becomes 1 whatever it was before.
    return Vector3(scale.x * factor, scaleHeight ? scale.y * factor : 1.0f, scale.z * factor);
}

void WideScreenAdapter::Start()
{
    const float extra = ExtraHalfWidth(ScreenTimeUtil::get_ReferenceResolution().x);
    NuvraEngine::Transform* own = get_transform();
    if (scaleMode)
    {
        own->set_localScale(WidenedScale(own->get_localScale(), extra, scaleHeight));
        return;
    }
    // Move mode works in the first UI root's space; without a root there is
    // no layout to fit.
    auto* roots = Kite::ToolkitRoot::get_List();
    if (roots == nullptr || roots->get_Count() == 0 || !NuvraEngine::Object::op_Implicit((*roots)[0]))
        return;
    // MultiplyVector applies the root's rotation and scale but not its position, which is right
    // for a distance.
    Vector3 shift = (*roots)[0]->get_transform()->get_localToWorldMatrix().MultiplyVector(Vector3(extra, 0.0f, 0.0f));
    const Vector3 position = own->get_position();
    // Below x 1000 the shift is reversed unless rightEdge is set; from 1000 up it is reversed only
    // when rightEdge is set.
    if ((position.x < kUsualUiX) != rightEdge)
        shift = shift * -1.0f;
    own->set_position(position + shift);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::WideScreenAdapter, "Game", "WideScreenAdapter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(scaleMode, kFieldPublic)
    VORPEX_FIELD(scaleHeight, kFieldPublic)
    VORPEX_FIELD(rightEdge, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
