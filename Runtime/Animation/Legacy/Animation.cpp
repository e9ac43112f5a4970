/*
 * Plays a component's clips as weighted states. Each legacy clip in m_Animations gets an
 * AnimationState on first use; play and cross-fade requests enable states and set their weights,
 * and UpdateAnimation then advances time, starts queued clones whose turn has come and blends the
 * result. m_States owns the states, while m_Queue only points at clones held there, so a queue
 * entry must go before its clone is deleted. Renderer visibility, the culling type and the
 * object's active state decide whether the component is linked to the manager's update lists.
 */
#include "Runtime/Animation/Legacy/Animation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/Animation/Legacy/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/Legacy/ScratchArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace Nuvra
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Fades at or below this length are immediate.
constexpr float kImmediateFadeLength = 0.001f;
constexpr uint32_t kAwakeModesThatPlay = 0xD;
constexpr const char* kQueuedCloneSuffix = " - Queued Clone";
// Meta flag of the stored clip references and the play switch.
constexpr uint32_t kMetaAnimationField = 0x800;

void LogWithContext(const std::string& message, uint32_t mode, const Object* context)
{
    LogMessage(message.c_str(), 0, "", 0, mode, context != nullptr ? context->GetInstanceID() : 0, 0, 0);
}

std::string Format(const char* format, const char* a, const char* b = "")
{
    // The first call only measures. The second is given one byte more than size(), which is the
    // string's own terminator. A failed measurement gives an empty string, and a format with a
    // single placeholder ignores b.
    const int length = std::snprintf(nullptr, 0, format, a, b);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a, b);
    return text;
}

// Removes entry index; the later entries move down one, keeping their order.
template <class T> void EraseAt(dynamic_array<T>& array, size_t index)
{
    std::move(array.begin() + index + 1, array.end(), array.begin() + index);
    array.pop_back();
}

bool NamesEqual(const EngineString& name, const char* other)
{
    const size_t length = std::strlen(other);
    return name.size() == length && std::memcmp(name.data(), other, length) == 0;
}

// Higher layers first; within a layer names in descending byte order, so
// a name comes before each of its proper prefixes.
bool CompareStatesForSort(const AnimationState* a, const AnimationState* b)
{
    // On the same layer "Run2" sorts before "Run", and "Walk" before both. Two states equal in
    // layer and name compare false both ways, as std::sort requires, and their relative order is
    // then unspecified.
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    const EngineString& x = a->GetName();
    const EngineString& y = b->GetName();
    const int order = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
    if (order != 0)
        return order > 0;
    return x.size() > y.size();
}

int32_t EffectiveWrapMode(const AnimationClip& clip, int32_t componentMode)
{
    // The clip's own wrap mode wins; a clip whose mode is 0 takes the component's.
    return clip.GetWrapMode() != 0 ? clip.GetWrapMode() : componentMode;
}

bool InAffectedLayer(const AnimationState& state, int32_t playMode, int32_t layer)
{
    return (playMode & Animation::kPlayStopAllBit) != 0 || state.GetLayer() == layer;
}

template <class Curves> void CopyCurveRanges(Curves& source, Curves& destination, float start, float stop,
                                            bool addLoopFrame, float loopTime)
{
    for (auto& curve : source)
    {
        // Copies the whole record so that everything besides the keys carries over, then empties
        // the curve for ExtractRange to fill. A curve with no keys in the range is left out of the
        // destination.
        auto copy = curve;
        copy.curve.Assign(nullptr, nullptr);
        if (!std::remove_reference_t<decltype(curve.curve)>::ExtractRange(curve.curve, copy.curve, start, stop) ||
            copy.curve.GetKeyCount() == 0)
            continue;
        copy.curve.SetPreInfinity(AnimationState::kWrapOnce);
        copy.curve.SetPostInfinity(AnimationState::kWrapOnce);
        copy.curve.SetRotationOrder(curve.curve.GetRotationOrder());
        if (addLoopFrame)
        {
            std::remove_reference_t<decltype(curve.curve)>::AddLoopKey(copy.curve, loopTime);
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(curve)>, QuaternionCurve>)
                MakeLastQuaternionKeyContinuous(copy.curve);
        }
        destination.push_back(copy);
    }
}
} // namespace

