#pragma once
// The launch splash: between launch and the first scene the window shows
// the launch storyboard or the launch image the system would have shown,
// and optionally a spinner centred on it. What is shown is chosen from the
// information file's supported orientations and storyboard name, the
// device idiom, the main screen and the system version; the names are
// looked up in the bundle folder. The desktop backend draws the image;
// headless makes the same choices and draws nothing.
//
//   LaunchSplash splash = PresentLaunchSplash(SplashEnvironmentFor(info, screen, idiom), finder);
//   ... showGameUI: the indicator stops, then the splash goes.

#include <cstdint>
#include <functional>
#include <string>

namespace Nuvra
{
class ShellInfo;
struct ShellScreen;

inline constexpr int32_t kIdiomPhone = 0;
inline constexpr int32_t kIdiomTablet = 1;

struct SplashEnvironment
{
    // The information file's "UISupportedInterfaceOrientations".
    bool m_Portrait = false;
    bool m_PortraitUpsideDown = false;
    bool m_LandscapeRight = false;
    bool m_LandscapeLeft = false;
    // "UILaunchStoryboardName", empty when absent.
    std::string m_StoryboardName;
    int32_t m_Idiom = kIdiomPhone;
    float m_ScreenWidth = 0.0f; // points
    float m_ScreenHeight = 0.0f;
    float m_Scale = 1.0f;
    bool m_AtLeast7 = true;
    bool m_AtLeast8 = true;
};

// The environment from the information file, a screen and an idiom, and
// the system-version flags.
SplashEnvironment SplashEnvironmentFor(const ShellInfo& info, const ShellScreen& screen, int32_t idiom);

// The splash's settled set-up: whether it follows the device, whether the
// storyboard is used, and the orientation flags after the landscape ones
// were cleared for a splash that does not rotate.
struct SplashSetup
{
    bool m_Rotating = false;
    bool m_UseStoryboard = false;
    bool m_LandscapeStoryboard = false;
    bool m_Portrait = false;
    bool m_PortraitUpsideDown = false;
    bool m_LandscapeRight = false;
    bool m_LandscapeLeft = false;
    // The splash controller's supported-orientation mask (2, 4, 8, 16 bits).
    int32_t SupportedOrientations() const;
};
SplashSetup MakeSplashSetup(const SplashEnvironment& environment);

enum class SplashKind : int32_t
{
    kNone,       // nothing found: the splash stays empty
    kStoryboard, // the storyboard's view
    kAssetImage, // a launch image by asset name
    kFileImage,  // a launch image by file name
};

struct SplashChoice
{
    SplashKind m_Kind = SplashKind::kNone;
    // The storyboard's or the asset's name, or the image file's name
    // without its ".png".
    std::string m_Name;
    // The image's path when one was found.
    std::string m_Path;
};

// Answers the path of a resource of the bundle ("LaunchImage-700@2x" with
// type "png"), or empty when there is none.
using SplashResourceFinder = std::function<std::string(const std::string& name, const char* type)>;
// Looks in the bundle folder for "<name>.<type>".
SplashResourceFinder BundleFolderFinder(std::string bundlePath);

// "-Portrait", "-Landscape" or nothing, for content in `orientation`.
std::string SplashOrientationSuffix(const SplashSetup& setup, int32_t orientation);
// The asset name looked up first (empty before system 7).
std::string LaunchImageAssetName(const SplashEnvironment& environment);
// The image file's name for the orientation suffix.
std::string LaunchImageFileName(const SplashEnvironment& environment, const std::string& orientationSuffix);
// What the splash shows in `orientation`.
SplashChoice ChooseSplash(const SplashEnvironment& environment, const SplashSetup& setup, int32_t orientation,
                          const SplashResourceFinder& find);

// The splash on screen and its spinner.
struct LaunchSplash
{
    SplashEnvironment m_Environment;
    SplashSetup m_Setup;
    SplashChoice m_Choice;
    int32_t m_Orientation = 1;
    bool m_Shown = false;
    // The activity indicator: shown only for a style of 0 or more.
    bool m_IndicatorShown = false;
    int32_t m_IndicatorStyle = -1;
    float m_IndicatorX = 0.0f; // its centre, in the splash's points
    float m_IndicatorY = 0.0f;
};

// Sets the splash up and chooses its content for the orientation the
// controller starts in (the rotating splash's own, else portrait, or
// landscape right for a landscape storyboard).
LaunchSplash PresentLaunchSplash(const SplashEnvironment& environment, int32_t controllerOrientation,
                                 const SplashResourceFinder& find);
// A rotating splash chooses again for the new orientation.
void UpdateSplashOrientation(LaunchSplash& splash, int32_t orientation, const SplashResourceFinder& find);
// Style from "Nuvra_LoadingActivityIndicatorStyle"; -1 (absent) shows none.
void StartLoadingIndicator(LaunchSplash& splash, int32_t style);
void StopLoadingIndicator(LaunchSplash& splash);
void RemoveLaunchSplash(LaunchSplash& splash);
} // namespace Nuvra
