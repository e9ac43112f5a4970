#include "Game/Combat/Util/ScreenTimeUtil.h"

#include "Game/Combat/Targets/FirstGraphNode.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

constexpr float kReferenceHeight = 1536.0f;
constexpr float kDegreesPerRadian = 57.29578f;
// The first navigation graph only.

// Computed once, on first use (or again by the screen-size handler).
bool s_ReferenceReady = false;
Vector2 s_ReferenceResolution;

float ScreenHeight()
{
    return static_cast<float>(NuvraEngine::Screen::get_height());
}

void ComputeReference()
{
    const float height = ScreenHeight();
    // A screen without height (none yet) keeps the square reference.
    const float width = height > 0.0f
                            ? static_cast<float>(NuvraEngine::Screen::get_width()) * kReferenceHeight / height
                            : kReferenceHeight;
    s_ReferenceResolution = Vector2(width, kReferenceHeight);
}

// The player whose time the game clock follows, or none: a registry
// without players, or without an entry for the selected character.
PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player);
    return NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
}

using FrameStep = float (*)();

// The step is added after each frame's wait, so a wait of 0 or less ends
// at once and any other ends on the first frame that reaches it. The sum is
// kept in double: float sums of 1/120 s fall short of 1 after 120 frames,
// which would make every wait a frame late.
Nuvra::Vorpex::ManagedEnumerator WaitSeconds(float seconds, FrameStep step)
{
    double elapsed = 0.0;
    while (elapsed < static_cast<double>(seconds))
    {
        co_yield nullptr;
        elapsed += step();
    }
}

NuvraEngine::Coroutine* StartWait(float seconds, FrameStep step)
{
    return Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(WaitSeconds(seconds, step));
}
} // namespace

Vector2 ScreenTimeUtil::get_ReferenceResolution()
{
    if (!s_ReferenceReady)
    {
        s_ReferenceReady = true;
        ComputeReference();
        GetUiServices().StartLayoutRefresh();
    }
    return s_ReferenceResolution;
}

void ScreenTimeUtil::RefreshScreenMetrics()
{
    if (s_ReferenceReady)
        ComputeReference();
}

float ScreenTimeUtil::GetScreenScale()
{
    return ScreenHeight() / kReferenceHeight;
}

float ScreenTimeUtil::GetReferenceScale()
{
    const float height = ScreenHeight();
    // No screen yet: no scale rather than an infinite one.
    return height > 0.0f ? kReferenceHeight / height : 0.0f;
}

Vector2 ScreenTimeUtil::ReferenceToScreen(float x, float y)
{
    const Vector2 reference = get_ReferenceResolution();
    const float height = ScreenHeight();
    return Vector2((x + reference.x * 0.5f) * height / kReferenceHeight,
                   (y + reference.y * 0.5f) * height / kReferenceHeight);
}

Vector2 ScreenTimeUtil::ScreenToReference(float x, float y)
{
    const Vector2 reference = get_ReferenceResolution();
    const float height = ScreenHeight();
    if (!(height > 0.0f))
        return Vector2(-reference.x * 0.5f, -reference.y * 0.5f);
    return Vector2(x * kReferenceHeight / height - reference.x * 0.5f,
                   y * kReferenceHeight / height - reference.y * 0.5f);
}

float ScreenTimeUtil::SignedFlatAngle(Vector3 a, Vector3 b)
{
    b.y = 0.0f;
    b = b.get_normalized();
    float dot = Vector3::Dot(a, b);
    dot = dot < -1.0f ? -1.0f : (dot > 1.0f ? 1.0f : dot);
    const float angle = std::acos(dot) * kDegreesPerRadian;
    return Vector3::Cross(a, b).y > 0.0f ? angle : -angle;
}

Vector3 ScreenTimeUtil::SnapToNavGraph(Vector3 position)
{
    Vector3 node;
    Vector3 snapped;
    return FindFirstGraphNode(position, node, &snapped) ? snapped : position;
}

float ScreenTimeUtil::GameFrameStep()
{
    float step = NuvraEngine::Time::get_deltaTime();
    if (PlayerCharacter* player = CurrentPlayer())
        step *= player->get_TimeFactor();
    return step;
}

float ScreenTimeUtil::ConsoleFrameStep()
{
    return NuvraEngine::Time::get_unscaledDeltaTime() * Obj<DevConsole>(DevConsole::get_Instance())->TimeScale;
}

NuvraEngine::Coroutine* ScreenTimeUtil::WaitGameSeconds(float seconds)
{
    return StartWait(seconds, &GameFrameStep);
}

NuvraEngine::Coroutine* ScreenTimeUtil::WaitConsoleSeconds(float seconds)
{
    return StartWait(seconds, &ConsoleFrameStep);
}
} // namespace Game