Animation::Animation(MemLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AnimatedTransforms(kMemAnimation), m_Renderers(kMemAnimation),
      m_BoundCurves(kMemAnimation), m_States(kMemAnimation), m_Animations(kMemAnimation), m_Queue(kMemAnimation)
{
    m_ManagerNode.m_Owner = this;
}

Animation::~Animation()
{
    // The callbacks carry this component as their user data, so a renderer event arriving after
    // destruction would reach freed memory.
    RemoveRendererCallbacks();
    DestroyStates();
    ClearBoundCurves();
}

void Animation::InitializeClass()
{
    AnimationClip::SetClipChangedCallback(&AnimationState::OnLegacyClipChanged);
    CreateAnimationManager();
    GetPlayerLoopHooks().animationUpdate = &AnimationManager::Update;
    RegisterAllowedFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterAllowedFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    CreateAnimationStateNetworkProvider();
}

void Animation::CleanupClass()
{
    DestroyAnimationStateNetworkProvider();
    AnimationClip::SetClipChangedCallback(nullptr);
    // The hook is cleared only while it still points at this manager's update, so another function
    // installed since then stays. It goes before the manager is destroyed, which keeps the player
    // loop from calling into a manager that no longer exists.
    if (GetPlayerLoopHooks().animationUpdate == &AnimationManager::Update)
        GetPlayerLoopHooks().animationUpdate = nullptr;
    DestroyAnimationManager();
}

template <class TransferFunction> void Animation::TransferCullingType(TransferFunction& transfer)
{
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::IsReading())
    {
        // Culling by bounds is gone; such data culls by renderers.
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCullBasedOnRenderers;
    }
}

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Animation, "m_Animation", kMetaAnimationField);
    transfer.Transfer(m_Animations, "m_Animations", kMetaAnimationField);
    // A remapper is concerned with object references alone, and the two clip fields above are the
    // only ones this class adds.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // Version 2 data holds a bool in place of the culling type: true becomes culling by
            // renderers, false becomes always animate.
            if (transfer.IsVersion(2))
            {
                bool animateOnlyIfVisible = false;
                transfer.Transfer(animateOnlyIfVisible, "m_AnimateOnlyIfVisible");
                m_CullingType = animateOnlyIfVisible ? kCullBasedOnRenderers : kCullAlwaysAnimate;
            }
        }
        transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kMetaAnimationField);
        transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        // Pads after the two bools, before the culling type. The order of these calls is the
        // stored layout, so moving one changes the data format.
        transfer.Align();
        TransferCullingType(transfer);
    }
}

void Animation::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Callbacks are dropped whatever the culling type, since loading may have changed it away from
    // culling by renderers. With no states yet, BuildStatesIfNeeded sets them up later, for
    // instance through the default animation below.
    RemoveRendererCallbacks();
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        SetupRendererCallbacks();
    GameObject* gameObject = GetGameObjectPtr();
    if ((static_cast<uint32_t>(mode) & kAwakeModesThatPlay) != 0 && m_PlayAutomatically && gameObject != nullptr &&
        gameObject->IsActiveInHierarchy())
        PlayDefaultAnimation(kPlayStopAll);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The states are stopped but kept, so a later activation can play them again without
    // rebuilding. Clearing the queue forgets only the waiting entries; their clones still belong
    // to m_States.
    StopAllStates();
    m_Queue.clear();
    ClearBoundCurves();
}

void Animation::CleanupBeforeDestroy()
{
    RemoveFromManager();
    Super::CleanupBeforeDestroy();
}

AnimationClip* Animation::GetClip() const
{
    return m_Animation.Dereference();
}

void Animation::SetClip(AnimationClip* clip)
{
    m_Animation = PPtr<AnimationClip>(clip);
}

void Animation::SetClips(const dynamic_array<PPtr<AnimationClip>>& clips)
{
    m_Animations = clips;
}

void Animation::LogCouldNotBeFound(const char* name)
{
    LogWithContext(Format("The animation state %s could not be played because it couldn't be found!\nPlease attach "
                          "an animation clip with the name '%s' or call this function only for existing animations.",
                          name, name),
                   kLogModeError, this);
}

void Animation::LogNotAttached(const AnimationState& state)
{
    LogWithContext(Format("The animation state %s could not be played because it is not attached to the animation "
                          "component!\nYou have to provide an animation state that is attached to the same animation "
                          "component.",
                          state.GetName().c_str()),
                   kLogModeError, this);
}

