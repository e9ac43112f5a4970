/*
 * Keeps a cooldown icon over the point its upgrade reports and sets how much of the icon is
 * filled. Update moves the icon each frame, while the fill changes only when SetProgress is
 * called.
 */
#include "Game/UI/Panels/CooldownIcon.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Object;

// The fill is the part of the cooldown still left: 0.25 gives 0.75, and 1.5 gives -0.5, which is
// clamped to 0.
void CooldownIcon::SetProgress(float value)
{
    if (!Object::op_Implicit(fillSprite))
        return;
    // NaN (a cooldown of 0 divided by itself) shows a full icon.
    const float fill = std::isnan(value) ? 1.0f : NuvraEngine::Mathf::Clamp01(1.0f - value);
    fillSprite->set_FillAmount(fill);
}

void CooldownIcon::FollowTarget()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeSlotTable* table = manager != nullptr ? manager->slotTable : nullptr;
    LeveledUpgrade* tracked = table != nullptr ? table->get_Current() : nullptr;
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    // Without a current upgrade or a main camera the icon stays where it was last placed; it is
    // not hidden.
    if (tracked == nullptr || !Object::op_Implicit(view))
        return;
    const NuvraEngine::Vector3 screen = view->WorldToScreenPoint(tracked->get_TargetPoint());
    const NuvraEngine::Vector2 placed = ScreenTimeUtil::ReferenceToScreen(screen.x, screen.y);
    // The depth of the projected point is dropped, so the icon stays at depth 0 under its parent.
    get_transform()->set_localPosition(NuvraEngine::Vector3(placed.x, placed.y, 0.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CooldownIcon, "Game", "CooldownIcon", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(fillSprite, kFieldPublic)
    VORPEX_METHOD(SetProgress)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FollowTarget)
VORPEX_END_CLASS()
