/*
 * Chooses, per camera, which levels of a group to show and how far a fade between two of them has
 * gone. The managers sit in a small static pool; EvaluateLODManagersForCamera asks the listed
 * ones, and EvaluateForCamera turns the view into one value per group, which SelectLevels compares
 * with the group's bounds. Masks and fades persist in one state per camera, since an animated fade
 * goes on from the previous answer. ComputeLODFade turns a group's mask and fade into the fade of
 * a single renderer.
 */
#include "Runtime/Camera/LODManager.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// Answers within one millisecond of the last stand for every cull of it.
constexpr double kReevaluationInterval = 0.001;
constexpr float kPi = 3.1415927f;

// The manager handle pool: main thread only, like the managers themselves.
LODManager* s_Pool[kLODManagerSlotCount] = {};

DeferredStatic<LODManager> s_Manager("Camera", "LODManager", kMemRenderer, kDeferredStaticCreateOnFirstAccess, 0);

float AsFloat(uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

// A fade word holds either a marker or the bits of a float width, so markers are compared as
// integers.
bool IsAnimatedFade(uint32_t word)
{
    return word == kLODFadeAnimated || word == kLODFadeAnimatedBothWays;
}

// Steps an animated cross-fade of a group whose chosen level has bit m;
// false when it declines (the level is answered plainly).
bool StepAnimatedFade(uint32_t word, uint8_t m, float step, uint8_t& current, float& fade)
{
    // Without elapsed time there is nothing to step, and the caller shows the chosen level at
    // once, even in mid-fade.
    if (step <= 0.0f)
        return false;
    if (word == kLODFadeAnimatedBothWays)
    {
        // Bit n is level n, so a lower bit is a finer level, and the fade is the finer level's
        // share. Going coarser runs it from 1 down to 0: with mask 1 and level bit 2 the mask
        // becomes 3 at fade 1, and with a step of 0.25 four more calls end at mask 2.
        const uint8_t finer = static_cast<uint8_t>(m >> 1);
        if (current == finer)
        {
            current = static_cast<uint8_t>(m | finer);
            fade = 1.0f;
            return true;
        }
        if (current == static_cast<uint8_t>(m | finer))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                current = m;
                fade = 0.0f;
            }
            return true;
        }
    }
    // Going finer runs the share from 0 up to 1, for both markers. A kLODFadeAnimated group has
    // only this half, so its switch to a coarser level happens at once.
    const uint8_t coarser = static_cast<uint8_t>(m << 1);
    if (current == coarser)
    {
        current = static_cast<uint8_t>(coarser | m);
        fade = 0.0f;
        return true;
    }
    if (current == static_cast<uint8_t>(coarser | m))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            current = m;
            fade = 0.0f;
        }
        return true;
    }
    // Reached, for instance, when the shown level is no neighbour of the chosen one, such as mask
    // 8 with level bit 1.
    return false;
}
} // namespace

uint32_t MakeLODFadeWidth(float width)
{
    return std::bit_cast<uint32_t>(width);
}

LODManager::LODManager() : m_Groups(kMemRenderer), m_CameraStates(kMemRenderer)
{
    // Entry 0 is reserved and all zero.
    m_Groups.push_back(LODGroupRecord());
    // Takes the first free slot. When none is free the manager is not listed, and
    // EvaluateLODManagersForCamera does not reach it.
    for (int slot = 0; slot < kLODManagerSlotCount; ++slot)
    {
        if (s_Pool[slot] == nullptr)
        {
            s_Pool[slot] = this;
            m_PoolIndex = slot;
            break;
        }
    }
}

LODManager::~LODManager()
{
    for (CameraState* state : m_CameraStates)
        NUVRA_DELETE(state, kMemRenderer);
    if (m_PoolIndex >= 0)
        s_Pool[m_PoolIndex] = nullptr;
}

int32_t LODManager::AddGroup(const LODGroupRecord& record)
{
    m_Groups.push_back(record);
    return static_cast<int32_t>(m_Groups.size()) - 1;
}

void LODManager::ClearGroups()
{
    // Entry 0 survives. The camera states go too, since their masks and fades are indexed by group
    // and would otherwise pass to whatever groups are added next.
    m_Groups.resize_uninitialized(1);
    for (CameraState* state : m_CameraStates)
        NUVRA_DELETE(state, kMemRenderer);
    m_CameraStates.clear();
}

LODManager::CameraState& LODManager::FindOrCreateState(int32_t cameraID, bool& created)
{
    created = false;
    for (CameraState* state : m_CameraStates)
        if (state->m_CameraID == cameraID)
            return *state;
    // Allocated one by one, so a reference to a state stays good when the list of pointers grows.
    CameraState* state = NUVRA_NEW(CameraState, kMemRenderer)(cameraID);
    m_CameraStates.push_back(state);
    created = true;
    return *state;
}