AnimationClip* Animation::CheckLegacyClip(AnimationClip* clip)
{
    // A null clip, such as an unresolved reference in the list, is passed over silently; only a
    // clip that exists but is not legacy is logged. Callers take null as the sign to skip the
    // clip.
    if (clip == nullptr)
        return nullptr;
    if (clip->IsLegacy())
        return clip;
    LogWithContext(Format("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                          clip->GetName(), GetName()),
                   kLogModeWarning, clip);
    return nullptr;
}

void Animation::BuildStatesIfNeeded()
{
    // States are built lazily and only from an empty list. If every clip is rejected the list
    // stays empty, so the next call tries again and repeats the warnings.
    if (!m_States.empty() || m_Animations.empty())
        return;
    DestroyStates();
    m_States.reserve(m_Animations.size());
    const double now = AnimationState::CurrentGlobalTime();
    for (const PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* clip = CheckLegacyClip(entry.Dereference());
        // Skipped clips leave no gap, so a state's index need not match its clip's index in
        // m_Animations.
        if (clip == nullptr)
            continue;
        auto* state = new AnimationState();
        state->Init(clip->GetName(), clip, EffectiveWrapMode(*clip, m_WrapMode), false, now);
        m_States.push_back(state);
    }
    if (m_CullingType == kCullBasedOnRenderers)
        SetupRendererCallbacks();
    m_DirtyMask |= AnimationState::kDirtyBindings;
    // Must follow the loop, because AddToManager refuses a component without states. It also
    // covers the culling type that sets up no renderer callbacks.
    AddToManager();
}

AnimationState* Animation::GetState(const char* name)
{
    BuildStatesIfNeeded();
    for (AnimationState* state : m_States)
    {
        // A state waiting for the update to delete it is gone already.
        if (!state->IsPendingDestroy() && NamesEqual(state->GetName(), name))
            return state;
    }
    return nullptr;
}

AnimationState* Animation::FindStateByClip(const AnimationClip* clip)
{
    BuildStatesIfNeeded();
    for (AnimationState* state : m_States)
    {
        // Compares the clip objects, not their names: a renamed or trimmed copy made by AddClip
        // does not match the clip it came from.
        if (!state->IsPendingDestroy() && state->GetClip() == clip)
            return state;
    }
    return nullptr;
}

int32_t Animation::GetStateCount()
{
    BuildStatesIfNeeded();
    // The count includes queued clones and states still waiting to be deleted. Sorting and
    // deletion move states, so an index is good only until the next change to the list.
    return static_cast<int32_t>(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    BuildStatesIfNeeded();
    return index >= 0 && static_cast<size_t>(index) < m_States.size() ? m_States[index] : nullptr;
}

bool Animation::get_isPlaying() const
{
    // Reads the list as it stands and builds nothing: a component whose states have not been built
    // is not playing.
    for (const AnimationState* state : m_States)
    {
        if (state->IsEnabled())
            return true;
    }
    return false;
}

bool Animation::IsPlaying(const char* name)
{
    AnimationState* state = GetState(name);
    if (state != nullptr && state->IsEnabled())
        return true;
    // A clone plays under its own name, so it is matched by its parent's: "Run" counts as playing
    // while only "Run - Queued Clone" is enabled.
    for (const AnimationState* clone : m_States)
    {
        if (clone->IsClone() && clone->IsEnabled() && NamesEqual(clone->GetParentName(), name))
            return true;
    }
    return false;
}

bool Animation::PlayDefaultAnimation(int32_t playMode)
{
    AnimationClip* clip = m_Animation.Dereference();
    if (clip == nullptr)
        return false;
    AnimationState* state = FindStateByClip(clip);
    if (state == nullptr)
    {
        LogWithContext("Default clip could not be found in attached animations list.", kLogModeLog, this);
        return false;
    }
    PlayState(*state, playMode);
    return true;
}

void Animation::PlayState(AnimationState& state, int32_t playMode)
{
    if (playMode == kPlayQueued)
        QueueState(state, false, kPlayStopSameLayer, 0.0f);
    else
        CrossFadeState(state, playMode, true, 0.0f);
}

bool Animation::Play(const char* name, int32_t playMode)
{
    if (playMode == kPlayQueued)
    {
        if (AnimationState* state = GetState(name))
            QueueState(*state, false, kPlayStopSameLayer, 0.0f);
        else
            LogCouldNotBeFound(name);
    }
    else
    {
        CrossFade(name, 0.0f, playMode);
    }
    // The result is true even for an unknown name; a missing state shows only in the log.
    return true;
}

void Animation::CrossFade(const char* name, float fadeLength, int32_t playMode)
{
    if (AnimationState* state = GetState(name))
        CrossFadeState(*state, playMode, true, fadeLength);
    else
        LogCouldNotBeFound(name);
}

void Animation::CrossFadeState(AnimationState& played, int32_t playMode, bool dropQueued, float fadeLength)
{
    const int32_t layer = played.GetLayer();
    bool found = false;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        // The played state passes this test in either mode, since the layer is its own. With the
        // stop-all bit set the other states of every layer give way, otherwise only those sharing
        // its layer. A fade of 0.3 blends them over that time, while one of 0.001 or less stops
        // them at once with weight 0.
        AnimationState& state = *m_States[i];
        if (!InAffectedLayer(state, playMode, layer))
            continue;
        if (&state == &played)
        {
            state.SetEnabled(true);
            if (fadeLength > kImmediateFadeLength)
                state.FadeTo(1.0f, fadeLength, false);
            else
                state.SetWeightImmediate(1.0f, false);
            state.SetFadeOutLength(fadeLength);
            found = true;
        }
        else if (fadeLength > kImmediateFadeLength)
        {
            state.FadeTo(0.0f, fadeLength, true);
        }
        else
        {
            state.Stop();
            state.SetWeight(0.0f);
        }
    }
    if (dropQueued)
    {
        // A new request supersedes what was waiting in the same layers. The entries leave the
        // queue here, but the clones are only marked; UpdateAnimation deletes them when it visits
        // them. UpdateQueue passes false, so starting one entry leaves the others waiting. A clone
        // played directly by QueueState is not in the queue and so is not dropped.
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState& clone = *m_Queue[i].m_State;
            if (!InAffectedLayer(clone, playMode, layer))
            {
                ++i;
                continue;
            }
            clone.Stop();
            clone.SetAutoCleanup(true);
            clone.SetPendingDestroy();
            EraseAt(m_Queue, i);
        }
    }
    if (!found)
        LogNotAttached(played);
}

