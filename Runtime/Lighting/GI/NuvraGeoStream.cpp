/*
 * Reads and writes a file through one buffer that mirrors a window of it, described by a start and
 * a valid length. Requests that do not suit the window go straight to the accessor, and a failed
 * or short transfer clears m_Ok.
 */
#include "Runtime/Lighting/GI/NuvraGeoStream.h"

#include "Runtime/Files/FileAccessor.h"

#include <cstring>

namespace Nuvra
{
size_t NuvraGeoStream::Read(void* destination, size_t elementSize, size_t count)
{
    const uint64_t n = uint64_t(elementSize) * count;
    if (n == 0)
        return 0;
    const auto inWindow = [&] {
        return m_Position >= m_WindowStart && m_Position + n <= m_WindowStart + m_WindowLength;
    };
    if (!inWindow())
    {
        // Windows for reading start on multiples of the buffer size. A request that crosses into
        // the next block is not buffered and is read directly below.
        const uint64_t base = m_Position / kBufferSize * kBufferSize;
        if (base + kBufferSize >= m_Position + n)
        {
            uint64_t bytesRead = 0;
            if (!m_Accessor.ReadAt(base, kBufferSize, m_Buffer, bytesRead))
            {
                // The failed read may have overwritten part of the buffer, so its old contents no
                // longer count.
                m_WindowLength = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = base;
            m_WindowLength = bytesRead;
        }
    }
    if (inWindow())
    {
        std::memcpy(destination, m_Buffer + (m_Position - m_WindowStart), size_t(n));
    }
    else
    {
        uint64_t bytesRead = 0;
        const bool read = m_Accessor.ReadAt(m_Position, n, destination, bytesRead);
        if (!read || bytesRead < n)
        {
            m_Ok = false;
            // Only whole elements count, and the position does not move.
            return read ? size_t(bytesRead / elementSize) : 0;
        }
    }
    m_Position += n;
    return count;
}

size_t NuvraGeoStream::Write(const void* source, size_t elementSize, size_t count)
{
    const uint64_t n = uint64_t(elementSize) * count;
    // The last test keeps the window free of gaps: a write may overlap or extend the valid bytes,
    // but not start beyond them.
    if (m_Position < m_WindowStart || m_Position + n > m_WindowStart + kBufferSize ||
        m_Position > m_WindowStart + m_WindowLength)
    {
        if (m_WindowLength != 0)
        {
            uint64_t written = 0;
            if (!m_Accessor.WriteAt(m_WindowStart, m_WindowLength, m_Buffer, written) || written != m_WindowLength)
            {
                m_Ok = false;
                return 0;
            }
        }
        m_WindowLength = 0;
        m_WindowStart = m_Position;
    }
    // After the window has moved, this fails only for a write larger than the whole buffer, which
    // then goes directly to the file.
    if (m_Position + n <= m_WindowStart + kBufferSize && m_Position <= m_WindowStart + m_WindowLength)
    {
        std::memcpy(m_Buffer + (m_Position - m_WindowStart), source, size_t(n));
        if (m_Position + n > m_WindowStart + m_WindowLength)
            m_WindowLength = m_Position + n - m_WindowStart;
        m_Position += n;
        return count;
    }
    uint64_t written = 0;
    if (!m_Accessor.WriteAt(m_Position, n, source, written) || written != n)
    {
        m_Ok = false;
        return 0;
    }
    m_Position += n;
    return count;
}

uint64_t NuvraGeoStream::GetRemaining() const
{
    const uint64_t length = m_Accessor.GetLength();
    // A position at or past the end gives 0, as the unsigned subtraction would otherwise wrap.
    return length > m_Position ? length - m_Position : 0;
}
} // namespace Nuvra
