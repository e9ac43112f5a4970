// The mixer: one DSP block per step. Channels are resampled by linear
// interpolation to their frequency, given their gain and pan and added into
// their group's buffer; groups run their DSP chains, take their volume and
// add into their parent, deepest first; the master's result is the block.
// Runs on the output's thread (SDL2) or on the host thread when pumped.

#include "Platform/AudioKit/KitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// Highest ratio of a channel's frequency to the mix rate; the resampler's
// scratch is sized for it.
constexpr double kMaxPitchRatio = 16.0;

bool IsLooping(uint32_t mode)
{
    return (mode & kModeLoopNormal) && !(mode & kModeLoopOff);
}

// Adds `count` frames of `sourceChannels` into an output of `outChannels`
// with the channel's left and right gains (even source channels go left,
// odd ones right; a mono output takes their average).
void AddFrames(const float* from, uint32_t count, int sourceChannels, float* to, int outChannels, float left,
               float right, float gain)
{
    if (outChannels == 1)
    {
        const float each = gain / float(sourceChannels);
        for (uint32_t i = 0; i < count; ++i)
            for (int c = 0; c < sourceChannels; ++c)
                to[i] += from[i * sourceChannels + c] * each;
    }
    else if (sourceChannels == 1)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            to[i * outChannels] += from[i] * left;
            to[i * outChannels + 1] += from[i] * right;
        }
    }
    else if (sourceChannels == 2 && outChannels == 2)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            to[2 * i] += from[2 * i] * left;
            to[2 * i + 1] += from[2 * i + 1] * right;
        }
    }
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            for (int c = 0; c < sourceChannels; ++c)
                to[i * outChannels + (c & 1)] += from[i * sourceChannels + c] * ((c & 1) ? right : left);
    }
}
} // namespace

// Commands from the host, applied between blocks.
void SystemImpl::ApplyCommands()
{
    if (!m_Commands)
        return;
    Command command;
    uint64_t applied = m_CommandsApplied.load(std::memory_order_relaxed);
    bool any = false;
    while (m_Commands->Pop(command))
    {
        any = true;
        ++applied;
        switch (command.m_Type)
        {
        case CommandType::kStartChannel:
            if (m_NumMixChannels < m_NumChannels)
            {
                ChannelImpl* channel = static_cast<ChannelImpl*>(command.m_Target);
                channel->m_FadeActive = false; // a ramp of the slot's last play ends with it
                m_MixChannels[m_NumMixChannels++] = channel;
            }
            break;
        case CommandType::kSetFade:
        {
            // Only a channel in the mix takes it: a ramp for a slot that has
            // ended must not reach its next play.
            ChannelImpl* channel = static_cast<ChannelImpl*>(command.m_Target);
            for (int i = 0; i < m_NumMixChannels; ++i)
            {
                if (m_MixChannels[i] != channel)
                    continue;
                channel->m_FadeActive = true;
                channel->m_FadeStart = command.m_Value;
                channel->m_FadeLength = static_cast<uint32_t>(command.m_ChainLength);
                channel->m_FadeFrom = command.m_FadeFrom;
                channel->m_FadeTo = command.m_FadeTo;
                break;
            }
            break;
        }
        case CommandType::kStopChannel:
            for (int i = 0; i < m_NumMixChannels; ++i)
            {
                if (m_MixChannels[i] != command.m_Target)
                    continue;
                ChannelImpl* channel = m_MixChannels[i];
                // Keep the order: older channels win ties in the voice choice.
                std::memmove(&m_MixChannels[i], &m_MixChannels[i + 1], sizeof(ChannelImpl*) * size_t(m_NumMixChannels - i - 1));
                --m_NumMixChannels;
                // Only a channel this mixer dropped is reported ended: a stop
                // for a slot that already ended must not touch its next play.
                channel->m_Ended.store(true, std::memory_order_release);
                break;
            }
            break;
        case CommandType::kSeekChannel:
            for (int i = 0; i < m_NumMixChannels; ++i)
            {
                ChannelImpl* channel = m_MixChannels[i];
                if (channel != command.m_Target)
                    continue;
                channel->m_Cursor = command.m_Value;
                channel->m_Phase = 0.0;
                channel->m_Carry = channel->m_CarryReal = 0;
                channel->m_SourceDone = false;
                if (channel->m_Decoder)
                    channel->m_Decoder->Seek(command.m_Value);
                channel->m_PositionPCM.store(static_cast<uint32_t>(command.m_Value), std::memory_order_relaxed);
                break;
            }
            break;
        case CommandType::kAddGroup:
            m_MixGroups[m_NumMixGroups++] = static_cast<GroupImpl*>(command.m_Target);
            static_cast<GroupImpl*>(command.m_Target)->m_InMix = true;
            break;
        case CommandType::kRemoveGroup:
            for (int i = 0; i < m_NumMixGroups; ++i)
            {
                if (m_MixGroups[i] == command.m_Target)
                {
                    m_MixGroups[i]->m_InMix = false;
                    m_MixGroups[i] = m_MixGroups[--m_NumMixGroups];
                    break;
                }
            }
            break;
        case CommandType::kSetChain:
        {
            GroupImpl* group = static_cast<GroupImpl*>(command.m_Target);
            group->m_MixChainLength = command.m_ChainLength;
            std::memcpy(group->m_MixChain, command.m_Chain, sizeof(DSPImpl*) * size_t(command.m_ChainLength));
            break;
        }
        }
    }
    // Release: everything done with the objects these commands unlinked
    // happened before the host may free them (it loads with acquire).
    if (any)
        m_CommandsApplied.store(applied, std::memory_order_release);
}

