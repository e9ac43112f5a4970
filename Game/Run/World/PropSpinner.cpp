/*
 * Rotates the object a little in each Update, by speed times elapsed time, and then moves it onto
 * its former parent if it was detached. Start settles the direction and the detachment once;
 * CurrentSpeed is asked every frame, so a change of difficulty takes effect at once. The
 * constructor's defaults give a turn of 40 degrees per second about the y axis.
 */
#include "Game/Run/World/PropSpinner.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Falls back to 1, the neutral factor, whenever there is no player to ask, so props keep turning
// at their normal speed.
float PlayerTimeFactor()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Alive(registry) || registry->get_Players() == nullptr || registry->get_Players()->get_Count() == 0)
        return 1.0f;
    PlayerCharacter* player = registry->GetPlayer();
    return Alive(player) ? player->get_TimeFactor() : 1.0f;
}
} // namespace

void PropSpinner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    DegreesPerSecond = 40.0f;
    // A negative value means no separate hard speed; 0 is a real setting and stops the prop on
    // that difficulty.
    HardDegreesPerSecond = -1.0f;
    AxisIndex = 1;
    Axes = Nuvra::Vorpex::New<AxisList>();
    Axes->Add(NuvraEngine::Vector3(1.0f, 0.0f, 0.0f));
    Axes->Add(NuvraEngine::Vector3(0.0f, 1.0f, 0.0f));
    Axes->Add(NuvraEngine::Vector3(0.0f, 0.0f, 1.0f));
}

void PropSpinner::Start()
{
    // The integer range excludes its upper end, so the draw is 0 or 1 and half of the props turn
    // the other way.
    if (RandomDirection && NuvraEngine::Random::Range(0, 2) == 0)
        DegreesPerSecond = -DegreesPerSecond;
    if (FollowParentOnly)
        Attach();
}

void PropSpinner::Attach()
{
    NuvraEngine::Transform* transform = get_transform();
    AnchorParent = transform->get_parent();
    // A parent at the scene root has no parent itself, so the object then moves to the root. An
    // object without any parent is left where it is, and Follow does nothing for it.
    if (Alive(AnchorParent))
        transform->set_parent(AnchorParent->get_parent());
}

void PropSpinner::Follow()
{
    if (Alive(AnchorParent))
        get_transform()->set_position(AnchorParent->get_position());
}

float PropSpinner::CurrentSpeed()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (HardDegreesPerSecond >= 0.0f && Alive(flow) && flow->get_Difficulty() == kHardDifficulty)
        return HardDegreesPerSecond;
    return DegreesPerSecond;
}

void PropSpinner::Update()
{
    const float speed = CurrentSpeed();
    float angle = 0.0f;
    // Speed 40 over a 0.02 second frame with a player factor of 0.5 turns the prop by 0.4 degrees.
    // The player's factor applies only in game time; the unscaled branch ignores it.
    if (UseGameTime)
        angle = speed * NuvraEngine::Time::get_deltaTime() * (UsePlayerTimeFactor ? PlayerTimeFactor() : 1.0f);
    else
        angle = speed * UnscaledClock::GetDeltaTime();
    // An axis index outside the list turns about nothing (the prop stays
    // still) rather than failing every frame.
    if (Axes != nullptr && AxisIndex >= 0 && AxisIndex < Axes->GetCount())
        get_transform()->Rotate((*Axes)[AxisIndex], angle, NuvraEngine::Space::Self);
    // Having left its parent, the object no longer moves with it, so the position is copied every
    // frame.
    if (FollowParentOnly)
        Follow();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PropSpinner, "Game", "PropSpinner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(DegreesPerSecond, kFieldPublic)
    VORPEX_FIELD(HardDegreesPerSecond, kFieldPublic)
    VORPEX_FIELD(AxisIndex, kFieldPublic)
    VORPEX_FIELD(UseGameTime, kFieldPublic)
    VORPEX_FIELD(UsePlayerTimeFactor, kFieldPublic)
    VORPEX_FIELD(RandomDirection, kFieldPublic)
    VORPEX_FIELD(FollowParentOnly, kFieldPublic)
    VORPEX_FIELD(AnchorParent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Axes, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Attach)
    VORPEX_METHOD(Follow)
VORPEX_END_CLASS()
