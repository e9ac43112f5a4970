// The Projector internal calls driven through the managed API (the runtime
// the light bindings' environment starts): the frustum setters repair what
// they store, the ignored layers are kept as given, and a destroyed
// projector raises.

#include "Platform/Vorpex/InternalCalls.h"
#include "Runtime/Lighting/Projector.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Lighting/Projector.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;

// Exercises the managed Projector setters on a real component and reads the results from the
// native object, covering values that are repaired, values kept as given and calls made after
// destruction. Each test creates its projector through the fixture, which records the game
// object's ID and destroys what still resolves afterwards. The scripting runtime has to be up
// before these tests run.
class ProjectorBindingsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Resolving the ID first skips objects that are already gone.
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroyObjectChecked(object, true);
    }

    Projector& MakeProjector()
    {
        GameObject* gameObject = CreateGameObject("Blob", "Transform", "Projector", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        // Relies on "Projector" being in the component list above, as the result is not checked
        // for null.
        return *static_cast<Projector*>(gameObject->QueryComponentExactClass(Projector::kClassID));
    }
    static NuvraEngine::Projector* Wrap(Projector& projector)
    {
        return static_cast<NuvraEngine::Projector*>(GetOrCreateScriptingWrapper(&projector));
    }

    std::vector<int32_t> m_Objects;
};

TEST(ProjectorBindingsCompleteness, EveryCallOfTheProjectorClassIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const auto projector = listed.find("NuvraEngine.Projector");
    ASSERT_NE(projector, listed.end());
    // Has to follow the number of listed Projector calls.
    EXPECT_EQ(projector->second.size(), 5u);
    for (const std::string& name : projector->second)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}

TEST_F(ProjectorBindingsTest, FrustumSettersStoreThenRepair)
{
    Projector& projector = MakeProjector();
    NuvraEngine::Projector* managed = Wrap(projector);
    // A near plane of 0.001 is below the smallest kept value and is raised to 0.01.
    managed->set_nearClipPlane(0.001f);
    EXPECT_FLOAT_EQ(projector.GetNearClipPlane(), 0.01f);
    // This step builds on the previous one: 0.005 lies in front of the stored near plane of 0.01,
    // and the far plane ends up at 0.02, just behind it.
    managed->set_farClipPlane(0.005f);
    EXPECT_FLOAT_EQ(projector.GetFarClipPlane(), 0.02f);
    // A tiny angle is pushed away from zero with its sign kept, so -1e-9 becomes -1e-8 and not the
    // positive value.
    managed->set_fieldOfView(-1e-9f);
    EXPECT_EQ(projector.GetFieldOfView(), -1e-8f);
    managed->set_aspectRatio(2.5f);
    EXPECT_EQ(projector.GetAspectRatio(), 2.5f);
    // Every layer bit, the sign bit too, kept as given.
    managed->set_ignoreLayers(-1);
    // The native side reads the mask as unsigned, where -1 is all 32 bits set.
    EXPECT_EQ(projector.GetIgnoreLayers(), 0xFFFFFFFFu);
}

TEST_F(ProjectorBindingsTest, ADestroyedProjectorRaisesAnEmptyNullReference)
{
    Projector& projector = MakeProjector();
    NuvraEngine::Projector* managed = Wrap(projector);
    // Only the wrapper is used after this; the native reference is no longer valid.
    DestroyObjectChecked(&projector, true);
    const RaisedException raised = CatchManaged([&] { managed->set_farClipPlane(2.0f); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}
} // namespace
} // namespace Nuvra::Testing