LODDataArray LODManager::EvaluateForCamera(const LODCameraParameters& camera, int32_t cameraID, float deltaTime)
{
    bool created = false;
    CameraState& state = FindOrCreateState(cameraID, created);
    // Groups added since the state was made start hidden and unfaded; the
    // arrays always cover the whole table, so no group index reads past them.
    const size_t groupCount = m_Groups.size();
    if (state.m_Masks.size() < groupCount)
    {
        state.m_Masks.resize(groupCount);
        state.m_Fades.resize(groupCount);
    }
    state.m_Masks[0] = 0;

    const double now = GetTimeSinceStartup();
    // A state made now is always evaluated: a camera's first cull must not
    // answer "every group hidden" because the clock has barely started.
    if (created || now - state.m_LastEvaluation > kReevaluationInterval)
    {
        state.m_LastEvaluation = now;
        float base;
        if (camera.m_Orthographic)
        {
            base = 2.0f * camera.m_OrthographicSize / m_LODBias;
        }
        else
        {
            // Times the distance, this is the height of the view there, divided by the bias. A 60
            // degree view with bias 1 gives about 1.155, so a group 10 units away gets 11.55; bias
            // 2 halves that and keeps finer levels for twice the distance.
            const double halfAngle = static_cast<double>(camera.m_FieldOfView * kPi / 180.0f) * 0.5;
            base = static_cast<float>(2.0 * std::tan(halfAngle)) / m_LODBias;
        }
        state.m_Fades[0] = 0.0f;
        // A level below 0 (from a hand-edited quality level) counts as 0.
        const int32_t startLevel = std::max(m_MaximumLODLevel, 0);
        // Level 2 gives mask 4. Past level 7 the shifted bit would fall out of the byte, so the
        // mask stops at the top bit.
        const uint8_t startMask = startLevel <= 7 ? static_cast<uint8_t>(1u << startLevel) : uint8_t(0x80);
        const float fadeStep = deltaTime / kFadeDuration;
        for (size_t g = 1; g < groupCount; ++g)
        {
            const LODGroupRecord& record = m_Groups[g];
            float value = base;
            if (!camera.m_Orthographic)
                value = base * Magnitude(camera.m_Position - record.m_ReferencePoint);
            SelectLevels(record, value, startLevel, startMask, fadeStep, state.m_Masks[g], state.m_Fades[g]);
        }
        // Must come after the stamp above, which keeps this camera's own state from counting as
        // stale while it is still in use below.
        RemoveStaleCameraStates();
    }
    // The pointers lead into the camera's state: they end when its arrays grow, when the state is
    // removed or when the groups are cleared.
    return LODDataArray{state.m_Masks.data(), state.m_Fades.data(), static_cast<int32_t>(groupCount)};
}

void LODManager::SelectLevels(const LODGroupRecord& record, float value, int32_t startLevel, uint8_t startMask,
                              float fadeStep, uint8_t& mask, float& fade) const
{
    // A forced mask wins over distance, culling and the start level, and ends a running fade.
    if (record.m_ForcedMask != 0)
    {
        mask = static_cast<uint8_t>(record.m_ForcedMask);
        fade = 0.0f;
        return;
    }
    // The count comes from whoever filled the record: never read past it.
    const int32_t levelCount = std::clamp(record.m_LevelCount, 0, kMaxLODLevels);
    if (levelCount <= startLevel || value >= record.m_CullingBound)
    {
        const uint32_t lastWord = levelCount > 0 ? record.m_FadeWords[levelCount - 1] : 0u;
        if (IsAnimatedFade(lastWord))
        {
            // An animated group fades out into the bit after its last level. With 3 levels the
            // mask goes from 4 to 12 at fade 1 and ends at 8. Leaving 8 instead of 0 lets
            // StepAnimatedFade see a coarser neighbour when the group returns, so it fades in
            // again.
            const uint8_t culledBit = static_cast<uint8_t>(1u << levelCount);
            const uint8_t lastBit = static_cast<uint8_t>(culledBit >> 1);
            const uint8_t fadingOut = static_cast<uint8_t>(culledBit | lastBit);
            if (fadeStep > 0.0f && mask == lastBit)
            {
                mask = fadingOut;
                fade = 1.0f;
                return;
            }
            if (fadeStep > 0.0f && mask == fadingOut)
            {
                fade -= fadeStep;
                if (fade > 0.0f)
                    return;
            }
            mask = culledBit;
            fade = 0.0f;
            return;
        }
        mask = 0;
        fade = 0.0f;
        return;
    }

    uint8_t levelBit = startMask;
    int32_t level = startLevel;
    // Expects bounds in rising order and stops at the first one above the value. With bounds 5, 10
    // and 20, a value of 7 picks level 1, and exactly 10 already picks level 2.
    while (level < levelCount && !(record.m_UpperBounds[level] > value))
    {
        ++level;
        levelBit = static_cast<uint8_t>(levelBit << 1);
    }
    if (level >= levelCount)
    {
        mask = 0;
        fade = 0.0f;
        return;
    }

    const float bound = record.m_UpperBounds[level];
    const uint32_t word = record.m_FadeWords[level];
    // Tested ahead of the markers, so a marker must not read as a positive float.
    const bool positiveWidth = (word & 0x80000000u) == 0 && AsFloat(word) > 0.0f;
    if (positiveWidth)
    {
        const float width = AsFloat(word);
        // Within the width below the bound, this level and the next are shown together. Bound 10,
        // width 2 and value 9.5 give a fade of 0.25, the finer level's share; at 8 the level still
        // stands alone.
        if (bound - value < width)
        {
            mask = static_cast<uint8_t>(levelBit | (levelBit << 1));
            fade = (bound - value) / width;
        }
        else
        {
            mask = levelBit;
            fade = 0.0f;
        }
        return;
    }
    if (word == kLODFadePercentage)
    {
        // The fade is the position within the level's band: from 5 to 10, a value of 7 gives 0.4.
        // Just one bit is set, which is how ComputeLODFade tells this from a cross-fade.
        const float lower = level == 0 ? record.m_PercentageLowerBound : record.m_UpperBounds[level - 1];
        mask = levelBit;
        // A band of no width (a badly filled record) does not fade.
        fade = bound > lower ? (value - lower) / (bound - lower) : 0.0f;
        return;
    }
    if (IsAnimatedFade(word) && StepAnimatedFade(word, levelBit, fadeStep, mask, fade))
        return;
    mask = levelBit;
    fade = 0.0f;
}

