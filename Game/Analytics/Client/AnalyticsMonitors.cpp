#include "Game/Analytics/Client/AnalyticsMonitors.h"

#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Analytics/Client/FeedbackWindow.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
std::string Utf8(System::String* text)
{
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "";
}

float Now()
{
    return NuvraEngine::Time::get_time();
}

ErrorSeverity SeverityOf(int32_t logType)
{
    switch (logType)
    {
    case 4:
        return ErrorSeverity::Critical;
    case 0:
        return ErrorSeverity::Error;
    case 2:
        return ErrorSeverity::Warning;
    default:
        return ErrorSeverity::Info;
    }
}

AnalyticsLogCapture& Capture()
{
    return AnalyticsSdk::get_Api()->logCapture;
}
} // namespace

// --- Log capture --------------------------------------------------------------

std::string AnalyticsLogCapture::Clean(const std::string& text)
{
    std::string cleaned = text;
    for (char& c : cleaned)
    {
        if (c == '"')
            c = '\'';
        else if (c == '\n' || c == '\r')
            c = ' ';
    }
    return cleaned;
}

void AnalyticsLogCapture::OnLogMessage(const std::string& message, const std::string& stackTrace,
                                       int32_t logType)
{
    if (recordAll)
        recordedMessages.push_back(message);
    if (!enabled || logType == 3)
        return;
    if (reportedCount >= maxMessages)
        return;
    ++reportedCount;
    // The batch writer escapes every value; only the text's own shape is
    // changed here.
    const std::string cleaned = Clean(message);
    std::string text = cleaned;
    if (appendStackTrace)
        text += std::string(kStackSeparator) + Clean(stackTrace);
    AnalyticsSdk::get_Api()->errorEvents.NewEvent(SeverityOf(logType), text);
    if (sendContext)
        QueueContextEvents(cleaned);
}

std::vector<AnalyticsTablePtr> AnalyticsLogCapture::BuildContextEvents(const std::string& detail)
{
    AnalyticsErrorEvents& errors = AnalyticsSdk::get_Api()->errorEvents;
    return {errors.BuildParameters(ErrorSeverity::Info,
                                   std::string(kContextPrefix) + AnalyticsSettings::clientVersion, detail),
            errors.BuildParameters(ErrorSeverity::Info, kContextText, detail)};
}

void AnalyticsLogCapture::QueueContextEvents(const std::string& detail)
{
    for (AnalyticsTablePtr& table : BuildContextEvents(detail))
        AnalyticsQueue::Enqueue(table, AnalyticsCategory::Error);
}

// --- The behaviour ---------------------------------------------------------------

AnalyticsBehaviour* AnalyticsBehaviour::get_Instance()
{
    return NuvraEngine::Obj<AnalyticsBehaviour>(Instance) ? Instance : nullptr;
}

void AnalyticsBehaviour::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    keepAcrossScenes = true;
    sendStartContext = true;
    reportLoadTime = true;
    captureErrors = true;
    maxErrorsPerSession = 10;
    includeStackTrace = true;
    sendContextWithErrors = true;
    reportAverageFps = true;
    reportCriticalFps = true;
    criticalFpsThreshold = 20;
    criticalFpsInterval = 1;
}

void AnalyticsBehaviour::Awake()
{
    if (!NuvraEngine::Application::get_isPlaying())
        return;
    if (get_Instance() != nullptr && Instance != this)
    {
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(
            "Analytics: a second AnalyticsBehaviour in the scene; its object is removed."));
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
}

void AnalyticsBehaviour::Start()
{
    if (!NuvraEngine::Application::get_isPlaying() || get_Instance() != this)
        return;
    if (keepAcrossScenes)
        NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    if (FeedbackWindow* window = GetComponent<FeedbackWindow>())
    {
        window->showButton = showFeedbackButton;
        window->allowScreenshot = allowScreenshot;
    }
    AnalyticsLogCapture& capture = Capture();
    capture.enabled = captureErrors;
    capture.appendStackTrace = includeStackTrace;
    capture.sendContext = sendContextWithErrors;
    capture.maxMessages = maxErrorsPerSession;
    if (capture.enabled)
    {
        logCallback = Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), this,
                                                 AnalyticsBehaviour::VorpexClass()->FindMethod(
                                                     "HandleLog", 3, Nuvra::Vorpex::kFindMethodInstanceOnly));
        NuvraEngine::Application::add_logMessageReceived(
            static_cast<NuvraEngine::Application::LogCallback*>(logCallback));
    }
    if (sendStartContext)
        capture.QueueContextEvents(std::string());
    AnalyticsSdk::LogInfo(std::string("Analytics: monitors on (log capture ") +
                          (capture.enabled ? "on" : "off") + ", at most " +
                          std::to_string(capture.maxMessages) + " messages; frame rate " +
                          (reportAverageFps ? "averaged" : "not averaged") + ", low at " +
                          std::to_string(criticalFpsThreshold) + ")");
}

