#include "Game/Run/CardMap/RoomCard.h"

namespace Game
{
void RoomCard::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    MinLift = 17.0f;
    EnterDelay = 0.2f;
    TrackedStepTime = 0.8f;
    TrackedEndTime = 1.6f;
}
} // namespace Game