// Frames in playback order (loops unrolled) from the channel's source.
uint32_t SystemImpl::PullSourceFrames(ChannelImpl& channel, float* out, uint32_t frames)
{
    if (channel.m_SourceDSP)
    {
        // A unit played as a channel makes sound from silence, a block at a
        // time; its output channel count is the mix's.
        DSPImpl& dsp = *channel.m_SourceDSP;
        const int channels = m_OutputChannels;
        uint32_t done = 0;
        while (done < frames)
        {
            const uint32_t count = std::min<uint32_t>(frames - done, m_BlockLength);
            float* to = out + size_t(done) * channels;
            std::memset(to, 0, sizeof(float) * count * size_t(channels));
            if (dsp.m_Description.read && dsp.m_Active.load(std::memory_order_relaxed) &&
                !dsp.m_Bypass.load(std::memory_order_relaxed))
            {
                std::memset(m_DSPScratch, 0, sizeof(float) * count * size_t(channels));
                if (dsp.m_Description.read(&dsp.m_State, m_DSPScratch, to, count, channels, channels) != kResultOK)
                    std::memset(to, 0, sizeof(float) * count * size_t(channels));
            }
            done += count;
        }
        return frames;
    }

    SoundImpl& sound = *channel.m_Sound;
    const int channels = sound.m_Channels;
    const bool looping = IsLooping(channel.m_Mode.load(std::memory_order_relaxed));
    const uint64_t total = sound.m_Frames;
    uint64_t loopStart = sound.m_LoopStart.load(std::memory_order_relaxed);
    uint64_t loopEnd = sound.m_LoopEnd.load(std::memory_order_relaxed);
    if (loopStart == 0 && loopEnd == 0 && total > 0)
        loopEnd = total - 1;
    if (total > 0 && loopEnd >= total)
        loopEnd = total - 1;
    if (loopStart > loopEnd)
        loopStart = loopEnd;
    uint32_t got = 0;
    bool wrappedEmpty = false;
    while (got < frames)
    {
        const uint64_t limit = looping && (total > 0 || loopEnd > 0) ? loopEnd + 1 : (total > 0 ? total : UINT64_MAX);
        if (channel.m_Cursor >= limit)
        {
            if (!looping || wrappedEmpty)
                break;
            channel.m_Cursor = loopStart;
            if (channel.m_Decoder && channel.m_Decoder->Seek(loopStart) != kResultOK)
                break;
            wrappedEmpty = true;
            continue;
        }
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(frames - got, limit - channel.m_Cursor));
        float* to = out + size_t(got) * channels;
        uint32_t delivered = take;
        if (channel.m_Decoder)
        {
            const Result read = channel.m_Decoder->Read(to, take, &delivered);
            if (delivered < take)
            {
                channel.m_Cursor += delivered;
                got += delivered;
                // The end of a stream of unknown length is its loop end.
                if (read == kResultFileEOF && looping && delivered + take > 0 && !(wrappedEmpty && delivered == 0))
                {
                    channel.m_Cursor = loopStart;
                    if (channel.m_Decoder->Seek(loopStart) != kResultOK)
                        break;
                    wrappedEmpty = delivered == 0;
                    continue;
                }
                break;
            }
        }
        else if (sound.m_PCM)
            std::memcpy(to, sound.m_PCM + channel.m_Cursor * channels, sizeof(float) * take * size_t(channels));
        else
            break;
        channel.m_Cursor += delivered;
        got += delivered;
        wrappedEmpty = false;
    }
    return got;
}

