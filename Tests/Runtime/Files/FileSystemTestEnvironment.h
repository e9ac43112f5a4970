#pragma once
// Test helpers for the file system: the binary's global file system is made
// by a test environment (unless runtime start-up made it), and each test
// works in a folder of its own under /tmp, removed with its contents after.

#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra
{
// The captured log entries without the memory manager's own notes (an
// address-sanitizer build places memory where the allocator remarks on it).
std::vector<LogCapture::Entry> FileSystemLogEntries(const LogCapture& log);

// Writes text to a file on disk directly, bypassing the engine (a fixture).
void WriteTextFile(const std::string& path, const std::string& text);

class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const;

private:
    std::string m_Path;
};
} // namespace Nuvra
