#pragma once
// The accelerometer: one sample thread reads a sample source every 1 / F
// seconds (F the player settings' accelerometer frequency), turns the
// sample to the orientation the content is shown in and stores it as the
// engine's current acceleration under the acceleration lock; scripts read
// it on the main thread. Without a source, or with F of 0 or less, nothing
// is sampled and the acceleration stays (0, 0, 0).
//
//   LatestAccelerometerSource source;           // the headless source
//   StartMotionSensors(&source, 60);             // samples every 1/60 s
//   source.SetSample({0.1, -0.9, 0.2, 1.0});
//   Vector3f a = GetAcceleration();
//   StopMotionSensors();

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <cstdint>

namespace Nuvra
{
struct AccelerationSample
{
    double m_X = 0.0; // units of gravity, device axes
    double m_Y = 0.0;
    double m_Z = 0.0;
    double m_Timestamp = 0.0;
};

// Where samples come from. ReadSample runs on the sample thread; false
// when the source has nothing to give this time.
class AccelerometerSource
{
public:
    virtual ~AccelerometerSource() = default;
    virtual bool ReadSample(AccelerationSample& sample) = 0;
};

// The source that answers the last sample handed to it (the replay file's
// samples in a headless run). Any thread may set and read it.
class LatestAccelerometerSource final : public AccelerometerSource
{
public:
    void SetSample(const AccelerationSample& sample);
    bool ReadSample(AccelerationSample& sample) override;

private:
    Mutex m_Mutex;
    AccelerationSample m_Sample;
    bool m_HasSample = false;
};

// The platform backend's source, which engine start samples; null: the
// machine has no accelerometer.
void SetAccelerometerSource(AccelerometerSource* source);
AccelerometerSource* GetAccelerometerSource();

// Starts the sample thread when none runs, the source is given and the
// frequency is above 0; a second call while it runs does nothing.
void StartMotionSensors(AccelerometerSource* source, int32_t frequency);
// Stops and joins the sample thread.
void StopMotionSensors();
// The frame's sensor poll before the touches are published. No gyroscope
// or device-motion readings exist here, so it has nothing to store.
void PollMotionSensors();
bool IsAccelerometerSampling();
// The sampling interval in seconds, 0 while not sampling.
float GetAccelerometerUpdateInterval();

// The content orientation samples are turned to (the root view reports it).
void SetAccelerometerContentOrientation(int32_t orientation);
// Turns a device acceleration's x and y to the content orientation.
void OrientAcceleration(int32_t orientation, float& x, float& y);
// What the sample thread does with each sample.
void AccelerometerHandler(const AccelerationSample& sample);

void EngineSetAcceleration(float x, float y, float z, double timestamp);
Vector3f GetAcceleration();
void ClearAcceleration();
} // namespace Nuvra
