/*
 * Exercises moving and copying of files and directory trees, inside one handler and between two.
 * The fixture gives each test its own folder whose faulty subfolder belongs to a second handler,
 * so the choice of Local or Faulty for each path decides whether a rename is enough or bytes must
 * be streamed. Switches on that second handler then make writes, deletes, moves or reads fail, and
 * the tests look at the returned answer, at what is left on disk and at the log. Files on the
 * faulty side are prepared before a switch is set, because preparing them uses the same handler.
 */
#include "Runtime/Files/FileCopyMove.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Tests/Runtime/Files/FaultyLocalHandler.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
// Reads through the engine, so a path on the faulty side is served by its handler. The marker text
// for a failed read keeps a missing file apart from an empty one when the result is compared.
std::string ReadAll(const std::string& path)
{
    EngineString text;
    if (!ReadTextFile(text, path.c_str()))
        return "(missing)";
    return std::string(text.c_str(), text.size());
}

// The local disk plus a "/faulty/" folder served by a second handler, so that
// moves between the two stream through accessors.
class FileCopyMoveTest : public ::testing::Test
{
protected:
    // The registration keeps a pointer to the handler, so m_Faulty must stay declared before
    // m_Registration. Destruction runs in reverse: the handler is unregistered, then destroyed,
    // and the folder is removed last.
    FileCopyMoveTest() : m_Faulty("/faulty/"), m_Registration(&m_Faulty)
    {
        mkdir((m_Folder / "faulty").c_str(), 0755);
    }
    std::string Local(const char* name) const { return m_Folder / name; }
    std::string Faulty(const char* name) const { return m_Folder / (std::string("faulty/") + name); }

    TemporaryFolder m_Folder;
    FaultyLocalHandler m_Faulty;
    ScopedRegistration m_Registration;
};

