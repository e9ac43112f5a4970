/*
 * Holds the render delegate and routes messages to it. SetRenderDelegate stores the object and
 * installs the frame-resolved hook, and mainDisplayInited on the base delegate later subscribes it
 * to the life-cycle notifications it answers. The array delegate is subscribed the same way, as a
 * single listener, and fans what it receives out to its members through PassOn. Before sending,
 * both paths check the receiver's AnsweredMessages mask.
 */
#include "Classes/GLES/RenderPluginDelegate.h"

#include "Classes/NotificationCenter.h"

namespace Nuvra
{
namespace
{
// Not owned: whoever sets it keeps it alive until another delegate, or null, is set.
RenderPluginDelegateProtocol* s_RenderDelegate = nullptr;

void SendFrameResolved()
{
    // The mask is asked again at each resolve, so a delegate may start or stop answering between
    // frames.
    if (s_RenderDelegate != nullptr && s_RenderDelegate->Answers(kAnswersFrameResolved))
        s_RenderDelegate->onFrameResolved();
}
} // namespace

RenderPluginDelegateProtocol* GetRenderDelegate()
{
    return s_RenderDelegate;
}

void SetRenderDelegate(RenderPluginDelegateProtocol* delegate)
{
    s_RenderDelegate = delegate;
    // With no delegate the hook itself is removed, so the present path has nothing to call.
    SetFrameResolvedHookGLES(delegate != nullptr ? &SendFrameResolved : nullptr);
}

// The observers keep the raw listener pointer, so the listener must outlive the notifications. The
// mask is read here once: a bit that is set later adds no subscription.
void RegisterLifeCycleListener(LifeCycleListener* listener)
{
    struct Subscription
    {
        RenderPluginMessage m_Message;
        const char* m_Name;
        void (LifeCycleListener::*m_Method)(const void*);
    };
    static constexpr Subscription kSubscriptions[] = {
        {kAnswersDidFinishLaunching, kApplicationDidFinishLaunching, &LifeCycleListener::didFinishLaunching},
        {kAnswersDidBecomeActive, kApplicationDidBecomeActive, &LifeCycleListener::didBecomeActive},
        {kAnswersWillResignActive, kApplicationWillResignActive, &LifeCycleListener::willResignActive},
        {kAnswersDidEnterBackground, kApplicationDidEnterBackground, &LifeCycleListener::didEnterBackground},
        {kAnswersWillEnterForeground, kApplicationWillEnterForeground, &LifeCycleListener::willEnterForeground},
        {kAnswersWillTerminate, kApplicationWillTerminate, &LifeCycleListener::willTerminate},
    };
    for (const Subscription& subscription : kSubscriptions)
    {
        // For example, the plain RenderPluginDelegate answers 1 << 6 alone; masked with 1 << 1 for
        // didBecomeActive that gives 0, so it gets no observer at all.
        if (!listener->Answers(subscription.m_Message))
            continue;
        // These point at LifeCycleListener's virtual methods, so the call through them reaches the
        // listener's override.
        const auto method = subscription.m_Method;
        GetNotificationCenter().AddObserver(listener, subscription.m_Name,
                                            [listener, method](const void* object) { (listener->*method)(object); });
    }
}

void RenderPluginDelegate::mainDisplayInited(NuvraDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    RegisterLifeCycleListener(this);
}

// Keep this mask in step with the overrides: a message that is overridden but missing here never
// reaches the members.
uint32_t RenderPluginArrayDelegate::AnsweredMessages() const
{
    // Everything but the launch notification.
    return kAnswersDidBecomeActive | kAnswersWillResignActive | kAnswersDidEnterBackground |
           kAnswersWillEnterForeground | kAnswersWillTerminate | kAnswersMainDisplayInited |
           kAnswersBeforeMainDisplaySurfaceRecreate | kAnswersAfterMainDisplaySurfaceRecreate | kAnswersFrameResolved;
}

// The loop walks m_Delegates itself, so a member must not replace the array while it handles a
// message. Null entries are skipped.
template <class Send>
void RenderPluginArrayDelegate::PassOn(RenderPluginMessage message, Send send)
{
    for (RenderPluginDelegateProtocol* member : m_Delegates)
        if (member != nullptr && member->Answers(message))
            send(*member);
}

void RenderPluginArrayDelegate::mainDisplayInited(NuvraDisplaySurfaceBase* surface)
{
    // Runs first, so mainDisplaySurface() is already set when the members are told.
    RenderPluginDelegate::mainDisplayInited(surface);
    PassOn(kAnswersMainDisplayInited, [&](RenderPluginDelegateProtocol& d) { d.mainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // All members get the same params pointer, so a later member sees the changes an earlier one
    // made.
    PassOn(kAnswersBeforeMainDisplaySurfaceRecreate,
           [&](RenderPluginDelegateProtocol& d) { d.onBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    PassOn(kAnswersAfterMainDisplaySurfaceRecreate,
           [](RenderPluginDelegateProtocol& d) { d.onAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    PassOn(kAnswersFrameResolved, [](RenderPluginDelegateProtocol& d) { d.onFrameResolved(); });
}

void RenderPluginArrayDelegate::didBecomeActive(const void* notification)
{
    PassOn(kAnswersDidBecomeActive, [&](RenderPluginDelegateProtocol& d) { d.didBecomeActive(notification); });
}

void RenderPluginArrayDelegate::willResignActive(const void* notification)
{
    PassOn(kAnswersWillResignActive, [&](RenderPluginDelegateProtocol& d) { d.willResignActive(notification); });
}

void RenderPluginArrayDelegate::didEnterBackground(const void* notification)
{
    PassOn(kAnswersDidEnterBackground, [&](RenderPluginDelegateProtocol& d) { d.didEnterBackground(notification); });
}

void RenderPluginArrayDelegate::willEnterForeground(const void* notification)
{
    PassOn(kAnswersWillEnterForeground,
           [&](RenderPluginDelegateProtocol& d) { d.willEnterForeground(notification); });
}

void RenderPluginArrayDelegate::willTerminate(const void* notification)
{
    PassOn(kAnswersWillTerminate, [&](RenderPluginDelegateProtocol& d) { d.willTerminate(notification); });
}
} // namespace Nuvra
