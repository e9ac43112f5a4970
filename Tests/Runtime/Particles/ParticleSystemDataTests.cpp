// The component as data: construct defaults, the scaling modes' emitter
// transform, the clamps every transfer applies, older stored versions, and
// the stored form through all four reading paths.

#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nuvra::Testing
{
namespace
{
// Returns the bytes a system's Transfer produces with the plain binary writer. A failing Finish
// marks the test as failed, but the bytes are still returned, since EXPECT does not leave the
// helper.
dynamic_array<uint8_t> WriteSystem(ParticleSystem& system)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    system.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Reads bytes into an existing system with the given reader type. Success means more than the
// absence of a read error: the end position must equal the buffer size, so a Transfer that reads
// fewer fields than were written also fails. The flags have to suit the reader, as with
// kTransferSwapEndian for the swapped one.
template <class Reader> bool ReadSystem(const dynamic_array<uint8_t>& bytes, ParticleSystem& system, uint32_t flags)
{
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    system.Transfer(reader);
    const uint64_t end = reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError() && end == bytes.size();
}

// The order matters to the caller: the defaults test takes the first three entries to be the
// modules that start enabled. It is also the order in which the module nodes appear in the stored
// tree. The pointers refer into s, so they are good only while that system lives.
std::vector<ParticleSystemModule*> AllModules(ParticleSystem& s)
{
    return {&s.GetInitialModule(),         &s.GetShapeModule(),          &s.GetEmissionModule(),
            &s.GetSizeModule(),            &s.GetRotationModule(),       &s.GetColorModule(),
            &s.GetUVModule(),              &s.GetVelocityModule(),       &s.GetInheritVelocityModule(),
            &s.GetForceModule(),           &s.GetExternalForcesModule(), &s.GetClampVelocityModule(),
            &s.GetSizeBySpeedModule(),     &s.GetRotationBySpeedModule(), &s.GetColorBySpeedModule(),
            &s.GetCollisionModule(),       &s.GetSubModule()};
}

TEST_F(ParticleSystemTest, AFreshSystemHasTheConstructDefaults)
{
    ParticleSystem& system = MakeSystem("Fresh", false);
    const ParticleSystemSettings& settings = system.GetSettings();
    EXPECT_EQ(settings.lengthInSec, 5.0f);
    EXPECT_TRUE(settings.looping);
    EXPECT_EQ(settings.speed, 1.0f);
    EXPECT_EQ(settings.randomSeed, 0u);
    EXPECT_TRUE(settings.moveWithTransform);
    EXPECT_EQ(settings.scalingMode, kScalingLocal);
    EXPECT_TRUE(settings.playOnAwake);
    EXPECT_EQ(settings.startDelay.scalar, 0.0f);
    const std::vector<ParticleSystemModule*> modules = AllModules(system);
    // Indices 0 to 2 are the initial, shape and emission modules, so i < 3 is the expected enabled
    // flag for each entry.
    for (size_t i = 0; i < modules.size(); ++i)
        EXPECT_EQ(modules[i]->enabled, i < 3) << "module " << i << ": only initial, shape and emission start on";
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.GetState().restartOnPlay);
    EXPECT_EQ(system.GetUpdateListIndex(), -1);
    EXPECT_EQ(system.GetJobTimeStep(), 1.0f);
    EXPECT_EQ(system.GetParticles().GetReferenceCount(), 1);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 1000);
    EXPECT_EQ(system.GetShapeModule().type, kShapeConeBase);
    EXPECT_EQ(system.GetCollisionModule().m_Bounce.scalar, 1.0f);
    // All 32 bits of the mask are set, so no bit is filtered out by default.
    EXPECT_EQ(system.GetCollisionModule().collidesWith.m_Bits, 0xFFFFFFFFu);
}

