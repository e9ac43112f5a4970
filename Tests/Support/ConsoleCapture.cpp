#include "Tests/Support/ConsoleCapture.h"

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
std::atomic<LogCapture*> s_CurrentLogCapture{nullptr};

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

LogCapture::LogCapture() : m_PreviousProvider(GetStackTraceProvider()), m_PreviousCapture(s_CurrentLogCapture.load())
{
    s_CurrentLogCapture.store(this);
    SetStackTraceProvider(&LogCapture::Record);
}

LogCapture::~LogCapture()
{
    SetStackTraceProvider(m_PreviousProvider);
    s_CurrentLogCapture.store(m_PreviousCapture);
}

void LogCapture::Record(const std::string& message, std::string& strippedTrace, std::string& fullTrace,
                        int errorNumber, std::string& file, int& line, uint32_t mode, int32_t instanceID)
{
    LogCapture* capture = s_CurrentLogCapture.load();
    if (capture == nullptr)
        return;
    Entry entry{message, mode, file, line, errorNumber, LogTypeFromMode(mode), instanceID};
    std::lock_guard<std::mutex> lock(capture->m_Mutex);
    capture->m_Entries.push_back(std::move(entry));
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.clear();
}
} // namespace Nuvra
