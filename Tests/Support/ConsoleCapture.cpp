#include "Tests/Support/ConsoleCapture.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Nuvra
{
namespace
{
// The capture the installed handler or provider feeds. Set and reset by the
// constructing thread around the installation; any thread may print meanwhile,
// so the pointers are atomic and each capture locks its own records.
std::atomic<ConsoleCapture*> s_CurrentConsoleCapture{nullptr};

// The log capture being fed, and every capture's records: one lock, so a
// capture is never switched or destroyed while another thread is adding to it.
std::mutex s_LogCaptureMutex;
LogCapture* s_CurrentLogCapture = nullptr;

std::string FormatToString(const char* format, va_list arguments)
{
    va_list sizing;
    va_copy(sizing, arguments);
    const int length = vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}
} // namespace

ConsoleCapture::ConsoleCapture(Forwarding forwarding)
    : m_Forwarding(forwarding), m_PreviousHandler(GetConsolePrintHandler()),
      m_PreviousCapture(s_CurrentConsoleCapture.load())
{
    s_CurrentConsoleCapture.store(this);
    SetConsolePrintHandler(&ConsoleCapture::Handle);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsolePrintHandler(m_PreviousHandler);
    s_CurrentConsoleCapture.store(m_PreviousCapture);
}

int ConsoleCapture::Handle(int level, const char* format, va_list arguments)
{
    ConsoleCapture* capture = s_CurrentConsoleCapture.load();
    if (capture == nullptr)
        return 1;
    std::string text = FormatToString(format, arguments);
    std::lock_guard<std::mutex> lock(capture->m_Mutex);
    capture->m_Prints.push_back(Print{level, std::move(text)});
    return capture->m_Forwarding == kPassThrough ? 1 : 0;
}

std::vector<ConsoleCapture::Print> ConsoleCapture::Prints() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Prints;
}

std::string ConsoleCapture::Text() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::string text;
    for (const Print& print : m_Prints)
        text += print.m_Text;
    return text;
}

std::vector<std::string> ConsoleCapture::Lines() const
{
    const std::string text = Text();
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

void ConsoleCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Prints.clear();
}

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(s_LogCaptureMutex);
    m_PreviousCapture = s_CurrentLogCapture;
    s_CurrentLogCapture = this;
    // The outermost capture registers the one recording function; nested
    // captures only redirect it.
    if (m_PreviousCapture == nullptr)
        GetGlobalCallbacks().m_LogMessage.Register(&LogCapture::Record);
}

LogCapture::~LogCapture()
{
    if (m_PreviousCapture == nullptr)
    {
        // Returns once no thread can still be inside Record.
        GetGlobalCallbacks().m_LogMessage.Unregister(&LogCapture::Record);
    }
    std::lock_guard<std::mutex> lock(s_LogCaptureMutex);
    s_CurrentLogCapture = m_PreviousCapture;
}

void LogCapture::Record(const char* message, const char* stackTrace, LogType type, bool isMainThread)
{
    const LogMessageDetails* details = GetLogMessageBeingDispatched();
    Entry entry{message,
                details != nullptr ? details->m_Mode : 0u,
                details != nullptr ? details->m_File : "",
                details != nullptr ? details->m_Line : 0,
                details != nullptr ? details->m_ErrorNumber : 0,
                type,
                details != nullptr ? details->m_InstanceID : 0,
                stackTrace,
                isMainThread,
                details != nullptr ? details->m_Identifier : 0};
    std::lock_guard<std::mutex> lock(s_LogCaptureMutex);
    if (s_CurrentLogCapture != nullptr)
        s_CurrentLogCapture->m_Entries.push_back(std::move(entry));
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(s_LogCaptureMutex);
    return m_Entries;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(s_LogCaptureMutex);
    m_Entries.clear();
}
} // namespace Nuvra