// The channel's gain and its left and right gains from pan and 3D pan.
void SystemImpl::Gains(const ChannelImpl& channel, float* gain, float* left, float* right)
{
    *gain = channel.m_Volume.load(std::memory_order_relaxed) * channel.m_Gain3D.load(std::memory_order_relaxed);
    const float panLevel = channel.m_PanLevelMix.load(std::memory_order_relaxed);
    float pan = channel.m_Pan.load(std::memory_order_relaxed) * (1.0f - panLevel) +
                channel.m_Pan3D.load(std::memory_order_relaxed) * panLevel;
    pan = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
    // Balance: the centre keeps full level on both sides.
    *left = *gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    *right = *gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
}

// A sample played at the mix rate on whole frames: its frames go straight
// from the sound into the group, loops unrolled, with nothing carried.
uint32_t SystemImpl::MixSampleDirect(ChannelImpl& channel, uint32_t frames, float* to, bool audible)
{
    SoundImpl& sound = *channel.m_Sound;
    const int channels = sound.m_Channels;
    const bool looping = IsLooping(channel.m_Mode.load(std::memory_order_relaxed));
    const uint64_t total = sound.m_Frames;
    uint64_t loopStart = sound.m_LoopStart.load(std::memory_order_relaxed);
    uint64_t loopEnd = sound.m_LoopEnd.load(std::memory_order_relaxed);
    if ((loopStart == 0 && loopEnd == 0) || loopEnd >= total)
        loopEnd = total - 1;
    if (loopStart > loopEnd)
        loopStart = loopEnd;
    float gain = 0, left = 0, right = 0;
    const bool heard = audible && !channel.m_Mute.load(std::memory_order_relaxed);
    if (heard)
        Gains(channel, &gain, &left, &right);
    uint32_t done = 0;
    while (done < frames)
    {
        const uint64_t limit = looping ? loopEnd + 1 : total;
        if (channel.m_Cursor >= limit)
        {
            if (!looping)
                break;
            channel.m_Cursor = loopStart;
        }
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(frames - done, limit - channel.m_Cursor));
        if (heard)
            AddFrames(sound.m_PCM + channel.m_Cursor * channels, take, channels, to + size_t(done) * m_OutputChannels,
                      m_OutputChannels, left, right, gain);
        channel.m_Cursor += take;
        done += take;
    }
    if (done < frames)
        channel.m_SourceDone = true;
    return done;
}

