/*
 * Mirrors the raw folder into the data folder in one recursive walk whose filesystem calls share a
 * single error code; the first failure ends the walk and becomes the error text.
 */
#include "Tools/DataWriter/RawFolderCopy.h"

#include <filesystem>

namespace Nuvra::DataWriter
{
namespace fs = std::filesystem;

bool CopyRawFolder(const std::string& contentRoot, const std::string& dataFolder, std::string& error, size_t* count)
{
    if (count != nullptr)
        *count = 0;
    const fs::path source = fs::path(contentRoot) / kRawFolderName;
    std::error_code code;
    // The status is taken without following links, so a source folder that is itself a link counts
    // as absent.
    if (!fs::is_directory(fs::symlink_status(source, code)))
        return true;
    const fs::path destination = fs::path(dataFolder) / kRawFolderName;
    size_t copied = 0;
    fs::recursive_directory_iterator walk(source, fs::directory_options::none, code);
    for (const fs::recursive_directory_iterator end; !code && walk != end; walk.increment(code))
    {
        const fs::file_status status = walk->symlink_status(code);
        if (code)
            break;
        const fs::path target = destination / fs::relative(walk->path(), source, code);
        if (code)
            break;
        if (fs::is_directory(status))
            fs::create_directories(target, code);
        else if (fs::is_regular_file(status))
        {
            // The walk does not yield the source folder itself, so a file directly in it needs the
            // destination folder made here.
            fs::create_directories(target.parent_path(), code);
            if (!code)
                fs::copy_file(walk->path(), target, fs::copy_options::overwrite_existing, code);
            copied += code ? 0 : 1;
        }
        if (code)
            break;
    }
    if (code)
    {
        error = "cannot copy " + source.string() + " to " + destination.string() + ": " + code.message();
        return false;
    }
    // Set only on success: after a failure the count stays 0, though files copied before it
    // remain.
    if (count != nullptr)
        *count = copied;
    return true;
}
} // namespace Nuvra::DataWriter