void LODManager::RemoveStaleCameraStates()
{
    const double now = GetTimeSinceStartup();
    for (size_t i = 0; i < m_CameraStates.size();)
    {
        CameraState* state = m_CameraStates[i];
        if (now - state->m_LastEvaluation > kFadeDuration)
        {
            NUVRA_DELETE(state, kMemRenderer);
            // The last state moves into the gap, so i stays put and the moved one is checked next.
            m_CameraStates[i] = m_CameraStates.back();
            m_CameraStates.pop_back();
        }
        else
        {
            ++i;
        }
    }
}

void LODManager::RemoveCamera(int32_t cameraID)
{
    for (size_t i = 0; i < m_CameraStates.size(); ++i)
    {
        if (m_CameraStates[i]->m_CameraID != cameraID)
            continue;
        NUVRA_DELETE(m_CameraStates[i], kMemRenderer);
        m_CameraStates[i] = m_CameraStates.back();
        m_CameraStates.pop_back();
        return;
    }
}

// A single shown level gives its band position negated, so 0.4 becomes -0.4, while a cross-fade
// gives a positive share. A renderer that belongs to all the shown levels gets 0, as it must not
// fade against itself.
float LODManager::ComputeLODFade(int32_t group, uint32_t rendererMask, const uint8_t* masks, const float* fades)
{
    if (rendererMask == 0)
        return 0.0f;
    const uint32_t current = masks[group];
    const int shown = std::popcount(current);
    if (shown == 1)
        return fades[group] < 0.0f ? 0.0f : -fades[group];
    if (shown >= 3 || (current & ~rendererMask) == 0)
        return 0.0f;
    // Isolates the lowest set bit, the finer level: mask 6 gives 2. At fade 0.25 a renderer of
    // that level gets 0.25 and one of the coarser level 0.75.
    const uint32_t lowerBit = current & (~current + 1u);
    float fade = fades[group];
    if ((rendererMask & lowerBit) == 0)
        fade = 1.0f - fade;
    // The clamps keep a cross-fade off 0, which means no fade, and off exactly 0.5 and 1.
    if (fade <= 0.5f)
        return std::clamp(fade, 0.0001f, 0.4999f);
    return std::clamp(fade, 0.5001f, 0.9999f);
}

LODManager& GetLODManager()
{
    return *s_Manager.Get();
}

void GetLODManagers(LODManager* managers[kLODManagerSlotCount])
{
    // Makes the manager before the pool is read, so that the first call already finds it.
    GetLODManager();
    for (int slot = 0; slot < kLODManagerSlotCount; ++slot)
        managers[slot] = s_Pool[slot];
}

void EvaluateLODManagersForCamera(const LODCameraParameters& camera, int32_t cameraID, float deltaTime,
                                  LODDataArray data[kLODManagerSlotCount])
{
    LODManager* managers[kLODManagerSlotCount];
    GetLODManagers(managers);
    for (int slot = 0; slot < kLODManagerSlotCount; ++slot)
        data[slot] = managers[slot] != nullptr ? managers[slot]->EvaluateForCamera(camera, cameraID, deltaTime)
                                               : LODDataArray();
}

void RemoveCameraFromLODManagers(int32_t cameraID)
{
    // Reads the pool directly, so removing a camera does not create a manager.
    for (LODManager* manager : s_Pool)
        if (manager != nullptr)
            manager->RemoveCamera(cameraID);
}
} // namespace Nuvra