AnimationState* Animation::CloneStateForQueue(AnimationState& source)
{
    BuildStatesIfNeeded();
    // Only a state of this component can be cloned, because the clone uses that state's curve
    // table. Null tells QueueState to log the state as not attached.
    if (std::find(m_States.begin(), m_States.end(), &source) == m_States.end())
        return nullptr;
    auto* clone = new AnimationState();
    const std::string name = std::string(source.GetName().c_str()) + kQueuedCloneSuffix;
    clone->Init(name.c_str(), source.GetClip(), source.GetWrapMode(), true, AnimationState::CurrentGlobalTime());
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    // The clone plays the same clip as its source and takes over the source's curve table.
    // Clearing its mask keeps anything marked during setup from reaching the component through
    // TakeDirtyMask, so adding a clone asks only for a new sort.
    clone->BorrowCurveTable(source.GetCurveTable());
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyMask |= AnimationState::kDirtySort;
    return clone;
}

AnimationState* Animation::QueueState(AnimationState& state, bool playNow, int32_t playMode, float fadeLength)
{
    AnimationState* clone = CloneStateForQueue(state);
    if (clone == nullptr)
    {
        LogNotAttached(state);
        return nullptr;
    }
    // The clone belongs to m_States, and the update may delete it once it is marked for
    // destruction, so a caller must not keep the returned pointer for good.
    clone->SetAutoCleanup(true);
    if (playNow)
        CrossFadeState(*clone, playMode, true, fadeLength);
    else
        m_Queue.push_back(QueuedAnimation{playMode, fadeLength, clone});
    return clone;
}