void AnalyticsBehaviour::OnDestroy()
{
    if (!NuvraEngine::Application::get_isPlaying())
        return;
    if (Instance == this)
        Instance = nullptr;
    if (Capture().enabled && logCallback != nullptr)
    {
        NuvraEngine::Application::remove_logMessageReceived(
            static_cast<NuvraEngine::Application::LogCallback*>(logCallback));
        logCallback = nullptr;
    }
}

void AnalyticsBehaviour::HandleLog(System::String* message, System::String* stackTrace,
                                   NuvraEngine::LogType type)
{
    Capture().OnLogMessage(Utf8(message), Utf8(stackTrace), static_cast<int32_t>(type));
}

// --- Frame rate -------------------------------------------------------------------

AnalyticsBehaviour* FrameRateMonitor::Switches()
{
    AnalyticsBehaviour* behaviour = AnalyticsBehaviour::get_Instance();
    // A scene without the behaviour is a content fault: the monitor reports
    // nothing and says so once.
    if (behaviour == nullptr && !warned)
    {
        warned = true;
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(
            "Analytics: the frame-rate monitor has no AnalyticsBehaviour; it reports nothing."));
    }
    return behaviour;
}

void FrameRateMonitor::Start()
{
    ReportLevelTime();
    StartCoroutine(LowRateRoutine());
}

void FrameRateMonitor::Update()
{
    AnalyticsBehaviour* behaviour = AnalyticsBehaviour::get_Instance();
    if (behaviour == nullptr)
        return;
    if (behaviour->reportAverageFps)
        ++averageFrames;
    if (behaviour->reportCriticalFps)
        ++frames;
}

void FrameRateMonitor::OnLevelWasLoaded(int32_t sceneIndex)
{
    (void)sceneIndex;
    ReportLevelTime();
}

void FrameRateMonitor::ReportLevelTime()
{
    AnalyticsBehaviour* behaviour = Switches();
    if (behaviour == nullptr)
        return;
    if (behaviour->reportLoadTime)
        AnalyticsSdk::get_Api()->designEvents.NewEvent(kLevelTimeId, Now() - lastMark);
    lastMark = Now();
}

float FrameRateMonitor::CurrentTime()
{
    return Now();
}

void FrameRateMonitor::CheckLowRate(float now)
{
    AnalyticsBehaviour* behaviour = Switches();
    if (behaviour == nullptr)
        return;
    const float d = now - lastCheck;
    if (d < 1.0f)
        return;
    const int32_t n = frames;
    lastCheck = now;
    frames = 0;
    const float rate = static_cast<float>(n) / d;
    if (rate <= static_cast<float>(behaviour->criticalFpsThreshold))
        AnalyticsSdk::get_Api()->designEvents.NewEvent(kLowRateId,
                                                       static_cast<float>(static_cast<int32_t>(rate)));
}

Nuvra::Vorpex::ManagedEnumerator FrameRateMonitor::LowRateRoutine()
{
    for (;;)
    {
        AnalyticsBehaviour* behaviour = Switches();
        if (!NuvraEngine::Application::get_isPlaying() || behaviour == nullptr ||
            !behaviour->reportCriticalFps)
            co_return;
        CheckLowRate();
        co_yield NuvraEngine::WaitForSeconds::New(static_cast<float>(behaviour->criticalFpsInterval));
    }
}

void FrameRateMonitor::ReportAverage()
{
    if (AnalyticsBehaviour::get_Instance() != nullptr)
        ReportAverage(Now());
}

void FrameRateMonitor::ReportAverage(float now)
{
    AnalyticsBehaviour* behaviour = AnalyticsBehaviour::get_Instance();
    if (behaviour == nullptr || !behaviour->reportAverageFps)
        return;
    const float d = now - averageSince;
    if (!(d > 1.0f))
        return;
    const int32_t n = averageFrames;
    averageSince = now;
    averageFrames = 0;
    const float rate = static_cast<float>(n) / d;
    if (rate > 0.0f)
        AnalyticsSdk::get_Api()->designEvents.NewEvent(kAverageId,
                                                       static_cast<float>(static_cast<int32_t>(rate)));
}

