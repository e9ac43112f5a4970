#include "Game/Progression/Modifiers/VortexModifier.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* VortexModifier::GetName() { return Nuvra::Vorpex::NewString("Vortex"); }

void VortexModifier::OnActivate() { RequireCamera()->FadeEffect(true, RequireSettings()->vortexTransitionTime); }

void VortexModifier::OnRoomCleared() { RequireCamera()->FadeEffect(false, RequireSettings()->vortexTransitionTime); }

void VortexModifier::OnEnd()
{
    GameCamera* camera = RequireCamera();
    // A fade still running would switch the effect back on when it ends
    // (a room that goes before its fade-in is over), so it stops here too.
    if (camera->fadeRoutine != nullptr)
    {
        camera->StopCoroutine(camera->fadeRoutine);
        camera->fadeRoutine = nullptr;
    }
    Checked(camera->fadeEffect)->set_enabled(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::VortexModifier, "Game", "VortexModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
