/*
 * Each test gets its own foundation, physics object, scene and material, built in SetUp and
 * released in TearDown. Stepping the scene drives the filter shader, whose pair flags ask for
 * touch reports; these reach the recorder, which appends copies that tests read after the step.
 * Errors collect the same way, so a test can compare the list before and after a call. Actors made
 * through the helpers are listed for release, and the teardown ends by checking that allocations
 * and frees balance.
 */
#pragma once
// A kit with a counting host allocator, a recording error sink, a scene
// with gravity and an event recorder; helpers for the few bodies the tests
// build.

#include "Platform/PhysicsKit/KitScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra::PhysicsKit
{
class CountingAllocator : public AllocatorCallback
{
public:
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++m_Live;
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up to 16: 20 becomes 35, then 32 once the low four bits are cleared.
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* pointer) override
    {
        --m_Live;
        std::free(pointer);
    }
    int m_Live = 0;
};

class RecordingErrors : public ErrorCallback
{
public:
    struct Report
    {
        ErrorCode code;
        // Owns its text, so a report stays readable after the callback has returned.
        std::string message;
    };
    void reportError(ErrorCode code, const char* message, const char*, int) override
    {
        m_Reports.push_back({code, message});
    }
    std::vector<Report> m_Reports;
};

// Word 0 of a shape's simulation filter data: 1 asks for suppression.
constexpr uint32_t kSuppressWord = 1;

inline uint16_t TestFilterShader(uint32_t attributes0, FilterData data0, uint32_t attributes1, FilterData data1,
                                 uint32_t& pairFlags, const void*, uint32_t)
{
    // Tested before the trigger case, so a suppressed trigger reports nothing either. One marked
    // shape is enough, and pairFlags is left as it came.
    if (data0.word0 == kSuppressWord || data1.word0 == kSuppressWord)
        return kFilterSuppress;
    if ((attributes0 | attributes1) & kFilterObjectTrigger)
    {
        // Without the persists flag, a body crossing a trigger gives one found and one lost entry,
        // however many steps it stays inside.
        pairFlags = kPairNotifyTouchFound | kPairNotifyTouchLost;
        return kFilterDefault;
    }
    pairFlags = kPairSolveContact | kPairNotifyTouchFound | kPairNotifyTouchPersists | kPairNotifyTouchLost |
                kPairNotifyContactPoints;
    return kFilterDefault;
}

class EventRecorder : public SimulationEventCallback
{
public:
    struct Contact
    {
        ContactPairHeader header;
        ContactPair pair;
        std::vector<ContactPairPoint> points;
    };
    void onContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            Contact contact{header, pairs[index], {}};
            // Sized before extraction, because extractContacts writes straight into this storage.
            contact.points.resize(pairs[index].contactCount);
            pairs[index].extractContacts(contact.points.data(), pairs[index].contactCount);
            // The points now live in the copy; the cleared pointer keeps a test from reading the
            // callback's buffer later.
            contact.pair.contactPoints = nullptr;
            m_Contacts.push_back(contact);
        }
    }
    void onTrigger(TriggerPair* pairs, uint32_t count) override
    {
        m_Triggers.insert(m_Triggers.end(), pairs, pairs + count);
    }
    std::vector<Contact> m_Contacts;
    std::vector<TriggerPair> m_Triggers;
};

class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Foundation = Foundation::create(m_Allocator, m_Errors);
        ASSERT_NE(m_Foundation, nullptr);
        m_Physics = createPhysics(*m_Foundation);
        SceneDesc desc(m_Physics->getTolerancesScale());
        desc.gravity = Vec3(0, -9.81f, 0);
        desc.filterShader = TestFilterShader;
        desc.simulationEventCallback = &m_Events;
        m_Scene = m_Physics->createScene(desc);
        // The first material made, which the material table test counts on when it starts at index
        // 1.
        m_Material = m_Physics->createMaterial(0.5f, 0.5f, 0.0f);
    }
    void TearDown() override
    {
        // Actors go before the scene, physics and foundation they came from. A test that releases
        // an actor itself must keep it out of m_Actors, or it would be released twice.
        for (RigidActor* actor : m_Actors)
            actor->release();
        m_Scene->release();
        m_Physics->release();
        m_Foundation->release();
        // Every kit allocation went back to the host.
        EXPECT_EQ(m_Allocator.m_Live, 0);
    }

    RigidStatic* AddStatic(const GeometryHolder& geometry, const Vec3& position, uint8_t flags = kShapeDefault)
    {
        RigidStatic* actor = m_Physics->createRigidStatic(Transform(position));
        actor->createShape(geometry, *m_Material, flags);
        m_Scene->addActor(*actor);
        m_Actors.push_back(actor);
        return actor;
    }
    RigidDynamic* AddDynamic(const GeometryHolder& geometry, const Vec3& position, float mass = 1.0f)
    {
        RigidDynamic* actor = m_Physics->createRigidDynamic(Transform(position));
        actor->createShape(geometry, *m_Material);
        // Mass and inertia are worked out from the attached shapes, so the shape has to exist by
        // now.
        RigidBodyExt::setMassAndUpdateInertia(*actor, mass);
        m_Scene->addActor(*actor);
        m_Actors.push_back(actor);
        return actor;
    }
    Shape* FirstShape(RigidActor& actor)
    {
        Shape* shape = nullptr;
        actor.getShapes(&shape, 1);
        return shape;
    }
    void Step(int count = 1, float dt = 0.02f)
    {
        for (int index = 0; index < count; ++index)
        {
            // A failed ASSERT leaves only Step, not the calling test. Results are fetched before
            // the next simulate, as a scene refuses a second step while one is pending.
            ASSERT_TRUE(m_Scene->simulate(dt));
            ASSERT_TRUE(m_Scene->fetchResults(true));
        }
    }
    bool HasError(ErrorCode code) const
    {
        // Searches everything reported since the test began, so an earlier error with the same
        // code also matches.
        for (const auto& report : m_Errors.m_Reports)
            if (report.code == code)
                return true;
        return false;
    }

    CountingAllocator m_Allocator;
    RecordingErrors m_Errors;
    EventRecorder m_Events;
    Foundation* m_Foundation = nullptr;
    Physics* m_Physics = nullptr;
    Scene* m_Scene = nullptr;
    Material* m_Material = nullptr;
    std::vector<RigidActor*> m_Actors;
};
} // namespace Nuvra::PhysicsKit
