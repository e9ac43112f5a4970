#pragma once
// The rigid-body library's own world: the reference the physics benchmarks
// measure against. Bodies get the physical settings that the side being
// compared gives its own bodies.
//
//   BulletWorld world(BodySettings{0.7071f, 0.05f, 0.3162f});
//   world.Add(&world.box, 0.0f, 0.5f, 0.0f, 1.0f, 0);
//   world.world.stepSimulation(1.0f / 60.0f, 0);

#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace Nuvra::Bench
{
struct BodySettings
{
    // Per body: the library multiplies the two bodies' values.
    float friction;
    float angularDamping;
    // Linear and angular.
    float sleepingThreshold;
};

struct BulletWorld
{
    explicit BulletWorld(const BodySettings& bodySettings)
        : settings(bodySettings), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
    }
    ~BulletWorld()
    {
        for (int index = world.getNumCollisionObjects() - 1; index >= 0; --index)
        {
            btCollisionObject* object = world.getCollisionObjectArray()[index];
            world.removeCollisionObject(object);
            delete object;
        }
    }
    // A body at (x, y, z), static for mass 0; the layer goes into its user index.
    btRigidBody* Add(btCollisionShape* shape, float x, float y, float z, float mass, uint32_t layer)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(x, y, z));
        info.m_friction = settings.friction;
        info.m_restitution = 0.0f;
        info.m_angularDamping = settings.angularDamping;
        info.m_linearSleepingThreshold = settings.sleepingThreshold;
        info.m_angularSleepingThreshold = settings.sleepingThreshold;
        auto* body = new btRigidBody(info);
        body->setUserIndex(static_cast<int>(layer));
        world.addRigidBody(body);
        return body;
    }

    BodySettings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{0.5f};
    btBoxShape ground{btVector3(50, 0.5f, 50)};
};
} // namespace Nuvra::Bench