// One channel into its group's buffer: delays on the DSP clock, the
// resampler, gains; marks the channel ended when its source ran out or its
// end tick came.
void SystemImpl::MixChannel(ChannelImpl& channel, uint64_t clock, float* groupBuffer, bool audible)
{
    const unsigned int blockLength = m_BlockLength;
    const uint64_t startTick = channel.m_Delay[kDelayTypeDSPClockStart].load(std::memory_order_relaxed);
    const uint64_t endTick = channel.m_Delay[kDelayTypeDSPClockEnd].load(std::memory_order_relaxed);
    const uint64_t pauseTick = channel.m_Delay[kDelayTypeDSPClockPause].load(std::memory_order_relaxed);
    uint32_t first = 0, last = blockLength;
    if (startTick > clock)
    {
        if (startTick >= clock + blockLength)
            return;
        first = static_cast<uint32_t>(startTick - clock);
    }
    bool endsHere = false, pausesHere = false;
    if (endTick != 0 && endTick < clock + last)
    {
        last = endTick > clock + first ? static_cast<uint32_t>(endTick - clock) : first;
        endsHere = true;
    }
    if (pauseTick != 0 && pauseTick < clock + last)
    {
        last = pauseTick > clock + first ? static_cast<uint32_t>(pauseTick - clock) : first;
        pausesHere = true;
        endsHere = false;
    }

    const int sourceChannels = channel.m_SourceDSP ? m_OutputChannels : channel.m_Sound->m_Channels;
    const uint32_t frames = last - first;
    float* target = groupBuffer + size_t(first) * m_OutputChannels;
    // Under a gain ramp the channel mixes into scratch first and is added
    // with the ramp's gain frame by frame.
    const bool ramped = channel.m_FadeActive && frames > 0;
    float* to = target;
    if (ramped)
    {
        to = m_FadeScratch;
        std::memset(to, 0, sizeof(float) * frames * size_t(m_OutputChannels));
    }
    uint32_t produced = 0;
    if (frames > 0)
    {
        // Pitch: the channel's frequency, every group's pitch up the tree
        // and the Doppler factor, over the mix rate.
        double pitch = channel.m_Frequency.load(std::memory_order_relaxed) *
                       double(channel.m_Doppler.load(std::memory_order_relaxed));
        for (GroupImpl* group = channel.m_MixGroup.load(std::memory_order_relaxed); group;
             group = group->m_MixParent.load(std::memory_order_relaxed))
            pitch *= group->m_Pitch.load(std::memory_order_relaxed);
        double step = pitch / m_SampleRate;
        if (!(step > 0.0))
            step = 0.0;
        if (step > kMaxPitchRatio)
            step = kMaxPitchRatio;

        if (step == 1.0 && channel.m_Phase == 0.0 && channel.m_Carry == 0 && channel.m_Sound &&
            channel.m_Sound->m_PCM && !channel.m_Decoder)
            produced = MixSampleDirect(channel, frames, to, audible);
        else
            produced = MixResampled(channel, frames, step, sourceChannels, to, audible);
    }

    if (ramped)
    {
        const uint64_t start = channel.m_FadeStart;
        const uint64_t length = channel.m_FadeLength;
        const float from = channel.m_FadeFrom, span = channel.m_FadeTo - channel.m_FadeFrom;
        const int outChannels = m_OutputChannels;
        for (uint32_t i = 0; i < frames; ++i)
        {
            const uint64_t tick = clock + first + i;
            float gain;
            if (tick < start)
                gain = from;
            else if (tick - start >= length)
                gain = channel.m_FadeTo;
            else
                gain = from + span * (float(tick - start) / float(length));
            for (int c = 0; c < outChannels; ++c)
                target[size_t(i) * outChannels + c] += to[size_t(i) * outChannels + c] * gain;
        }
        // A ramp that ended at full gain no longer needs the scratch path.
        if (clock + last >= start + length && channel.m_FadeTo == 1.0f)
            channel.m_FadeActive = false;
    }

    if (channel.m_Sound)
    {
        // Where the channel is in its sound: the source's cursor less the
        // frames still carried.
        int64_t position = int64_t(channel.m_Cursor) - channel.m_CarryReal + int64_t(channel.m_Phase);
        if (position < 0)
            position = 0;
        channel.m_PositionPCM.store(static_cast<uint32_t>(position), std::memory_order_relaxed);
    }
    if (pausesHere)
    {
        uint64_t expected = pauseTick;
        channel.m_Delay[kDelayTypeDSPClockPause].compare_exchange_strong(expected, 0, std::memory_order_relaxed);
        channel.m_Paused.store(true, std::memory_order_relaxed);
    }
    if (endsHere || (produced < frames && channel.m_SourceDone))
        channel.m_MixEnded = true;
}

