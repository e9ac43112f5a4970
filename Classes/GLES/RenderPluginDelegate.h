#pragma once
// Render plug-ins hook into the shell through one object, the application
// controller's render delegate: told when the main display's surface first
// exists, before and after it is rebuilt (and may change the request), and
// each frame after the MSAA resolve; it may also follow the application's
// life-cycle notifications. Every message is optional except
// mainDisplayInited; a delegate lists the ones it answers, and a message it
// does not answer is never sent.
//
//   RenderPluginArrayDelegate plugins;
//   plugins.setDelegateArray({&first, &second});
//   controller.SetRenderDelegate(&plugins);

#include "Classes/GLES/GlesHelper.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
// The application's life-cycle notifications, posted on the notification
// centre with the controller as the object.
inline constexpr const char* kApplicationDidFinishLaunching = "ApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActive = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActive = "ApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackground = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForeground = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminate = "ApplicationWillTerminateNotification";

// One bit per optional message.
enum RenderPluginMessage : uint32_t
{
    kAnswersDidFinishLaunching = 1u << 0,
    kAnswersDidBecomeActive = 1u << 1,
    kAnswersWillResignActive = 1u << 2,
    kAnswersDidEnterBackground = 1u << 3,
    kAnswersWillEnterForeground = 1u << 4,
    kAnswersWillTerminate = 1u << 5,
    kAnswersMainDisplayInited = 1u << 6,
    kAnswersBeforeMainDisplaySurfaceRecreate = 1u << 7,
    kAnswersAfterMainDisplaySurfaceRecreate = 1u << 8,
    kAnswersFrameResolved = 1u << 9,
};

class LifeCycleListener
{
public:
    virtual ~LifeCycleListener() = default;
    // The RenderPluginMessage bits of the messages this object answers.
    virtual uint32_t AnsweredMessages() const = 0;
    bool Answers(RenderPluginMessage message) const { return (AnsweredMessages() & message) != 0; }

    virtual void didFinishLaunching(const void* notification) {}
    virtual void didBecomeActive(const void* notification) {}
    virtual void willResignActive(const void* notification) {}
    virtual void didEnterBackground(const void* notification) {}
    virtual void willEnterForeground(const void* notification) {}
    virtual void willTerminate(const void* notification) {}
};

// The protocol: mainDisplayInited is required, the rest optional.
class RenderPluginDelegateProtocol : public LifeCycleListener
{
public:
    virtual void mainDisplayInited(NuvraDisplaySurfaceBase* surface) = 0;
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onFrameResolved() {}
};

// Subscribes the listener to each life-cycle notification it answers; never unsubscribed.
void RegisterLifeCycleListener(LifeCycleListener* listener);

class RenderPluginDelegate : public RenderPluginDelegateProtocol
{
public:
    uint32_t AnsweredMessages() const override { return kAnswersMainDisplayInited; }
    // Keeps the record and subscribes to the life-cycle messages answered.
    void mainDisplayInited(NuvraDisplaySurfaceBase* surface) override;
    NuvraDisplaySurfaceBase* mainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    NuvraDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
};

// Passes every message on to the members that answer it, in array order.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    uint32_t AnsweredMessages() const override;
    void mainDisplayInited(NuvraDisplaySurfaceBase* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onFrameResolved() override;
    void didBecomeActive(const void* notification) override;
    void willResignActive(const void* notification) override;
    void didEnterBackground(const void* notification) override;
    void willEnterForeground(const void* notification) override;
    void willTerminate(const void* notification) override;

    const std::vector<RenderPluginDelegateProtocol*>& delegateArray() const { return m_Delegates; }
    void setDelegateArray(std::vector<RenderPluginDelegateProtocol*> delegates) { m_Delegates = std::move(delegates); }

private:
    template <class Send>
    void PassOn(RenderPluginMessage message, Send send);

    std::vector<RenderPluginDelegateProtocol*> m_Delegates;
};

// The application controller's render delegate (none by default; not owned).
RenderPluginDelegateProtocol* GetRenderDelegate();
void SetRenderDelegate(RenderPluginDelegateProtocol* delegate);
} // namespace Nuvra
