/*
 * Draws an editor marker and looks up numbers in small fixed name tables. Drawing first asks
 * whether a game flow controller exists; both name lookups share one linear search over the table
 * they pass in.
 */
#include "Game/World/Controls/ControlMarkers.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
template <size_t N>
int32_t Find(const NamedIndex (&table)[N], std::string_view name)
{
    // Whole names are compared, case included, so "touch" does not match "Touch"; the first match
    // wins.
    for (const NamedIndex& entry : table)
        if (name == entry.name)
            return entry.index;
    return -1;
}
} // namespace

bool GizmoMarker::ShouldDraw() { return !NuvraEngine::Object::op_Implicit(GameFlowController::get_Instance()); }

void GizmoMarker::OnDrawGizmos()
{
    if (!ShouldDraw())
        return;
    const NuvraEngine::Vector3 position = get_transform()->get_position();
    NuvraEngine::Gizmos::set_color(NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    NuvraEngine::Gizmos::DrawSphere(position, kSphereRadius);
    // The icon is lifted by kIconHeight alone: an object at height 2 gets its icon at 3.5.
    NuvraEngine::Gizmos::DrawIcon(position + NuvraEngine::Vector3(0.0f, kIconHeight, 0.0f),
                                  Nuvra::Vorpex::NewString(kIcon));
}

int32_t ControlModeNames::IndexOf(std::string_view name) { return Find(kTable, name); }

int32_t InputDeviceNames::IndexOf(std::string_view name) { return Find(kTable, name); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GizmoMarker, "Game", "GizmoMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnDrawGizmos)
VORPEX_END_CLASS()