// Each scaling mode splits the transform's scale differently between the emitter matrix, the shape
// and the rendered size. The parent scales by 2 and the child by (1, 3, 1), so the full scale is
// (2, 6, 2) and the child's own scale can be told apart from it on every axis.
TEST_F(ParticleSystemTest, ScalingModesGiveEmitterMatrixShapeScaleAndRenderScale)
{
    GameObject& parent = MakeObject("Parent");
    parent.GetTransform().SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    ParticleSystem& system = MakeSystem("Emitter", false);
    Transform& transform = TransformOf(system);
    transform.SetParent(&parent.GetTransform());
    // Local position and scale are set after parenting, so whatever SetParent does to them is
    // overwritten. A local x of 1 under a parent scale of 2 puts the emitter at world x 2, which
    // holds in every mode, including those whose matrix carries no scale.
    transform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    transform.SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));

    Matrix4x4f full;
    transform.GetLocalToWorldMatrixCached(full);
    const Matrix4x4f noScale = transform.GetLocalToWorldMatrixNoScale();
    // Built from the scale-free matrix plus the child's own scale, this leaves the parent's factor
    // of 2 out of the axes while keeping the position that factor produced.
    Matrix4x4f localScaled = noScale;
    localScaled.Scale(Vector3f(1.0f, 3.0f, 1.0f));
    struct Case
    {
        int32_t mode;
        const Matrix4x4f* matrix;
        Vector3f shapeScale;
        Vector3f renderScale;
    };
    // Hierarchy mode puts the full scale in the matrix and local mode only the child's own; both
    // leave the shape scale at 1. Shape mode keeps the matrix free of scale and hands (2, 6, 2) to
    // the shape, with particles rendered at scale 1. The value 7 matches no named mode here and
    // must behave like shape mode.
    const Case cases[] = {
        {kScalingHierarchy, &full, Vector3f(1, 1, 1), Vector3f(2, 6, 2)},
        {kScalingLocal, &localScaled, Vector3f(1, 1, 1), Vector3f(1, 3, 1)},
        {kScalingShape, &noScale, Vector3f(2, 6, 2), Vector3f(1, 1, 1)},
        {7, &noScale, Vector3f(2, 6, 2), Vector3f(1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        system.GetSettings().scalingMode = c.mode;
        const EmitterTransform emitter = system.GetEmitterTransform(transform);
        EXPECT_TRUE(CompareApproximately(emitter.matrix, *c.matrix, 1e-5f)) << c.mode;
        EXPECT_NEAR(emitter.matrix.GetPosition().x, 2.0f, 1e-5f) << "the parent's scale moves the child";
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR((&emitter.shapeScale.x)[axis], (&c.shapeScale.x)[axis], 1e-5f) << c.mode;
            EXPECT_NEAR((&emitter.renderScale.x)[axis], (&c.renderScale.x)[axis], 1e-5f) << c.mode;
        }
    }
}

