/*
 * Decides which launch picture to show and tracks the state of the splash and its spinner. The
 * information file, screen and idiom are gathered into an environment, MakeSplashSetup settles the
 * flags from it, and ChooseSplash tries storyboard, asset image and file image in that order.
 * Lookups go through a finder function, so the choice itself does not depend on where resources
 * are stored. PresentLaunchSplash builds the LaunchSplash that the update, indicator and removal
 * functions then modify in place.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/ShellFlags.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellPlatform.h"

#include <filesystem>

namespace Nuvra
{
namespace
{
// Either side may match, so the result is the same whether the screen is described upright or on
// its side. The comparison is exact and expects whole point sizes.
bool HasSide(const SplashEnvironment& environment, float side)
{
    return environment.m_ScreenWidth == side || environment.m_ScreenHeight == side;
}

// Whether the JSON list text names the orientation (quoted, so that
// "...Portrait" does not match "...PortraitUpsideDown").
bool ListsOrientation(const std::string& list, const char* name)
{
    // The second test accepts a value that is the bare name itself, without list or quotes.
    return list.find(std::string("\"") + name + "\"") != std::string::npos || list == name;
}
} // namespace

SplashEnvironment SplashEnvironmentFor(const ShellInfo& info, const ShellScreen& screen, int32_t idiom)
{
    SplashEnvironment environment;
    const std::string orientations = info.GetString("UISupportedInterfaceOrientations");
    environment.m_Portrait = ListsOrientation(orientations, "UIInterfaceOrientationPortrait");
    environment.m_PortraitUpsideDown = ListsOrientation(orientations, "UIInterfaceOrientationPortraitUpsideDown");
    environment.m_LandscapeRight = ListsOrientation(orientations, "UIInterfaceOrientationLandscapeRight");
    environment.m_LandscapeLeft = ListsOrientation(orientations, "UIInterfaceOrientationLandscapeLeft");
    environment.m_StoryboardName = info.GetString("UILaunchStoryboardName");
    environment.m_Idiom = idiom;
    environment.m_ScreenWidth = screen.m_Width;
    environment.m_ScreenHeight = screen.m_Height;
    environment.m_Scale = screen.m_Scale;
    environment.m_AtLeast7 = iosAtLeast7_0;
    environment.m_AtLeast8 = iosAtLeast8_0;
    return environment;
}

// Landscape right has bit 8, the bit of value 3, which OrientationSupport.h names landscape left.
// Go by the numbers, not the names, when comparing the two masks.
int32_t SplashSetup::SupportedOrientations() const
{
    return (m_Portrait ? 2 : 0) | (m_PortraitUpsideDown ? 4 : 0) | (m_LandscapeRight ? 8 : 0) |
           (m_LandscapeLeft ? 16 : 0);
}

SplashSetup MakeSplashSetup(const SplashEnvironment& environment)
{
    SplashSetup setup;
    setup.m_Portrait = environment.m_Portrait;
    setup.m_PortraitUpsideDown = environment.m_PortraitUpsideDown;
    setup.m_LandscapeRight = environment.m_LandscapeRight;
    setup.m_LandscapeLeft = environment.m_LandscapeLeft;
    // Among phones, only one with a 736 point side follows the device; other idioms rotate
    // whatever the screen size.
    setup.m_Rotating = environment.m_Idiom != kIdiomPhone || HasSide(environment, 736.0f);
    const char* expected = environment.m_Idiom == kIdiomTablet ? "LaunchScreen-iPad" : "LaunchScreen-iPhone";
    // The storyboard counts only if the information file names exactly the one expected for the
    // idiom; any other name leads to the launch images.
    setup.m_UseStoryboard = environment.m_AtLeast8 && environment.m_StoryboardName == expected;
    setup.m_LandscapeStoryboard = setup.m_UseStoryboard && !setup.m_Portrait && !setup.m_PortraitUpsideDown;
    if (!setup.m_Rotating)
    {
        // A fixed splash needs one settled direction, and portrait wins. With portrait and both
        // landscapes listed, the mask goes from 2 + 8 + 16 = 26 down to 2. With the landscapes
        // alone and a storyboard, 24 becomes 8.
        if (setup.m_Portrait || setup.m_PortraitUpsideDown)
            setup.m_LandscapeRight = setup.m_LandscapeLeft = false;
        if (setup.m_LandscapeRight && setup.m_UseStoryboard)
            setup.m_LandscapeLeft = false;
    }
    return setup;
}

SplashResourceFinder BundleFolderFinder(std::string bundlePath)
{
    // The path is moved into the lambda, so the finder does not depend on the caller's string
    // staying alive.
    return [bundlePath = std::move(bundlePath)](const std::string& name, const char* type) -> std::string {
        // Names come from fixed parts and the information file: a name that
        // would leave the bundle folder is never looked up.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            return {};
        // With an error code the file check does not throw; a file that cannot be examined counts
        // as absent.
        std::error_code error;
        const std::filesystem::path path = std::filesystem::path(bundlePath) / (name + "." + type);
        return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
    };
}

std::string SplashOrientationSuffix(const SplashSetup& setup, int32_t orientation)
{
    if (!setup.m_Rotating)
        return {};
    const bool portrait = setup.m_Portrait || setup.m_PortraitUpsideDown;
    const bool landscape = setup.m_LandscapeRight || setup.m_LandscapeLeft;
    // The orientation's own suffix is used only if that direction is supported. Otherwise the last
    // line picks the supported one: orientation 3 with only portrait listed gives "-Portrait".
    // With no direction listed it gives "-Landscape".
    if ((orientation == 1 || orientation == 2) && portrait)
        return "-Portrait";
    if ((orientation == 3 || orientation == 4) && landscape)
        return "-Landscape";
    return portrait ? "-Portrait" : "-Landscape";
}

std::string LaunchImageAssetName(const SplashEnvironment& environment)
{
    // The empty name makes ChooseSplash skip the asset lookup and go straight to the file name.
    if (!environment.m_AtLeast7)
        return {};
    if (environment.m_Idiom == kIdiomTablet)
        return "LaunchImage~iPad";
    if (environment.m_Idiom != kIdiomPhone)
        return "LaunchImage";
    if (HasSide(environment, 568.0f))
        return "LaunchImage~568h";
    if (HasSide(environment, 667.0f))
        return "LaunchImage~667h";
    if (HasSide(environment, 736.0f))
        return "LaunchImage~736h";
    return "LaunchImage";
}

// The parts must be joined in this exact order, since the result is looked up as a file name. A
// tablet at scale 2 with the portrait suffix gives "LaunchImage-700-Portrait@2x~ipad" from system
// 7 on; a phone of 375 x 667 at scale 2 gives "LaunchImage-800-667h@2x".
std::string LaunchImageFileName(const SplashEnvironment& environment, const std::string& orientationSuffix)
{
    std::string version = environment.m_AtLeast7 ? "-700" : "";
    const float scale = environment.m_Scale;
    if (environment.m_Idiom == kIdiomTablet)
        return "LaunchImage" + version + orientationSuffix + (scale > 1.0f ? "@2x" : "") + "~ipad";
    std::string scaleSuffix = scale > 2.0f ? "@3x" : scale > 1.0f ? "@2x" : "";
    std::string height;
    if (HasSide(environment, 568.0f))
    {
        height = "-568h";
    }
    else if (HasSide(environment, 667.0f))
    {
        height = "-667h";
        version = "-800";
        // At this height a scale above 2 still asks for the "@2x" file.
        if (scale > 2.0f)
            scaleSuffix = "@2x";
    }
    else if (HasSide(environment, 736.0f))
    {
        height = "-736h";
        version = "-800";
    }
    return "LaunchImage" + version + orientationSuffix + height + scaleSuffix;
}

SplashChoice ChooseSplash(const SplashEnvironment& environment, const SplashSetup& setup, int32_t orientation,
                          const SplashResourceFinder& find)
{
    SplashChoice choice;
    const std::string nib = environment.m_Idiom == kIdiomPhone ? "LaunchScreen-iPhone" : "LaunchScreen-iPad";
    // The setup flag alone is not enough: if the compiled storyboard is not found, the choice
    // falls through to the images.
    if (setup.m_UseStoryboard && !find(nib, "nib").empty())
    {
        choice.m_Kind = SplashKind::kStoryboard;
        choice.m_Name = nib;
        choice.m_Path = find(nib, "nib");
        return choice;
    }
    if (const std::string asset = LaunchImageAssetName(environment); !asset.empty())
    {
        if (std::string path = find(asset, "png"); !path.empty())
        {
            choice.m_Kind = SplashKind::kAssetImage;
            choice.m_Name = asset;
            choice.m_Path = std::move(path);
            return choice;
        }
    }
    choice.m_Name = LaunchImageFileName(environment, SplashOrientationSuffix(setup, orientation));
    choice.m_Path = find(choice.m_Name, "png");
    // When nothing is found the name tried last stays in m_Name, so test m_Kind or m_Path, not the
    // name, to see whether there is anything to show.
    choice.m_Kind = choice.m_Path.empty() ? SplashKind::kNone : SplashKind::kFileImage;
    return choice;
}

LaunchSplash PresentLaunchSplash(const SplashEnvironment& environment, int32_t controllerOrientation,
                                 const SplashResourceFinder& find)
{
    LaunchSplash splash;
    splash.m_Environment = environment;
    splash.m_Setup = MakeSplashSetup(environment);
    splash.m_Shown = true;
    // The splash view shows content for the controller's orientation, turned
    // to its own for a splash that does not rotate.
    UpdateSplashOrientation(splash, controllerOrientation, find);
    // This must follow UpdateSplashOrientation, which stores the controller's orientation. The
    // content chosen there still holds, because a splash that does not rotate gets no orientation
    // suffix.
    if (!splash.m_Setup.m_Rotating)
        splash.m_Orientation = splash.m_Setup.m_LandscapeStoryboard ? 3 : 1;
    return splash;
}

// The environment and setup are reused as they are; only the orientation and the choice are
// replaced, and m_Rotating is not consulted.
void UpdateSplashOrientation(LaunchSplash& splash, int32_t orientation, const SplashResourceFinder& find)
{
    splash.m_Orientation = orientation;
    splash.m_Choice = ChooseSplash(splash.m_Environment, splash.m_Setup, orientation, find);
}

void StartLoadingIndicator(LaunchSplash& splash, int32_t style)
{
    // A second start while the spinner is visible keeps the first style. Once the splash is
    // removed, a late start does nothing.
    if (splash.m_IndicatorShown || style < 0 || !splash.m_Shown)
        return;
    splash.m_IndicatorShown = true;
    splash.m_IndicatorStyle = style;
    // The centre is computed once, from the screen size: 375 x 667 gives 187.5 and 333.5.
    splash.m_IndicatorX = splash.m_Environment.m_ScreenWidth * 0.5f;
    splash.m_IndicatorY = splash.m_Environment.m_ScreenHeight * 0.5f;
}

void StopLoadingIndicator(LaunchSplash& splash)
{
    // Style and position are kept, and a later start overwrites them.
    splash.m_IndicatorShown = false;
}

void RemoveLaunchSplash(LaunchSplash& splash)
{
    StopLoadingIndicator(splash);
    // Clearing this flag is what blocks a later StartLoadingIndicator. Environment and setup stay
    // in place, and removing the splash twice is harmless.
    splash.m_Shown = false;
    splash.m_Choice = SplashChoice{};
}
} // namespace Nuvra
