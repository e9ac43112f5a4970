/*
 * Builds a fresh Root and Child for each test and reaches into the child's components through
 * short accessors. Binding paths in the tests are relative to Root, so the child's path is just
 * "Child".
 */
#pragma once
// A small hierarchy for the property-binding tests: Root > Child, the child
// with the stand-in component and a mesh renderer. Destroyed with the test.

#include "Runtime/Animation/PropertyBindings/PropertyLayout.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Animation/PropertyBindings/BindingTestComponent.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
class PropertyBindingHierarchy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = CreateGameObject("Root", "Transform", nullptr);
        m_Child = CreateGameObject("Child", "Transform", "Light", "MeshRenderer", nullptr);
        m_Child->GetTransform().SetParent(&m_Root->GetTransform());
        // The ID is kept beside the pointer because TearDown must not touch a root that a test has
        // already destroyed; the ID lookup then finds nothing and the destroy is skipped.
        m_RootID = m_Root->GetInstanceID();
    }
    void TearDown() override
    {
        if (Object* root = GetObjectIDMap().Find(m_RootID))
            DestroyObjectChecked(root, true);
    }

    Transform& Root() { return m_Root->GetTransform(); }
    Transform& Child() { return m_Child->GetTransform(); }
    // The accessors dereference without a check, so they hold only while the child still has the
    // component.
    BindingTestComponent& Fields() { return *m_Child->QueryComponent<BindingTestComponent>(); }
    Renderer& ChildRenderer() { return *m_Child->QueryComponent<Renderer>(); }

    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    int32_t m_RootID = 0;
};
} // namespace Nuvra::Testing