// Each case puts a bad value straight into a system's fields, writes that system, reads the bytes
// into another one and checks the result there. Only the loaded system is examined, so the test
// does not tell whether the write or the read did the clamping.
TEST_F(ParticleSystemTest, EveryTransferClampsOutOfRangeSettings)
{
    struct Case
    {
        const char* what;
        std::function<void(ParticleSystem&)> store;
        std::function<void(ParticleSystem&)> check;
    };
    // Values beyond a limit move to that limit rather than back to the default: a length of 0
    // becomes 0.1 and 1e6 becomes 100000. NaN needs its own case because it compares false with
    // both limits; it has to end up at 0.1. Cycles also lose their fraction, so 2.7 becomes 2,
    // while 0.5 is held at 1.
    const Case cases[] = {
        {"lengthInSec 0", [](ParticleSystem& s) { s.GetSettings().lengthInSec = 0.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetSettings().lengthInSec, 0.1f); }},
        {"lengthInSec 1e6", [](ParticleSystem& s) { s.GetSettings().lengthInSec = 1e6f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetSettings().lengthInSec, 100000.0f); }},
        {"lengthInSec NaN", [](ParticleSystem& s) { s.GetSettings().lengthInSec = std::nanf(""); },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetSettings().lengthInSec, 0.1f); }},
        {"negative speed", [](ParticleSystem& s) { s.GetSettings().speed = -3.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetSettings().speed, 0.0f); }},
        {"negative start delay", [](ParticleSystem& s) { s.GetSettings().startDelay.scalar = -1.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetSettings().startDelay.scalar, 0.0f); }},
        {"startLifetime 0.01", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.scalar = 0.01f; },
         [](ParticleSystem& s) {
             EXPECT_EQ(s.GetInitialModule().startLifetime.scalar, 0.05f);
             // Clamping the scalar is not enough. Evaluate must give 0.05 as well, so whatever it
             // works from has to be rebuilt after the clamp, or it would still answer with 0.01.
             EXPECT_FLOAT_EQ(s.GetInitialModule().startLifetime.Evaluate(0.5f, 0.5f), 0.05f) << "forms rebuilt";
         }},
        {"initial disabled in a file", [](ParticleSystem& s) { s.GetInitialModule().enabled = false; },
         [](ParticleSystem& s) { EXPECT_TRUE(s.GetInitialModule().enabled); }},
        {"shape radius 0", [](ParticleSystem& s) { s.GetShapeModule().radius = 0.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetShapeModule().radius, 0.01f); }},
        {"shape angle 120", [](ParticleSystem& s) { s.GetShapeModule().angle = 120.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetShapeModule().angle, 90.0f); }},
        {"shape type 20", [](ParticleSystem& s) { s.GetShapeModule().type = 20; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetShapeModule().type, 14); }},
        {"shape arc 400", [](ParticleSystem& s) { s.GetShapeModule().arc = 400.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetShapeModule().arc, 360.0f); }},
        {"collision radiusScale 0", [](ParticleSystem& s) { s.GetCollisionModule().radiusScale = 0.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetCollisionModule().radiusScale, 0.01f); }},
        {"collision bounce 3", [](ParticleSystem& s) { s.GetCollisionModule().m_Bounce.scalar = 3.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetCollisionModule().m_Bounce.scalar, 2.0f); }},
        {"uv cycles 2.7", [](ParticleSystem& s) { s.GetUVModule().cycles = 2.7f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetUVModule().cycles, 2.0f); }},
        {"uv cycles 0.5", [](ParticleSystem& s) { s.GetUVModule().cycles = 0.5f; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetUVModule().cycles, 1.0f); }},
        {"uv tilesX 0", [](ParticleSystem& s) { s.GetUVModule().tilesX = 0; },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetUVModule().tilesX, 1); }},
        {"uv rowIndex 9 of 4 rows",
         [](ParticleSystem& s) {
             // The limit for rowIndex depends on another field: four rows have indices 0 to 3, so
             // 9 becomes 3. tilesY therefore has to be known before rowIndex is clamped.
             s.GetUVModule().tilesY = 4;
             s.GetUVModule().rowIndex = 9;
         },
         [](ParticleSystem& s) { EXPECT_EQ(s.GetUVModule().rowIndex, 3); }},
        {"clamp velocity dampen 2 and negative limit",
         [](ParticleSystem& s) {
             s.GetClampVelocityModule().dampen = 2.0f;
             s.GetClampVelocityModule().magnitude.scalar = -1.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(s.GetClampVelocityModule().dampen, 1.0f);
             EXPECT_EQ(s.GetClampVelocityModule().magnitude.scalar, 0.0f);
         }},
        {"colour by speed range (2, 2)", [](ParticleSystem& s) { s.GetColorBySpeedModule().range = Vector2f(2, 2); },
         [](ParticleSystem& s) {
             // An empty range is opened by 0.001 so that x stays below y. In this case x gives
             // way: (2, 2) becomes (1.999, 2).
             EXPECT_EQ(s.GetColorBySpeedModule().range.x, 1.999f);
             EXPECT_EQ(s.GetColorBySpeedModule().range.y, 2.0f);
         }},
        {"rotation by speed range (3, 2)",
         [](ParticleSystem& s) { s.GetRotationBySpeedModule().range = Vector2f(3, 2); },
         [](ParticleSystem& s) {
             // In this inverted range it is y that moves: x keeps its 3 and y is raised from 2 to
             // 3.001.
             EXPECT_EQ(s.GetRotationBySpeedModule().range.x, 3.0f);
             EXPECT_EQ(s.GetRotationBySpeedModule().range.y, 3.001f);
         }},
        {"size by speed range (5, 5)", [](ParticleSystem& s) { s.GetSizeBySpeedModule().range = Vector2f(5, 5); },
         [](ParticleSystem& s) {
             EXPECT_EQ(s.GetSizeBySpeedModule().range.x, 4.999f);
             EXPECT_EQ(s.GetSizeBySpeedModule().range.y, 5.0f);
         }},
        {"inverted burst range",
         [](ParticleSystem& s) {
             EmissionModule& emission = s.GetEmissionModule();
             // The burst count is set to 1 so that entry 0 is a burst in use. Its maximum of 10
             // lies below its minimum of 20 and is raised to 20, and its negative time becomes 0.
             emission.m_BurstCount = 1;
             emission.burstMinCount[0] = 20;
             emission.burstMaxCount[0] = 10;
             emission.burstTime[0] = -1.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(s.GetEmissionModule().burstMaxCount[0], 20);
             EXPECT_EQ(s.GetEmissionModule().burstTime[0], 0.0f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleSystem& stored = MakeLoose();
        c.store(stored);
        const dynamic_array<uint8_t> bytes = WriteSystem(stored);
        // A second system is needed because the first already holds the bad value; what is checked
        // here can only have come from the bytes or from the defaults.
        ParticleSystem& loaded = MakeLoose();
        ASSERT_TRUE(ReadSystem<BinaryStreamReader>(bytes, loaded, kTransferNoFlags));
        c.check(loaded);
        // This flag must be set after every load, whichever setting the case changed.
        EXPECT_TRUE(loaded.GetState().proceduralSuspended);
    }
}

// Version-1 layouts of the parts that changed since.
struct OldInitialModule
{
    // The name is that of the current module, not of this struct, so the stored tree can pass for
    // data of the real type. The other old layouts do the same.
    static constexpr const char* kTypeName = "InitialModule";
    bool enabled = true;
    // Version 1 kept this as a single number in the initial module. On reading, it has to move
    // into the separate inherit velocity module.
    float inheritVelocity = 0.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        // A bool takes one byte, so padding follows it and the next field starts on an aligned
        // offset.
        transfer.Align();
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    }
};
struct OldShapeModule
{
    static constexpr const char* kTypeName = "ShapeModule";
    bool enabled = true;
    int32_t type = kShapeConeBase;
    // Stored as false on purpose: together with the cone base type above, the reader must still
    // turn it into true.
    bool randomDirection = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }
};
struct OldEmissionModule
{
    static constexpr const char* kTypeName = "EmissionModule";
    bool enabled = true;
    // There is one count for the burst, with no minimum and maximum pair. The value 7 is expected
    // back in burstMaxCount[0].
    uint16_t cnt0 = 7;
    uint8_t burstCount = 1;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(cnt0, "cnt0");
        transfer.Transfer(burstCount, "m_BurstCount");
        transfer.Align();
    }
};
struct OldCollisionModule
{
    static constexpr const char* kTypeName = "CollisionModule";
    bool enabled = false;
    // A plain float here, whereas the current module keeps its dampen in m_Dampen, whose scalar
    // must receive the 0.3.
    float dampen = 0.3f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }
};
// Holds only the fields whose old form matters to the test, which suits the guided read, since
// that goes by the stored tree. The system and each module set version 1 on their own, so every
// part can be recognised as old by itself. startDelay is a bare float that has to become a
// scalar-state value.
struct OldParticleSystem
{
    float lengthInSec = 2.0f;
    float startDelay = 0.5f;
    OldInitialModule initial;
    OldShapeModule shape;
    OldEmissionModule emission;
    OldCollisionModule collision;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(initial, "InitialModule");
        transfer.Transfer(shape, "ShapeModule");
        transfer.Transfer(emission, "EmissionModule");
        transfer.Transfer(collision, "CollisionModule");
    }
};

