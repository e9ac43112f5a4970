#pragma once
// The file system and the asynchronous reader that stored files are read
// through, made for a scope unless runtime start-up (or another scope)
// already made them. Header only: the binary that uses it links the file
// library.

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"

namespace Nuvra
{
class FileReadingScope
{
public:
    FileReadingScope()
    {
        if (GetFileSystem() == nullptr)
        {
            CreateFileSystem();
            m_CreatedFileSystem = true;
        }
        if (GetAsyncReadManager() == nullptr)
        {
            CreateAsyncReadManager();
            m_CreatedReader = true;
        }
    }
    ~FileReadingScope()
    {
        if (m_CreatedReader)
            DestroyAsyncReadManager();
        if (m_CreatedFileSystem)
            DestroyFileSystem();
    }
    FileReadingScope(const FileReadingScope&) = delete;
    FileReadingScope& operator=(const FileReadingScope&) = delete;

private:
    bool m_CreatedFileSystem = false;
    bool m_CreatedReader = false;
};
} // namespace Nuvra
