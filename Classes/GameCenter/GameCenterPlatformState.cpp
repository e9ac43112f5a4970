/*
 * Joins the native social service to the managed GameCenterPlatform class. Callbacks are queued as
 * a method name and an int, and each dispatch delivers the oldest by finding the managed method by
 * name and argument count and invoking it. Availability and the class table are worked out on
 * first use and kept, with the player's image handle, until ResetGameCenterPlatform, which has to
 * run when the service changes. Further helpers turn service images into textures, move work to
 * the main thread and log errors.
 */
#include "Classes/GameCenter/GameCenterPlatformState.h"

#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/ScriptingThread.h"
#include "Platform/Vorpex/ScriptingType.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Callbacks/MainThreadCallbackQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture2DFactory.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

#include <deque>
#include <mutex>

namespace Nuvra
{
namespace
{
constexpr TextureFormat kUserImageFormat = kTexFormatARGB32;

struct PendingCallback
{
    const char* m_Name; // a literal: lives for the process
    int32_t m_Value;
};

// Recursive: a delivered callback may queue more from the same thread
// while the pump still holds the lock; they wait for later frames.
std::recursive_mutex& QueueMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
std::deque<PendingCallback>& Queue()
{
    static std::deque<PendingCallback> queue;
    return queue;
}

GameCenterClassTable s_Classes;
std::optional<GameCenterPlatformState> s_State;

// The class record itself: any thread may ask it (the common class
// record is main-thread state).
ScriptingClassPtr PlatformClass()
{
    return NuvraEngine::SocialPlatforms::GameCenter::GameCenterPlatform::VorpexClass();
}

// Attaches a foreign thread for one managed call and detaches it after.
class ForeignThreadScope
{
public:
    ForeignThreadScope()
    {
        // Only a thread the runtime does not know yet is attached. One that was already attached
        // leaves m_Thread null, so the destructor does not detach it under its owner, and scopes
        // can nest.
        if (!IsMainThread() && Vorpex::ThreadCurrent() == nullptr)
            m_Thread = Vorpex::ThreadAttach(Vorpex::GetRootDomain());
    }
    ~ForeignThreadScope()
    {
        if (m_Thread != nullptr)
            Vorpex::ThreadDetach(m_Thread);
    }
    ForeignThreadScope(const ForeignThreadScope&) = delete;
    ForeignThreadScope& operator=(const ForeignThreadScope&) = delete;

private:
    Vorpex::ScriptingThread* m_Thread = nullptr;
};

// True means the method was called, not that it succeeded: a managed exception is logged here and
// goes no further.
bool Invoke(ScriptingMethodPtr method, void* object, void** arguments, const char* name)
{
    ScriptingObjectPtr exception = nullptr;
    ScriptingMethodInvoke(method, object, arguments, &exception);
    if (exception != nullptr)
        LogManagedException(exception, 0, nullptr);
    return true;
}

Texture2D* NewUserTexture(int32_t width, int32_t height)
{
    Texture2D* texture = CreateTexture2DObject(kAwakeInstantiated, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    // A failed init is logged but the object is still returned, so null means only that the object
    // itself could not be created.
    if (!texture->InitTexture(width, height, kUserImageFormat, 0, 1, -1, nullptr))
        ErrorString(FormatString("Game service: a %dx%d image texture could not be made", width, height).c_str());
    return texture;
}

NuvraEngine::Texture2D* WrapperOf(Texture2D* texture)
{
    return texture != nullptr ? static_cast<NuvraEngine::Texture2D*>(GetOrCreateScriptingWrapper(texture)) : nullptr;
}
} // namespace

const GameCenterClassTable& GetGameCenterClasses()
{
    if (!s_Classes.m_Resolved)
    {
        // Asked once; a service that offers nothing is not asked again.
        s_Classes.m_Kinds = Social::GetSocialService().GetKinds();
        s_Classes.m_Resolved = true;
    }
    return s_Classes;
}

GameCenterPlatformState& GetGameCenterState()
{
    if (!s_State)
    {
        s_State.emplace();
        // Needs both a service that calls itself available and one that offers kKindLocalPlayer.
        // The result is stored, so a later change in the service goes unseen until the reset.
        s_State->m_Available =
            Social::GetSocialService().IsAvailable() && GetGameCenterClasses().Has(Social::kKindLocalPlayer);
    }
    return *s_State;
}

void ResetGameCenterPlatform()
{
    // Freed before the state is dropped, since the handle's number is kept there.
    if (s_State && s_State->m_LocalUserImage != 0)
        Vorpex::GCHandleFree(s_State->m_LocalUserImage);
    s_State.reset();
    s_Classes = GameCenterClassTable();
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    Queue().clear();
}

void QueueGameCenterCallback(const char* name, int32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    Queue().push_back(PendingCallback{name, value});
}

void QueueGameCenterCallbackNoArg(const char* name)
{
    // kGameCenterNoArgument marks the entry as having no argument, so a real value equal to it
    // would be delivered without one.
    QueueGameCenterCallback(name, kGameCenterNoArgument);
}

size_t GetPendingGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    // An entry being delivered still counts, because it is popped only after its call returns.
    return Queue().size();
}

void DispatchPendingGameCenterCallback()
{
    // Held during the managed call too, so another thread that queues a callback waits until this
    // one returns. With A and B queued, an A that queues C leaves B and C for later calls.
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    if (Queue().empty())
        return;
    const PendingCallback entry = Queue().front();
    if (entry.m_Value == kGameCenterNoArgument)
        CallGameCenterMethod(entry.m_Name);
    else
        CallGameCenterMethod(entry.m_Name, entry.m_Value);
    // The front is still this entry: callbacks queued meanwhile went to the back.
    Queue().pop_front();
}

bool CallGameCenterMethod(const char* name)
{
    return CallGameCenterMethodWith(name, nullptr, 0);
}

bool CallGameCenterMethod(const char* name, int32_t value)
{
    ForeignThreadScope attach;
    ScriptingClassPtr klass = PlatformClass();
    ScriptingMethodPtr method = klass != nullptr ? ScriptingClassFindMethod(klass, name, 1) : nullptr;
    if (method == nullptr)
    {
        ErrorString(FormatString("Game service: GameCenterPlatform.%s is missing", name).c_str());
        return false;
    }
    // The methods that take a bool get the queued int as value != 0.
    bool flag = value != 0;
    // The invoke takes pointers to the values, so the pointed-to type must match the parameter. A
    // bool reading the int 256 in place would see a zero low byte on a little-endian machine; flag
    // makes it true.
    void* arguments[1] = {&value};
    if (method->m_ParameterTypes[0] != nullptr && method->m_ParameterTypes[0]->m_Class == Vorpex::ClassOf<bool>())
        arguments[0] = &flag;
    return Invoke(method, nullptr, arguments, name);
}

bool CallGameCenterMethodWith(const char* name, void** arguments, int argumentCount)
{
    ForeignThreadScope attach;
    ScriptingClassPtr klass = PlatformClass();
    ScriptingMethodPtr method = klass != nullptr ? ScriptingClassFindMethod(klass, name, argumentCount) : nullptr;
    if (method == nullptr)
    {
        ErrorString(FormatString("Game service: GameCenterPlatform.%s is missing", name).c_str());
        return false;
    }
    return Invoke(method, nullptr, arguments, name);
}

bool CallManagedInstanceMethod(ScriptingObjectPtr object, const char* name, void** arguments, int argumentCount)
{
    // A null object is refused without a log line, while a missing method is logged.
    if (object == nullptr)
        return false;
    ForeignThreadScope attach;
    ScriptingMethodPtr method = ScriptingClassFindMethod(ScriptingObjectClass(object), name, argumentCount);
    if (method == nullptr)
    {
        ErrorString(FormatString("Game service: the leaderboard's %s is missing", name).c_str());
        return false;
    }
    return Invoke(method, object, arguments, name);
}

NuvraEngine::Texture2D* CreatePlaceholderUserTexture()
{
    return WrapperOf(NewUserTexture(kPlaceholderUserImageSize, kPlaceholderUserImageSize));
}

// A missing image gives a 0x0 texture, not null. An image with a size but no PNG bytes gives a
// texture of that size with nothing loaded into it.
NuvraEngine::Texture2D* SocialImageToTexture(const std::optional<Social::SocialImage>& image)
{
    const int32_t width = image ? static_cast<int32_t>(image->m_Width) : 0;
    const int32_t height = image ? static_cast<int32_t>(image->m_Height) : 0;
    Texture2D* texture = NewUserTexture(width, height);
    if (texture != nullptr && image && !image->m_Png.empty())
        LoadImageIntoTexture(*texture, image->m_Png.data(), image->m_Png.size(), false, false);
    return WrapperOf(texture);
}

NuvraEngine::Texture2D* PhotoResultToTexture(const std::optional<Social::SocialImage>& image,
                                             const Social::SocialError& error)
{
    // The placeholder is used only when there is an error and no image. An image that comes with
    // an error is still shown, and no error with no image gives the 0x0 texture.
    if (!error || image)
        return SocialImageToTexture(image);
    return CreatePlaceholderUserTexture();
}

// On the main thread the work is finished before this returns; from any other thread it is posted
// and may run later, so whatever it captures must still be valid then.
void RunOnMainThread(std::function<void()> work)
{
    if (IsMainThread())
    {
        work();
        return;
    }
    struct Hop : MainThreadCallback
    {
        explicit Hop(std::function<void()> run) : m_Run(std::move(run)) {}
        void Run() override { m_Run(); }
        std::function<void()> m_Run;
    };
    PostMainThreadCallback(NUVRA_NEW(Hop, kMemMessageLoop)(std::move(work)));
}

void LogGameCenterError(const char* format, const Social::SocialError& error)
{
    // The platform log's format names its argument "%@".
    std::string text(format);
    // Only the first "%@" is replaced, and a format without one is logged as it stands. "Failed:
    // %@\n" with the error "timeout" becomes "Failed: timeout", and with no error "Failed:
    // (null)".
    const size_t at = text.find("%@");
    if (at != std::string::npos)
        text.replace(at, 2, error ? *error : std::string("(null)"));
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    LogString(text.c_str());
}
} // namespace Nuvra