TEST_F(ParticleSystemTest, VersionOneDataIsReadTheOldWay)
{
    // The two passes take both branches of the conversion. A value of 0.5 switches the inherit
    // velocity module on in initial mode with scalar 0.5. A value of 0 leaves it off, and its
    // scalar stays at 1 instead of taking the stored 0.
    for (float inherit : {0.5f, 0.0f})
    {
        SCOPED_TRACE(inherit);
        OldParticleSystem old;
        old.initial.inheritVelocity = inherit;
        const StoredData stored = StoreWithTree(old, "ParticleSystem");
        ParticleSystem& system = MakeLoose();
        // Starting from local mode shows that the switch to shape mode comes from the read,
        // because the old data has no scalingMode field.
        system.GetSettings().scalingMode = kScalingLocal;
        ASSERT_TRUE(ReadGuided(stored, system, "ParticleSystem"));

        EXPECT_EQ(system.GetSettings().lengthInSec, 2.0f);
        EXPECT_EQ(system.GetSettings().startDelay.scalar, 0.5f);
        EXPECT_EQ(system.GetSettings().startDelay.minMaxState, kMinMaxScalar);
        EXPECT_EQ(system.GetSettings().scalingMode, kScalingShape) << "older data scales by shape";
        EXPECT_TRUE(system.GetState().transformChanged);
        const InheritVelocityModule& module = system.GetInheritVelocityModule();
        if (inherit > 0.0f)
        {
            EXPECT_TRUE(module.enabled);
            EXPECT_EQ(module.m_Mode, InheritVelocityModule::kInitial);
            EXPECT_EQ(module.m_Curve.minMaxState, kMinMaxScalar);
            EXPECT_EQ(module.m_Curve.scalar, 0.5f);
        }
        else
        {
            EXPECT_FALSE(module.enabled);
            EXPECT_EQ(module.m_Curve.scalar, 1.0f);
        }
        EXPECT_TRUE(system.GetShapeModule().randomDirection) << "old cone bases tilt at random";
        EXPECT_EQ(system.GetEmissionModule().burstMaxCount[0], 7) << "one count per burst";
        EXPECT_FLOAT_EQ(system.GetCollisionModule().m_Dampen.scalar, 0.3f);
    }
}

