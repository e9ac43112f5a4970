#pragma once
// The 2D physics tests' world: the engine's and the 2D library's classes
// registered once for the binary; per test the message table, the 2D world
// (settings class initialised), the module's manager, settings in the
// manager table and a manual clock, all torn down at the end of the test
// with every game object the test made.
//
//   TEST_F(Physics2DTest, Something)
//   {
//       GameObject& go = Make("Box", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(0, 2, 0));
//       Step();                                  // one fixed step of 0.02 s
//   }

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// A component (stand-in of row MeshFilter) that tells its game object which
// messages it handles and records the 2D contact messages it receives.
class ContactRecorder2D : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(ContactRecorder2D, ClassIDs::MeshFilter, Component)
public:
    ContactRecorder2D(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

class ManualClock2D final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_FixedTime; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return 0; }
    float GetFixedDeltaTime() const override { return m_FixedDeltaTime; }
    float GetInverseDeltaTime() const override { return m_InverseDeltaTime; }
    double m_Time = 0.0;
    double m_FixedTime = 0.0;
    float m_FixedDeltaTime = 0.02f;
    float m_InverseDeltaTime = 50.0f;
};

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform at the position and the named components.
    GameObject& Make(const char* name, std::initializer_list<const char*> components,
                     const Vector3f& position = Vector3f(), Transform* parent = nullptr);
    template <class T> static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentExactClass(T::kClassID));
    }
    // Lets the game object receive and record the 2D contact messages.
    void Record(GameObject& gameObject);
    // Fixed steps through the manager.
    void Step(int count = 1);

    Physics2DSettings& Settings() { return *m_Settings; }
    Physics2DManager& Manager() { return *m_Manager; }
    ManualClock2D& Clock() { return m_Clock; }

public:
    struct Received
    {
        std::string m_Receiver; // the receiving game object's name
        std::string m_Message;
        std::string m_Other;    // triggers: the other collider's game object
        const void* m_Record = nullptr;
        bool m_Flip = false;
    };
    static std::vector<Received>& ReceivedMessages();
    // Called after each recorded message (set by a test, cleared per test).
    static std::function<void(const Received&)>& OnReceived();

protected:
    Physics2DSettings* m_Settings = nullptr;
    Physics2DManager* m_Manager = nullptr;
    ManualClock2D m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    std::vector<int32_t> m_Roots;
};
} // namespace Nuvra::Testing

#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

namespace Nuvra::Testing
{
// Reads data stored in another layout (with its own type tree) into the object.
template <class Layout> void ReadStoredInto(Object& object, Layout& layout, const char* type)
{
    const StoredData stored = StoreWithTree(layout, type);
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    object.VirtualTransferGuidedRead(reader);
    EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
}
} // namespace Nuvra::Testing
