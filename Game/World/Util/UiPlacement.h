#pragma once
// UiPlacement: putting UI elements over world objects. WorldToUiPoint
// takes a world position through the game camera to the screen and back
// into the world through the UI camera; OffsetToMarkedAncestor sums local
// positions up to the nearest ancestor carrying a PlacementRoot.
//
//   label->get_transform()->set_position(UiPlacement::WorldToUiPoint(enemy->get_position()));

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
// Marks the ancestor at which OffsetToMarkedAncestor stops; it has no data.
class PlacementRoot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlacementRoot, NuvraEngine::ScriptBehaviour)
};

class UiPlacement : public System::Object
{
    VORPEX_CLASS(UiPlacement, System::Object)
public:
    // Through the registry's camera object and its UI camera object; a
    // missing registry, object or camera raises NullReferenceException.
    static NuvraEngine::Vector3 WorldToUiPoint(NuvraEngine::Vector3 worldPosition);
    // The transform's own local position included, the marked ancestor's
    // not; a chain without a marked ancestor raises NullReferenceException.
    static NuvraEngine::Vector3 OffsetToMarkedAncestor(NuvraEngine::Transform* transform);
};
} // namespace Game
