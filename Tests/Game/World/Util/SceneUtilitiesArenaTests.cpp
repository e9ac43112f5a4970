// The scene and interface utilities in the running arena: the field copier
// by name and its type-mismatch error, the link opener's URL, the escaping
// and a body that needs a third value, the self-removing component, the
// descending order and date text, the interface root's size rounded up,
// the widget envelope's two misconfigurations and its padded rectangle,
// and the coroutine host that outlives its caller.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Items/InventoryItems.h"
#include "Game/World/Util/ComponentFieldCopier.h"
#include "Game/World/Util/EquipItems.h"
#include "Game/World/Util/CoroutineHost.h"
#include "Game/World/Util/LinkOpener.h"
#include "Game/World/Util/RemoteTexture.h"
#include "Game/World/Util/SceneUtilities.h"
#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Game::Testing
{
// Two scripts with fields of the same names, one of them of another type.
class CopierSource : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CopierSource, NuvraEngine::ScriptBehaviour)
public:
    int32_t count;
    float weight;
    System::String* label;
    NuvraEngine::Vector3 offset;
    // Registered as private here and as public in CopierTarget, both in the class tables at the
    // end. The C++ access is the same in both classes, so it is the registered flag that decides.
    // The source's 9 must not arrive, and the target stays at 0.
    int32_t hidden;
    static int32_t shared;
};
// Both statics start at 0, so a 42 in CopierTarget::shared can come from nothing but the copy.
int32_t CopierSource::shared = 0;

class CopierTarget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CopierTarget, NuvraEngine::ScriptBehaviour)
public:
    int32_t count;
    // Same name as the source's float but an integer here, which makes this the one field pair
    // that can't be assigned.
    int32_t weight;
    System::String* label;
    NuvraEngine::Vector3 offset;
    int32_t hidden;
    static int32_t shared;
};
int32_t CopierTarget::shared = 0;

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Adds nothing to CoreArenaTest; it gives the tests below a suite name of their own.
class SceneUtilitiesArenaTest : public CoreArenaTest
{
};

// Handed to Run as its second argument by the copier test, the one test here that needs scripts of
// its own. The arena's scripts are registered along with the two copier classes.
void RegisterCopierScripts()
{
    RegisterArenaScripts();
    CopierSource::VorpexClass();
    CopierTarget::VorpexClass();
}

// Counts log entries, not occurrences: an entry that holds the text twice still adds one, because
// each comparison adds 0 or 1.
int CountContaining(const Nuvra::LogCapture& log, const char* text)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message.find(text) != std::string::npos;
    return count;
}

void CopiesByName(GameArena& arena)
{
    GameObject* object = GameObject::New(NewString("Copier"));
    CopierSource* source = object->AddComponent<CopierSource>();
    CopierTarget* target = object->AddComponent<CopierTarget>();
    source->count = 7;
    source->weight = 2.5f;
    source->label = NewString("copied");
    source->offset = Vector3(1, 2, 3);
    source->hidden = 9;
    CopierSource::shared = 42;
    // Neither the default 0 nor 2, which is what 2.5 would be cut down to, so any write to the
    // field shows in the trace.
    target->weight = 5;
    // Opened before the copier is added, so that an error it logs at any point from its creation
    // on is counted.
    Nuvra::LogCapture log;
    ComponentFieldCopier* copier = object->AddComponent<ComponentFieldCopier>();
    // Both ends are set after AddComponent but before the first frame is stepped, and the trace
    // reads the target after that frame. Setting them later would leave the copier without a
    // source and target during it.
    copier->source = source;
    copier->target = target;
    arena.StepFrames(1);
    Trace("copied: count %d, weight %d, label %s, offset (%g, %g, %g), hidden %d, shared %d", target->count,
          target->weight, Utf8(target->label).c_str(), static_cast<double>(target->offset.x),
          static_cast<double>(target->offset.y), static_cast<double>(target->offset.z), target->hidden,
          CopierTarget::shared);
    // The text uses the managed type names: System.Single is the source's float, System.Int32 the
    // target's int32_t. One error is expected, for weight; the fields that do match log none of
    // this kind.
    Trace("mismatch errors: %d", CountContaining(log, "Object of type 'System.Single' cannot be converted to type "
                                                      "'System.Int32'."));
}

