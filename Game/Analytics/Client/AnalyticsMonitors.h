#pragma once
// The client's own monitors: errors and warnings of the engine's log (the
// capture), the frame rate (an average at every flush, and alarms when it
// drops to a threshold), the time between level loads, and named object
// events of the tracker component level designers attach. AnalyticsBehaviour
// carries the switches and is the one instance in the scene.
//
//   AnalyticsBehaviour* behaviour = AnalyticsBehaviour::get_Instance();
//   FrameRateMonitor::ReportAverage();     // from the queue's flush

#include "Game/Analytics/Client/AnalyticsValue.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NuvraEngine
{
class Collider;
class Collision;
} // namespace NuvraEngine

namespace Game
{
class AnalyticsLogCapture
{
public:
    static constexpr const char* kStackSeparator = " | ";
    static constexpr const char* kContextPrefix = "Client version ";
    static constexpr const char* kContextText = "Context of the report";

    // The log callback's work: (message, stack trace, log type).
    void OnLogMessage(const std::string& message, const std::string& stackTrace, int32_t logType);
    // The two context tables (severity Info) with the given detail.
    std::vector<AnalyticsTablePtr> BuildContextEvents(const std::string& detail);
    // Queues the two context tables in the error category.
    void QueueContextEvents(const std::string& detail);
    static void RecordAllMessages() { recordAll = true; }
    // Double quotes become single quotes, line breaks spaces.
    static std::string Clean(const std::string& text);

    bool enabled = false;
    int32_t maxMessages = 10;
    int32_t reportedCount = 0;
    bool appendStackTrace = false;
    bool sendContext = false;
    std::vector<std::string> recordedMessages;
    static inline bool recordAll = false;
};

class AnalyticsBehaviour : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnalyticsBehaviour, NuvraEngine::ScriptBehaviour)
public:
    static AnalyticsBehaviour* get_Instance();
    void ManagedConstructor() override;
    void Awake();
    void Start();
    void OnDestroy();
    // The engine's log callback, handed on to the capture.
    void HandleLog(System::String* message, System::String* stackTrace, NuvraEngine::LogType type);

    bool keepAcrossScenes;
    bool sendStartContext;
    bool reportLoadTime;
    bool captureErrors;
    int32_t maxErrorsPerSession;
    bool includeStackTrace;
    bool sendContextWithErrors;
    bool reportAverageFps;
    bool reportCriticalFps;
    int32_t criticalFpsThreshold;
    int32_t criticalFpsInterval;
    bool showFeedbackButton;
    bool allowScreenshot;

private:
    System::Object* logCallback;
    static inline AnalyticsBehaviour* Instance = nullptr;
};

class FrameRateMonitor : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FrameRateMonitor, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kLevelTimeId = "client:levelTime";
    static constexpr const char* kLowRateId = "client:lowFrameRate";
    static constexpr const char* kAverageId = "client:averageFrameRate";

    void Start();
    void Update();
    void OnLevelWasLoaded(int32_t sceneIndex);
    void ReportLevelTime();
    // One low-rate check: a design event when the rate since the last check
    // is at or below the threshold.
    void CheckLowRate() { CheckLowRate(CurrentTime()); }
    void CheckLowRate(float now);
    // Reads the clock only with a behaviour in the scene (the client also
    // flushes where no engine runs).
    static void ReportAverage();
    static void ReportAverage(float now);
    static float CurrentTime();
    static void ResetAverage(float now)
    {
        averageFrames = 0;
        averageSince = now;
    }

    float lastMark;
    int32_t frames;
    float lastCheck;
    static inline int32_t averageFrames = 0;
    static inline float averageSince = 0.0f;

private:
    // The behaviour's switches; null (with one warning per monitor) when the
    // scene has no AnalyticsBehaviour.
    AnalyticsBehaviour* Switches();
    Nuvra::Vorpex::ManagedEnumerator LowRateRoutine();
    bool warned;
};

class ObjectTracker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ObjectTracker, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kKindCount = 7;
    // The kinds' display names and event prefixes, by kind.
    static const char* KindName(int32_t kind);
    static const char* KindPrefix(int32_t kind);

    void ManagedConstructor() override;
    void Update();
    void OnEnable();
    void OnDisable();
    void OnBecameVisible();
    void OnBecameInvisible();
    void OnCollisionEnter(NuvraEngine::Collision* collision);
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void Track(int32_t kind);

    System::Collections::Generic::List<int32_t>* trackedKinds;
    bool showIcon;
    float interval;
    float lastTime;
};
} // namespace Game
