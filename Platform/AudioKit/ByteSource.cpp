// Bytes of a sound from the system's file hooks or from memory, confined to
// the sound's window so that no reader can go past the data it was given.

#include "Platform/AudioKit/KitInternal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Nuvra::AudioKit
{
// Reads a sound's bytes through a window, m_Base plus m_Size, over either a file opened by the
// system's hooks or a block of memory. Opening closes whatever was open before and sets the
// window; Read and Seek then work with m_Position, which counts from the window's start.
// m_FilePosition tracks where the file handle itself stands, so Read calls the seek hook only when
// the two disagree. The stdio functions at the end are the hooks that InstallDefaultFileHooks puts
// into a system.
Result ByteSource::OpenFile(SystemImpl& system, const char* name, unsigned int offset, unsigned int length)
{
    Close();
    if (!name || !system.m_FileOpen)
        return kResultInvalidParam;
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    const Result opened = system.m_FileOpen(name, 0, &fileSize, &handle, &userData);
    if (opened != kResultOK)
        return opened;
    // Taken over before the checks below, so that Close() on a failure can give the handle back to
    // the close hook.
    m_System = &system;
    m_Handle = handle;
    m_HandleUserData = userData;
    // The window is what the file really holds: an offset or length beyond
    // its end is bad input, not something to read past.
    if (offset > fileSize)
    {
        Close();
        return kResultBadFile;
    }
    const unsigned int available = fileSize - offset;
    m_Base = offset;
    // A length of 0 means the rest of the file. With 1000 bytes and an offset of 200, 800 are
    // available: length 0 gives 800, 300 gives 300 and 900 is cut to 800.
    m_Size = length == 0 ? available : (length < available ? length : available);
    m_Position = 0;
    m_FilePosition = 0;
    if (offset != 0)
    {
        const Result sought = system.m_FileSeek(m_Handle, offset, m_HandleUserData);
        if (sought != kResultOK)
        {
            Close();
            return sought;
        }
        m_FilePosition = offset;
    }
    return kResultOK;
}

// The caller must make sure that offset plus length lies inside the block, as no total size is
// passed to check against. Unlike in OpenFile, a length of 0 gives an empty window. Only the
// pointer is kept, so the memory must outlive its use here.
Result ByteSource::OpenMemory(const uint8_t* data, unsigned int offset, unsigned int length)
{
    Close();
    if (!data)
        return kResultInvalidParam;
    m_Memory = data;
    m_Base = offset;
    m_Size = length;
    m_Position = 0;
    return kResultOK;
}

// May be called again at no cost, since the handle is cleared after the first time. Memory is let
// go of, not freed.
void ByteSource::Close()
{
    if (m_Handle && m_System && m_System->m_FileClose)
        m_System->m_FileClose(m_Handle, m_HandleUserData);
    m_Handle = nullptr;
    m_System = nullptr;
    m_Memory = nullptr;
    m_Size = 0;
    m_Position = 0;
}

Result ByteSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    *bytesRead = 0;
    // Cannot wrap, because m_Position never passes m_Size. At position 90 of 100, a request for 32
    // bytes is cut to 10.
    const unsigned int left = m_Size - m_Position;
    const unsigned int wanted = size < left ? size : left;
    if (wanted > 0)
    {
        if (m_Memory)
        {
            std::memcpy(buffer, m_Memory + m_Base + m_Position, wanted);
            *bytesRead = wanted;
        }
        else if (m_Handle)
        {
            const unsigned int at = m_Base + m_Position;
            if (at != m_FilePosition)
            {
                const Result sought = m_System->m_FileSeek(m_Handle, at, m_HandleUserData);
                if (sought != kResultOK)
                    return sought;
                m_FilePosition = at;
            }
            unsigned int got = 0;
            const Result read = m_System->m_FileRead(m_Handle, buffer, wanted, &got, m_HandleUserData);
            if (got > wanted)
                got = wanted; // a hook that claims more than asked is not believed
            m_FilePosition += got;
            *bytesRead = got;
            // End of file from the hook is no failure here; the last line reports it if the read
            // came up short. On a real error the bytes that did arrive still count, which keeps
            // both positions in step.
            if (read != kResultOK && read != kResultFileEOF)
            {
                m_Position += got;
                return read;
            }
        }
        else
            return kResultInvalidFileHandle;
    }
    m_Position += *bytesRead;
    return *bytesRead < size ? kResultFileEOF : kResultOK;
}

// Moves only m_Position and leaves the file seek to the next Read. The position just past the last
// byte is allowed.
Result ByteSource::Seek(unsigned int position)
{
    if (position > m_Size)
        return kResultCouldNotSeek;
    m_Position = position;
    return kResultOK;
}

// The default file hooks: plain files of the host.
namespace
{
Result DefaultOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    std::FILE* file = std::fopen(name, "rb");
    if (!file)
        return kResultFileNotFound;
    if (std::fseek(file, 0, SEEK_END) != 0)
    {
        std::fclose(file);
        return kResultBadFile;
    }
    const long size = std::ftell(file);
    // The size must fit the hook's unsigned int, and the file must be back at its start, because
    // OpenFile takes a new handle to stand at 0.
    if (size < 0 || static_cast<unsigned long>(size) > 0xFFFFFFFFul || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return kResultBadFile;
    }
    *fileSize = static_cast<unsigned int>(size);
    *handle = file;
    return kResultOK;
}
Result DefaultClose(void* handle, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    return std::fclose(static_cast<std::FILE*>(handle)) == 0 ? kResultOK : kResultBadFile;
}
Result DefaultRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    std::FILE* file = static_cast<std::FILE*>(handle);
    *bytesRead = static_cast<unsigned int>(std::fread(buffer, 1, size, file));
    if (*bytesRead < size)
        return std::ferror(file) ? kResultBadFile : kResultFileEOF;
    return kResultOK;
}
Result DefaultSeek(void* handle, unsigned int position, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    return std::fseek(static_cast<std::FILE*>(handle), static_cast<long>(position), SEEK_SET) == 0
               ? kResultOK
               : kResultCouldNotSeek;
}
} // namespace

void InstallDefaultFileHooks(SystemImpl& system)
{
    system.m_FileOpen = &DefaultOpen;
    system.m_FileClose = &DefaultClose;
    system.m_FileRead = &DefaultRead;
    system.m_FileSeek = &DefaultSeek;
}
} // namespace Nuvra::AudioKit
