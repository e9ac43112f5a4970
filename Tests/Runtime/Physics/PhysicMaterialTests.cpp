// Physic materials: their values on the kit, the clamp of the bounce, the
// old field name, the default material, and colliders using them.

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Writes material fields to bytes with a type tree, reads them into real PhysicMaterial objects
// and checks what arrives on the kit's materials. StoredMaterial stands for the data on disk, and
// since the bounce's field name is itself a member, a test can write the older layout.
// MaterialTest::Load does the round trip and wakes the material; the fixture keeps each one and
// destroys it before the base tear-down.
struct StoredMaterial
{
    const char* m_BounceName = "bounciness";
    float m_DynamicFriction = 0.3f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0.5f;
    int32_t m_FrictionCombine = 3;
    int32_t m_BounceCombine = 1;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_DynamicFriction, "dynamicFriction");
        transfer.Transfer(m_StaticFriction, "staticFriction");
        transfer.Transfer(m_Bounciness, m_BounceName);
        transfer.Transfer(m_FrictionCombine, "frictionCombine");
        transfer.Transfer(m_BounceCombine, "bounceCombine");
    }
};

class MaterialTest : public PhysicsTest
{
protected:
    PhysicMaterial& Load(StoredMaterial& fields)
    {
        auto* material = static_cast<PhysicMaterial*>(
            ProduceObject(ClassIDs::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded before anything is read, so TearDown destroys the material even when a later
        // check fails.
        m_Materials.push_back(material);
        const StoredData stored = StoreWithTree(fields, "PhysicMaterial");
        MemoryCacheReader provider(stored.m_Bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
        reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
        material->VirtualTransferGuidedRead(reader);
        // The reader must end exactly at the last stored byte; a smaller number would mean that
        // fields were left unread.
        EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
        // Has to follow the read, since waking is what carries the stored values on to the kit.
        material->AwakeAfterLoad(kAwakeLoadedFromFile);
        return *material;
    }
    void TearDown() override
    {
        for (PhysicMaterial* material : m_Materials)
            DestroySingleObject(material);
        PhysicsTest::TearDown();
    }
    std::vector<PhysicMaterial*> m_Materials;
};

TEST_F(MaterialTest, ValuesReachTheKitWithTheBounceClamped)
{
    for (auto [stored, kit] : {std::pair{1.5f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.5f, 0.5f}})
    {
        StoredMaterial fields;
        fields.m_Bounciness = stored;
        PhysicMaterial& material = Load(fields);
        ASSERT_NE(material.GetKitMaterial(), nullptr);
        // The object keeps the value as stored and only the kit sees the clamp to 0..1: 1.5 stays
        // 1.5 here but is 1.0 on the kit, and -0.2 becomes 0.0 there.
        EXPECT_EQ(material.GetBounciness(), stored);
        EXPECT_EQ(material.GetKitMaterial()->getRestitution(), kit);
        EXPECT_EQ(material.GetKitMaterial()->getDynamicFriction(), 0.3f);
        EXPECT_EQ(material.GetKitMaterial()->getStaticFriction(), 0.4f);
        // The stored 3 and 1 arrive as the maximum and minimum modes.
        EXPECT_EQ(material.GetKitMaterial()->getFrictionCombineMode(), PhysicsKit::kCombineMax);
        EXPECT_EQ(material.GetKitMaterial()->getRestitutionCombineMode(), PhysicsKit::kCombineMin);
    }
}

TEST_F(MaterialTest, OldDataNamedTheBounceBouncyness)
{
    StoredMaterial fields;
    fields.m_BounceName = "bouncyness";
    fields.m_Bounciness = 0.75f;
    EXPECT_EQ(Load(fields).GetBounciness(), 0.75f);
}

TEST_F(MaterialTest, TheDefaultMaterialIsCopiedOntoTheKitDefault)
{
    StoredMaterial fields;
    fields.m_Bounciness = 0.25f;
    PhysicMaterial& material = Load(fields);
    Manager().SetDefaultMaterial(&material);
    EXPECT_EQ(PhysicsManager::GetDefaultKitMaterial()->getRestitution(), 0.25f);
    EXPECT_EQ(PhysicsManager::GetDefaultKitMaterial()->getDynamicFriction(), 0.3f);

    // Its own later awake applies it there again.
    PhysicsManager::GetDefaultKitMaterial()->setRestitution(0.9f);
    // The 0.9 was written straight to the kit object, behind the material's back, so only a fresh
    // copy can bring 0.25 back.
    material.AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(PhysicsManager::GetDefaultKitMaterial()->getRestitution(), 0.25f);
}

TEST_F(MaterialTest, ColliderShapesUseTheirMaterialOrTheKitDefault)
{
    StoredMaterial fields;
    PhysicMaterial& material = Load(fields);
    BoxCollider& box = Get<BoxCollider>(Make("Box", {"BoxCollider"}));
    EXPECT_EQ(box.GetShape()->getMaterial(), PhysicsManager::GetDefaultKitMaterial());
    box.SetMaterial(&material);
    // Pointers are compared: the shape uses the material's own kit object, not a copy, and null
    // puts it back on the shared default.
    EXPECT_EQ(box.GetShape()->getMaterial(), material.GetKitMaterial());
    box.SetMaterial(nullptr);
    EXPECT_EQ(box.GetShape()->getMaterial(), PhysicsManager::GetDefaultKitMaterial());
}
} // namespace
} // namespace Nuvra::Testing
