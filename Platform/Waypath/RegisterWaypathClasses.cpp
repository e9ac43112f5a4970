/*
 * Calls the static VorpexClass() of the Waypath types one after another, from Int3 to WaypathCore,
 * and ignores whatever the calls return. A type added to this set needs its own line in the
 * function.
 */
#include "Platform/Waypath/RegisterWaypathClasses.h"

#include "Platform/Waypath/PointToPointPath.h"
#include "Platform/Waypath/Seeker.h"
#include "Platform/Waypath/WaypathCore.h"
#include "Platform/Waypath/WaypathRecords.h"

namespace Nuvra
{
void RegisterWaypathClasses()
{
    ::Waypath::Int3::VorpexClass();
    ::Waypath::GraphNode::VorpexClass();
    ::Waypath::NearestNodeConstraint::VorpexClass();
    ::Waypath::NNInfo::VorpexClass();
    ::Waypath::GridGraph::VorpexClass();
    ::Waypath::OnPathDelegate::VorpexClass();
    ::Waypath::WaypathMath::VorpexClass();
    ::Waypath::PointToPointPath::VorpexClass();
    ::Waypath::Seeker::VorpexClass();
    ::Waypath::WaypathCore::VorpexClass();
}
} // namespace Nuvra
