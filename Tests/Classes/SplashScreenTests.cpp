// The launch splash's choices: which storyboard or launch image a device
// shows, the orientations the splash controller supports, and the spinner.

#include "Classes/ShellInfo.h"
#include "Classes/ShellPlatform.h"
#include "Classes/UI/SplashScreen.h"
#include "Tests/Classes/ShellTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// Follows the splash decision from a plain description of the device to the chosen picture, mostly
// without a platform or a real bundle. A SplashEnvironment goes through MakeSplashSetup, and the
// two together go to ChooseSplash, which asks a resource finder what the bundle holds. The finder
// is usually an in-memory set of file names, so a case controls exactly what can be found. One
// test checks the real folder finder on temporary files. The last runs the whole controller and
// depends on the order launch, activation, run loop.
SplashEnvironment Phone(float width, float height, float scale)
{
    SplashEnvironment environment;
    environment.m_Portrait = true;
    environment.m_ScreenWidth = width;
    environment.m_ScreenHeight = height;
    environment.m_Scale = scale;
    return environment;
}

// A bundle holding exactly the named resources ("name.type").
SplashResourceFinder Holding(std::set<std::string> resources)
{
    // The set is moved into the closure, so the finder stays usable after this call returns.
    // Matching is exact on "name.type", and the "/bundle/" path is only put together, never looked
    // up on disk. An empty string means not found.
    return [resources = std::move(resources)](const std::string& name, const char* type) -> std::string {
        const std::string file = name + "." + type;
        return resources.count(file) != 0 ? "/bundle/" + file : std::string();
    };
}
} // namespace

TEST(SplashScreen, LaunchImageFileNamesFollowTheDeviceScreenAndSystem)
{
    struct Case
    {
        const char* m_Name;
        SplashEnvironment m_Environment;
        // UIKit's interface orientation numbers: 1 is portrait, 3 landscape right, 4 landscape
        // left.
        int32_t m_Orientation;
        const char* m_Expected;
    };
    SplashEnvironment tablet7 = Phone(1024.0f, 768.0f, 2.0f);
    tablet7.m_Idiom = kIdiomTablet;
    tablet7.m_Portrait = false;
    tablet7.m_LandscapeRight = tablet7.m_LandscapeLeft = true;
    tablet7.m_AtLeast8 = false;
    SplashEnvironment oldPhone = Phone(320.0f, 480.0f, 1.0f);
    oldPhone.m_AtLeast7 = false;
    oldPhone.m_AtLeast8 = false;
    SplashEnvironment plus = Phone(414.0f, 736.0f, 3.0f);
    // Portrait stays set from Phone, so this one environment serves both 736-point cases below and
    // only the orientation passed in changes the name.
    plus.m_LandscapeLeft = true;
    for (const Case& c : {
             // The scale of 3 does not reach the file name here: a 667-point height still gives
             // @2x.
             Case{"667-point phone zoomed at scale 3", Phone(375.0f, 667.0f, 3.0f), 1, "LaunchImage-800-667h@2x"},
             Case{"tablet on system 7 in landscape", tablet7, 3, "LaunchImage-700-Landscape@2x~ipad"},
             Case{"568-point phone", Phone(320.0f, 568.0f, 2.0f), 1, "LaunchImage-700-568h@2x"},
             Case{"736-point phone rotates: landscape", plus, 4, "LaunchImage-800-Landscape-736h@3x"},
             Case{"736-point phone rotates: portrait", plus, 1, "LaunchImage-800-Portrait-736h@3x"},
             Case{"phone before system 7", oldPhone, 1, "LaunchImage"},
         })
    {
        const SplashSetup setup = MakeSplashSetup(c.m_Environment);
        // With an empty bundle the choice still carries the name it settled on, which lets the
        // naming rules be checked apart from what exists.
        const SplashChoice choice = ChooseSplash(c.m_Environment, setup, c.m_Orientation, Holding({}));
        EXPECT_EQ(choice.m_Name, c.m_Expected) << c.m_Name;
        EXPECT_EQ(choice.m_Kind, SplashKind::kNone) << c.m_Name << ": nothing in the bundle";

        // Now the bundle holds just the expected file, so a hit also proves that ChooseSplash asks
        // the finder for this very name with type png.
        const SplashChoice found =
            ChooseSplash(c.m_Environment, setup, c.m_Orientation, Holding({std::string(c.m_Expected) + ".png"}));
        EXPECT_EQ(found.m_Kind, SplashKind::kFileImage) << c.m_Name;
        EXPECT_EQ(found.m_Path, "/bundle/" + std::string(c.m_Expected) + ".png") << c.m_Name;
    }
}