void Animation::ComputeRemainingTimes(int32_t layer, float& allLayers, float& inLayer) const
{
    // Zero is the floor: with nothing enabled both results are 0, and a queued entry with no fade
    // can start at once. A play-once state at 1.5 of a clip ending at 2 has 0.5 left. Any wrap
    // mode other than default or once counts as infinite, so such a state holds back the entries
    // that wait for it until it is disabled.
    allLayers = 0.0f;
    inLayer = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        const int32_t mode = state->GetWrapMode();
        float remaining = kInfinity;
        if (mode == AnimationState::kWrapDefault || mode == AnimationState::kWrapOnce)
            remaining = state->GetClipStop() - static_cast<float>(state->GetTime());
        allLayers = std::max(allLayers, remaining);
        if (state->GetLayer() == layer)
            inLayer = std::max(inLayer, remaining);
    }
}

void Animation::UpdateQueue(bool& started)
{
    // Real remaining times are never below 0, so -1 marks a value not yet computed. lastLayer
    // records which layer inLayer was measured for; an entry on another layer forces a new
    // measurement.
    float inLayer = -1.0f;
    float allLayers = -1.0f;
    int32_t lastLayer = -1;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because EraseAt moves later entries into this slot before the cross-fade reads
        // the values.
        const QueuedAnimation entry = m_Queue[i];
        const int32_t layer = entry.m_State->GetLayer();
        float used;
        if (entry.m_PlayMode == kPlayStopAll)
        {
            if (allLayers < 0.0f)
            {
                ComputeRemainingTimes(layer, allLayers, inLayer);
                lastLayer = layer;
            }
            used = allLayers;
        }
        else
        {
            if (layer != lastLayer || inLayer < 0.0f)
            {
                ComputeRemainingTimes(layer, allLayers, inLayer);
                lastLayer = layer;
            }
            used = inLayer;
        }
        // An entry starts when its fade just fits into what is left: with 0.5 remaining, a fade of
        // 0.5 starts now and one of 0.25 waits.
        if (entry.m_FadeLength >= used)
        {
            // Erased first: the cross-fade drops no queued entries, but it
            // may log, and the entry must not be seen twice.
            EraseAt(m_Queue, i);
            CrossFadeState(*entry.m_State, entry.m_PlayMode, false, entry.m_FadeLength);
            started = true;
            // The state just started changes the remaining times, so both are measured again. Of
            // two entries queued on one layer, the second then waits for the first instead of
            // starting in the same update.
            inLayer = -1.0f;
            allLayers = -1.0f;
        }
        else
        {
            ++i;
        }
    }
}

void Animation::UpdateAnimation(double time)
{
    // While this is above zero DestroyState only marks states, which keeps the pointers held by
    // the walk and by the stopped list valid.
    ++m_UpdateDepth;
    ScratchArray<AnimationState*> stopped(m_States.size());
    size_t stoppedCount = 0;
    bool sampleNeeded = false;
    // Handlers called from the states' events may append states (queued
    // clones): the walk reads the list's size afresh, and only this walk
    // deletes states, each at its own visit.
    for (size_t i = 0; i < m_States.size();)
    {
        // A state whose UpdateTime returns true goes on the stopped list for one last sample. The
        // list was sized before the walk, so the bounds check matters when handlers append states.
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && state->UpdateTime(*this, time) && !state->IsPendingDestroy() &&
            stoppedCount < stopped.size())
            stopped[stoppedCount++] = state;
        if (state->ContributesToSample())
            sampleNeeded = true;
        m_DirtyMask |= state->TakeDirtyMask();
        if (state->IsPendingDestroy())
        {
            // The queue entry goes first, as it points at the state being deleted. The index stays
            // put because the next state has moved into this slot.
            DropQueueEntriesOf(state);
            EraseAt(m_States, i);
            delete state;
            m_DirtyMask |= AnimationState::kDirtySort;
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    bool started = false;
    UpdateQueue(started);
    // Queued clones start after the walk, so their contribution was not seen there. Without this,
    // a clone started on an otherwise idle component would not be sampled in this update.
    sampleNeeded = sampleNeeded || started;

    // A stopped state that a later handler marked for destruction takes no
    // part in the final sample (it goes in the next update).
    size_t kept = 0;
    for (size_t i = 0; i < stoppedCount; ++i)
    {
        if (!stopped[i]->IsPendingDestroy())
            stopped[kept++] = stopped[i];
    }
    stoppedCount = kept;
    if (stoppedCount != 0)
    {
        // All stopped states are prepared before a single blend and restored after it, so states
        // that end together share one final pose with those still playing.
        for (size_t i = 0; i < stoppedCount; ++i)
            stopped[i]->PrepareFinalSample();
        SampleAndBlend();
        for (size_t i = 0; i < stoppedCount; ++i)
            stopped[i]->RestoreAfterFinalSample();
    }
    else if (sampleNeeded)
    {
        SampleAndBlend();
    }
    --m_UpdateDepth;
}

void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        // Samples at the current times without advancing them. Each state's mask is collected even
        // after one contributor has been found, so no pending change is missed.
        m_DirtyMask |= state->TakeDirtyMask();
        any = any || state->ContributesToSample();
    }
    if (any)
        SampleAndBlend();
}

