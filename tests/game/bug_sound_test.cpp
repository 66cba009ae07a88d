// The bug sound: where it is written, how a failed copy is reported and
// retried, and when it plays and stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/support/game_session.h"

namespace {

using platform::HeadlessPlatform;
using SoundCall = HeadlessPlatform::SoundCall;
using test_support::GameSession;

// Reads the file byte for byte, in binary mode so that nothing is translated. A file that cannot
// be opened gives an empty vector, not an error, so a missing copy shows up as a mismatch with the
// asset's bytes.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Asset() { return ReadFile(std::filesystem::path(KRAMPLIKI_SOURCE_DIR) / "assets/guk.wav"); }

// Quotes a set value so that an empty one prints as "" and stays distinct from an unset one. The
// null check comes first because a std::string must not be built from a null pointer.
std::string Shown(const char* variable) { return variable ? "\"" + std::string(variable) + "\"" : "unset"; }

// Each row gives the three variables and the folder they must lead to. An empty value counts as
// unset, the first non-empty one wins, and a separator is added only when the value does not end
// in one: "/var/tmp/a" becomes "/var/tmp/a/", while "C:\Temp\" stays as it is.
TEST(TempFolder, ComesFromTempThenTmpThenTheSystemsDefault) {
    const std::string own = "krampliki-" + std::to_string(getuid()) + "/";
    const struct {
        const char* temp;  // null: unset
        const char* tmp;
        const char* tmpdir;
        std::string folder;  // after the shared folder when relative
    } cases[] = {
        {"/var/tmp/a", nullptr, nullptr, "/var/tmp/a/"},
        {"/var/tmp/a/", "/x", nullptr, "/var/tmp/a/"},
        {"C:\\Temp\\", nullptr, nullptr, "C:\\Temp\\"},
        {"", "/srv/t", nullptr, "/srv/t/"},
        {nullptr, "/srv/t", nullptr, "/srv/t/"},
        {"", "", "/run/user/1", "/run/user/1/"},
        // Nothing named: the user's own folder, never the shared one nor
        // the bare file name, which would land in whatever the current
        // folder is.
        {nullptr, nullptr, nullptr, own},
        {nullptr, nullptr, "", own},
        {"", "", "", own},
    };
    for (const auto& c : cases) {
        GameSession game;
        // With no variables left over, a null in the row really means unset.
        game.system.environment.clear();
        game.system.shared_temp_root = game.scratch().string();
        const std::pair<const char*, const char*> vars[] = {{"TEMP", c.temp}, {"TMP", c.tmp}, {"TMPDIR", c.tmpdir}};
        for (const auto& [name, value] : vars) {
            // A null is skipped, but an empty string is stored, so the rows with "" test a
            // variable that exists and holds nothing.
            if (value) {
                game.system.environment[name] = value;
            }
        }
        // The user's own folder is written relative in the table because the scratch folder
        // differs per session. With a scratch folder of /s and user id 1000, the row's
        // "krampliki-1000/" is expected as "/s/krampliki-1000/"; the other rows are compared as
        // they stand.
        const std::string expected =
            c.folder.starts_with("krampliki-") ? game.scratch().string() + "/" + c.folder : c.folder;
        EXPECT_EQ(widgets::GetTempDir(), expected)
            << "TEMP " << Shown(c.temp) << ", TMP " << Shown(c.tmp) << ", TMPDIR " << Shown(c.tmpdir);
    }
}

TEST(SoundCopy, ReplacesAnOlderLongerFileWithExactlyTheResource) {
    GameSession game;
    const auto path = game.scratch() / "guk.wav";
    // The old content is there to outlast a copy that overwrites without truncating: its tail of
    // x's would remain, and both the bytes and the size would differ from the asset's.
    std::ofstream(path, std::ios::binary) << std::string(300000, 'x');
    game.StartAndSettle();
    EXPECT_EQ(ReadFile(path), Asset());
    EXPECT_EQ(std::filesystem::file_size(path), Asset().size());
    EXPECT_EQ(game.form().playsound1->SoundFile, path.string());
    // Timer2 drives the retries, so a stopped timer means that the copy is done and no further
    // attempt will come.
    EXPECT_FALSE(game.form().Timer2->Enabled());
    EXPECT_TRUE(game.system.error_box_texts.empty());
}

TEST(SoundCopy, AFolderWithCyrillicLettersAndSpacesWorks) {
    GameSession game;
    const auto folder = game.scratch() / "Временные файлы ребёнка";
    std::filesystem::create_directory(folder);
    // Set before the start, since the copy is made while the session runs. The value has no
    // trailing slash, so finding the file inside the folder also depends on the separator being
    // added.
    game.system.environment["TEMP"] = folder.string();
    game.StartAndSettle();
    EXPECT_EQ(ReadFile(folder / "guk.wav"), Asset());
}

// The folder does not exist at first, so the copy fails at about 1 s and again at about 2 s. It is
// then created, and the attempt at about 3 s succeeds without a word.
TEST(SoundCopy, AFailedCopyIsReportedAndRetriedEverySecondUntilItWorks) {
    GameSession game;
    const auto folder = game.scratch() / "later";
    game.system.environment["TEMP"] = folder.string();
    const std::string path = (folder / "guk.wav").string();
    game.Start();
    // The value before any attempt, kept to show that a failed copy leaves the sound's path alone.
    const std::string layout_value = game.form().playsound1->SoundFile;
    // The extra 50 ms carry the clock past the first one-second tick but well short of the second,
    // so exactly one report is due.
    game.RunFor(1050);
    ASSERT_EQ(game.system.error_box_texts.size(), 1u);
    EXPECT_EQ(game.system.error_box_texts[0],
              "Крамплики|Unable to create file \"" + path +
                  "\": No such file or directory.\n\nPress OK to ignore and risk data corruption.\n"
                  "Press Abort to kill the program.");
    EXPECT_EQ(game.form().playsound1->SoundFile, layout_value);
    EXPECT_TRUE(game.form().Timer2->Enabled());
    // Each tick tries again and reports again; the game stays playable.
    game.RunFor(1000);
    EXPECT_EQ(game.system.error_box_texts.size(), 2u);
    game.Drag(game.BugCentre(2), game.SlotCentre(2));
    EXPECT_TRUE(Unit1::Placed[2]);
    std::filesystem::create_directory(folder);
    game.RunFor(1000);
    // Still two: the third tick ran after the folder was made, and a copy that works reports
    // nothing.
    EXPECT_EQ(game.system.error_box_texts.size(), 2u);
    EXPECT_EQ(ReadFile(path), Asset());
    EXPECT_EQ(game.form().playsound1->SoundFile, path);
    EXPECT_FALSE(game.form().Timer2->Enabled());
    EXPECT_FALSE(game.app().Terminated());
}

TEST(SoundCopy, AbortInTheReportEndsTheProgramWithCodeZero) {
    GameSession game;
    game.system.environment["TEMP"] = (game.scratch() / "missing").string();
    // The answer is queued before the start so that it is waiting when the first failed copy asks.
    game.system.error_box_answers.push_back(platform::ErrorBoxAnswer::Abort);
    game.Start();
    try {
        // The exit arrives as an exception thrown out of the running loop. The 1100 ms take in the
        // first copy attempt; if they pass without a throw, the next line fails the test.
        game.RunFor(1100);
        FAIL() << "the program went on after Abort";
    } catch (const platform::ProcessExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
}

TEST(SoundCopy, ALinkPlantedAtTheFileNameIsNotFollowed) {
    GameSession game;
    const auto victim = game.scratch() / "victim.txt";
    std::ofstream(victim) << "keep me";
    std::filesystem::create_symlink(victim, game.scratch() / "guk.wav");
    game.StartAndSettle();
    ASSERT_EQ(game.system.error_box_texts.size(), 1u);
    // Creating the file has to fail at the link itself. Opening it in the ordinary way would
    // follow the link and overwrite the text file it points to, which is checked below.
    EXPECT_NE(game.system.error_box_texts[0].find("Unable to create file"), std::string::npos);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST(SoundCopy, AMissingResourceIsNamed) {
    GameSession game;
    game.system.resource_overrides["GUK"] = {};
    try {
        // Called directly, not through the timer, so that the exception reaches the test instead
        // of becoming an error box.
        Unit1::SaveResourceToFile("GUK", (game.scratch() / "x.wav").string());
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Resource \"GUK\" not found");
    }
    // A failed lookup must not leave an empty file behind under the target name.
    EXPECT_FALSE(std::filesystem::exists(game.scratch() / "x.wav"));
}

// On Linux /dev/full opens normally and refuses every write for lack of space, so this reaches the
// failure after opening, which has a different message from a file that cannot be created.
TEST(SoundCopy, AFullDiskIsAStreamWriteError) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    GameSession game;
    try {
        Unit1::SaveResourceToFile("GUK", "/dev/full");
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
}

class BugSound : public ::testing::Test {
protected:
    void SetUp() override {
        game.StartAndSettle();
        // Calls made while the game was starting are dropped, so each test counts only what its
        // own pointer moves cause.
        game.system.sound_calls.clear();
    }
    std::vector<SoundCall::Kind> Calls() {
        std::vector<SoundCall::Kind> kinds;
        for (const SoundCall& call : game.system.sound_calls) {
            kinds.push_back(call.kind);
        }
        return kinds;
    }
    // The literal coordinates in these tests, such as (1279, 100) for bug 1 and (600, 400) for the
    // meadow, hold for this screen size.
    GameSession game{{1366, 768}};
};

TEST_F(BugSound, EnteringABugPlaysTheCopiedFileAndLeavingStopsIt) {
    game.MoveTo(game.BugCentre(3));
    ASSERT_EQ(game.system.sound_calls.size(), 1u);
    EXPECT_EQ(game.system.sound_calls[0].kind, SoundCall::Kind::Play);
    EXPECT_EQ(game.system.sound_calls[0].path, (game.scratch() / "guk.wav").string());
    EXPECT_FALSE(game.system.sound_calls[0].wait);
    game.MoveTo({600, 400});
    EXPECT_EQ(Calls(), (std::vector{SoundCall::Kind::Play, SoundCall::Kind::Stop}));
}

// The pointer never crosses open meadow here, so one move both leaves bug 1 and enters bug 2. The
// order matters: a Stop after the second Play would silence the new bug.
TEST_F(BugSound, MovingStraightOntoANeighbourStopsThenPlaysAgain) {
    game.MoveTo({1279, 100});  // bug 1
    game.MoveTo({1279, 160});  // bug 2, which lies above bug 1
    EXPECT_EQ(Calls(), (std::vector{SoundCall::Kind::Play, SoundCall::Kind::Stop, SoundCall::Kind::Play}));
}

TEST_F(BugSound, NoEnterOrLeaveWhileCarrying) {
    game.Press(game.BugCentre(1));
    // Forgets what reaching and pressing the bug caused, so that only the carry is measured.
    game.system.sound_calls.clear();
    game.MoveTo({600, 300});
    game.MoveTo(game.BugCentre(3));
    EXPECT_TRUE(game.system.sound_calls.empty());
    // After the drop the pointer is over the meadow: the bug is left.
    game.Release({600, 300});
    EXPECT_EQ(Calls(), (std::vector{SoundCall::Kind::Stop}));
}

// A finger has no hover to enter a bug by: its press is its arrival. So
// every press plays, the second tap on the same bug too, and a lift leaves
// the sound playing out; a finger kept out by another's carry plays nothing.
TEST(BugSoundByFinger, EachPressOnABugPlaysAndItsLiftLetsTheSoundPlayOut) {
    using Kind = SoundCall::Kind;
    const struct {
        const char* name;
        std::function<void(GameSession&)> play;
        // The whole list must match, so a Stop on lifting the finger fails a case just as a
        // missing Play does.
        std::vector<Kind> calls;
    } cases[] = {
        {"a tap",
         [](GameSession& g) {
             g.system.finger_down(1, g.GrabPoint(3));
             g.RunFor(50);
             g.system.finger_up(1);
         },
         {Kind::Play}},
        {"a second tap on the same bug",
         [](GameSession& g) {
             for (int tap = 1; tap <= 2; ++tap) {
                 g.system.finger_down(tap, g.GrabPoint(3));
                 g.RunFor(50);
                 g.system.finger_up(tap);
                 // A pause between taps, long enough for the second to count as a press of its own
                 // and for an unwanted Stop to be recorded.
                 g.RunFor(400);
             }
         },
         {Kind::Play, Kind::Play}},
        {"a finger landing on a bug while another carries one",
         [](GameSession& g) {
             g.system.finger_down(1, g.GrabPoint(1));
             g.RunFor(50);
             g.system.finger_down(2, g.GrabPoint(4));
             g.RunFor(50);
             // The second finger lifts first, while the carry is still on; neither its press nor
             // its lift may add a call to the one Play from finger 1.
             g.system.finger_up(2);
             g.system.finger_up(1);
         },
         {Kind::Play}},
        {"a tap while the mouse rests on another bug",
         [](GameSession& g) {
             // The mouse entering bug 5 gives the first Play and the finger's press on bug 2 the
             // second, with no Stop between them.
             g.MoveTo(g.GrabPoint(5));
             g.system.finger_down(1, g.GrabPoint(2));
             g.RunFor(50);
             g.system.finger_up(1);
         },
         {Kind::Play, Kind::Play}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession fresh{{1366, 768}};
        fresh.StartAndSettle();
        // Parks the mouse on the meadow before the list is cleared, so that a resting pointer adds
        // no calls to the finger's.
        fresh.MoveTo({600, 400});
        fresh.system.sound_calls.clear();
        c.play(fresh);
        fresh.RunFor(100);
        std::vector<Kind> calls;
        for (const SoundCall& call : fresh.system.sound_calls) {
            calls.push_back(call.kind);
        }
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(BugSound, AMissingFileOrAFolderPlaysNothing) {
    std::filesystem::remove(game.scratch() / "guk.wav");
    game.MoveTo(game.BugCentre(3));
    std::filesystem::create_directory(game.scratch() / "guk.wav");
    game.MoveTo(game.BugCentre(4));
    // The one Stop comes from leaving bug 3 for bug 4, even though bug 3 had played nothing.
    // Neither the absent file nor the folder of the same name produces a Play.
    EXPECT_EQ(Calls(), (std::vector{SoundCall::Kind::Stop}));
    EXPECT_TRUE(game.system.error_box_texts.empty());
}

// While the end-of-round dialog is up the scene beneath takes no input,
// its bugs' sound included, wherever the dialog is shown.
class BugSoundUnderTheDialog : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        game.system.modal_inside_owner = GetParam();
        game.StartAndSettle();
    }
    // The sound calls made from the dialog's showing on, by `act` once it is up.
    std::vector<SoundCall::Kind> CallsWhileShown(const std::function<void()>& act) {
        // Index of the first call that counts. The callbacks hold it by reference and read it only
        // when the dialog is up, after it has been set below.
        std::size_t shown_at = 0;
        std::vector<SoundCall::Kind> kinds;
        game.WhenDialogShown([&] {
            act();
            // Leaves 100 ms for the sounds `act` may cause, then collects them before Enter closes
            // the dialog, so that calls made after the closing are not counted.
            game.system.at(game.system.now_ms() + 100, [&] {
                for (std::size_t i = shown_at; i < game.system.sound_calls.size(); ++i) {
                    kinds.push_back(game.system.sound_calls[i].kind);
                }
                game.system.key(platform::Key::Enter);
            });
        });
        // Stops one short of the last bug, because placing that one ends the round and opens the
        // dialog.
        for (int i = 1; i < Unit1::kBugCount; ++i) {
            game.Drag(game.GrabPoint(i), game.SlotCentre(i));
        }
        // The last bug lets go on its slot, under the pointer, which has just entered it.
        const platform::Point last = game.SlotCentre(Unit1::kBugCount);
        game.Press(game.GrabPoint(Unit1::kBugCount));
        game.MoveTo(last);
        game.system.move_to(last);
        game.system.release();
        // Taken before the loop runs on, so a Stop made as the dialog comes up falls inside the
        // counted range.
        shown_at = game.system.sound_calls.size();
        game.RunFor(400);
        EXPECT_FALSE(game.DialogShowing());
        return kinds;
    }
    GameSession game{{1366, 768}};
};

TEST_P(BugSoundUnderTheDialog, TheBugUnderThePointerFallsSilentAsTheDialogComesUp) {
    const std::vector<SoundCall::Kind> calls = CallsWhileShown([] {});
    // An empty list would mean that nothing was silenced, and back() may not be called on it.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), SoundCall::Kind::Stop);
}

TEST_P(BugSoundUnderTheDialog, PointingAtTheBugsBesideItPlaysNothing) {
    const std::vector<SoundCall::Kind> calls = CallsWhileShown([&] {
        // Every bug on its slot, where it shows beside the dialog.
        const platform::Rect dialog = game.DialogOnScreen();
        int pointed = 0;
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            const widgets::TImage& bug = game.bug(i);
            // Goes down the bug's middle column in steps of 8 rows to the first point that lies
            // outside the dialog and where this bug is the topmost control. A bug wholly covered
            // is passed over.
            for (int y = bug.Top(); y < bug.Top() + bug.Height(); y += 8) {
                const platform::Point p{bug.Left() + bug.Width() / 2, y};
                if (!dialog.contains(p) && game.form().ControlAtPos(p) == &bug) {
                    game.system.move_to(p);
                    game.system.move_to({p.x, p.y + 1});
                    ++pointed;
                    break;
                }
            }
        }
        // Guards against an empty check: if the dialog hid nearly all the bugs, the absence of a
        // Play would prove nothing.
        EXPECT_GE(pointed, 2);
    });
    // A Stop is allowed here, since the bug under the pointer falls silent when the dialog opens.
    for (const SoundCall::Kind kind : calls) {
        EXPECT_NE(kind, SoundCall::Kind::Play);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, BugSoundUnderTheDialog, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InsideTheMainWindow" : "WindowOfItsOwn"; });

TEST(BugSoundAtStart, PointingAtABugBeforeTheCopyPlaysNothing) {
    GameSession game({1366, 768});
    // Started but not settled: the copy is first tried about a second in, so these moves come
    // while there is no copied file to play.
    game.Start();
    game.MoveTo(game.BugCentre(2));
    game.MoveTo({600, 300});
    for (const SoundCall& call : game.system.sound_calls) {
        EXPECT_NE(call.kind, SoundCall::Kind::Play);
    }
}

}  // namespace
