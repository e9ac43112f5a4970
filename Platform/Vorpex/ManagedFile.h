#pragma once
// System.IO.File as the game's save code calls it: whole-file reads, writes
// that replace the previous file only once the new one is complete, and a
// delete that reports whether it happened. Paths are UTF-8.
//
//   std::vector<uint8_t> bytes;
//   std::string error;
//   if (!System::IO::File::ReadAllBytes(path, kMaxSaveBytes, bytes, error)) ...   // nothing allocated past the limit
//   System::IO::File::WriteAllBytes(path, bytes.data(), bytes.size(), error);      // old file kept on failure

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace System::IO
{
struct File
{
    static bool Exists(const std::string& path);
    // False, with the reason, when the file cannot be read or is larger
    // than maxBytes (checked before anything is allocated for it).
    static bool ReadAllBytes(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);
    // Writes a temporary file of its own name beside the target, syncs it
    // and renames it over the target (and syncs the folder), so a crash, a
    // full disk or a second writer leaves the previous file whole. A set
    // `cancel` flag, checked between blocks, stops the write and removes the
    // temporary file; the target is then untouched. Without `replace` an
    // existing target is never replaced: the write fails (EEXIST) instead.
    static bool WriteAllBytes(const std::string& path, const uint8_t* bytes, size_t count, std::string& error,
                              const std::atomic<bool>* cancel = nullptr, bool replace = true);
    // Renames over an existing target.
    static bool Move(const std::string& from, const std::string& to, std::string& error);
    // Renames only when nothing has the target's name (errno EEXIST else).
    static bool MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& error);
    // Anything at all, a link or a folder too, has that name.
    static bool EntryExists(const std::string& path);
    // False when there was nothing to delete or it could not be deleted.
    static bool Delete(const std::string& path, std::string* error = nullptr);
};
} // namespace System::IO