// The general path: carried frames and new ones from the source,
// interpolated linearly at the channel's step.
uint32_t SystemImpl::MixResampled(ChannelImpl& channel, uint32_t frames, double step, int sourceChannels, float* to,
                                  bool audible)
{
    // Working frames: what was carried from the last block, then new
    // frames; the block reads up to one frame past its last position.
    float* work = m_SourceScratch;
    const size_t frameFloats = size_t(sourceChannels);
    const uint32_t need = static_cast<uint32_t>(std::floor(channel.m_Phase + (frames - 1) * step)) + 2;
    std::memcpy(work, channel.m_CarryFrames, sizeof(float) * frameFloats * size_t(channel.m_Carry));
    uint32_t have = static_cast<uint32_t>(channel.m_Carry);
    uint32_t real = static_cast<uint32_t>(channel.m_CarryReal);
    if (need > have)
    {
        uint32_t pulled = 0;
        if (!channel.m_SourceDone)
        {
            pulled = PullSourceFrames(channel, work + have * frameFloats, need - have);
            if (pulled < need - have)
                channel.m_SourceDone = true;
        }
        if (real == have)
            real += pulled;
        std::memset(work + (have + pulled) * frameFloats, 0, sizeof(float) * frameFloats * (need - have - pulled));
        have = need;
    }

    uint32_t produced = 0;
    const float* resampled = m_ResampleScratch;
    const double phase = channel.m_Phase;
    if (step == 1.0 && phase == 0.0)
    {
        // At the mix rate on whole frames the working frames are the output.
        produced = std::min(frames, real);
        resampled = work;
    }
    else
    {
        float* out = m_ResampleScratch;
        for (uint32_t i = 0; i < frames; ++i)
        {
            const double position = phase + i * step;
            const uint32_t index = static_cast<uint32_t>(position);
            if (index >= real)
                break;
            const float fraction = static_cast<float>(position - index);
            const float* a = work + index * frameFloats;
            const float* b = a + frameFloats;
            for (size_t c = 0; c < frameFloats; ++c)
                out[i * frameFloats + c] = a[c] * (1.0f - fraction) + b[c] * fraction;
            ++produced;
        }
    }
    if (audible && !channel.m_Mute.load(std::memory_order_relaxed) && produced > 0)
    {
        float gain, left, right;
        Gains(channel, &gain, &left, &right);
        AddFrames(resampled, produced, sourceChannels, to, m_OutputChannels, left, right, gain);
    }
    const double end = phase + frames * step;
    uint32_t consumed = static_cast<uint32_t>(end);
    if (consumed > have)
        consumed = have;
    channel.m_Carry = static_cast<int>(have - consumed);
    channel.m_CarryReal = real > consumed ? static_cast<int>(real - consumed) : 0;
    std::memcpy(channel.m_CarryFrames, work + consumed * frameFloats, sizeof(float) * frameFloats * size_t(channel.m_Carry));
    channel.m_Phase = end - consumed;
    return produced;
}

void SystemImpl::RunChain(GroupImpl& group)
{
    const int channels = m_OutputChannels;
    const size_t samples = size_t(m_BlockLength) * channels;
    // The last unit added sits at index 0, nearest the head: it runs last.
    for (int i = group.m_MixChainLength - 1; i >= 0; --i)
    {
        DSPImpl& dsp = *group.m_MixChain[i];
        if (!dsp.m_Description.read || dsp.m_Bypass.load(std::memory_order_relaxed) ||
            !dsp.m_Active.load(std::memory_order_relaxed))
            continue;
        std::memset(m_DSPScratch, 0, sizeof(float) * samples);
        // A unit that answers an error leaves silence, not stale samples.
        if (dsp.m_Description.read(&dsp.m_State, group.m_Buffer, m_DSPScratch, m_BlockLength, channels, channels) !=
            kResultOK)
            std::memset(m_DSPScratch, 0, sizeof(float) * samples);
        std::memcpy(group.m_Buffer, m_DSPScratch, sizeof(float) * samples);
    }
}