// Changes something in the settings and in each of the seventeen modules, so a module that is
// skipped or read from the wrong place is unlikely to go unnoticed. A field left at its default
// would prove little, since a fresh copy already holds that value.
void ConfigureEverything(ParticleSystem& s)
{
    ParticleSystemSettings& settings = s.GetSettings();
    settings.lengthInSec = 3.5f;
    settings.randomSeed = 77;
    settings.looping = false;
    settings.prewarm = true;
    settings.moveWithTransform = false;
    settings.scalingMode = kScalingHierarchy;
    settings.startDelay.minMaxState = kMinMaxTwoScalars;
    InitialModule& initial = s.GetInitialModule();
    initial.startColor.minMaxState = kMinMaxGradientTwoColors;
    initial.startColor.minColor = ColorRGBA32(1, 2, 3, 4);
    // All four channels differ, so a mix-up in their order would show in the comparison.
    initial.startColor.maxColor = ColorRGBA32(250, 128, 7, 200);
    initial.startColor.maxGradient.m_Keys[1] = ColorRGBA32(9, 8, 7, 6);
    initial.startSpeed.minMaxState = kMinMaxTwoCurves;
    AnimationCurve::Keyframe keys[3] = {AnimationCurve::Keyframe(0.0f, 1.0f), AnimationCurve::Keyframe(0.5f, 3.0f),
                                        AnimationCurve::Keyframe(1.0f, -1.0f)};
    initial.startSpeed.maxCurve.Assign(keys, keys + 3);
    // The scalar multiplies the curve. The maximum curve has the value 3 at time 0.5, so
    // evaluating it there must give 3 * 4 = 12, which is checked on every copy.
    initial.startSpeed.SetScalar(4.0f);
    initial.maxNumParticles = 321;
    initial.rotation3D = true;
    s.GetShapeModule().type = kShapeBox;
    s.GetShapeModule().boxY = 2.5f;
    s.GetShapeModule().randomDirection = true;
    // Two bursts are needed for entry 1, filled in below, to be in use.
    s.GetEmissionModule().m_BurstCount = 2;
    s.GetEmissionModule().burstTime[1] = 1.25f;
    s.GetEmissionModule().burstMaxCount[1] = 40;
    s.GetSizeModule().enabled = true;
    s.GetRotationModule().separateAxes = true;
    s.GetColorModule().gradient.maxColor = ColorRGBA32(10, 20, 30, 40);
    s.GetUVModule().tilesX = 4;
    s.GetVelocityModule().inWorldSpace = true;
    s.GetInheritVelocityModule().m_Mode = InheritVelocityModule::kCurrent;
    s.GetForceModule().randomizePerFrame = true;
    s.GetExternalForcesModule().multiplier = -2.0f;
    s.GetClampVelocityModule().separateAxis = true;
    s.GetClampVelocityModule().dampen = 0.25f;
    // This range and the two after it run from low to high with a gap well above 0.001, so the
    // range clamps leave them alone.
    s.GetSizeBySpeedModule().range = Vector2f(1.0f, 4.0f);
    s.GetRotationBySpeedModule().range = Vector2f(0.5f, 2.0f);
    s.GetColorBySpeedModule().range = Vector2f(-1.0f, 1.0f);
    s.GetCollisionModule().type = CollisionModule::kWorld;
    // The bit pattern is not the same when its bytes are reversed: it would read 0x0FF0F000, so a
    // missed byte swap is caught.
    s.GetCollisionModule().collidesWith.m_Bits = 0x00F0F00Fu;
    s.GetCollisionModule().voxelSize = 0.75f;
    s.GetSubModule().enabled = true;
}