void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), &CompareStatesForSort);
}

void Animation::DestroyStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    // The queue points at clones that were just deleted, so it is emptied together with the
    // states.
    m_Queue.clear();
    m_ActiveStateCount = 0;
}

void Animation::StopAllStates()
{
    for (AnimationState* state : m_States)
        state->Stop();
}

void Animation::DropQueueEntriesOf(const AnimationState* state)
{
    for (size_t i = 0; i < m_Queue.size();)
    {
        if (m_Queue[i].m_State == state)
            EraseAt(m_Queue, i);
        else
            ++i;
    }
}

void Animation::DestroyState(AnimationState* state)
{
    // No queue entry may outlive the clone it names.
    DropQueueEntriesOf(state);
    if (m_UpdateDepth > 0)
    {
        // The running walk may hold it (in its stopped list, or as the
        // state whose event is being handled): it goes at its next visit.
        state->Stop();
        state->SetPendingDestroy();
        return;
    }
    // The state must be in m_States: a failed search would give an index equal to the size, which
    // EraseAt cannot take.
    EraseAt(m_States, static_cast<size_t>(std::find(m_States.begin(), m_States.end(), state) - m_States.begin()));
    delete state;
    m_DirtyMask |= AnimationState::kDirtySort;
    m_ActiveStateCount = 0;
}

AnimationClip* Animation::CopyClipForAddClip(AnimationClip& source, const char* name, bool rangeAsked,
                                             int32_t firstFrame, int32_t lastFrame, bool addLoopFrame)
{
    auto* copy = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (copy == nullptr)
        return nullptr;
    // Copies everything first, so settings other than the curves survive even when a range is
    // asked for and the curves are replaced below.
    CopyBySerialization(source, *copy);
    copy->SetName(name);
    if (rangeAsked)
    {
        const float rate = source.GetSampleRate();
        float start = static_cast<float>(firstFrame) / rate;
        float stop = static_cast<float>(lastFrame) / rate;
        if (start > stop)
            std::swap(start, stop);
        // Measured from the start of the range, one frame past its end. Frames 30 to 60 at a rate
        // of 30 give start 1, stop 2 and a loop key at about 1.033. Frames given in reverse order
        // have been swapped by now.
        const float loopTime = (stop - start) + 1.0f / rate;
        copy->ClearCurves();
        CopyCurveRanges(source.GetRotationCurves(), copy->GetRotationCurves(), start, stop, addLoopFrame, loopTime);
        CopyCurveRanges(source.GetEulerCurves(), copy->GetEulerCurves(), start, stop, addLoopFrame, loopTime);
        CopyCurveRanges(source.GetPositionCurves(), copy->GetPositionCurves(), start, stop, addLoopFrame, loopTime);
        CopyCurveRanges(source.GetScaleCurves(), copy->GetScaleCurves(), start, stop, addLoopFrame, loopTime);
        CopyCurveRanges(source.GetFloatCurves(), copy->GetFloatCurves(), start, stop, addLoopFrame, loopTime);
    }
    // Comes last, so that the clip wakes with its final name and curves.
    copy->AwakeAfterLoad(kAwakeDefault);
    return copy;
}

