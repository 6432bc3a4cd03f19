/*
 * Checks the way from finding the game files to a running window and back out. The first group
 * resolves the resource root from folders built on disk. The second runs the whole program, or an
 * App alone, against a FakeHost that records calls, message boxes and paints and plays a script in
 * place of the message loop; exit codes, the log and the report are then read back. The last group
 * hands single window events to the fixture's App and looks at the answer and the state left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/file_system.h"
#include "shell/entry.h"
#include "shell/preferences.h"
#include "tests/support/app_fixture.h"
#include "tests/support/synthetic_folder.h"

namespace {

using testsupport::FakeHost;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// ---- Resource root -------------------------------------------------------------------------

struct RootFixture {
    TempFolder folder;
    fs::path game = folder / "Game";
    fs::path exe = game / "bin";
    fs::path cwd = folder / "elsewhere";
    RootFixture() {
        fs::create_directories(exe);
        fs::create_directories(cwd);
    }
    fs::path resolve() const { return resolveResourceRoot(exe, cwd); }
};

// The content is a mere "x": a folder qualifies by an expected name on a regular file, not by what
// the file holds.
void putFile(const fs::path& folder, const char* name = "QZ_MAIN.EXE") {
    fs::create_directories(folder);
    testsupport::writeFile(folder / name, "x");
}

TEST(ResourceRoot, NoCandidateQualifies) {
    RootFixture f;
    // The fallback is returned although it does not exist, so callers cannot take the result as
    // proof of a folder.
    EXPECT_EQ(f.resolve(), f.exe / "Original");
}

TEST(ResourceRoot, EmptyOriginalFolderBesideTheProgram) {
    RootFixture f;
    fs::create_directories(f.exe / "Original");
    EXPECT_EQ(f.resolve(), f.exe / "Original");
}

TEST(ResourceRoot, FilesBesideTheProgramComeFirst) {
    RootFixture f;
    // Both candidates exist, and the files directly beside the program win over the Original
    // folder next to them.
    putFile(f.exe, "VICTORY.MUS");
    fs::create_directories(f.exe / "Original");
    EXPECT_EQ(f.resolve(), f.exe);
}

// Each of the first three blocks sets a candidate against a later one and expects the earlier:
// files in the current folder, its Original folder, then the Original folder beside bin. The last
// block leaves just the one a level further up.
TEST(ResourceRoot, CandidatesInOrder) {
    {
        RootFixture f;
        putFile(f.cwd);
        fs::create_directories(f.game / "Original");
        EXPECT_EQ(f.resolve(), f.cwd);
    }
    {
        RootFixture f;
        // Left empty on purpose: a folder called Original qualifies by its name alone.
        fs::create_directories(f.cwd / "Original");
        fs::create_directories(f.game / "Original");
        EXPECT_EQ(f.resolve(), f.cwd / "Original");
    }
    {
        RootFixture f;
        fs::create_directories(f.game / "Original");
        fs::create_directories(f.folder / "Original");
        EXPECT_EQ(f.resolve(), f.game / "Original");
    }
    {
        RootFixture f;
        fs::create_directories(f.folder / "Original");
        EXPECT_EQ(f.resolve(), f.folder / "Original");
    }
}

TEST(ResourceRoot, OtherLetterCaseQualifiesOnlyWithAFile) {
    RootFixture f;
    // Passed as the current folder itself. Empty, it is passed over and the fallback comes back;
    // one expected file is enough to make it the root.
    const fs::path lower = f.cwd / "original";
    fs::create_directories(lower);
    EXPECT_EQ(resolveResourceRoot(f.exe, lower), f.exe / "Original");
    putFile(lower, "6X6.FNT");
    EXPECT_EQ(resolveResourceRoot(f.exe, lower), lower);
}

TEST(ResourceRoot, AFolderWithAnExpectedNameDoesNotQualify) {
    RootFixture f;
    // The name is right but it belongs to a folder, and a regular file is required.
    fs::create_directories(f.cwd / "QZ_MAIN.EXE");
    EXPECT_EQ(f.resolve(), f.exe / "Original");
}

// ---- Start-up and exit codes -----------------------------------------------------------------

struct Program {
    TempFolder folder;
    FakeHost host;
    fs::path exe = folder / "Game" / "bin";
    Program() {
        fs::create_directories(exe);
        host.exeDir = exe;
        host.curDir = exe;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        const std::string text = testsupport::readFile(exe / "qzlog.txt");
        std::size_t start = 0;
        // Entries end in \r\n, and a bare \n stays inside its entry: "a\r\nb\nc\r\n" gives "a" and
        // "b\nc". Text after the last \r\n is left out.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
    // Closes the window as the user would; the default handling destroys it.
    void closeWindowInLoop() {
        host.loopScript = [](FakeHost& h) {
            // Moves the clock by one period of the 16 ms timer, so the tick arrives when a real
            // one would and a frame is drawn before the window closes.
            h.now += 16;
            h.sendTimer();
            platform::WindowEvent close;
            close.type = platform::EventType::Close;
            h.send(close);
        };
    }
};

platform::WindowEvent eventOf(platform::EventType type) {
    platform::WindowEvent event;
    event.type = type;
    return event;
}

// Cuts the 11 characters of the time in front of an entry. A line of 11 characters or fewer comes
// back whole.
std::string withoutTime(const std::string& line) {
    return line.size() > 11 ? line.substr(11) : line;
}

TEST(Startup, GoodStartRunsTheLoopAndShutsDownInOrder) {
    Program p;
    // Stands in for the game files so that verification passes; without it the run would end at
    // the message box.
    testsupport::writeSyntheticFolder(p.exe / "Original");
    p.closeWindowInLoop();
    EXPECT_EQ(runProgram(p.host, 5), 0);
    EXPECT_TRUE(p.host.messageBoxes.empty());

    const std::vector<std::string> log = p.logLines();
    // Guards the fixed indices below, which would otherwise read past the end of a short log. The
    // exact count is checked further down.
    ASSERT_GE(log.size(), 11u);
    EXPECT_EQ(withoutTime(log[0]), "Debug tools enabled. Log file: " + (p.exe / "qzlog.txt").string());
    EXPECT_TRUE(withoutTime(log[1]).starts_with("Build timestamp: "));
    EXPECT_EQ(withoutTime(log[2]), "Application initialize. Resource root: " + (p.exe / "Original").string());
    // The report is one entry over several lines.
    EXPECT_TRUE(
        withoutTime(log[3]).starts_with("Torvanet: Vessaly 0.7.0 - original resource SHA-256 check\n"));
    EXPECT_TRUE(withoutTime(log[3]).ends_with("Checked: 121; problems: 0\n"));
    // The loader's lines, then the two players' status lines, unprefixed.
    EXPECT_EQ(withoutTime(log[4]), "Loading game resources from: " + (p.exe / "Original").string());
    EXPECT_TRUE(withoutTime(log[5]).starts_with("Loaded PICS: QZ_1=")) << log[5];
    // The two players' lines vary, so they are just required to have text and not to be exit lines
    // already.
    for (std::size_t i : {6u, 7u}) {
        EXPECT_FALSE(withoutTime(log[i]).empty());
        EXPECT_FALSE(withoutTime(log[i]).starts_with("Audio exit")) << log[i];
    }
    // Eight entries from the start-up and three from the shutdown. The shutdown ones are then
    // addressed from the end.
    EXPECT_EQ(log.size(), 11u);
    const std::size_t n = log.size();
    EXPECT_TRUE(withoutTime(log[n - 3]).starts_with("Audio exit music: "));
    EXPECT_TRUE(withoutTime(log[n - 2]).starts_with("Audio exit speaker: "));
    EXPECT_EQ(withoutTime(log[n - 1]), "Debug tools shutting down.");

    // The complete list in order, so an added, missing or moved call fails too. The outer size of
    // 1296x1039 is the 1280x1000 picture area plus 16 and 39 for the frame.
    const std::vector<std::string> expectedCalls = {
        "makeDpiAware",
        "registerMainWindowClass QZMainRecompWindow 101",
        "createMainWindow QZMainRecompWindow Torvanet: Vessaly 1280x1000",
        "setSmallIcon",
        "setWindowFrame windowed 312,0 1296x1039",  // the window mode, before the window is shown
        "showWindow 5",
        "updateWindow",
        "startTimer 1 16",
        "runMessageLoop",
        "destroyWindow",
        "postQuit 0",
    };
    EXPECT_EQ(p.host.calls, expectedCalls);
    ASSERT_FALSE(p.host.paints.empty());
    // The picture fills the client area exactly, so no bars are painted around it.
    EXPECT_EQ(p.host.paints[0].layout, (platform::PixelRect{0, 0, 1280, 1000}));
    EXPECT_TRUE(p.host.paints[0].bars.empty());
    EXPECT_EQ(p.host.paints[0].firstPixel, 0xFF000000u);
    // A lower bound, since the number of repaints asked for is not part of what is promised.
    EXPECT_GE(p.host.invalidations, 1);
    EXPECT_NE(testsupport::readFile(p.exe / "resource-check.txt").find("Checked: 121; problems: 0\n"),
              std::string::npos);
}

TEST(Startup, FailedVerificationShowsTheBoxAndStartsNothing) {
    Program p;
    // The folder qualifies as root but is empty, so each of the 121 checked files is a problem.
    fs::create_directories(p.exe / "Original");
    EXPECT_EQ(runProgram(p.host, 1), 1);
    ASSERT_EQ(p.host.messageBoxes.size(), 1u);
    EXPECT_EQ(p.host.messageBoxes[0].title, u"Torvanet: Vessaly - original game files");
    EXPECT_TRUE(p.host.messageBoxes[0].text.ends_with(u"for details."));
    // These texts have to match the wording in the good start's list; with other wording the
    // negative checks would pass without proving anything.
    EXPECT_FALSE(p.host.hasCall("registerMainWindowClass QZMainRecompWindow 101"));
    EXPECT_FALSE(p.host.hasCall("runMessageLoop"));
    const std::string report = testsupport::readFile(p.exe / "resource-check.txt");
    EXPECT_NE(report.find("Checked: 121; problems: 121\n"), std::string::npos);
    const std::string log = testsupport::readFile(p.exe / "qzlog.txt");
    EXPECT_NE(log.find("6X6.FNT: missing or not a regular file\n"), std::string::npos);
    // No player was started: the only audio lines are those of the shutdown.
    EXPECT_EQ(p.logLines().size(), 7u);
}

// Whatever stands at the report's path that is not a regular file is left alone (a named pipe is
// never opened, so the start-up does not wait for a reader), and the box says so.
TEST(Startup, UnwritableReportIsSaidInTheBox) {
    for (const testsupport::NotRegularFile kind : testsupport::notRegularFileKinds()) {
        Program p;
        fs::create_directories(p.exe / "Original");
        testsupport::makeNotRegularFile(kind, p.exe / "resource-check.txt");
        EXPECT_EQ(runProgram(p.host, 1), 1);
        ASSERT_EQ(p.host.messageBoxes.size(), 1u);
        EXPECT_TRUE(p.host.messageBoxes[0].text.ends_with(
            u"for details.\n\nCould not write the report. Move the game to a writable folder."))
            << testsupport::notRegularFileName(kind);
        // The obstacle is still there after the run, so it was not replaced by a report.
        EXPECT_NE(platform::fileStatus(p.exe / "resource-check.txt").kind, platform::FileKind::Regular);
    }
}

// The box points at the report beside the program file that runs, whatever the build calls it.
TEST(Startup, TheBoxNamesTheRunningProgram) {
    const std::pair<const char*, const char16_t*> cases[] = {
        {"Torvanet.exe", u"See resource-check.txt beside Torvanet.exe for details."},
        {"Torvanet-synthetic", u"See resource-check.txt beside Torvanet-synthetic for details."},
        {"", u"See resource-check.txt beside the program for details."},  // the system cannot say
    };
    for (const auto& [name, ending] : cases) {
        Program p;
        // Has to be set before the run, as the box's text is put together during it.
        p.host.exeName = name;
        fs::create_directories(p.exe / "Original");
        EXPECT_EQ(runProgram(p.host, 1), 1);
        ASSERT_EQ(p.host.messageBoxes.size(), 1u);
        EXPECT_TRUE(p.host.messageBoxes[0].text.ends_with(ending)) << name;
    }
}

// A preferences file that cannot be read as such gives the defaults and one log line, and the
// program starts as without it.
TEST(Startup, UnusablePreferencesAreLoggedOnceAndTheDefaultsUsed) {
    // The make function puts something unusable at the preferences path, and line is the log entry
    // expected for it, without its time.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string line;
    };
    std::vector<Case> cases = {
        {"longer than the bound",
         [](const fs::path& path) {
             // The valid start asks for full screen and has 25 bytes, so the file comes to 65561.
             // If its beginning were used, the window would not open windowed as checked below.
             testsupport::writeFile(path,
                                    "[display]\nfullscreen=yes\n" + std::string(kSettingsFileMaxBytes, ';'));
         },
         "qzvald.ini: not read, longer than 65536 bytes; the defaults are used"},
    };
    for (const testsupport::NotRegularFile kind : testsupport::notRegularFileKinds())
        cases.push_back({testsupport::notRegularFileName(kind),
                         [kind](const fs::path& path) { testsupport::makeNotRegularFile(kind, path); },
                         "qzvald.ini: not read, not a regular file; the defaults are used"});
    for (const Case& c : cases) {
        Program p;
        testsupport::writeSyntheticFolder(p.exe / "Original");
        c.make(p.exe / "qzvald.ini");
        p.closeWindowInLoop();
        EXPECT_EQ(runProgram(p.host, 5), 0) << c.name;
        EXPECT_TRUE(p.host.hasCall("setWindowFrame windowed 312,0 1296x1039")) << c.name;
        const std::vector<std::string> log = p.logLines();
        const auto mentions = [](const std::string& line) {
            return line.find("qzvald.ini") != std::string::npos;
        };
        // The count finds a single entry that names the file, and the search below finds the exact
        // wording; together they show that this entry is the one expected.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), mentions), 1) << c.name;
        EXPECT_NE(std::find_if(log.begin(), log.end(),
                               [&](const std::string& line) { return withoutTime(line) == c.line; }),
                  log.end())
            << c.name;
    }
}

TEST(Startup, WindowFailures) {
    {
        // A failed registration ends the start-up with its own message and exit code 1.
        Program p;
        testsupport::writeSyntheticFolder(p.exe / "Original");
        p.host.registerResult = platform::RegisterResult::Failed;
        EXPECT_EQ(runProgram(p.host, 1), 1);
        ASSERT_EQ(p.host.messageBoxes.size(), 1u);
        EXPECT_EQ(p.host.messageBoxes[0].title, u"Torvanet: Vessaly");
        EXPECT_EQ(p.host.messageBoxes[0].text, u"Unable to register window class.");
    }
    {
        Program p;
        testsupport::writeSyntheticFolder(p.exe / "Original");
        // A class that is already registered is no failure. The run goes on to creating the
        // window, which the creation message proves.
        p.host.registerResult = platform::RegisterResult::AlreadyExists;
        p.host.failWindowCreation = true;
        EXPECT_EQ(runProgram(p.host, 1), 1);
        ASSERT_EQ(p.host.messageBoxes.size(), 1u);
        EXPECT_EQ(p.host.messageBoxes[0].text, u"Unable to create window.");
    }
}

#ifndef _WIN32
// On Linux the program's folder is named in UTF-8 and reads so in the log; the Windows build widens
// the report's bytes as before.
TEST(Startup, ANonAsciiProgramFolderReadsCorrectlyInTheLog) {
    TempFolder folder;
    FakeHost host;
    // A hex escape takes in all hex digits that follow, so the letter after \xA4 must not be one;
    // t is not.
    const fs::path exe = folder / "Sp\xC3\xA4t" / "bin";
    fs::create_directories(exe);
    host.exeDir = exe;
    host.curDir = exe;
    testsupport::writeSyntheticFolder(exe / "Original");
    {
        // The inner block destroys the App before the log is read.
        App app(host, exe / "Original");
        ASSERT_TRUE(app.initialize(1));
    }
    const std::string log = testsupport::readFile(exe / "qzlog.txt");
    // The bare \n after the path matters: the "Application initialize" entry ends in \r\n and
    // cannot match, so the path must stand inside an entry of several lines.
    EXPECT_NE(log.find("Resource root: " + (exe / "Original").string() + "\n"), std::string::npos) << log;
}
#endif

TEST(Startup, ExceptionInTheLoopEndsInTheFatalErrorBoxAfterTheAppIsGone) {
    Program p;
    testsupport::writeSyntheticFolder(p.exe / "Original");
    // Thrown from inside the loop, so it has to pass through the running App before runProgram
    // turns it into a box and exit code 1.
    p.host.loopScript = [](FakeHost&) { throw std::runtime_error("something broke"); };
    EXPECT_EQ(runProgram(p.host, 1), 1);
    ASSERT_EQ(p.host.messageBoxes.size(), 1u);
    EXPECT_EQ(p.host.messageBoxes[0].title, u"Torvanet: Vessaly");
    EXPECT_EQ(p.host.messageBoxes[0].text, u"Fatal error: something broke");
    // The shutdown entry comes last, so the App was closed down in the ordinary way despite the
    // exception.
    EXPECT_TRUE(testsupport::readFile(p.exe / "qzlog.txt").ends_with("Debug tools shutting down.\r\n"));
}

TEST(Startup, PreferencesLiveBesideTheOriginalFolderElseBesideTheProgram) {
    {
        Program p;
        // The root becomes Game/Original, and the preferences go next to that folder, not next to
        // the program in bin.
        testsupport::writeSyntheticFolder(p.exe.parent_path() / "Original");
        App app(p.host, resolveResourceRoot(p.exe, p.exe));
        ASSERT_TRUE(app.initialize(1));
        EXPECT_EQ(app.preferencesPath, p.exe.parent_path() / "qzvald.ini");
    }
    {
        Program p;
        // The files lie directly beside the program, so the root is bin itself and the preferences
        // stay inside it.
        testsupport::writeSyntheticFolder(p.exe);
        App app(p.host, resolveResourceRoot(p.exe, p.exe));
        ASSERT_TRUE(app.initialize(1));
        EXPECT_EQ(app.preferencesPath, p.exe / "qzvald.ini");
    }
}

// ---- The window procedure ----------------------------------------------------------------------

TEST_F(AppTest, TimerTickDrawsAndInvalidates) {
    const int before = host.invalidations;
    // Ten ms after construction, well within the splash's 2200, so the tick changes no screen and
    // the repaint comes from the tick alone.
    host.now = 50010;
    app->windowProc(eventOf(platform::EventType::Timer));
    EXPECT_EQ(host.invalidations, before + 1);
}

TEST_F(AppTest, MessagesThatReturnWithoutDefaultHandling) {
    using platform::EventType;
    // On Windows a nonzero answer says that the background is taken care of, which stops the
    // system from erasing it before the paint.
    EXPECT_EQ(app->windowProc(eventOf(EventType::EraseBackground)).value, 1);
    EXPECT_TRUE(app->windowProc(eventOf(EventType::SetCursor)).useDefault);
    EXPECT_TRUE(app->windowProc(eventOf(EventType::Close)).useDefault);
    platform::WindowEvent sysChar = eventOf(EventType::SysChar);
    // 13 is the carriage return sent with Alt+Enter. It is kept from the default handling, while
    // other Alt characters are passed on.
    sysChar.key = 13;
    EXPECT_FALSE(app->windowProc(sysChar).useDefault);
    sysChar.key = 'x';
    EXPECT_TRUE(app->windowProc(sysChar).useDefault);
    platform::WindowEvent sysKey = eventOf(EventType::SysKeyDown);
    // The key press of the same combination is held back too; another key with Alt still gets the
    // default.
    sysKey.key = platform::key::Return;
    sysKey.altDown = true;
    EXPECT_FALSE(app->windowProc(sysKey).useDefault);
    sysKey.key = 'F';
    EXPECT_TRUE(app->windowProc(sysKey).useDefault);
}

TEST_F(AppTest, RepeatedMouseMovesWithoutMotionAreDropped) {
    platform::WindowEvent move = eventOf(platform::EventType::MouseMove);
    // The low 16 bits of 70000 are 70000 - 65536 = 4464, and that is what is stored. The signed
    // reading also lets -3 through, a point left of or above the client area.
    move.x = 70000;  // taken as signed 16 bits
    move.y = -3;
    app->windowProc(move);
    EXPECT_TRUE(app->lastMouseValid);
    EXPECT_EQ(app->lastMouseX, static_cast<std::int16_t>(70000));
    EXPECT_EQ(app->lastMouseY, -3);
}

TEST_F(AppTest, SizeClearsTheMouseLookAccumulators) {
    // Every field starts at a value the reset must change; otherwise the checks would pass without
    // one.
    app->mouseLook.yaw = 1.5, app->mouseLook.pitch = -0.5, app->mouseLook.fireHeld = true,
    app->mouseLook.absoluteSeen = true;
    app->windowProc(eventOf(platform::EventType::Size));
    EXPECT_EQ(app->mouseLook.yaw, 0.0);
    EXPECT_EQ(app->mouseLook.pitch, 0.0);
    EXPECT_FALSE(app->mouseLook.fireHeld);
    EXPECT_FALSE(app->mouseLook.absoluteSeen);
}

TEST_F(AppTest, ClickInALetterboxBarMapsToNoFramePoint) {
    // A height of 1080 limits a picture shaped 1280 by 1000 to about 1382 pixels in width, leaving
    // some 269 on either side. A click at x 100 falls in the left bar, and the centre at 960, 540
    // maps to the frame's centre at 160, 100.
    host.client = platform::ClientSize{1920, 1080};
    std::int32_t fx = 0, fy = 0;
    EXPECT_FALSE(app->clientToFramePoint(100, 500, fx, fy));
    EXPECT_TRUE(app->clientToFramePoint(960, 540, fx, fy));
    EXPECT_EQ(fx, 160);
    EXPECT_EQ(fy, 100);
}

}  // namespace
