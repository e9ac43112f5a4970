// The Light internal calls driven through the managed API: the scripting
// runtime running with "NuvraEngine.dll" open, the lighting classes and
// bindings installed, lights on real game objects.

#include "Platform/Vorpex/InternalCalls.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <limits>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;

// Checks that values written through the managed Light API reach the native Light, and that
// refused calls raise and leave it alone. The environment is added during static initialisation,
// so its one SetUp installs classes and bindings and starts the scripting runtime before any test
// in the binary runs. A test then builds a light on its own game object, takes the managed wrapper
// for it, writes through the managed setters and compares what either side reads back. The fixture
// keeps the game objects' instance IDs and uses them to clean up after each test.
class LightBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Order matters here: the native classes come first, then the managed API classes and the
        // bindings, and the runtime starts last, when all it will use is in place.
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        RegisterLightingClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallLightingBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new LightBindingsTestEnvironment);

class LightBindingsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // IDs are kept instead of pointers because a test may destroy objects itself. An ID that
        // no longer resolves gives null and is skipped, so nothing is destroyed twice.
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroyObjectChecked(object, true);
    }

    Light& MakeLight()
    {
        // The null pointer ends the variable-length list of component names.
        GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        // The lookup result is dereferenced unchecked, so "Light" must stay in the component list
        // above.
        return *static_cast<Light*>(gameObject->QueryComponentExactClass(Light::kClassID));
    }
    static NuvraEngine::Light* Wrap(Light& light)
    {
        return static_cast<NuvraEngine::Light*>(GetOrCreateScriptingWrapper(&light));
    }

    std::vector<int32_t> m_Objects;
};

TEST(LightBindingsCompleteness, EveryCallOfTheLightClassIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const auto light = listed.find("NuvraEngine.Light");
    // An assertion, not an expectation, because the iterator is dereferenced right after it.
    ASSERT_NE(light, listed.end());
    // The count pins the size of the listed class; adding or removing a listed Light call means
    // changing this number too.
    EXPECT_EQ(light->second.size(), 13u);
    for (const std::string& name : light->second)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}

TEST_F(LightBindingsTest, ScriptsDimRecolourAndReshapeTheLight)
{
    Light& light = MakeLight();
    NuvraEngine::Light* managed = Wrap(light);
    // Some values are deliberately beyond what the light keeps: intensity 9 reads back as 8 and
    // spot angle 200 as 179, while the others come back as given.
    managed->set_type(NuvraEngine::LightType::Spot);
    managed->set_color(NuvraEngine::Color(1.0f, 0.5f, 0.25f, 1.0f));
    managed->set_intensity(9.0f);
    managed->set_spotAngle(200.0f);
    managed->set_cookieSize(4.0f);
    managed->set_shadows(NuvraEngine::LightShadows::Soft);
    managed->set_shadowStrength(0.5f);
    managed->set_shadowBias(30.0f);
    managed->set_renderMode(NuvraEngine::LightRenderMode::NotImportant);

    // Reads alternate between native and managed getters, so a setter and getter that were wrong
    // in the same way could not hide each other everywhere.
    EXPECT_EQ(light.GetType(), kLightSpot);
    const NuvraEngine::Color color = managed->get_color();
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(light.GetColor(), ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(managed->get_intensity(), 8.0f);
    EXPECT_EQ(light.GetSpotAngle(), 179.0f);
    EXPECT_EQ(managed->get_cookieSize(), 4.0f);
    EXPECT_EQ(light.GetShadows(), kShadowsSoft);
    EXPECT_EQ(light.GetLightData().m_Shadows.m_Strength, 0.5f);
    EXPECT_EQ(light.GetLightData().m_Shadows.m_Bias, 30.0f); // no clamp until the next validation
    EXPECT_EQ(light.GetRenderMode(), kLightRenderNotImportant);

    // Each pair is the value given and the value expected back: -5 becomes 0, NaN becomes 0 and 6
    // stays 6. NaN needs its own case because it compares false with everything, so a plain "less
    // than zero" test would let it through.
    const float ranges[][2] = {{-5.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {6.0f, 6.0f}};
    for (const auto& range : ranges)
    {
        managed->set_range(range[0]);
        EXPECT_EQ(light.GetRange(), range[1]) << range[0];
    }
}

TEST_F(LightBindingsTest, OutOfRangeShadowsAndRenderModesRaiseAndChangeNothing)
{
    Light& light = MakeLight();
    NuvraEngine::Light* managed = Wrap(light);
    // Kept for an address comparison at the end: a refused call must leave the light on the same
    // shared data block, not merely on one with equal values.
    const SharedLightData* before = light.GetSharedLightDataPtr();
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    // Shadows are probed on both sides, since an upper-bound check on a signed value alone would
    // accept -1. The casts are needed because these numbers have to get past the enum type.
    const Case cases[] = {
        {[&] { managed->set_shadows(static_cast<NuvraEngine::LightShadows>(3)); }, "Invalid value for shadows"},
        {[&] { managed->set_shadows(static_cast<NuvraEngine::LightShadows>(-1)); }, "Invalid value for shadows"},
        {[&] { managed->set_renderMode(static_cast<NuvraEngine::LightRenderMode>(3)); },
         "Invalid value for renderMode"},
    };
    for (const Case& c : cases)
    {
        const RaisedException raised = CatchManaged(c.call);
        EXPECT_TRUE(raised.m_WasRaised);
        EXPECT_EQ(raised.m_ClassName, "ArgumentException");
        EXPECT_EQ(raised.m_Message, c.message);
    }
    // No accepted setter ran on this light, so these are the values it was created with.
    EXPECT_EQ(light.GetShadows(), kShadowsNone);
    EXPECT_EQ(light.GetRenderMode(), kLightRenderAuto);
    EXPECT_EQ(light.GetSharedLightDataPtr(), before);
}

TEST_F(LightBindingsTest, ADestroyedLightRaisesAnEmptyNullReference)
{
    Light& light = MakeLight();
    NuvraEngine::Light* managed = Wrap(light);
    // From here the native reference dangles and only the managed wrapper may be used; the wrapper
    // outlives the object it stood for.
    DestroyObjectChecked(&light, true);
    const RaisedException raised = CatchManaged([&] { managed->set_intensity(2.0f); });
    // The class name also proves that something was raised, and the message must be empty, not
    // merely ignored.
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}
} // namespace
} // namespace Nuvra::Testing
