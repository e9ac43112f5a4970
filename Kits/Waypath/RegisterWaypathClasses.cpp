/*
 * Calls VorpexClass() once on each managed path-finding type, from Int3 through the paths and the
 * seeker to WaypathCore. A managed class added to the kit needs its own line here to be registered
 * with the others.
 */
#include "Kits/Waypath/RegisterWaypathClasses.h"

#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/Seeker.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"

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
