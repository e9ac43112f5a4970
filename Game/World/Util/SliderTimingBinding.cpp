/*
 * Reads the shared slider on each update and writes the matching playback speed to the animators
 * below this object, so a moved slider takes effect without any event.
 */
#include "Game/World/Util/SliderTimingBinding.h"

#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SliderTimingBinding::Update()
{
    if (!NuvraEngine::Object::op_Implicit(slider))
        return;
    // The mapping is linear: 0.5 gives 1.25, and the normal pace of 1 lies at two thirds.
    const float speed = NuvraEngine::Mathf::Lerp(kSpeedAtZero, kSpeedAtOne, slider->get_Value());
    System::ArrayOf<NuvraEngine::Animator*>* animators = GetComponentsInChildren<NuvraEngine::Animator>(false);
    for (int32_t i = 0; i < animators->GetLength(); ++i)
        (*animators)[i]->set_speed(speed);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SliderTimingBinding, "Game", "SliderTimingBinding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
