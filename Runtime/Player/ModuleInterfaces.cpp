/*
 * Holds the pointers through which the rest of the engine reaches optional modules, together with
 * small platform, graphics device and geometry helpers. A module's setter stores a pointer and its
 * getter hands the same one back, so callers must expect null. Graphics device events pass through
 * one dispatcher, which records the device type before it runs the registered callbacks. The
 * segment helpers work on axis-aligned bounds only and keep no state.
 */
#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/PlayerSettings.h"

#include <cmath>

namespace Nuvra
{
namespace
{
// One pointer per interface: null until the module registers, null again
// after its clean-up. Main thread only, like the modules' start-up.
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IEnlighten* s_EnlightenRuntime = nullptr;
IPhysics2D* s_Physics2DModule = nullptr;
IPhysics* s_PhysicsModule = nullptr;
TextRendering::ITextRendering* s_TextRenderingModule = nullptr;
IRaycast* s_PhysXRaycast = nullptr;
IAudio* s_AudioModule = nullptr;
IParticleSystem* s_ParticlesModule = nullptr;
IVRDevice* s_VRDevice = nullptr;

// Stays -1 until the first initialize event is dispatched.
int32_t s_CurrentGfxDeviceType = -1;

// The language value is the index, so the order is fixed: 0 gives "af", 10 gives "en" and 39 gives
// "vi".
constexpr const char* kSystemLanguageCodes[] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
    "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",
};
constexpr float kSmallestReciprocalArgument = 0.00001f;
constexpr double kIdleWaitSeconds = 0.01;
} // namespace

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
// The setters here store the bare pointer and take no ownership: the registered object must
// outlive its registration, and passing null ends it.
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { s_AnimationStateNetworkProvider = provider; }
IEnlighten* GetEnlightenRuntime() { return s_EnlightenRuntime; }
void SetEnlightenRuntime(IEnlighten* runtime) { s_EnlightenRuntime = runtime; }
IPhysics2D* GetPhysics2DModule() { return s_Physics2DModule; }
void SetPhysics2DModule(IPhysics2D* module) { s_Physics2DModule = module; }
IPhysics* GetPhysicsModule() { return s_PhysicsModule; }
void SetPhysicsModule(IPhysics* module) { s_PhysicsModule = module; }
TextRendering::ITextRendering* GetTextRenderingModule() { return s_TextRenderingModule; }
void SetTextRenderingModule(TextRendering::ITextRendering* module) { s_TextRenderingModule = module; }
IRaycast* GetPhysXRaycast() { return s_PhysXRaycast; }
void SetPhysXRaycast(IRaycast* raycast) { s_PhysXRaycast = raycast; }
IAudio* GetAudioModule() { return s_AudioModule; }
void SetAudioModule(IAudio* module) { s_AudioModule = module; }
IParticleSystem* GetParticlesModule() { return s_ParticlesModule; }
void SetParticlesModule(IParticleSystem* module) { s_ParticlesModule = module; }
IVRDevice* GetVRDevice() { return s_VRDevice; }
void SetVRDevice(IVRDevice* device) { s_VRDevice = device; }

int32_t GetRuntimePlatform()
{
    return kRuntimePlatform;
}

const char* SystemLanguageToCode(int32_t language)
{
    constexpr int32_t count = static_cast<int32_t>(sizeof(kSystemLanguageCodes) / sizeof(kSystemLanguageCodes[0]));
    return language >= 0 && language < count ? kSystemLanguageCodes[language] : "";
}

CallbackArray<void(int32_t event)>& GetGfxDeviceEventCallbacks()
{
    // Created on the first call, so callbacks can be registered before any event has been
    // dispatched.
    static CallbackArray<void(int32_t event)> s_Callbacks;
    return s_Callbacks;
}

void DispatchGfxDeviceEvent(int32_t deviceType, int32_t event)
{
    // Stored before the callbacks run, so a callback that asks for the current type during
    // initialization gets the new one. Other events leave the type as it was, whatever deviceType
    // they carry.
    if (event == kGfxDeviceEventInitialize)
        s_CurrentGfxDeviceType = deviceType;
    GetGfxDeviceEventCallbacks().Invoke(event);
}

int32_t GetCurrentGfxDeviceType()
{
    return s_CurrentGfxDeviceType;
}

bool RunInBackground()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Reads as false while no player settings are available.
    return settings != nullptr && settings->runInBackground;
}

void SleepTenMilliseconds()
{
    Thread::Sleep(kIdleWaitSeconds);
}

float SafeReciprocal(float x)
{
    // The strict test also refuses NaN: every comparison with it is false.
    return x > kSmallestReciprocalArgument ? 1.0f / x : 1.0f;
}

// Tests the segment's bounding box, not the line itself, so a hit means only that an overlap is
// possible. From (0,0,0) to (4,4,0), centre and extent are both (2,2,0); a box at (4,0,0) with
// extent 0.5 passes, as 2.5 >= 2 on x and y, although the line misses it.
bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, size_t count)
{
    const Vector3f half = (segment.m_End - segment.m_Start) * 0.5f;
    const Vector3f centre = segment.m_Start + half;
    // An end below its start makes half negative, and an extent must not be.
    const Vector3f extent(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z));
    for (size_t i = 0; i < count; ++i)
    {
        const AABB& box = boxes[i];
        // Boxes that merely touch count as overlapping, because the comparisons include equality.
        if (extent.x + box.m_Extent.x >= std::fabs(centre.x - box.m_Center.x) &&
            extent.y + box.m_Extent.y >= std::fabs(centre.y - box.m_Center.y) &&
            extent.z + box.m_Extent.z >= std::fabs(centre.z - box.m_Center.z))
            return true;
    }
    return false;
}

MinMaxAABB BoundsOfSegments(const RaycastSegment* segments, size_t count)
{
    MinMaxAABB bounds;
    for (size_t i = 0; i < count; ++i)
    {
        // Both ends go in, so the direction of a segment does not matter.
        bounds.Encapsulate(segments[i].m_Start);
        bounds.Encapsulate(segments[i].m_End);
    }
    return bounds;
}
} // namespace Nuvra