void SystemImpl::MixBlock(float* out)
{
    ApplyCommands();
    const unsigned int blockLength = m_BlockLength;
    const size_t samples = size_t(blockLength) * m_OutputChannels;
    const uint64_t clock = m_DSPClock.load(std::memory_order_relaxed);

    // Groups, deepest first, so that each adds into a parent not yet mixed.
    for (int i = 0; i < m_NumMixGroups; ++i)
    {
        GroupImpl* group = m_MixGroups[i];
        std::memset(group->m_Buffer, 0, sizeof(float) * samples);
        int depth = 0;
        for (GroupImpl* parent = group->m_MixParent.load(std::memory_order_relaxed); parent && depth <= kMaxChannelGroups;
             parent = parent->m_MixParent.load(std::memory_order_relaxed))
            ++depth;
        group->m_Depth = depth;
    }
    std::sort(m_MixGroups, m_MixGroups + m_NumMixGroups,
              [](const GroupImpl* a, const GroupImpl* b) { return a->m_Depth > b->m_Depth; });
    // The root is the master. A group whose parent the mixer has not taken
    // in yet plays into it for that block.
    GroupImpl* master = nullptr;
    for (int i = 0; i < m_NumMixGroups && !master; ++i)
        if (!m_MixGroups[i]->m_MixParent.load(std::memory_order_relaxed))
            master = m_MixGroups[i];

    // Voices: among the channels that would sound in this block, the most
    // important (lowest priority value, then loudest, then oldest) are real;
    // the rest are virtual: they advance but are not heard.
    int candidates = 0;
    for (int i = 0; i < m_NumMixChannels; ++i)
    {
        ChannelImpl* channel = m_MixChannels[i];
        // Acquire: a play's settings were stored before it was unpaused.
        if (channel->m_Paused.load(std::memory_order_acquire))
            continue;
        if (channel->m_Delay[kDelayTypeDSPClockStart].load(std::memory_order_relaxed) >= clock + blockLength)
            continue;
        channel->m_MixOrder = i;
        m_Order[candidates++] = channel;
    }
    // Only when there are more candidates than real voices does the order
    // matter. std::sort does not allocate (the mixer thread never does);
    // the mix order, oldest first, breaks ties.
    if (candidates > m_SoftwareChannels)
        std::sort(m_Order, m_Order + candidates, [](const ChannelImpl* a, const ChannelImpl* b) {
            const int pa = a->m_MixPriority.load(std::memory_order_relaxed);
            const int pb = b->m_MixPriority.load(std::memory_order_relaxed);
            if (pa != pb)
                return pa < pb;
            const float la = a->m_Volume.load(std::memory_order_relaxed) * a->m_Gain3D.load(std::memory_order_relaxed);
            const float lb = b->m_Volume.load(std::memory_order_relaxed) * b->m_Gain3D.load(std::memory_order_relaxed);
            if (la != lb)
                return la > lb;
            return a->m_MixOrder < b->m_MixOrder;
        });
    for (int i = 0; i < candidates; ++i)
    {
        ChannelImpl* channel = m_Order[i];
        const bool real = i < m_SoftwareChannels;
        channel->m_Virtual.store(!real, std::memory_order_relaxed);
        GroupImpl* group = channel->m_MixGroup.load(std::memory_order_relaxed);
        if (!group || !group->m_InMix)
            group = master;
        if (group)
            MixChannel(*channel, clock, group->m_Buffer, real);
    }

    // Channels that ended in this block leave the mix.
    int kept = 0;
    for (int i = 0; i < m_NumMixChannels; ++i)
    {
        ChannelImpl* channel = m_MixChannels[i];
        if (channel->m_MixEnded)
        {
            channel->m_MixEnded = false;
            channel->m_Ended.store(true, std::memory_order_release);
            continue;
        }
        m_MixChannels[kept++] = channel;
    }
    m_NumMixChannels = kept;

    std::memset(out, 0, sizeof(float) * samples);
    for (int i = 0; i < m_NumMixGroups; ++i)
    {
        GroupImpl& group = *m_MixGroups[i];
        RunChain(group);
        const float volume =
            group.m_Mute.load(std::memory_order_relaxed) ? 0.0f : group.m_Volume.load(std::memory_order_relaxed);
        GroupImpl* parent = group.m_MixParent.load(std::memory_order_relaxed);
        float* to = out;
        if (parent && &group != master)
            to = parent->m_InMix && parent->m_Depth < group.m_Depth ? parent->m_Buffer : (master ? master->m_Buffer : out);
        if (to == group.m_Buffer)
            to = out;
        for (size_t s = 0; s < samples; ++s)
            to[s] += group.m_Buffer[s] * volume;
    }
    // Release: a host that reads the clock sees the block's results.
    m_DSPClock.store(clock + blockLength, std::memory_order_release);
}
} // namespace Nuvra::AudioKit