// --- Object tracker -----------------------------------------------------------------

namespace
{
constexpr const char* kKindNames[ObjectTracker::kKindCount] = {
    "Every interval", "Enabled", "Disabled", "Became visible", "Became hidden", "Collision", "Trigger"};
constexpr const char* kKindPrefixes[ObjectTracker::kKindCount] = {
    "tracker:interval:", "tracker:enabled:",   "tracker:disabled:", "tracker:visible:",
    "tracker:hidden:",   "tracker:collision:", "tracker:trigger:"};
} // namespace

const char* ObjectTracker::KindName(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kKindNames[kind] : "";
}

const char* ObjectTracker::KindPrefix(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kKindPrefixes[kind] : "";
}

void ObjectTracker::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    trackedKinds = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    showIcon = true;
    interval = 1.0f;
}

void ObjectTracker::Track(int32_t kind)
{
    if (!NuvraEngine::Application::get_isPlaying() || trackedKinds == nullptr)
        return;
    bool tracked = false;
    for (int32_t i = 0; i < trackedKinds->GetCount(); ++i)
        tracked = tracked || (*trackedKinds)[i] == kind;
    if (!tracked)
        return;
    AnalyticsSdk::get_Api()->designEvents.NewEvent(std::string(KindPrefix(kind)) +
                                                   Utf8(get_gameObject()->get_name()));
}

void ObjectTracker::Update()
{
    if (!(Now() > lastTime + interval))
        return;
    bool tracked = false;
    for (int32_t i = 0; trackedKinds != nullptr && i < trackedKinds->GetCount(); ++i)
        tracked = tracked || (*trackedKinds)[i] == 0;
    if (!tracked)
        return;
    lastTime = Now();
    Track(0);
}

void ObjectTracker::OnEnable()
{
    Track(1);
}
void ObjectTracker::OnDisable()
{
    Track(2);
}
void ObjectTracker::OnBecameVisible()
{
    Track(3);
}
void ObjectTracker::OnBecameInvisible()
{
    Track(4);
}
void ObjectTracker::OnCollisionEnter(NuvraEngine::Collision*)
{
    Track(5);
}
void ObjectTracker::OnTriggerEnter(NuvraEngine::Collider*)
{
    Track(6);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnalyticsBehaviour, "Game", "AnalyticsBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(keepAcrossScenes, kFieldPublic)
VORPEX_FIELD(sendStartContext, kFieldPublic)
VORPEX_FIELD(reportLoadTime, kFieldPublic)
VORPEX_FIELD(captureErrors, kFieldPublic)
VORPEX_FIELD(maxErrorsPerSession, kFieldPublic)
VORPEX_FIELD(includeStackTrace, kFieldPublic)
VORPEX_FIELD(sendContextWithErrors, kFieldPublic)
VORPEX_FIELD(reportAverageFps, kFieldPublic)
VORPEX_FIELD(reportCriticalFps, kFieldPublic)
VORPEX_FIELD(criticalFpsThreshold, kFieldPublic)
VORPEX_FIELD(criticalFpsInterval, kFieldPublic)
VORPEX_FIELD(showFeedbackButton, kFieldPublic)
VORPEX_FIELD(allowScreenshot, kFieldPublic)
VORPEX_FIELD(logCallback, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Awake)
VORPEX_METHOD(Start)
VORPEX_METHOD(OnDestroy)
VORPEX_METHOD(HandleLog)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FrameRateMonitor, "Game", "FrameRateMonitor", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_METHOD(Start)
VORPEX_METHOD(Update)
VORPEX_METHOD(OnLevelWasLoaded)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ObjectTracker, "Game", "ObjectTracker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(trackedKinds, kFieldPublic)
VORPEX_FIELD(showIcon, kFieldPublic)
VORPEX_FIELD(interval, kFieldPublic)
VORPEX_METHOD(Update)
VORPEX_METHOD(OnEnable)
VORPEX_METHOD(OnDisable)
VORPEX_METHOD(OnBecameVisible)
VORPEX_METHOD(OnBecameInvisible)
VORPEX_METHOD(OnCollisionEnter)
VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
