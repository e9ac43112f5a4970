// The bank builder's checks of a description: each failure names the line
// of the offending text and writes nothing. (The banks of a good
// description are loaded and played by the runtime manager's tests.)

#include "Kits/EventAudio/BankList.h"
#include "Tools/BankBuilder/BankDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Nuvra::EventAudioIntegrationTests
{
namespace
{
// One folder per process: the suite runs as itself and under the collector's
// stress in parallel processes, which must not share or remove each other's files.
std::string ProcessTempDir(const char* name)
{
    return testing::TempDir() + name + "-" + std::to_string(getpid());
}

// One bank; line 4 holds the first event, line 6 the second.
std::string TwoEvents(const std::string& firstPath, const std::string& secondPath, const std::string& secondID,
                      const std::string& secondSound = R"({"kind": "tone"})")
{
    return "{\"banks\": [{\"name\": \"B\", \"id\": \"{00000000-0000-0000-0000-000000000001}\",\n"
           "  \"events\": [\n"
           "    {\"path\": \"" + firstPath + "\",\n"
           "     \"id\": \"{00000000-0000-0000-0000-0000000000e1}\", \"sounds\": [{\"kind\": \"tone\"}]},\n"
           "    {\"path\": \"" + secondPath + "\",\n"
           "     \"id\": \"" + secondID + "\", \"sounds\": [" + secondSound + "]}\n"
           "  ]}]}\n";
}

TEST(BankBuilder, ABadDescriptionFailsNamingItsLineAndWritesNothing)
{
    // Differs from the first event's ID, so cases that use it fail for their own reason and not as
    // duplicates.
    const std::string goodID = "{00000000-0000-0000-0000-0000000000e2}";
    // Errors are compared as whole strings, wording included. The ID without braces is padded to
    // 38 characters, the length of a proper one, so that its length cannot be what gives it away.
    // The last case has no line number in its message, as no particular text is at fault.
    const struct
    {
        const char* m_Name;
        std::string m_Description;
        const char* m_Error;
    } cases[] = {
        {"duplicate event path", TwoEvents("event:/a", "event:/a", goodID), "line 5: duplicate event path event:/a"},
        {"bad ID text", TwoEvents("event:/a", "event:/b", "{00000000-0000-0000-0000-0000000000e}"),
         "line 6: bad ID text \"{00000000-0000-0000-0000-0000000000e}\""},
        {"ID without braces", TwoEvents("event:/a", "event:/b", "00000000-0000-0000-0000-0000000000e200"),
         "line 6: bad ID text \"00000000-0000-0000-0000-0000000000e200\""},
        {"duplicate event ID", TwoEvents("event:/a", "event:/b", "{00000000-0000-0000-0000-0000000000e1}"),
         "line 6: duplicate event ID {00000000-0000-0000-0000-0000000000e1}"},
        {"path without the event prefix", TwoEvents("event:/a", "sound:/b", goodID),
         "line 5: event path \"sound:/b\" must start with \"event:/\""},
        {"unknown sound kind", TwoEvents("event:/a", "event:/b", goodID, R"({"kind": "drum"})"),
         "line 5: unknown sound kind \"drum\""},
        {"sound too long", TwoEvents("event:/a", "event:/b", goodID, R"({"kind": "tone", "seconds": 31})"),
         "line 5: \"seconds\" is out of range"},
        {"not JSON", "{\"banks\": [\n  {\"name\": \"B\",,}\n]}", "line 2: not valid JSON"},
        {"no bank list", "{\"bank\": []}", "the description needs a \"banks\" list"},
    };
    const std::string folder = ProcessTempDir("nuvra-bankbuilder-bad");
    for (const auto& c : cases)
    {
        // Clears what an earlier run or case may have left; only then does the missing folder
        // after the call prove that this case created nothing.
        std::filesystem::remove_all(folder);
        // Fresh for every case, so neither a file name nor an error text can carry over from the
        // one before.
        std::vector<std::string> files;
        std::string error;
        EXPECT_FALSE(BankTools::BuildBanks(c.m_Description, folder, files, error)) << c.m_Name;
        EXPECT_EQ(error, c.m_Error) << c.m_Name;
        EXPECT_TRUE(files.empty()) << c.m_Name;
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.m_Name;
    }
}

TEST(BankBuilder, WritesEveryBankAndTheListInDescriptionOrder)
{
    const std::string folder = ProcessTempDir("nuvra-bankbuilder-good");
    // Stale files from an earlier run would otherwise satisfy the checks below.
    std::filesystem::remove_all(folder);
    // The master bank has no events at all, and the other bank has one event with two sounds; both
    // must still give a file each.
    const std::string description = R"({"banks": [
      {"name": "Master", "id": "{00000000-0000-0000-0000-000000000001}", "master": true},
      {"name": "Level1", "id": "{00000000-0000-0000-0000-000000000002}",
       "events": [{"path": "event:/x", "id": "{00000000-0000-0000-0000-0000000000e1}",
                   "sounds": [{"kind": "sweep", "frequency": 200, "endFrequency": 400},
                              {"kind": "noise", "seed": 3}]}]}]})";
    std::vector<std::string> files;
    std::string error;
    ASSERT_TRUE(BankTools::BuildBanks(description, folder, files, error)) << error;
    // The bank files come in description order, with the list file's name last.
    EXPECT_EQ(files, (std::vector<std::string>{"Master.bank", "Level1.bank", EventAudio::kBankListName}));
    // The list holds one bank per line in the same order and does not name itself.
    std::ifstream list(folder + "/" + EventAudio::kBankListName);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Master.bank\nLevel1.bank\n");

    // The content folder's description goes into the Data folder's streaming assets.
    const std::string content = ProcessTempDir("nuvra-bankbuilder-content");
    // An output stream creates no folders, so the one for the description has to exist first.
    std::filesystem::create_directories(content + "/Audio");
    {
        // The enclosing braces close the stream, which writes out its buffer before the builder
        // reads the file.
        std::ofstream out(content + "/" + BankTools::kBankDescriptionPath);
        out << description;
    }
    // Counts the banks alone: two here, although the list file made three names in the call above.
    size_t count = 0;
    ASSERT_TRUE(BankTools::WriteContentBanks(content, folder + "/Data", error, &count)) << error;
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Data/Raw/Level1.bank"));
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(content);
}
} // namespace
} // namespace Nuvra::EventAudioIntegrationTests