TEST_F(FileCopyMoveTest, AMoveWithinOneHandlerIsARename)
{
    ASSERT_TRUE(WriteBytesToFile("abc", 3, Local("a").c_str()));
    // The inode number identifies the file whatever its name. A copy made while the source still
    // exists would have to get a different number.
    struct stat before;
    ASSERT_EQ(stat(Local("a").c_str(), &before), 0);

    FileSystemEntry source(Local("a").c_str());
    FileSystemEntry destination(Local("b").c_str());
    EXPECT_TRUE(MoveFileOrDirectory(source, destination, 0));
    EXPECT_EQ(source.m_LastError, FileSystemError::None);
    struct stat after;
    ASSERT_EQ(stat(Local("b").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // same file, not a copy
    EXPECT_FALSE(FileExists(Local("a").c_str()));
}

TEST_F(FileCopyMoveTest, AMoveAcrossHandlersCopiesThenDeletesTheSource)
{
    // Three full chunks and a tail of 17 bytes take the copy loop through whole and partial reads.
    // The 'y' is the first byte of the second chunk, so repeating the first chunk or losing the
    // second changes the text.
    std::string big(3 * kCopyChunkSize + 17, 'x');
    big[kCopyChunkSize] = 'y';
    ASSERT_TRUE(WriteBytesToFile(big.data(), big.size(), Local("big").c_str()));

    FileSystemEntry source(Local("big").c_str());
    FileSystemEntry destination(Faulty("big").c_str());
    EXPECT_TRUE(MoveFileOrDirectory(source, destination, 0));
    // The refused rename leaves its error on the source entry although the move as a whole
    // succeeds. The return value, not m_LastError, tells whether the move worked.
    EXPECT_EQ(source.m_LastError, FileSystemError::DifferentVolume);
    EXPECT_EQ(ReadAll(Faulty("big")), big);
    EXPECT_FALSE(FileExists(Local("big").c_str()));
}

TEST_F(FileCopyMoveTest, CopyingAnEmptyFileAcrossHandlersCreatesTheDestination)
{
    ASSERT_TRUE(WriteBytesToFile("", 0, Local("empty").c_str()));
    FileSystemEntry source(Local("empty").c_str());
    FileSystemEntry destination(Faulty("empty").c_str());
    // With no bytes to stream, the destination must come from opening it for writing, not from a
    // first write.
    EXPECT_TRUE(CopyFileOrDirectory(source, destination, 0));
    EXPECT_TRUE(FileExists(Faulty("empty").c_str()));
    EXPECT_EQ(GetFileLength(Faulty("empty").c_str()), 0u);
}

TEST_F(FileCopyMoveTest, DirectoryCopyReplacesExistingChildren)
{
    ASSERT_TRUE(CreateDirectoryIfMissing(Local("src").c_str()));
    ASSERT_TRUE(CreateDirectoryIfMissing(Local("src/sub").c_str()));
    ASSERT_TRUE(WriteBytesToFile("new", 3, Local("src/sub/f").c_str()));
    ASSERT_TRUE(CreateDirectoryIfMissing(Faulty("dst").c_str()));
    ASSERT_TRUE(CreateDirectoryIfMissing(Faulty("dst/sub").c_str()));
    // The old text is longer than the new one on purpose. Overwriting without truncating would
    // leave "new old" instead of "new".
    ASSERT_TRUE(WriteBytesToFile("old old", 7, Faulty("dst/sub/f").c_str()));
    ASSERT_TRUE(CreateDirectoryIfMissing(Local("empty").c_str()));

    FileSystemEntry source(Local("src").c_str());
    FileSystemEntry destination(Faulty("dst").c_str());
    EXPECT_TRUE(CopyFileOrDirectory(source, destination, 0));
    EXPECT_EQ(ReadAll(Faulty("dst/sub/f")), "new");

    // Here there is no child whose copy could bring the destination into being, so the directory
    // itself has to be created.
    FileSystemEntry emptySource(Local("empty").c_str());
    FileSystemEntry emptyDestination(Faulty("empty").c_str());
    EXPECT_TRUE(CopyFileOrDirectory(emptySource, emptyDestination, 0));
    EXPECT_TRUE(DirectoryExists(Faulty("empty").c_str()));
}

// Regression: a link to an ancestor inside the copied tree made the copy
// descend forever.
TEST_F(FileCopyMoveTest, DirectoryCopyDoesNotEnterLinkedDirectories)
{
    ASSERT_TRUE(CreateDirectoryIfMissing(Local("src").c_str()));
    ASSERT_TRUE(WriteBytesToFile("f", 1, Local("src/f").c_str()));
    // src/loop points to src, so following it would give src/loop/loop/f and so on. The copy is
    // expected to leave the link out altogether, neither entering it nor recreating it.
    ASSERT_EQ(symlink(Local("src").c_str(), Local("src/loop").c_str()), 0);

    FileSystemEntry source(Local("src").c_str());
    FileSystemEntry destination(Faulty("dst").c_str());
    EXPECT_TRUE(CopyFileOrDirectory(source, destination, 0));
    EXPECT_EQ(ReadAll(Faulty("dst/f")), "f");
    EXPECT_FALSE(FileSystemEntry(Faulty("dst/loop").c_str()).Exists());
}

TEST_F(FileCopyMoveTest, BackupDestinationLeavesNoBackupWhenTheMoveSucceeds)
{
    ASSERT_TRUE(WriteBytesToFile("new", 3, Local("a").c_str()));
    ASSERT_TRUE(WriteBytesToFile("old", 3, Faulty("a").c_str()));
    FileSystemEntry source(Local("a").c_str());
    FileSystemEntry destination(Faulty("a").c_str());
    EXPECT_TRUE(MoveFileOrDirectory(source, destination, kBackupDestination));
    EXPECT_EQ(ReadAll(Faulty("a")), "new");
    EXPECT_FALSE(FileSystemEntry(Faulty("a.bak").c_str()).Exists());
}

TEST_F(FileCopyMoveTest, BackupDestinationIsRestoredWhenTheCopyFails)
{
    ASSERT_TRUE(WriteBytesToFile("new", 3, Local("a").c_str()));
    ASSERT_TRUE(WriteBytesToFile("old", 3, Faulty("a").c_str()));
    // Set only now, since the write of "old" above goes through this handler and would fail too.
    m_Faulty.m_FailWrites = true;

    LogCapture log;
    FileSystemEntry source(Local("a").c_str());
    FileSystemEntry destination(Faulty("a").c_str());
    EXPECT_FALSE(MoveFileOrDirectory(source, destination, kBackupDestination));
    EXPECT_EQ(ReadAll(Faulty("a")), "old");
    // The source is deleted only after a complete copy, so a failed copy must leave it readable at
    // its old path.
    EXPECT_EQ(ReadAll(Local("a")), "new");
    EXPECT_FALSE(FileSystemEntry(Faulty("a.bak").c_str()).Exists());
    EXPECT_TRUE(FileSystemLogEntries(log).empty());
}

TEST_F(FileCopyMoveTest, FailedCleanupAndRollbackAreLoggedVerbatim)
{
    ASSERT_TRUE(WriteBytesToFile("new", 3, Local("a").c_str()));
    ASSERT_TRUE(WriteBytesToFile("old", 3, Faulty("a").c_str()));
    m_Faulty.m_FailWrites = true;
    m_Faulty.m_FailDelete = true;
    const std::string from = Local("a");
    const std::string to = Faulty("a");

    // No backup: the partial copy cannot be removed.
    {
        LogCapture log;
        FileSystemEntry source(from.c_str());
        FileSystemEntry destination(to.c_str());
        EXPECT_FALSE(MoveFileOrDirectory(source, destination, 0));
        ASSERT_EQ(FileSystemLogEntries(log).size(), 1u);
        EXPECT_EQ(FileSystemLogEntries(log)[0].m_Message,
                  "Unable to cleanup copied data after failed file move operation from '" + from + "' to '" +
                      to + "'.");
        EXPECT_EQ(FileSystemLogEntries(log)[0].m_Mode, 0x1u);
    }

    // Success, but the backup cannot be deleted.
    m_Faulty.m_FailWrites = false;
    {
        // The failed move above left the source in place, so it can be moved again. m_FailDelete
        // is still set but concerns the faulty side only: the source on the local disk can be
        // deleted, the backup cannot.
        LogCapture log;
        FileSystemEntry source(from.c_str());
        FileSystemEntry destination(to.c_str());
        // A backup that stays behind is worth a log entry but does not turn a finished move into a
        // failure.
        EXPECT_TRUE(MoveFileOrDirectory(source, destination, kBackupDestination));
        ASSERT_EQ(FileSystemLogEntries(log).size(), 1u);
        EXPECT_EQ(FileSystemLogEntries(log)[0].m_Message,
                  "Unable to delete backup after file move operation from '" + from + "' to '" + to + "'.");
        EXPECT_EQ(FileSystemLogEntries(log)[0].m_Mode, 0x1u);
    }
}

TEST_F(FileCopyMoveTest, AFailedRestoreOfTheBackupIsLoggedVerbatim)
{
    ASSERT_TRUE(WriteBytesToFile("new", 3, Local("a").c_str()));
    ASSERT_TRUE(WriteBytesToFile("old", 3, Faulty("a").c_str()));
    m_Faulty.m_FailWrites = true;
    m_Faulty.m_MovesBeforeFailure = 1; // the move aside works, the move back does not
    const std::string from = Local("a");
    const std::string to = Faulty("a");

    LogCapture log;
    FileSystemEntry source(from.c_str());
    FileSystemEntry destination(to.c_str());
    // The destination is renamed to a.bak, the copy fails, and the rename back fails as well. From
    // then on the old data exists only under the backup name, which is why the message has to give
    // it.
    EXPECT_FALSE(MoveFileOrDirectory(source, destination, kBackupDestination));
    ASSERT_EQ(FileSystemLogEntries(log).size(), 1u);
    EXPECT_EQ(FileSystemLogEntries(log)[0].m_Message,
              "Error while rolling data back after failed file move operation from '" + from + "' to '" + to +
                  "'. Backup is located at '" + to + ".bak'");
    EXPECT_EQ(FileSystemLogEntries(log)[0].m_Mode, 0x11u);
    EXPECT_EQ(ReadAll(to + ".bak"), "old"); // the old data survives where the message says
}

TEST_F(FileCopyMoveTest, AFailedDirectoryMoveCopiesTheTreeBack)
{
    // The source directory is copied, renamed aside, and then cannot be
    // deleted: the copy is brought back onto the source path.
    ASSERT_TRUE(CreateDirectoryIfMissing(Faulty("src").c_str()));
    ASSERT_TRUE(WriteBytesToFile("x", 1, Faulty("src/f").c_str()));
    // Only the faulty side refuses to delete, so the source must lie there and the destination on
    // the local disk. The other way round the source would be deleted without trouble.
    m_Faulty.m_FailDelete = true;
    const std::string from = Faulty("src");
    const std::string to = Local("dst");

    LogCapture log;
    FileSystemEntry source(from.c_str());
    FileSystemEntry destination(to.c_str());
    EXPECT_FALSE(MoveFileOrDirectory(source, destination, 0));
    EXPECT_EQ(ReadAll(Faulty("src/f")), "x");
    // The roll-back copy succeeds (the source still exists), so nothing is logged.
    EXPECT_TRUE(FileSystemLogEntries(log).empty());
}

// Regression: a source that answered success with 0 bytes before its end
// made the streaming copy loop forever.
TEST_F(FileCopyMoveTest, ASourceThatDeliversNothingFailsTheCopy)
{
    ASSERT_TRUE(WriteBytesToFile("abc", 3, Faulty("src").c_str()));
    // The file holds 3 bytes, so a read that succeeds with 0 bytes comes before the end. A loop
    // that waits for the remaining count to reach zero would make no progress, so the copy must
    // treat this as a failure.
    m_Faulty.m_ReadsDeliverNothing = true;
    FileSystemEntry source(Faulty("src").c_str());
    FileSystemEntry destination(Local("dst").c_str());
    EXPECT_FALSE(CopyFileOrDirectory(source, destination, 0));
}
} // namespace
} // namespace Nuvra
