#pragma once
// The filter of every scene query: the layer mask, the trigger policy and
// the body's collision switch decide which shapes a query may report.
//
//   CastFilter filter(PhysicsKit::QueryHitType::Block, layerMask, 0);
//   scene->raycast(origin, direction, distance, hits, flags, data, &filter);

#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace Nuvra
{
class CastFilter : public PhysicsKit::QueryFilterCallback
{
public:
    CastFilter(PhysicsKit::QueryHitType hitType, uint32_t layerMask, int32_t triggerInteraction)
        : m_HitType(hitType), m_LayerMask(layerMask)
    {
        // Values outside 0..2 follow the setting, as 0 does.
        if (triggerInteraction == 2)
            m_HitsTriggers = true;
        else if (triggerInteraction == 1)
            m_HitsTriggers = false;
        else
        {
            const PhysicsManager* manager = GetPhysicsManagerPtr();
            m_HitsTriggers = manager != nullptr && manager->GetQueriesHitTriggers();
        }
    }

    PhysicsKit::QueryHitType preFilter(const PhysicsKit::FilterData&, const PhysicsKit::Shape* shape,
                           const PhysicsKit::RigidActor* actor, uint16_t&) override
    {
        if ((shape->getFlags() & PhysicsKit::kShapeTrigger) != 0 && !m_HitsTriggers)
            return PhysicsKit::QueryHitType::None;
        if (actor != nullptr && actor->getType() == PhysicsKit::ActorType::RigidDynamic && actor->userData != nullptr &&
            !static_cast<const Rigidbody*>(actor->userData)->GetDetectCollisions())
            return PhysicsKit::QueryHitType::None;
        const uint32_t layer = shape->getQueryFilterData().word0 & 31u;
        return (m_LayerMask & (1u << layer)) != 0 ? m_HitType : PhysicsKit::QueryHitType::None;
    }

    // A ray that starts inside a shape does not hit it.
    PhysicsKit::QueryHitType postFilter(const PhysicsKit::FilterData&, const PhysicsKit::LocationHit& hit) override
    {
        return hit.distance > 0.0f ? m_HitType : PhysicsKit::QueryHitType::None;
    }

private:
    PhysicsKit::QueryHitType m_HitType;
    uint32_t m_LayerMask;
    bool m_HitsTriggers = false;
};
} // namespace Nuvra
