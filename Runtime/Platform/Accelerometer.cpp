/*
 * Samples an accelerometer on a background thread and keeps the latest oriented reading for other
 * threads to fetch. The thread waits out the interval in short sleeps, reads its source, turns x
 * and y by the content orientation and stores the vector under a lock that the getter also takes.
 * The orientation crosses threads as an atomic. The thread's source and interval are plain fields,
 * written before it starts and cleared after it has been joined.
 */
#include "Runtime/Platform/Accelerometer.h"

#include "Runtime/Core/Threads/Thread.h"

#include <algorithm>
#include <atomic>

namespace Nuvra
{
namespace
{
// A stop request is seen within this time even at low sampling rates.
constexpr double kLongestSleep = 0.01;

struct SampleThread
{
    Thread m_Thread;
    AccelerometerSource* m_Source = nullptr;
    float m_Interval = 0.0f;
    bool m_Started = false;
};

SampleThread s_SampleThread;
AccelerometerSource* s_InstalledSource = nullptr;
Mutex s_AccelerationLock;
Vector3f s_Acceleration(0.0f, 0.0f, 0.0f);
std::atomic<int32_t> s_ContentOrientation{0};

void* SampleThreadBody(void* userData)
{
    SampleThread& self = *static_cast<SampleThread*>(userData);
    while (!self.m_Thread.IsQuitRequested())
    {
        // At 60 Hz the interval of about 0.0167 s is slept as 0.01 and then about 0.0067. The time
        // spent reading comes on top, so the real rate stays a little below the requested one.
        for (double slept = 0.0; slept < self.m_Interval && !self.m_Thread.IsQuitRequested();)
        {
            const double step = std::min(kLongestSleep, static_cast<double>(self.m_Interval) - slept);
            Thread::Sleep(step);
            slept += step;
        }
        if (self.m_Thread.IsQuitRequested())
            break;
        AccelerationSample sample;
        // A false result leaves the previous acceleration in place.
        if (self.m_Source->ReadSample(sample))
            AccelerometerHandler(sample);
    }
    return nullptr;
}
} // namespace

void LatestAccelerometerSource::SetSample(const AccelerationSample& sample)
{
    ScopedMutexLock lock(m_Mutex);
    m_Sample = sample;
    m_HasSample = true;
}

// The sample is not consumed: each later read returns it again until SetSample replaces it.
bool LatestAccelerometerSource::ReadSample(AccelerationSample& sample)
{
    ScopedMutexLock lock(m_Mutex);
    if (!m_HasSample)
        return false;
    sample = m_Sample;
    return true;
}

// Only stores the pointer; a running sample thread keeps the source it was started with.
void SetAccelerometerSource(AccelerometerSource* source)
{
    s_InstalledSource = source;
}

AccelerometerSource* GetAccelerometerSource()
{
    return s_InstalledSource;
}

void StartMotionSensors(AccelerometerSource* source, int32_t frequency)
{
    if (s_SampleThread.m_Started)
        return;
    if (source == nullptr || frequency <= 0)
        return;
    s_SampleThread.m_Source = source;
    s_SampleThread.m_Interval = 1.0f / static_cast<float>(frequency);
    s_SampleThread.m_Thread.SetName("Accelerometer");
    s_SampleThread.m_Started = s_SampleThread.m_Thread.Run(SampleThreadBody, &s_SampleThread);
    // A failed start must report an interval of 0, as when not sampling.
    if (!s_SampleThread.m_Started)
        s_SampleThread.m_Interval = 0.0f;
}

void StopMotionSensors()
{
    if (!s_SampleThread.m_Started)
        return;
    // Join first: the loop still uses m_Source and m_Interval until it exits.
    s_SampleThread.m_Thread.WaitForExit(true);
    s_SampleThread.m_Started = false;
    s_SampleThread.m_Source = nullptr;
    s_SampleThread.m_Interval = 0.0f;
}

void PollMotionSensors()
{
}

bool IsAccelerometerSampling()
{
    return s_SampleThread.m_Started;
}

float GetAccelerometerUpdateInterval()
{
    return s_SampleThread.m_Interval;
}

void SetAccelerometerContentOrientation(int32_t orientation)
{
    s_ContentOrientation.store(orientation, std::memory_order_relaxed);
}

// For a device reading of (0.1, -0.9), orientation 2 gives (-0.1, 0.9), 3 gives (0.9, 0.1) and 4
// gives (-0.9, -0.1). Other values leave it unchanged.
void OrientAcceleration(int32_t orientation, float& x, float& y)
{
    // Copies are needed because x is overwritten before y is computed from it.
    const float deviceX = x;
    const float deviceY = y;
    switch (orientation)
    {
    case 2: // portrait upside down
        x = -deviceX;
        y = -deviceY;
        break;
    case 3: // landscape left
        x = -deviceY;
        y = deviceX;
        break;
    case 4: // landscape right
        x = deviceY;
        y = -deviceX;
        break;
    default:
        break;
    }
}

void AccelerometerHandler(const AccelerationSample& sample)
{
    float x = static_cast<float>(sample.m_X);
    float y = static_cast<float>(sample.m_Y);
    const float z = static_cast<float>(sample.m_Z);
    OrientAcceleration(s_ContentOrientation.load(std::memory_order_relaxed), x, y);
    EngineSetAcceleration(x, y, z, sample.m_Timestamp);
}

void EngineSetAcceleration(float x, float y, float z, double)
{
    // One lock for the whole vector, so a reader never mixes components of two samples.
    ScopedMutexLock lock(s_AccelerationLock);
    s_Acceleration = Vector3f(x, y, z);
}

Vector3f GetAcceleration()
{
    ScopedMutexLock lock(s_AccelerationLock);
    return s_Acceleration;
}

void ClearAcceleration()
{
    ScopedMutexLock lock(s_AccelerationLock);
    s_Acceleration = Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace Nuvra