TEST_F(SceneUtilitiesArenaTest, TheFieldCopierCopiesSameNamedFieldsOfOneTypeAndLogsAMismatch)
{
    const ArenaRun run = Run(&CopiesByName, &RegisterCopierScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // weight is a float in the source and an int in the target: left as it
    // was, with the argument error; the private field is not the copier's.
    const std::vector<std::string> expected = {
        "1 copied: count 7, weight 5, label copied, offset (1, 2, 3), hidden 0, shared 42",
        "1 mismatch errors: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Stands in for the platform while the link test runs and keeps each URL instead of opening it.
// The text is copied into a std::string, so an entry doesn't depend on the caller's buffer after
// the call.
struct RecordingOpener final : Nuvra::ApplicationPlatformServices
{
    void OpenPlatformURL(const char* url) override { m_Opened.emplace_back(url); }
    int32_t GetInternetReachability() override { return 0; }
    std::vector<std::string> m_Opened;
};

// Feeds a comma-separated table straight from memory: the header names the language column, each
// further line is a key and its text. A second call replaces the texts of the first, which the
// link test relies on to swap the body between two calls of OpenLink.
void LoadTexts(const std::string& table)
{
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(table.size()));
    // The array is exactly as long as the table text, so no terminating zero is copied.
    std::memcpy(bytes->GetData(), table.data(), table.size());
    Localization::LoadTable(bytes);
    Localization::SetLanguage(NewString("en"));
    Localization::loaded = true;
}

// Runs two links against one opener: a body with two placeholders that opens, then one with three
// that raises. The URLs are traced after both calls, so a URL opened by the failing call would
// show up as a second "opened" line.
void OpensTheLink(GameArena& arena)
{
    RecordingOpener opener;
    Nuvra::ApplicationPlatformServices* previous = Nuvra::SetApplicationPlatformServices(&opener);
    // The space becomes %20 and not a plus, while a real plus becomes %2b. The accented letter is
    // two bytes in UTF-8 and gives two escapes, %c3%a9, in lower-case hex. Null comes back as null
    // rather than as empty text.
    Trace("escaped: %s | %s", Utf8(LinkOpener::EscapeForUrl(NewString("a b+c&d=é"))).c_str(),
          LinkOpener::EscapeForUrl(nullptr) == nullptr ? "null" : "text");
    LoadTexts("KEY,en\nlink_subject,Nuvra feedback\nlink_body,Level {0} reached with {1} points\n");
    LinkOpener* link = GameObject::New(NewString("Link"))->AddComponent<LinkOpener>();
    const int32_t level = 3;
    // The first value is a boxed integer and the second a string, so the body is formatted from
    // values of different types: {0} gives "3" and {1} gives "1 250", whose space is then escaped
    // in the URL.
    link->value1 = Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &level);
    link->value2 = NewString("1 250");
    link->OpenLink();
    // The link still has just two values, so {2} has nothing to take and the formatting raises
    // before any URL is handed to the opener.
    LoadTexts("KEY,en\nlink_subject,Nuvra feedback\nlink_body,{0} {1} {2}\n");
    Trace("third value: %s", Raised([&] { link->OpenLink(); }).c_str());
    for (const std::string& url : opener.m_Opened)
        Trace("opened %s", url.c_str());
    // The opener is a local of this function. Left installed, it would be a dangling pointer for
    // whatever opens a URL next.
    Nuvra::SetApplicationPlatformServices(previous);
    arena.StepFrames(1);
}

TEST_F(SceneUtilitiesArenaTest, TheLinkOpenerEscapesSubjectAndBodyAndOpensNothingWhenTheBodyNeedsAThirdValue)
{
    const ArenaRun run = Run(&OpensTheLink);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number that starts each trace line is the arena's frame. All of this happens before the
    // first StepFrames, hence 0.
    const std::vector<std::string> expected = {
        "0 escaped: a%20b%2bc%26d%3d%c3%a9 | null",
        "0 third value: System.FormatException",
        "0 opened mailto:?subject=Nuvra%20feedback&body=Level%203%20reached%20with%201%20250%20points",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Kept where the collector sees them across frames.
GameObject* s_Caller;
GameObject* s_Host;

// Outlasts the frame in which its caller is destroyed: it gives control back twice before it
// traces its end, so the host must still be there after the first frame stepped.
Nuvra::Vorpex::ManagedEnumerator TwoFrames()
{
    co_yield nullptr;
    co_yield nullptr;
    Trace("routine ended");
}

void SmallHelpers(GameArena& arena)
{
    GameObject* object = GameObject::New(NewString("Helpers"));
    RemoveOnStart* remover = object->AddComponent<RemoveOnStart>();
    arena.StepFrames(1);
    Trace("remove on start: component %s, object %s", NuvraEngine::Object::op_Implicit(remover) ? "kept" : "gone",
          NuvraEngine::Object::op_Implicit(object) ? "kept" : "gone");

    // The results are those of a sort comparison turned round: 1 for (1, 2) puts the smaller value
    // behind the larger one. NaN against 1 also gives 1, so NaN sorts behind the numbers, at the
    // end of a descending list.
    Trace("descending: %d %d %d, floats %d %d", DescendingOrder::Compare(1, 2), DescendingOrder::Compare(2, 1),
          DescendingOrder::Compare(4, 4), DescendingOrder::CompareFloats(0.5f, 0.25f),
          DescendingOrder::CompareFloats(std::nanf(""), 1.0f));
    // The sum lies 59 seconds past 14:59, so the expected text shows that the seconds are dropped;
    // rounding to the nearest minute would give 15:00.
    const System::DateTime date = System::DateTime::UnixEpoch().AddSeconds(1798729140.0 + 59.0);
    Trace("date: %s", Utf8(DateText::Format(date)).c_str());

    // A registry whose interface camera sits under a root of active height 1536.
    GameObject* registryObject = MakeCore({});
    GameObject* rootObject = GameObject::New(NewString("UI Root"));
    Kite::ToolkitRoot* root = rootObject->AddComponent<Kite::ToolkitRoot>();
    GameObject* camera = GameObject::New(NewString("UI Camera"));
    camera->get_transform()->set_parent(rootObject->get_transform());
    // GetRootSize takes no argument: it gets to the root through the registry's camera and that
    // camera's parents. The camera must therefore be under the root and assigned here before the
    // call.
    EntityRegistry::get_Instance()->uiCameraObject = camera;
    const NuvraEngine::Vector2 size = InterfaceScreenSize::GetRootSize();
    Trace("screen %dx%d, root height %d: size %g x %g", NuvraEngine::Screen::get_width(),
          NuvraEngine::Screen::get_height(), root->get_ActiveHeight(), static_cast<double>(size.x),
          static_cast<double>(size.y));
    (void)registryObject;

    // The host runs on after its caller has gone and removes itself at the end.
    s_Caller = GameObject::New(NewString("Caller"));
    CoroutineHost* host = CoroutineHost::RunDetached(TwoFrames());
    s_Host = host->get_gameObject();
    // Destroy takes effect at the end of the frame, so the caller is checked after the next
    // StepFrames and not right away.
    NuvraEngine::Object::Destroy(s_Caller);
    arena.StepFrames(1);
    Trace("caller %s, host %s", NuvraEngine::Object::op_Implicit(s_Caller) ? "kept" : "gone",
          NuvraEngine::Object::op_Implicit(s_Host) ? "running" : "gone");
    // Brings the arena from frame 2 to frame 5, enough for the routine to pass its second yield,
    // trace its end and have the host's object removed.
    arena.StepFrames(3);
    Trace("host %s", NuvraEngine::Object::op_Implicit(s_Host) ? "running" : "gone");
}

TEST_F(SceneUtilitiesArenaTest, SmallHelpersRemoveCompareFormatMeasureAndHost)
{
    const ArenaRun run = Run(&SmallHelpers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // An ASSERT, because the lines below index the trace by position and would read past its end
    // if a line were missing.
    ASSERT_EQ(run.m_Trace.size(), 7u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "1 remove on start: component gone, object kept");
    EXPECT_EQ(run.m_Trace[1], "1 descending: 1 -1 0, floats -1 1");
    EXPECT_EQ(run.m_Trace[2], "1 date: 2026-12-31 14:59");
    // 1536 x width / height rounded up, and the root height itself (not one more
    // from a float rounding error).
    int width = 0, height = 0, active = 0;
    double x = 0, y = 0;
    // The screen size belongs to the arena, so it is read back from the trace and the expected
    // size worked out from it. All five numbers have to be read, or the comparisons below would
    // run on the zeros set above.
    ASSERT_EQ(std::sscanf(run.m_Trace[3].c_str(), "1 screen %dx%d, root height %d: size %lf x %lf", &width, &height,
                          &active, &x, &y),
              5)
        << run.m_Trace[3];
    EXPECT_EQ(active, 1536);
    // Multiplied before dividing: 1536 x width is a whole number that a double holds exactly, so
    // the division is the one step that can round before ceil is applied.
    EXPECT_EQ(x, std::ceil(1536.0 * width / height));
    EXPECT_EQ(y, 1536.0);
    // Guards the test itself: if the width came out whole for this screen, a result that was never
    // rounded up would pass as well.
    EXPECT_NE(std::fmod(1536.0 / height * width, 1.0), 0.0) << "the arena's screen should need the rounding";
    EXPECT_EQ(run.m_Trace[4], "2 caller gone, host running");
    // The frame number is cut off, so the test doesn't depend on the exact frame in which the
    // routine ends.
    EXPECT_EQ(run.m_Trace[5].substr(run.m_Trace[5].find(' ') + 1), "routine ended");
    EXPECT_EQ(run.m_Trace[6], "5 host gone");
}

// The panel holds the content and the frame side by side, and the two measured widgets lie under
// the content. This gives the envelope on the frame three targets to try: itself, its parent, and
// a sibling it may measure.
void EnvelopesWidgets(GameArena& arena)
{
    GameObject* panel = GameObject::New(NewString("Panel"));
    GameObject* content = GameObject::New(NewString("Content"));
    content->get_transform()->set_parent(panel->get_transform());
    GameObject* first = GameObject::New(NewString("First"));
    first->get_transform()->set_parent(content->get_transform());
    Kite::KiteTexture* a = first->AddComponent<Kite::KiteTexture>();
    // Left, bottom, width and height: this widget covers x -50..50 and y -20..20, the second one x
    // 30..90 and y 10..60. They overlap, and each sets some of the outer edges.
    a->SetRect(-50, -20, 100, 40);
    GameObject* second = GameObject::New(NewString("Second"));
    second->get_transform()->set_parent(content->get_transform());
    Kite::KiteTexture* b = second->AddComponent<Kite::KiteTexture>();
    b->SetRect(30, 10, 60, 50);

    GameObject* frame = GameObject::New(NewString("Frame"));
    frame->get_transform()->set_parent(panel->get_transform());
    Kite::KiteTexture* widget = frame->AddComponent<Kite::KiteTexture>();
    widget->SetRect(0, 0, 10, 10);
    // Reads the widget at the moment of the call, so the same lambda reports it before and after
    // the envelope has worked. A rectangle of 10 x 10 set at (0, 0) reads as (5, 5), since the
    // position is the widget's centre.
    auto rect = [widget] {
        char text[96];
        const Vector3 position = widget->get_transform()->get_localPosition();
        std::snprintf(text, sizeof text, "at (%g, %g), %d x %d", static_cast<double>(position.x),
                      static_cast<double>(position.y), widget->width, widget->height);
        return std::string(text);
    };
    Nuvra::LogCapture log;
    WidgetEnvelope* envelope = frame->AddComponent<WidgetEnvelope>();
    envelope->targetRoot = frame->get_transform();
    // Called directly, without a frame, once for each wrong target. Each call should log its own
    // error and leave the 10 x 10 rectangle alone.
    envelope->Execute();
    envelope->targetRoot = panel->get_transform();
    envelope->Execute();
    Trace("misconfigured: %d and %d errors, widget %s",
          CountContaining(log, "the target root is the envelope itself"),
          CountContaining(log, "the envelope lies inside its target root"), rect().c_str());
    envelope->targetRoot = content->get_transform();
    // The pads are added to the edges, so the left and bottom ones are negative to grow the
    // rectangle: -50 - 5 = -55 and 90 + 5 = 95 give a width of 150 around x 20; -20 - 3 = -23 and
    // 60 + 7 = 67 give a height of 90 around y 22.
    envelope->padLeft = -5;
    envelope->padRight = 5;
    envelope->padBottom = -3;
    envelope->padTop = 7;
    arena.StepFrames(1);
    Trace("enveloped: widget %s", rect().c_str());
}

TEST_F(SceneUtilitiesArenaTest, TheEnvelopeRefusesItsOwnHierarchyAndOtherwiseSpansTheTargetsWidgetsPadded)
{
    const ArenaRun run = Run(&EnvelopesWidgets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The widgets span x -50..90 and y -20..60; padded -55..95 and -23..67.
    const std::vector<std::string> expected = {
        "0 misconfigured: 1 and 1 errors, widget at (5, 5), 10 x 10",
        "1 enveloped: widget at (20, 22), 150 x 90",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A 4 x 2 RGBA image: red, green, blue, white over black, yellow, cyan, brown.
const std::vector<uint8_t> kImage = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00,
    0x1e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19, 0xfe, 0x83, 0x01,
    0x03, 0x03, 0x98, 0x05, 0x12, 0xfa, 0xff, 0xbf, 0xc1, 0x41, 0xe1, 0x3f, 0x00, 0x32, 0x01, 0x12, 0xcf, 0xc7,
    0xa8, 0xac, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Run takes a plain function whose one argument is the arena, so the test body hands the server's
// URLs over through these.
std::string s_ImageUrl, s_MissingUrl;
Kite::KiteTexture* s_Shown;
Kite::KiteTexture* s_Kept;
// Held apart from the widget, so that the texture can still be asked about after the widget's
// object is destroyed.
NuvraEngine::Texture2D* s_Downloaded;

// The URL is set straight after AddComponent, before any frame is stepped. The 10 x 10 size is the
// mark of a widget that no download has touched.
Kite::KiteTexture* TextureWidget(const char* name, const std::string& url)
{
    GameObject* object = GameObject::New(NewString(name));
    Kite::KiteTexture* widget = object->AddComponent<Kite::KiteTexture>();
    widget->SetRect(0, 0, 10, 10);
    object->AddComponent<RemoteTexture>()->url = NewString(url.c_str());
    return widget;
}

// Reads a block of one pixel from mip level 0. Rows count from the bottom, so in the image of two
// rows (0, 1) is the top left pixel and (3, 0) the bottom right.
std::string Pixel(NuvraEngine::Texture2D* texture, int x, int y)
{
    const NuvraEngine::Color c = (*texture->GetPixels(x, y, 1, 1, 0))[0];
    char text[48];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b));
    return text;
}

void DownloadsTextures(GameArena& arena)
{
    // The test panel: its badge downloads, its frame envelopes the content.
    GameObject* panel = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<GameObject>(NewString("UI/RemotePanel"))));
    ChildNamed(panel, "Badge")->get_gameObject()->GetComponent<RemoteTexture>()->url = NewString(s_ImageUrl.c_str());
    s_Shown = ChildNamed(panel, "Badge")->get_gameObject()->GetComponent<Kite::KiteTexture>();
    Kite::KiteTexture* frame = ChildNamed(panel, "Frame")->get_gameObject()->GetComponent<Kite::KiteTexture>();
    s_Kept = TextureWidget("Missing", s_MissingUrl);
    // Waits for the texture for at most 300 frames and stops as soon as it is there. The counter
    // hides the widget pointer of the same name inside the loop; below it, frame is the widget
    // again.
    for (int frame = 0; frame < 300 && !NuvraEngine::Object::op_Implicit(s_Shown->get_MainTexture()); ++frame)
        arena.StepFrames(1);
    // The loop above watches the badge alone. The missing image gets these further frames to fail
    // in before its widget is looked at.
    arena.StepFrames(30);
    s_Downloaded = static_cast<NuvraEngine::Texture2D*>(s_Shown->get_MainTexture());
    arena.Expect(NuvraEngine::Object::op_Implicit(s_Downloaded), "the image reached the widget");
    // Everything below reads the texture, so a download that never arrived ends the function here,
    // after Expect has recorded it.
    if (!NuvraEngine::Object::op_Implicit(s_Downloaded))
        return;
    Trace("downloaded: %d x %d texture, widget %d x %d, top left %s, bottom right %s", s_Downloaded->get_width(),
          s_Downloaded->get_height(), s_Shown->width, s_Shown->height, Pixel(s_Downloaded, 0, 1).c_str(),
          Pixel(s_Downloaded, 3, 0).c_str());
    const Vector3 at = frame->get_transform()->get_localPosition();
    // The envelope's numbers: x -50..90 padded by 8 is -58..98, 156 wide around 20; y -20..60
    // padded by 6 is -26..66, 92 high around 20.
    Trace("panel frame: at (%g, %g), %d x %d", static_cast<double>(at.x), static_cast<double>(at.y), frame->width,
          frame->height);
    Trace("failed download: texture %s, widget %d x %d",
          NuvraEngine::Object::op_Implicit(s_Kept->get_MainTexture()) ? "set" : "none", s_Kept->width,
          s_Kept->height);
    // The texture is an object of its own and would outlive the widget if nothing destroyed it.
    // Taking the badge away shows that its component takes the downloaded texture along.
    NuvraEngine::Object::Destroy(s_Shown->get_gameObject());
    arena.StepFrames(1);
    Trace("texture after the component: %s", NuvraEngine::Object::op_Implicit(s_Downloaded) ? "kept" : "destroyed");
}

TEST_F(SceneUtilitiesArenaTest, ARemoteTextureLandsPixelPerfectOnItsWidgetAndAFailedOneChangesNothing)
{
    Nuvra::Testing::LoopbackHttpServer server;
    Nuvra::Testing::HttpResponse image;
    image.body = std::string(kImage.begin(), kImage.end());
    image.headers = {{"Content-Type", "image/png"}};
    // The one path given a response; /missing.png gets none, which is what makes the second
    // download fail.
    server.SetResponse("/badge.png", image);
    s_ImageUrl = server.Url("/badge.png");
    s_MissingUrl = server.Url("/missing.png");
    const ArenaRun run = Run(&DownloadsTextures);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // How many frames a download takes varies from run to run, so the frame numbers are cut off
    // before the comparison.
    std::vector<std::string> trace;
    for (const std::string& line : run.m_Trace)
        trace.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "downloaded: 4 x 2 texture, widget 4 x 2, top left (1.00, 0.00, 0.00), bottom right (0.50, 0.25, 0.13)",
        // The content spans x -50..90 and y -20..60, padded by 8 and 6.
        "panel frame: at (20, 20), 156 x 92",
        "failed download: texture none, widget 10 x 10",
        "texture after the component: destroyed",
    };
    EXPECT_EQ(trace, expected);
}

// Lists the equipped items from index `from` on, as id and base item name. An item whose level is
// outside its base item's limits, both included, or whose quality is not 0..11 gets "(out of
// range)", the text the caller searches for to judge all the random items at once.
std::string Equipped(ItemEquipment* equipment, int from)
{
    std::string text;
    for (int32_t i = from; i < equipment->equipped->GetCount(); ++i)
    {
        GameItem* item = (*equipment->equipped)[i];
        const bool inRange = item->level >= item->baseItem->minLevel && item->level <= item->baseItem->maxLevel &&
                             item->quality >= 0 && item->quality < 12;
        text += (text.empty() ? "" : ", ") + std::to_string(item->id) + " " + Utf8(item->baseItem->name) +
                (inRange ? "" : " (out of range)");
    }
    return text;
}

void EquipsItems(GameArena& arena)
{
    // Opened before the inventory is instantiated, so the warning about the unknown id 99 is
    // caught whenever it is logged.
    Nuvra::LogCapture log;
    GameObject* inventory = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<GameObject>(NewString("UI/Inventory"))));
    GameObject* wearer = ChildNamed(inventory, "Wearer")->get_gameObject();
    arena.StepFrames(1);
    ItemEquipment* equipment = wearer->GetComponent<ItemEquipment>();
    Trace("on start: %s; warnings %d; component %s", Equipped(equipment, 0).c_str(),
          CountContaining(log, "Equip items: no base item with id 99"),
          NuvraEngine::Object::op_Implicit(wearer->GetComponent<EquipItemsOnStart>()) ? "kept" : "removed");
    // The interface's message draws one item each time.
    GameObject* button = ChildNamed(inventory, "Random Item Button")->get_gameObject();
    // SendMessage calls its receivers at once, so all twenty items are there without a frame in
    // between and the trace still says frame 1.
    for (int i = 0; i < 20; ++i)
        button->SendMessage(NewString("Equip"));
    int drawnIdsMatch = 0;
    // Indexes 0 and 1 are the items equipped on start, so the random ones begin at 2; the count
    // and the range check below leave out the same two.
    for (int32_t i = 2; i < equipment->equipped->GetCount(); ++i)
    {
        GameItem* item = (*equipment->equipped)[i];
        ItemDatabase* database = ItemDatabase::GetFirst();
        // An item's id is also its index in the database, and the check compares the base item
        // objects themselves, not their names.
        drawnIdsMatch += (*database->items)[item->id] == item->baseItem;
    }
    Trace("drawn: %d, each the item at its index %d, in range %s", equipment->equipped->GetCount() - 2,
          drawnIdsMatch, Equipped(equipment, 2).find("out of range") == std::string::npos ? "yes" : "no");

    // Without ids or without a database: nothing equipped, removed all the same.
    GameObject* bare = GameObject::New(NewString("Bare"));
    EquipItemsOnStart* none = bare->AddComponent<EquipItemsOnStart>();
    // Gone at the end of the next frame, so the order matters: "Lost" is created after that frame
    // and starts with no database to find.
    NuvraEngine::Object::Destroy(inventory);
    arena.StepFrames(1);
    GameObject* lost = GameObject::New(NewString("Lost"));
    EquipItemsOnStart* unknown = lost->AddComponent<EquipItemsOnStart>();
    // Id 1 was equipped as Iron Blade above, so an empty list here is due to the missing database
    // and not to an unknown id.
    unknown->itemIds = Nuvra::Vorpex::NewArray<int32_t>(1);
    (*unknown->itemIds)[0] = 1;
    arena.StepFrames(1);
    // The two cases differ in what they leave behind: without ids no ItemEquipment is added to the
    // object at all, without a database there is one with nothing in it.
    Trace("no ids: removed %d, equipment %d; no database: removed %d, equipped %d",
          !NuvraEngine::Object::op_Implicit(none), NuvraEngine::Object::op_Implicit(bare->GetComponent<ItemEquipment>()),
          !NuvraEngine::Object::op_Implicit(unknown), lost->GetComponent<ItemEquipment>()->equipped->GetCount());
}

TEST_F(SceneUtilitiesArenaTest, EquippingOnStartSkipsUnknownIdsAndRemovesItselfAndARandomItemIsDrawnPerMessage)
{
    const ArenaRun run = Run(&EquipsItems);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 on start: 2 Ember Charm, 1 Iron Blade; warnings 1; component removed",
        "1 drawn: 20, each the item at its index 20, in range yes",
        "3 no ids: removed 1, equipment 0; no database: removed 1, equipped 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

// The managed name, ArenaCopierSource, differs from the C++ one. A field's type comes from its C++
// declaration, its visibility from the flag given here, so a new field needs both a member and a
// line in this table.
VORPEX_BEGIN_CLASS(Game::Testing::CopierSource, "Game", "ArenaCopierSource", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(weight, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(hidden, kFieldPrivate)
    VORPEX_FIELD(shared, kFieldPublic | kFieldStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::CopierTarget, "Game", "ArenaCopierTarget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(weight, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(hidden, kFieldPublic)
    VORPEX_FIELD(shared, kFieldPublic | kFieldStatic)
VORPEX_END_CLASS()