TEST_F(ParticleSystemTest, TheStoredFormRoundTripsThroughEveryReader)
{
    ParticleSystem& original = MakeLoose();
    ConfigureEverything(original);
    const dynamic_array<uint8_t> bytes = WriteSystem(original);

    // Writes the copy out again and compares all its bytes with the original's. That alone would
    // miss a field which Transfer leaves out, as it would be absent from both sides, so some
    // fields are also checked directly.
    auto expectSame = [&](ParticleSystem& copy, const char* path)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(ToVector(WriteSystem(copy)), ToVector(bytes));
        EXPECT_EQ(copy.GetInitialModule().startColor.maxColor, ColorRGBA32(250, 128, 7, 200));
        EXPECT_EQ(copy.GetInitialModule().startColor.maxGradient.m_Keys[1], ColorRGBA32(9, 8, 7, 6));
        EXPECT_EQ(copy.GetInitialModule().startSpeed.maxCurve.GetKeyCount(), 3);
        // Three keys make two segments. This flag and the Evaluate result below show that the
        // curve is ready for use after loading, not merely that its keys came back.
        EXPECT_TRUE(copy.GetInitialModule().startSpeed.hasTwoSegmentForm);
        EXPECT_FLOAT_EQ(copy.GetInitialModule().startSpeed.Evaluate(0.5f, 1.0f), 12.0f);
        EXPECT_EQ(copy.GetCollisionModule().collidesWith.m_Bits, 0x00F0F00Fu);
    };

    ParticleSystem& plain = MakeLoose();
    ASSERT_TRUE(ReadSystem<BinaryStreamReader>(bytes, plain, kTransferNoFlags));
    expectSame(plain, "plain reader");

    // The swap works in place, so it is done on a copy; bytes stays as it was for the comparisons
    // and for the guided read.
    dynamic_array<uint8_t> swapped = bytes;
    const TypeTree tree = GenerateTree(original, "ParticleSystem");
    // The returned size must cover the whole buffer. If it fell short, the tree would not describe
    // every byte and the tail would be left unswapped.
    ASSERT_EQ(SwapDataThroughTree(tree, swapped), swapped.size());
    ParticleSystem& fromSwapped = MakeLoose();
    ASSERT_TRUE(ReadSystem<SwappedBinaryStreamReader>(swapped, fromSwapped, kTransferSwapEndian));
    // The copy is written out with the ordinary writer, so it is compared with the unswapped
    // bytes.
    expectSame(fromSwapped, "byte-swapped reader");

    StoredData stored;
    // Tree and bytes describe the same layout here, so the guided read has nothing to convert,
    // unlike in the version 1 test.
    stored.m_Tree = tree;
    stored.m_Bytes = bytes;
    ParticleSystem& guided = MakeLoose();
    ASSERT_TRUE(ReadGuided(stored, guided, "ParticleSystem"));
    expectSame(guided, "guided reader");

    // The tree names the seventeen module nodes in order.
    std::vector<std::string> moduleNodes;
    // A line is kept if it starts with depth 1 and contains a word ending in Module followed by a
    // space. The name is the text from index 2 up to the next space: in "1 InitialModule " that
    // space is at index 15, which gives 13 characters.
    for (const std::string& line : DescribeTree(tree))
        if (line.rfind("1 ", 0) == 0 && line.find("Module ") != std::string::npos)
            moduleNodes.push_back(line.substr(2, line.find(' ', 2) - 2));
    // The sequence is part of the stored form. The plain reader is given no tree, so moving a
    // module would make it read another module's bytes.
    EXPECT_EQ(moduleNodes, (std::vector<std::string>{"InitialModule", "ShapeModule", "EmissionModule", "SizeModule",
                                                     "RotationModule", "ColorModule", "UVModule", "VelocityModule",
                                                     "InheritVelocityModule", "ForceModule", "ExternalForcesModule",
                                                     "ClampVelocityModule", "SizeBySpeedModule", "RotationBySpeedModule",
                                                     "ColorBySpeedModule", "CollisionModule", "SubModule"}));
}
} // namespace
} // namespace Nuvra::Testing