TEST(SplashScreen, AnAssetImageComesBeforeTheFileAndOnlyTheExpectedStoryboardIsUsed)
{
    SplashEnvironment phone = Phone(375.0f, 667.0f, 2.0f);
    const std::string everything[] = {"LaunchImage~667h.png", "LaunchImage-800-667h@2x.png", "LaunchScreen-iPhone.nib",
                                      "Launch.nib"};
    // All four resources are present at once, so the results below come from the order of
    // preference and not from something being absent.
    const SplashResourceFinder bundle = Holding({everything[0], everything[1], everything[2], everything[3]});
    EXPECT_EQ(ChooseSplash(phone, MakeSplashSetup(phone), 1, bundle).m_Name, "LaunchImage~667h");

    phone.m_StoryboardName = "LaunchScreen-iPhone";
    SplashChoice choice = ChooseSplash(phone, MakeSplashSetup(phone), 1, bundle);
    EXPECT_EQ(choice.m_Kind, SplashKind::kStoryboard);
    EXPECT_EQ(choice.m_Name, "LaunchScreen-iPhone");

    // Of these three only "Launch" has its nib in the bundle, so it is the case that shows a name
    // being turned down while its file is there. Each falls back to the asset image.
    for (const char* other : {"Launch", "LaunchScreen-iPad", "launchscreen-iphone"})
    {
        phone.m_StoryboardName = other;
        choice = ChooseSplash(phone, MakeSplashSetup(phone), 1, bundle);
        EXPECT_EQ(choice.m_Kind, SplashKind::kAssetImage) << other << " is not the phone's storyboard";
    }
    phone.m_StoryboardName = "LaunchScreen-iPhone";
    phone.m_AtLeast8 = false;
    EXPECT_FALSE(MakeSplashSetup(phone).m_UseStoryboard) << "storyboards need system 8";
}

TEST(SplashScreen, ASplashThatDoesNotRotateDropsLandscapeWhenPortraitIsListed)
{
    ShellInfo info;
    // Asserted because everything below is derived from this list.
    ASSERT_TRUE(info.LoadFromText(R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait",
        "UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"]})",
                                  "Info.json"));
    const SplashEnvironment phone = SplashEnvironmentFor(info, ShellScreen{375.0f, 667.0f, 2.0f}, kIdiomPhone);
    EXPECT_TRUE(phone.m_Portrait);
    EXPECT_FALSE(phone.m_PortraitUpsideDown);
    EXPECT_TRUE(phone.m_LandscapeRight && phone.m_LandscapeLeft);
    // The mask has bit 1 << orientation for each one supported: portrait is 1 << 1 = 2, landscape
    // right 1 << 3 = 8, landscape left 1 << 4 = 16.
    EXPECT_EQ(MakeSplashSetup(phone).SupportedOrientations(), 2) << "portrait only";

    // The same orientation list as before; only the screen differs, and the mask grows from 2 to
    // 26.
    const SplashEnvironment plus = SplashEnvironmentFor(info, ShellScreen{414.0f, 736.0f, 3.0f}, kIdiomPhone);
    EXPECT_EQ(MakeSplashSetup(plus).SupportedOrientations(), 2 + 8 + 16) << "a 736-point phone rotates";

    // A landscape-only storyboard keeps landscape right alone.
    SplashEnvironment landscape = Phone(375.0f, 667.0f, 2.0f);
    landscape.m_Portrait = false;
    landscape.m_LandscapeRight = landscape.m_LandscapeLeft = true;
    landscape.m_StoryboardName = "LaunchScreen-iPhone";
    const SplashSetup setup = MakeSplashSetup(landscape);
    EXPECT_TRUE(setup.m_LandscapeStoryboard);
    EXPECT_EQ(setup.SupportedOrientations(), 8);
    // Portrait (1) is asked for, but the mask of 8 does not contain it, so the splash comes up in
    // landscape right (3). The empty bundle does not affect this.
    EXPECT_EQ(PresentLaunchSplash(landscape, 1, Holding({})).m_Orientation, 3);
}

