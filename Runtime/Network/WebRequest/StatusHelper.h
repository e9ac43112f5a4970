#pragma once
// The HTTP status of a web request as the transfer saw it last: 0 until a
// response or failure sets it; negative for a connection failure.

#include <cstdint>

namespace Nuvra
{
class StatusHelper
{
public:
    virtual ~StatusHelper() = default;

    virtual int64_t GetStatusCode() const { return m_StatusCode; }
    virtual int SetStatusCode(int64_t code)
    {
        m_StatusCode = code;
        return 0;
    }
    virtual bool IsError() const { return m_StatusCode >= 400; }
    // False for interim answers and for the redirects that are followed.
    virtual bool IsFinalStatus() const { return m_StatusCode != 100 && m_StatusCode != 101 && !IsRedirect(); }
    // 300-307 without 304 (not modified) and 306 (unused): the ones followed.
    virtual bool IsRedirect() const
    {
        return m_StatusCode >= 300 && m_StatusCode <= 307 && m_StatusCode != 304 && m_StatusCode != 306;
    }

private:
    int64_t m_StatusCode = 0;
};
} // namespace Nuvra