void Animation::AddClip(AnimationClip* clip, const char* name, int32_t firstFrame, int32_t lastFrame,
                        bool addLoopFrame)
{
    clip = CheckLegacyClip(clip);
    if (clip == nullptr || name == nullptr)
        return;
    // A clip added whole under its own name is listed as it is. A range, a loop frame or a
    // different name needs a copy, so that the caller's clip stays unchanged.
    const bool rangeAsked = firstFrame != kNoFirstFrame || lastFrame != kNoLastFrame || addLoopFrame;
    if (rangeAsked || std::strcmp(name, clip->GetName()) != 0)
    {
        clip = CopyClipForAddClip(*clip, name, rangeAsked, firstFrame, lastFrame, addLoopFrame);
        if (clip == nullptr)
            return;
    }

    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* listed = entry.Dereference();
        if (listed != nullptr && std::strcmp(listed->GetName(), name) == 0)
        {
            entry = PPtr<AnimationClip>(clip);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));

    // With no states built yet the list entry is enough, since BuildStatesIfNeeded will make the
    // state from it.
    if (m_States.empty())
        return;
    m_DirtyMask |= AnimationState::kDirtyBindings;
    for (AnimationState* state : m_States)
    {
        if (!state->IsPendingDestroy() && NamesEqual(state->GetName(), name))
        {
            DestroyState(state);
            // DestroyState may erase from m_States, which would invalidate this loop, so the walk
            // must end here. During an update the old state stays in the list, marked, and
            // GetState passes over it in favour of the new one.
            break;
        }
    }
    auto* state = new AnimationState();
    state->Init(name, clip, EffectiveWrapMode(*clip, m_WrapMode), false, AnimationState::CurrentGlobalTime());
    m_States.push_back(state);
}

void Animation::SetupRendererCallbacks()
{
    RemoveRendererCallbacks();
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        if (Transform* transform = gameObject->QueryComponent<Transform>())
            CollectRenderers(*transform);
    }
    RecomputeVisibility();
}

void Animation::CollectRenderers(Transform& transform)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        // Takes at most one renderer from each object, then descends depth first through the
        // children. The list reflects the hierarchy as it is at this call.
        if (auto* renderer = static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(ClassIDs::Renderer)))
        {
            m_Renderers.push_back(renderer);
            AddObjectEventCallback(renderer, &Animation::OnRendererEventCallback, this);
        }
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectRenderers(transform.GetChild(i));
}

void Animation::RemoveRendererCallbacks()
{
    for (Renderer* renderer : m_Renderers)
        RemoveObjectEventCallback(renderer, &Animation::OnRendererEventCallback, this);
    m_Renderers.clear();
}

void Animation::RecomputeVisibility()
{
    // Without any renderer the component counts as not visible, so under culling by renderers it
    // is not linked for updates.
    bool visible = false;
    for (const Renderer* renderer : m_Renderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool wasLinked = m_ManagerNode.IsLinked();
    AddToManager();
    // Catches up at once, so a component that comes into view shows its
    // current pose in this frame.
    if (!wasLinked && m_ManagerNode.IsLinked())
        UpdateAnimation(AnimationState::CurrentGlobalTime());
}

void Animation::OnRendererEventCallback(void* userData, Object* object, ObjectEventKind kind)
{
    static_cast<Animation*>(userData)->OnRendererEvent(object, kind);
}

void Animation::OnRendererEvent(Object* renderer, int32_t kind)
{
    switch (kind)
    {
    // One visible renderer is enough, so no scan is needed. When one goes out of view another may
    // still be visible, and all must be asked.
    case kObjectEventBecameVisible: SetVisible(true); break;
    case kObjectEventBecameInvisible: RecomputeVisibility(); break;
    case kObjectEventDestroyed:
        // The renderer leaves the list before the scan, which would otherwise query an object
        // being destroyed. This also keeps RemoveRendererCallbacks from touching it later.
        RemoveRenderer(renderer);
        RecomputeVisibility();
        break;
    default: break;
    }
}

void Animation::RemoveRenderer(Object* renderer)
{
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        if (static_cast<Object*>(m_Renderers[i]) == renderer)
        {
            // The last renderer fills the gap; their order does not matter, as they are only
            // scanned for visibility.
            m_Renderers[i] = m_Renderers.back();
            m_Renderers.pop_back();
            return;
        }
    }
}

void Animation::AddToManager()
{
    // Unlinking first means each call decides afresh: a component that no longer qualifies is left
    // out, and one whose m_AnimatePhysics has changed moves to the other list.
    m_ManagerNode.Unlink();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr || !IsAddedToManager() || !(m_Visible || m_CullingType == kCullAlwaysAnimate) ||
        m_States.empty())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    (m_AnimatePhysics ? manager->GetFixedStepList() : manager->GetNormalList()).PushBack(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.Unlink();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Animation)
} // namespace Nuvra
