// The replay file's reader: what a run gets from good lines, and how each
// kind of bad line is reported and skipped.

#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/Headless/ReplayFile.h"
#include "Runtime/Platform/ControllerElements.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvra::Testing
{
namespace
{
// Most tests here hand text to ParseReplayText and compare the two lists it returns: events in
// m_Events, and reasons with line numbers in m_Problems. Parsing goes on after a bad line, so one
// result can hold both. LoadReplayFile is tried on real paths, where a refusal shows as false plus
// one log entry. ChooseFirstScene comes after parsing and joins the replay's m_Start with the
// title scene name, which SetReplayTitleScene keeps outside the replay. The tables compare whole
// reason texts, so rewording a message in the reader means changing its row here.
TEST(ReplayFile, ReadsEventsInOrder)
{
    // The text mixes forms that must all pass without a problem: an empty line, a CRLF ending,
    // keys in either order, a whole number written with an exponent, and a last line with no
    // newline. Frame 90 appears twice because frames may repeat but not go back.
    const ReplayFile replay = ParseReplayText("{\"frame\": 0, \"event\": \"memoryWarning\"}\n"
                                              "\n"
                                              "{\"event\": \"focusLost\", \"frame\": 90}\r\n"
                                              "{\"frame\": 90, \"event\": \"focusGained\"}\n"
                                              "{\"frame\": 1.0e2, \"event\": \"background\"}\n"
                                              "{\"frame\": 101, \"event\": \"foreground\"}\n"
                                              "{\"frame\": 500, \"event\": \"terminate\"}");
    EXPECT_TRUE(replay.m_Problems.empty());
    // Seven lines give six events, as the empty one adds nothing. The assertion stops the test
    // before the loop could index past the end.
    ASSERT_EQ(replay.m_Events.size(), 6u);
    const ReplayEventKind kinds[] = {ReplayEventKind::kMemoryWarning, ReplayEventKind::kFocusLost,
                                     ReplayEventKind::kFocusGained,   ReplayEventKind::kBackground,
                                     ReplayEventKind::kForeground,    ReplayEventKind::kTerminate};
    // The 100 comes from 1.0e2 in the text: what counts is that the value is whole, not how it is
    // written.
    const int64_t frames[] = {0, 90, 90, 100, 101, 500};
    for (size_t index = 0; index < 6; ++index)
    {
        EXPECT_EQ(replay.m_Events[index].m_Kind, kinds[index]) << index;
        EXPECT_EQ(replay.m_Events[index].m_Frame, frames[index]) << index;
    }
}

TEST(ReplayFile, BadLinesAreReportedWithTheirNumberAndSkipped)
{
    // Each middle line has one thing wrong. 1e300 and 18446744073709551615 do not fit a signed
    // 64-bit integer, so the range has to be checked before the number is converted to a frame. A
    // quoted "7" gets a different reason from a number out of range, and an unknown key costs the
    // whole line. The last row is well formed and fails only against its neighbour, since 3
    // follows 4.
    const struct
    {
        const char* m_Line;
        const char* m_Reason;
    } cases[] = {
        {"{\"frame\": 5, \"event\": \"focusLost\"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"frame\": 5, \"event\": \"shake\"}", "unknown event \"shake\""},
        {"{\"frame\": 5}", "no \"event\" name"},
        {"{\"event\": \"focusLost\"}", "no \"frame\""},
        {"{\"frame\": -1, \"event\": \"focusLost\"}", "\"frame\" is not a whole number from 0 to 1000000000"},
        {"{\"frame\": 1e300, \"event\": \"focusLost\"}", "\"frame\" is not a whole number from 0 to 1000000000"},
        {"{\"frame\": 18446744073709551615, \"event\": \"focusLost\"}",
         "\"frame\" is not a whole number from 0 to 1000000000"},
        {"{\"frame\": 2.5, \"event\": \"focusLost\"}", "\"frame\" is not a whole number from 0 to 1000000000"},
        {"{\"frame\": \"7\", \"event\": \"focusLost\"}", "\"frame\" is not a number"},
        {"{\"frame\": 5, \"event\": \"focusLost\", \"x\": 1}", "unknown key \"x\""},
        {"{\"frame\": 3, \"event\": \"focusLost\"}", "frame 3 comes before frame 4"},
    };
    for (const auto& test : cases)
    {
        // A good line before and after: the bad one sits on line 2.
        const std::string text = std::string("{\"frame\": 4, \"event\": \"focusLost\"}\n") + test.m_Line +
                                 "\n{\"frame\": 6, \"event\": \"focusGained\"}\n";
        const ReplayFile replay = ParseReplayText(text);
        // One bad line gives exactly one problem.
        ASSERT_EQ(replay.m_Problems.size(), 1u) << test.m_Line;
        EXPECT_EQ(replay.m_Problems[0].m_Line, 2) << test.m_Line;
        EXPECT_EQ(replay.m_Problems[0].m_Reason, test.m_Reason) << test.m_Line;
        // The events at frames 4 and 6 both survive, so the frame order is still met across the
        // skipped line.
        EXPECT_EQ(replay.m_Events.size(), 2u) << test.m_Line;
    }
}

// Where the recording started decides the scene the run starts on: a file
// without the line, or one that says "title", skips what a launch plays
// before the title; "launch" starts as a launch does. The line counts only
// once, first, at frame 0.
TEST(ReplayFile, TheRecordingStartChoosesTheFirstScene)
{
    const struct
    {
        const char* m_Text;
        ReplayStart m_Start;
        const char* m_Problem; // on line 2, or none
        const char* m_FirstScene;
    } cases[] = {
        {"{\"frame\": 20, \"event\": \"focusLost\"}\n", ReplayStart::kTitle, nullptr, "Main"},
        {"{\"frame\": 0, \"event\": \"recordingStart\", \"from\": \"launch\"}\n"
         "{\"frame\": 20, \"event\": \"focusLost\"}\n",
         ReplayStart::kLaunch, nullptr, ""},
        {"{\"frame\": 0, \"event\": \"recordingStart\", \"from\": \"title\"}\n", ReplayStart::kTitle, nullptr, "Main"},
        {"{\"frame\": 0, \"event\": \"focusLost\"}\n"
         "{\"frame\": 0, \"event\": \"recordingStart\", \"from\": \"launch\"}\n",
         ReplayStart::kTitle, "\"recordingStart\" comes only once, first, at frame 0", "Main"},
        {"{\"frame\": 0, \"event\": \"recordingStart\", \"from\": \"title\"}\n"
         "{\"frame\": 0, \"event\": \"recordingStart\", \"from\": \"launch\"}\n",
         ReplayStart::kTitle, "\"recordingStart\" comes only once, first, at frame 0", "Main"},
        {"\n{\"frame\": 5, \"event\": \"recordingStart\", \"from\": \"launch\"}\n", ReplayStart::kTitle,
         "\"recordingStart\" comes only once, first, at frame 0", "Main"},
        {"\n{\"frame\": 0, \"event\": \"recordingStart\", \"from\": \"menu\"}\n", ReplayStart::kTitle,
         "\"from\" is not one of launch, title", "Main"},
        {"\n{\"frame\": 0, \"event\": \"recordingStart\"}\n", ReplayStart::kTitle,
         "\"from\" is not one of launch, title", "Main"},
    };
    // The name lasts beyond one parse and has to be set before ChooseFirstScene is called. With it
    // set, kTitle gives "Main" and kLaunch gives an empty name.
    SetReplayTitleScene("Main");
    for (const auto& test : cases)
    {
        const ReplayFile replay = ParseReplayText(test.m_Text);
        EXPECT_EQ(replay.m_Start, test.m_Start) << test.m_Text;
        ASSERT_EQ(replay.m_Problems.size(), test.m_Problem != nullptr ? 1u : 0u) << test.m_Text;
        if (test.m_Problem != nullptr)
        {
            EXPECT_EQ(replay.m_Problems[0].m_Line, 2) << test.m_Text;
            EXPECT_EQ(replay.m_Problems[0].m_Reason, test.m_Problem) << test.m_Text;
        }
        // A valid recordingStart line ends up in m_Start alone. The second row therefore yields
        // only its focusLost event.
        for (const ReplayEvent& event : replay.m_Events)
            EXPECT_NE(event.m_Kind, ReplayEventKind::kRecordingStart) << "never dispatched: " << test.m_Text;
        EXPECT_EQ(ChooseFirstScene(true, replay), test.m_FirstScene) << test.m_Text;
    }
    // Without a replay the run starts as a launch; a program that names no
    // title scene starts every run on the first scene.
    EXPECT_EQ(ChooseFirstScene(false, ReplayFile{}), "");
    // This also keeps "Main" from reaching tests that run later.
    SetReplayTitleScene(nullptr);
    EXPECT_EQ(ChooseFirstScene(true, ReplayFile{}), "");
}

TEST(ReplayFile, InputEventsCarryTheirFields)
{
    // All input events share the ReplayInput record, so a field's meaning depends on the event
    // kind. m_Index is the touch id (3), the controller number (1) or the key code (32), and
    // m_Wired holds both "wired" and a key's "down".
    const ReplayFile replay = ParseReplayText(
        "{\"frame\": 1, \"event\": \"touch\", \"id\": 3, \"phase\": \"moved\", \"x\": 1.5, \"y\": 2}\n"
        "{\"frame\": 1, \"event\": \"accelerometer\", \"x\": 0.1, \"y\": -0.9, \"z\": 0.2}\n"
        "{\"frame\": 2, \"event\": \"controllerConnect\", \"profile\": \"basic\", \"vendor\": \"Acme\", \"wired\": true}\n"
        "{\"frame\": 2, \"event\": \"controllerConnect\"}\n"
        "{\"frame\": 2, \"event\": \"controllerElement\", \"controller\": 1, \"element\": \"buttonA\", \"value\": 1}\n"
        "{\"frame\": 3, \"event\": \"controllerPause\", \"controller\": 0}\n"
        "{\"frame\": 3, \"event\": \"controllerDisconnect\", \"controller\": 1}\n"
        "{\"frame\": 4, \"event\": \"keyboardText\", \"text\": \"caf\\u00e9\"}\n"
        "{\"frame\": 4, \"event\": \"keyboardDone\"}\n"
        "{\"frame\": 4, \"event\": \"keyboardCancel\"}\n"
        "{\"frame\": 5, \"event\": \"key\", \"key\": \"space\", \"down\": true}\n"
        "{\"frame\": 6, \"event\": \"key\", \"down\": false, \"key\": \"left shift\"}\n");
    // The message reads m_Problems[0] only when the assertion fails, which is exactly when the
    // list has an entry.
    ASSERT_TRUE(replay.m_Problems.empty()) << replay.m_Problems[0].m_Reason;
    ASSERT_EQ(replay.m_Events.size(), 12u);
    const ReplayInput& touch = replay.m_Events[0].m_Input;
    EXPECT_EQ(replay.m_Events[0].m_Kind, ReplayEventKind::kTouch);
    EXPECT_EQ(touch.m_Index, 3);
    // "moved" is stored as 1, its place counted from 0 in the list began, moved, stationary,
    // ended, cancelled.
    EXPECT_EQ(touch.m_Phase, 1);
    EXPECT_EQ(touch.m_X, 1.5);
    // -0.9 has no exact binary form, so this equality with a double literal holds only while the
    // field keeps double precision. A float would compare unequal.
    EXPECT_EQ(replay.m_Events[1].m_Input.m_Y, -0.9);
    // "basic" is stored as 1. The next connect line gives no profile and gets 2, the same as
    // "extended".
    EXPECT_EQ(replay.m_Events[2].m_Input.m_Profile, 1);
    EXPECT_EQ(replay.m_Events[2].m_Input.m_Text, "Acme");
    EXPECT_TRUE(replay.m_Events[2].m_Input.m_Wired);
    EXPECT_EQ(replay.m_Events[3].m_Input.m_Profile, 2) << "extended unless said";
    EXPECT_EQ(replay.m_Events[4].m_Input.m_Element, kControllerButtonA);
    EXPECT_EQ(replay.m_Events[4].m_Input.m_Index, 1);
    EXPECT_EQ(replay.m_Events[7].m_Input.m_Text, "caf\xC3\xA9");
    EXPECT_EQ(replay.m_Events[9].m_Kind, ReplayEventKind::kKeyboardCancel);
    // Keys by the key table's names: space is code 32, left shift 304.
    EXPECT_EQ(replay.m_Events[10].m_Kind, ReplayEventKind::kKey);
    EXPECT_EQ(replay.m_Events[10].m_Input.m_Index, 32);
    EXPECT_TRUE(replay.m_Events[10].m_Input.m_Wired);
    EXPECT_EQ(replay.m_Events[11].m_Input.m_Index, 304);
    EXPECT_FALSE(replay.m_Events[11].m_Input.m_Wired);
}

TEST(ReplayFile, BadInputLinesAreReportedAndSkipped)
{
    // A missing field gets the same reason as one of the wrong type: the touch without "y" is told
    // that "y" is not a number in range, and the key without "down" that it is not true or false.
    // Key names are case sensitive, so "Space" fails where "space" is accepted, and 1 does not
    // stand for true. Allowed keys depend on the event: "text" belongs to keyboardText but is
    // unknown to keyboardDone. Touch ids start at 1, controller numbers at 0. A mouse line may
    // name a button only together with "down".
    const struct
    {
        const char* m_Line;
        const char* m_Reason;
    } cases[] = {
        {"{\"frame\": 5, \"event\": \"touch\", \"id\": 1, \"phase\": \"lifted\", \"x\": 1, \"y\": 1}",
         "\"phase\" is not one of began, moved, stationary, ended, cancelled"},
        {"{\"frame\": 5, \"event\": \"touch\", \"id\": 0, \"phase\": \"began\", \"x\": 1, \"y\": 1}",
         "\"id\" is not a whole number from 1 to 1000000"},
        {"{\"frame\": 5, \"event\": \"touch\", \"id\": 1, \"phase\": \"began\", \"x\": 1}",
         "\"y\" is not a number from -1000000 to 1000000"},
        {"{\"frame\": 5, \"event\": \"accelerometer\", \"x\": 1, \"y\": 1, \"z\": \"up\"}",
         "\"z\" is not a number from -100 to 100"},
        {"{\"frame\": 5, \"event\": \"controllerConnect\", \"profile\": \"fancy\"}",
         "\"profile\" is not one of extended, basic, none"},
        {"{\"frame\": 5, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"turbo\", \"value\": 1}",
         "\"element\" is not a controller element"},
        {"{\"frame\": 5, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonA\", \"value\": 2}",
         "\"value\" is not a number from -1 to 1"},
        {"{\"frame\": 5, \"event\": \"controllerPause\", \"controller\": 1.5}",
         "\"controller\" is not a whole number from 0 to 1000000"},
        {"{\"frame\": 5, \"event\": \"keyboardText\", \"text\": 7}", "\"text\" is not a text"},
        {"{\"frame\": 5, \"event\": \"keyboardDone\", \"text\": \"x\"}", "unknown key \"text\""},
        {"{\"frame\": 5, \"event\": \"key\", \"key\": \"Space\", \"down\": true}", "\"key\" is not a key name"},
        {"{\"frame\": 5, \"event\": \"key\", \"key\": \"\", \"down\": true}", "\"key\" is not a key name"},
        {"{\"frame\": 5, \"event\": \"key\", \"key\": \"space\", \"down\": 1}", "\"down\" is not true or false"},
        {"{\"frame\": 5, \"event\": \"key\", \"key\": \"space\"}", "\"down\" is not true or false"},
        {"{\"frame\": 5, \"event\": \"mouse\", \"x\": 1}", "\"y\" is not a number from -1000000 to 1000000"},
        {"{\"frame\": 5, \"event\": \"mouse\", \"x\": 1, \"y\": 2, \"button\": 1}",
         "\"button\" and \"down\" go together"},
        {"{\"frame\": 5, \"event\": \"mouse\", \"x\": 1, \"y\": 2, \"button\": 7, \"down\": true}",
         "\"button\" is not a whole number from 0 to 6"},
        {"{\"frame\": 5, \"event\": \"mouse\", \"x\": 1, \"y\": 2, \"button\": 0, \"down\": 1}",
         "\"down\" is not true or false"},
    };
    for (const auto& test : cases)
    {
        const ReplayFile replay = ParseReplayText(std::string(test.m_Line) + "\n");
        ASSERT_EQ(replay.m_Problems.size(), 1u) << test.m_Line;
        EXPECT_EQ(replay.m_Problems[0].m_Reason, test.m_Reason) << test.m_Line;
        // One bad field drops the whole event, so none arrives with that field left at a default.
        EXPECT_TRUE(replay.m_Events.empty()) << test.m_Line;
    }
}

TEST(ReplayFile, OverlongLinesAndFilesAreRefusedBeforeParsing)
{
    // This line is 5025 bytes long and also names an unknown event. Getting the length reason
    // shows that the length is checked first.
    const std::string longLine = "{\"frame\": 1, \"event\": \"" + std::string(5000, 'a') + "\"}";
    // The 3000 open brackets are under the 4096 byte limit and do reach the JSON stage. Nesting
    // that deep has to come back as an ordinary problem and must not use up the stack.
    const ReplayFile replay = ParseReplayText(longLine + "\n" + std::string(3000, '[') + "\n");
    ASSERT_EQ(replay.m_Problems.size(), 2u);
    EXPECT_EQ(replay.m_Problems[0].m_Reason, "line longer than 4096 bytes");
    EXPECT_EQ(replay.m_Problems[1].m_Reason, "not a JSON object");
    EXPECT_TRUE(replay.m_Events.empty());
}
// Only a regular file within the cap is read: a device is never read without
// end, a FIFO never blocks the start, and a folder is told apart from a
// large file.
TEST(ReplayFile, AnythingButARegularFileWithinTheCapIsRefusedWithItsOwnReason)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    // mkfifo fails if its path already exists.
    const fs::path folder = fs::temp_directory_path() / ("nuvra-replay-kinds-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string fifo = (folder / "fifo").string();
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever. The loader has to find out the file kind without one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (folder / "large.replay").string();
    // The file is created and closed first because resize_file works only on a file that exists.
    std::ofstream{large}.close();
    // One byte over the cap is the smallest size that must be refused, and growing the file this
    // way avoids writing 16 MB of data.
    fs::resize_file(large, kMaxReplayFileSize + 1);
    const std::string good = (folder / "good.replay").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(good) << "{\"frame\": 3, \"event\": \"focusLost\"}\n";

    struct Case
    {
        // The path is an owned string because several rows build theirs from temporaries, such as
        // folder.string(), which are gone before the loop runs.
        std::string m_Path;
        const char* m_Reason; // null: read
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {folder.string(), "is a folder, not a file"},
        {large, "is larger than 16777216 bytes"},
        {(folder / "missing").string(), "cannot be read"},
        {good, nullptr},
    };
    for (const Case& test : cases)
    {
        // A new capture for each row means the entry counts below cover this row's load only.
        LogCapture log;
        ReplayFile replay;
        const bool read = LoadReplayFile(test.m_Path, replay);
        EXPECT_EQ(read, test.m_Reason == nullptr) << test.m_Path;
        if (test.m_Reason == nullptr)
        {
            EXPECT_EQ(replay.m_Events.size(), 1u);
            // A successful load logs nothing.
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        EXPECT_TRUE(replay.m_Events.empty()) << test.m_Path;
        ASSERT_EQ(log.Entries().size(), 1u) << test.m_Path;
        // The entry must hold the path, one space and then the reason. Other text may stand before
        // or after, so only this part of the wording is fixed.
        EXPECT_NE(log.Entries()[0].m_Message.find(test.m_Path + " " + test.m_Reason), std::string::npos)
            << log.Entries()[0].m_Message;
    }
    fs::remove_all(folder);
}
} // namespace
} // namespace Nuvra::Testing
