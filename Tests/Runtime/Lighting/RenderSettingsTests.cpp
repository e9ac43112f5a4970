// Render settings: older stored data, fog vectors and keywords, the ambient
// probe, the consistency clamps, the fog density factor, the sun, the
// default spot cookie and the active-scene callback registration.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Testing
{
namespace
{
// Runs a real RenderSettings object through its setters, guided reads of stored data,
// CheckConsistency, Apply and UpdateAmbientProbe, then compares getters, builtin shader vectors
// and global keywords with expected values. The fixture puts one settings object in the manager
// table for the length of a test, and tests that need untouched values build another with Make.
// Older data takes a longer path: StoredRenderSettings is written with its type tree by
// StoreWithTree, and ReadGuidedInto reads it into a fresh object. The class callback, the manager
// slot and the builtin resource query are global state, so whatever changes them has to put them
// back.
class RenderSettingsTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        // The class set-up the player runs at start-up: field renames and
        // the active-scene callback.
        RenderSettings::InitializeClass();
        // Vector looks parameters up by name, so the tables are built before a test body runs.
        BuildBuiltinParamTables();
        m_Settings = Make();
        SetManagerInTable(kRenderSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        // The table holds a raw pointer, so the slot is emptied before the base fixture tears
        // down.
        SetManagerInTable(kRenderSettingsIndex, nullptr);
        // Pairs with InitializeClass in SetUp, which runs again for the next test.
        RenderSettings::CleanupClass();
        LightingTest::TearDown();
    }

    // Gives a settings object with default values and records its instance ID in m_Objects. The
    // default spot cookie is chosen while the object is being made, so a builtin resource query
    // has to be installed before this call.
    RenderSettings* Make()
    {
        auto* settings =
            static_cast<RenderSettings*>(ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->ResetToDefaults();
        m_Objects.push_back(settings->GetInstanceID());
        return settings;
    }

    // Returns a copy of what the settings pushed to the device, so a later setter does not alter a
    // value a test already holds.
    static Vector4f Vector(const char* name)
    {
        return GetGfxDevice().GetBuiltinParamValues().m_Vectors[FindBuiltinVector(name)];
    }
    // Asks the global keyword set, which the fog setters are expected to change.
    static bool Keyword(const char* name)
    {
        return GlobalShaderState::Get().m_Keywords.IsEnabled(ShaderKeywordMap::Create(name));
    }

    RenderSettings* m_Settings = nullptr;
};

// Render settings as older writers stored them: the ambient colours they
// had, the mode, the intensity and the reflection intensity.
struct StoredRenderSettings
{
    // Goes together with m_WithColors: version 1 data has the single colour, while the version 4
    // and 5 cases turn m_WithColors on as well.
    int m_Version = 1;
    // The name is data, so one struct can write the single colour under either old name.
    const char* m_AmbientName = "m_AmbientLight";
    bool m_WithColors = false;
    ColorRGBA m_Ambient{0.3f, 0.4f, 0.5f, 1.0f};
    // Sky, equator and ground each have 0.9 in a different channel, so a comparison shows which of
    // them was read.
    ColorRGBA m_Sky{0.9f, 0.1f, 0.1f, 1.0f};
    ColorRGBA m_Equator{0.1f, 0.9f, 0.1f, 1.0f};
    ColorRGBA m_Ground{0.1f, 0.1f, 0.9f, 1.0f};
    // 0.5 changes visibly under the linear to gamma conversion (to about 0.735), so a skipped or
    // unwanted conversion shows up.
    float m_Intensity = 0.5f;
    int32_t m_Mode = 0;
    float m_ReflectionIntensity = 0.5f;
    // Fixes the field names and layout of the stored data. The guided reader matches fields by
    // these names, so they have to stay spelled as the old data had them.
    template <class T> void Transfer(T& transfer)
    {
        // The stored version is what selects the conversion on reading, so it is set before the
        // fields.
        transfer.SetVersion(m_Version);
        if (m_WithColors)
        {
            transfer.Transfer(m_Sky, "m_AmbientSkyColor");
            transfer.Transfer(m_Equator, "m_AmbientEquatorColor");
            transfer.Transfer(m_Ground, "m_AmbientGroundColor");
            transfer.Transfer(m_Intensity, "m_AmbientIntensity");
            transfer.Transfer(m_Mode, "m_AmbientMode");
            transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
        }
        else
        {
            transfer.Transfer(m_Ambient, m_AmbientName);
        }
    }
};

// Reads by the type tree stored with the data instead of the current layout. The provider works on
// data.m_Bytes, so data has to live until the return; a temporary passed in the call does.
void ReadGuidedInto(const StoredData& data, RenderSettings& settings)
{
    MemoryCacheReader provider(data.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
    settings.VirtualTransferGuidedRead(reader);
    // Closed here because the provider is a local of this function and must not be used after it.
    reader.GetCachedReader().Close();
}

// Compares without tolerance: the reads move colours and do not compute with them, so each float
// must come back exactly.
bool SameColor(const ColorRGBA& a, const ColorRGBA& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// One query that knows a "Soft.psd" texture, for the default spot cookie.
class SoftCookieQuery : public BuiltinResourceQuery
{
public:
    // Installs itself as the global query and remembers the one before it, which the destructor
    // puts back. Two of these therefore have to be nested or follow one another, with the inner
    // one destroyed first.
    explicit SoftCookieQuery(Object* cookie) : m_Cookie(cookie) { m_Previous = SetBuiltinResourceQuery(this); }
    ~SoftCookieQuery() override { SetBuiltinResourceQuery(m_Previous); }
    // Any other class or name gets null and is not passed on to m_Previous, so other builtin
    // resources are not found through this query while it is installed.
    Object* GetResource(int32_t classID, const char* name) override
    {
        return classID == ClassIDs::Texture2D && std::string(name) == "Soft.psd" ? m_Cookie : nullptr;
    }

private:
    // Null is allowed and stands for a build without the soft texture.
    Object* m_Cookie;
    BuiltinResourceQuery* m_Previous;
};

// Does nothing. It only needs an address different from OnActiveSceneChanged, to fill callback
// slots and be removed again.
void DummyActiveSceneCallback(RuntimeScene*, RuntimeScene*) {}
} // namespace

TEST_F(RenderSettingsTest, OlderStoredAmbientDataReadsWithTheCurrentMeaning)
{
    // Version 1 kept one ambient colour, under either of two names.
    for (const char* name : {"m_AmbientLight", "m_Ambient"})
    {
        SCOPED_TRACE(name);
        StoredRenderSettings stored;
        stored.m_AmbientName = name;
        // A new object for each name, so colours from the previous pass cannot satisfy the checks.
        RenderSettings* settings = Make();
        ReadGuidedInto(StoreWithTree(stored, "RenderSettings"), *settings);
        // Version 1 data stores no mode, so flat has to come from the conversion.
        EXPECT_EQ(settings->GetAmbientMode(), kAmbientFlat);
        EXPECT_TRUE(SameColor(settings->GetAmbientSkyColor(), stored.m_Ambient));
        EXPECT_TRUE(SameColor(settings->GetAmbientEquatorColor(), stored.m_Ambient));
        EXPECT_TRUE(SameColor(settings->GetAmbientGroundColor(), stored.m_Ambient));
    }

    // Version 4 in flat mode: the equator colour was the one in use.
    StoredRenderSettings flat;
    flat.m_Version = 4;
    flat.m_WithColors = true;
    flat.m_Mode = kAmbientFlat;
    RenderSettings* settings = Make();
    ReadGuidedInto(StoreWithTree(flat, "RenderSettings"), *settings);
    // Flat mode now takes its colour from the sky, so the stored equator (0.1, 0.9, 0.1) must
    // arrive there in place of the stored sky (0.9, 0.1, 0.1).
    EXPECT_TRUE(SameColor(settings->GetAmbientSkyColor(), flat.m_Equator));

    // Version 5: intensities were linear values.
    const float converted = 1.055f * std::pow(0.5f, 0.41666666f) - 0.055f;
    struct Case
    {
        int32_t m_Space;
        float m_Ambient;
    };
    // The ambient intensity is converted in linear colour space and stays 0.5 in gamma space,
    // while the reflection intensity is converted in both.
    for (const Case& test : {Case{kLinearColorSpace, converted}, Case{kGammaColorSpace, 0.5f}})
    {
        SCOPED_TRACE(test.m_Space);
        // Set before the read, because the expected ambient intensity depends on the colour space.
        ScopedColorSpace space(static_cast<ColorSpace>(test.m_Space));
        StoredRenderSettings five;
        five.m_Version = 5;
        five.m_WithColors = true;
        RenderSettings* read = Make();
        ReadGuidedInto(StoreWithTree(five, "RenderSettings"), *read);
        EXPECT_NEAR(read->GetAmbientIntensity(), test.m_Ambient, 1e-6f);
        EXPECT_NEAR(read->GetReflectionIntensity(), converted, 1e-6f);
    }
    // Checks the test's own formula against a fixed number: 0.5 to the power 0.41666666 is about
    // 0.749, times 1.055 less 0.055 gives about 0.735.
    EXPECT_NEAR(converted, 0.735f, 0.001f);
}

TEST_F(RenderSettingsTest, FogVectorsAndKeywordsFollowTheModeInUse)
{
    ScopedRecordingDevice device;
    const float d = 0.02f;
    struct Case
    {
        const char* m_Name;
        bool m_Enabled;
        int32_t m_Mode;
        float m_Start, m_End;
        // With fog on, x and y are the density times a constant in each mode. In linear mode z is
        // -1 / (end - start) and w is end / (end - start): a range of 10 to 20 gives -0.1 and 2. A
        // range as small as 0.00005 gives 0 for both instead of huge values, and exponential mode
        // leaves them 0.
        Vector4f m_Params;
        // Holds start, end and density in x, y and z. With fog off the shader gets 10000, 20000
        // and 0 although the settings still hold 10, 20 and 0.02.
        Vector4f m_StartEndDensity;
        const char* m_Keyword;
    };
    // The order matters: keywords are global and carry over, so the exponential case also proves
    // that FOG_LINEAR was switched off, and the disabled case that FOG_EXP was.
    const Case cases[] = {
        {"linear, empty range", true, kFogLinear, 10.0f, 10.00005f,
         Vector4f(d * 1.2011224f, d * 1.4426950f, 0.0f, 0.0f), Vector4f(10.0f, 10.00005f, d, 0), "FOG_LINEAR"},
        {"linear", true, kFogLinear, 10.0f, 20.0f, Vector4f(d * 1.2011224f, d * 1.4426950f, -0.1f, 2.0f),
         Vector4f(10.0f, 20.0f, d, 0), "FOG_LINEAR"},
        {"exponential", true, kFogExp, 10.0f, 20.0f, Vector4f(d * 1.2011224f, d * 1.4426950f, 0.0f, 0.0f),
         Vector4f(10.0f, 20.0f, d, 0), "FOG_EXP"},
        {"disabled", false, kFogLinear, 10.0f, 20.0f, Vector4f(0, 0, 0, 0), Vector4f(10000.0f, 20000.0f, 0.0f, 0),
         nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        m_Settings->SetFogMode(test.m_Mode);
        m_Settings->SetFogDensity(d);
        m_Settings->SetLinearFogRange(test.m_Start, test.m_End);
        m_Settings->SetFogEnabled(test.m_Enabled);
        // Nothing calls Apply in between, so the setters themselves must have updated the device.
        const Vector4f params = Vector("nuvra_FogParams");
        EXPECT_FLOAT_EQ(params.x, test.m_Params.x);
        EXPECT_FLOAT_EQ(params.y, test.m_Params.y);
        EXPECT_FLOAT_EQ(params.z, test.m_Params.z);
        EXPECT_FLOAT_EQ(params.w, test.m_Params.w);
        EXPECT_EQ(Vector("nuvra_FogStart").w, test.m_StartEndDensity.x);
        EXPECT_EQ(Vector("nuvra_FogEnd").x, test.m_StartEndDensity.y);
        EXPECT_EQ(Vector("nuvra_FogDensity").y, test.m_StartEndDensity.z);
        // Whole names are compared, so with FOG_EXP expected FOG_EXP2 has to be off.
        for (const char* keyword : {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
            EXPECT_EQ(Keyword(keyword), test.m_Keyword != nullptr && std::string(keyword) == test.m_Keyword) << keyword;
        // The stored mode stays what it was, also while fog is off.
        EXPECT_EQ(m_Settings->GetFogMode(), test.m_Mode);
    }
}

TEST_F(RenderSettingsTest, TheFogColourIsLinearisedOnlyInLinearColourSpace)
{
    ScopedRecordingDevice device;
    for (int32_t space : {kGammaColorSpace, kLinearColorSpace})
    {
        ScopedColorSpace colour(static_cast<ColorSpace>(space));
        // The same colour is set in both passes, so the setter has to push it again even when it
        // equals the stored one.
        m_Settings->SetFogColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.25f));
        const Vector4f fog = Vector("nuvra_FogColor");
        // In linear space 0.5 becomes about 0.214. Alpha is no colour and stays 0.25 in both
        // spaces.
        EXPECT_FLOAT_EQ(fog.x, space == kLinearColorSpace ? GammaToLinearSpace(0.5f) : 0.5f);
        EXPECT_EQ(fog.w, 0.25f);
    }
}

TEST_F(RenderSettingsTest, FlatAndSkyboxWithoutAMaterialGiveTheSameFlatProbe)
{
    const ColorRGBA sky(0.6f, 0.4f, 0.2f, 1.0f);
    // The three colours differ, so the expected values below can come from the sky colour alone.
    m_Settings->SetAmbientColors(sky, ColorRGBA(0.1f, 0.2f, 0.3f, 1.0f), ColorRGBA(0.9f, 0.8f, 0.7f, 1.0f));
    m_Settings->SetAmbientMode(kAmbientSkybox);
    m_Settings->UpdateAmbientProbe();
    // A copy, taken before the mode changes and the probe is computed again.
    const SphericalHarmonicsL2 skybox = m_Settings->GetAmbientProbeInUse();
    m_Settings->SetAmbientMode(kAmbientFlat);
    m_Settings->UpdateAmbientProbe();
    EXPECT_EQ(m_Settings->GetAmbientProbeInUse(), skybox);
    // A flat probe has just the constant term of each channel, which holds the linear value of the
    // sky colour; the other eight coefficients are 0.
    const float linear[3] = {GammaToLinearSpace(0.6f), GammaToLinearSpace(0.4f), GammaToLinearSpace(0.2f)};
    for (int channel = 0; channel < 3; ++channel)
        for (int c = 0; c < 9; ++c)
            EXPECT_FLOAT_EQ(skybox.Get(channel, c), c == 0 ? linear[channel] : 0.0f) << channel << " " << c;

    // Trilight with three equal colours is flat too.
    m_Settings->SetAmbientColors(sky, sky, sky);
    m_Settings->SetAmbientMode(kAmbientTrilight);
    m_Settings->UpdateAmbientProbe();
    EXPECT_EQ(m_Settings->GetAmbientProbeInUse(), skybox);

    // Custom mode uses the stored probe as it is.
    SphericalHarmonicsL2 stored;
    // No coefficient of the flat probe is 3, so the comparison fails if the flat one is still in
    // use.
    stored.m_Coefficients[5] = 3.0f;
    m_Settings->SetStoredAmbientProbe(stored);
    m_Settings->SetAmbientMode(kAmbientCustom);
    m_Settings->UpdateAmbientProbe();
    EXPECT_EQ(m_Settings->GetAmbientProbeInUse(), stored);
}

TEST_F(RenderSettingsTest, TheConsistencyCheckClampsOutOfRangeValues)
{
    struct Case
    {
        int32_t m_Bounces;
        int32_t m_Resolution;
        int32_t m_ExpectedBounces;
        int32_t m_ExpectedResolution;
    };
    // Bounces are kept within 1 to 5, so 0 becomes 1 and 9 becomes 5. The resolution has a lower
    // limit of 2, which catches 1 as well as -4, while 128 passes unchanged.
    for (const Case& test : {Case{0, 1, 1, 2}, Case{9, 128, 5, 128}, Case{3, -4, 3, 2}})
    {
        m_Settings->SetReflectionBounces(test.m_Bounces);
        m_Settings->SetDefaultReflectionResolution(test.m_Resolution);
        m_Settings->SetFogDensity(4.0f);
        // The end lies before the start, so the check moves it to just past the start: 50 + 0.01.
        m_Settings->SetLinearFogRange(50.0f, 20.0f);
        m_Settings->CheckConsistency();
        EXPECT_EQ(m_Settings->GetReflectionBounces(), test.m_ExpectedBounces);
        EXPECT_EQ(m_Settings->GetDefaultReflectionResolution(), test.m_ExpectedResolution);
        EXPECT_EQ(m_Settings->GetFogDensity(), 1.0f);
        EXPECT_EQ(m_Settings->GetLinearFogEnd(), 50.0f + 0.01f);
    }
}

TEST_F(RenderSettingsTest, TheFogDensityFactorIsZeroWithoutFogAndGrowsWithDistance)
{
    m_Settings->SetFogDensity(0.01f);
    // Fog is still off here, so the distance does not count.
    EXPECT_EQ(m_Settings->GetFogDensityFactor(100.0f), 0.0f);
    m_Settings->SetFogEnabled(true);
    EXPECT_EQ(m_Settings->GetFogDensityFactor(0.0f), 0.0f);
    // Density times distance is 0.01 * 100 = 1, which gives 1 - 1/e, about 0.632.
    EXPECT_FLOAT_EQ(m_Settings->GetFogDensityFactor(100.0f), 1.0f - std::exp(-1.0f));
}

TEST_F(RenderSettingsTest, AnUnresolvableSunFallsBackToTheMainDirectionalLight)
{
    EXPECT_EQ(m_Settings->GetSun(), nullptr);
    Light& lamp = MakeLight("Lamp");
    lamp.SetType(kLightDirectional);
    m_Settings->SetSun(&lamp);
    EXPECT_EQ(m_Settings->GetSun(), &lamp);
    Light& other = MakeLight("Other");
    other.SetType(kLightDirectional);
    // Makes this light brighter than the lamp, so the fallback has one clear answer.
    other.SetIntensity(3.0f);
    // A sun that no longer exists: the brightest directional light stands in.
    Light& gone = MakeLight("Gone");
    m_Settings->SetSun(&gone);
    // The light goes with its game object, so the reference gone must not be used after this line;
    // the settings are left with a sun that does not resolve.
    DestroyObjectChecked(gone.GetGameObjectPtr(), true);
    EXPECT_EQ(m_Settings->GetSun(), &other);
}

TEST_F(RenderSettingsTest, TheDefaultSpotCookieIsTheBuiltinSoftTextureWhenThereIsOne)
{
    {
        // Its scope ends before the next query is installed, so each restores the right
        // predecessor.
        SoftCookieQuery none(nullptr);
        m_Settings->Apply();
        EXPECT_EQ(m_Settings->GetSpotCookie(), nullptr);
    }
    TestCookie& soft = MakeCookie(kTexDim2D, 32, 32);
    SoftCookieQuery query(&soft);
    RenderSettings* fresh = Make();
    EXPECT_EQ(fresh->GetSpotCookieInstanceID(), soft.GetInstanceID());
    // A cookie that cannot be loaded is replaced when the settings apply.
    m_Settings->Apply();
    // These settings were made in SetUp, before the query existed, so the cookie can only come
    // from Apply.
    EXPECT_EQ(m_Settings->GetSpotCookieInstanceID(), soft.GetInstanceID());
}

TEST_F(RenderSettingsTest, AFullActiveSceneCallbackArrayRefusesTheRegistrationWithAnError)
{
    // SetUp has already registered OnActiveSceneChanged here, so the loop below fills the slots
    // that remain.
    auto& callbacks = GetGlobalCallbacks().m_ActiveSceneChanged;
    while (callbacks.GetCount() < CallbackArray<void(RuntimeScene*, RuntimeScene*)>::kMaxCallback)
        callbacks.Register(&DummyActiveSceneCallback);
    {
        LogCapture log;
        // A second registration meets the full array and must end in a logged error.
        RenderSettings::InitializeClass();
        bool reported = false;
        for (const auto& entry : log.Entries())
            reported |= entry.m_Message == "Callback registration failed. Increase kMaxCallback.";
        EXPECT_TRUE(reported);
    }
    // The array outlives the test, and left full it would refuse the registration in the next
    // SetUp.
    while (callbacks.Contains(&DummyActiveSceneCallback))
        callbacks.Unregister(&DummyActiveSceneCallback);
    // The entry made in SetUp has to survive both the refused registration and the removal of the
    // dummies.
    EXPECT_TRUE(callbacks.Contains(&RenderSettings::OnActiveSceneChanged));
}
} // namespace Nuvra::Testing