TEST(SplashScreen, TheSpinnerShowsOnlyForAStyleAndGoesWithTheSplash)
{
    LaunchSplash splash = PresentLaunchSplash(Phone(375.0f, 667.0f, 2.0f), 1, Holding({}));
    // Style -1 stands for no spinner, so the splash must stay as it was.
    StartLoadingIndicator(splash, -1);
    EXPECT_FALSE(splash.m_IndicatorShown);
    StartLoadingIndicator(splash, 2);
    EXPECT_TRUE(splash.m_IndicatorShown);
    // The spinner sits at the centre of the screen: 375 / 2 = 187.5 and 667 / 2 = 333.5.
    EXPECT_FLOAT_EQ(splash.m_IndicatorX, 187.5f);
    EXPECT_FLOAT_EQ(splash.m_IndicatorY, 333.5f);
    // A second start while one is showing is ignored, so the style remains 2 and does not become
    // 0.
    StartLoadingIndicator(splash, 0);
    EXPECT_EQ(splash.m_IndicatorStyle, 2) << "one indicator at a time";
    RemoveLaunchSplash(splash);
    EXPECT_FALSE(splash.m_IndicatorShown);
    EXPECT_FALSE(splash.m_Shown);
}

TEST(SplashScreen, TheBundleFinderLooksOnlyInsideTheBundleFolder)
{
    const std::filesystem::path bundle = std::filesystem::temp_directory_path() / "nuvra_splash_bundle";
    std::filesystem::create_directories(bundle / "inner");
    std::ofstream(bundle / "LaunchImage.png") << "png";
    // This file really exists beside the bundle folder, so the "../" lookup below comes back empty
    // because of where it points, not because nothing is there.
    std::ofstream(bundle.parent_path() / "nuvra_outside.png") << "png";
    const SplashResourceFinder find = BundleFolderFinder(bundle.string());
    EXPECT_EQ(find("LaunchImage", "png"), (bundle / "LaunchImage.png").string());
    EXPECT_EQ(find("LaunchImage-700", "png"), "");
    EXPECT_EQ(find("../nuvra_outside", "png"), "");
    EXPECT_EQ(find("inner", "png"), "");
    EXPECT_EQ(find("", "png"), "");
    // Removing the bundle folder does not reach the file next to it, which needs its own removal.
    std::filesystem::remove_all(bundle);
    std::filesystem::remove(bundle.parent_path() / "nuvra_outside.png");
}
using SplashLifeCycle = ShellTest;

TEST_F(SplashLifeCycle, TheSplashIsUpFromLaunchUntilTheGameUIIsShown)
{
    // MakeController is used instead of Launch because Launch also runs the loop, and by then the
    // splash would already be gone.
    MakeController();
    m_Controller->applicationDidFinishLaunching();
    const LaunchSplash& splash = m_Controller->GetSplash();
    EXPECT_TRUE(splash.m_Shown);
    EXPECT_EQ(splash.m_Choice.m_Name, "LaunchImage-800-667h@2x") << "the headless screen is a 667-point phone";
    EXPECT_EQ(splash.m_Choice.m_Kind, SplashKind::kNone) << "no such image in the bundle";
    m_Controller->applicationDidBecomeActive();
    // Launch and activation alone are not enough: the pending run-loop work has to run before the
    // splash is expected to be down.
    m_Platform->GetRunLoop().RunPending();
    EXPECT_FALSE(m_Controller->GetSplash().m_Shown);
}
} // namespace Nuvra::Testing
