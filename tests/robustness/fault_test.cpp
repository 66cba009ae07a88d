// The sound copy's failures on real files: each is reported with the right
// message at every tick, loses nothing of the game in play (a carry under
// way goes on, placed bugs stay placed), and once the fault is gone the next
// tick's retry succeeds and the game plays on. The missing folder, a planted
// link and a missing resource are in tests/game/bug_sound_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>

#include "tests/robustness/file_faults.h"
#include "tests/support/game_session.h"
#include "widgets/application.h"

namespace {

namespace fs = std::filesystem;
using robustness::Immutable;
using robustness::TinyDisk;
using test_support::GameSession;

constexpr size_t kRoomForTheSound = 1 << 20;

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Asset() { return ReadFile(fs::path(KRAMPLIKI_SOURCE_DIR) / "assets/guk.wav"); }

std::string CreateError(const fs::path& file, const char* system_text) {
    return "Unable to create file \"" + file.string() + "\": " + system_text;
}

// A fault built in a game's scratch folder, and how to take it away.
struct Fault {
    std::string skip;  // why it cannot be built on this machine; empty when it is
    fs::path temp;     // what TEMP names
    std::string message;
    std::function<void()> mend;
    fs::path mended_temp;  // TEMP once mended, when it must change
    bool leaves_short_file = false;
    std::unique_ptr<Immutable> immutable;
    std::unique_ptr<TinyDisk> disk;
};

// Makes `path` read-only in a way that stops root too where it can: the
// immutable flag for root, the permission bits for anybody else.
void MakeReadOnly(Fault& fault, const fs::path& path, const fs::path& file) {
    if (::geteuid() != 0) {
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        fault.message = CreateError(file, "Permission denied");
        fault.mend = [path] { fs::permissions(path, fs::perms::owner_write, fs::perm_options::add); };
        return;
    }
    fault.immutable = std::make_unique<Immutable>(path);
    fault.skip = fault.immutable->error;
    fault.message = CreateError(file, "Operation not permitted");
    fault.mend = [&immutable = *fault.immutable] { immutable.Lift(); };
}

Fault FileInsteadOfFolder(GameSession& game) {
    Fault fault;
    fault.temp = game.scratch() / "temp";
    std::ofstream(fault.temp) << "a file, not a folder";
    fault.message = CreateError(fault.temp / "guk.wav", "Not a directory");
    fault.mend = [temp = fault.temp] {
        fs::remove(temp);
        fs::create_directory(temp);
    };
    return fault;
}

Fault ReadOnlyFolder(GameSession& game) {
    Fault fault;
    fault.temp = game.scratch() / "locked";
    fs::create_directory(fault.temp);
    MakeReadOnly(fault, fault.temp, fault.temp / "guk.wav");
    return fault;
}

Fault ReadOnlyFileSystem(GameSession& game) {
    Fault fault;
    fault.temp = game.scratch() / "medium";
    fault.disk = std::make_unique<TinyDisk>(fault.temp, kRoomForTheSound, true);
    fault.skip = fault.disk->error;
    fault.message = CreateError(fault.temp / "guk.wav", "Read-only file system");
    fault.mend = [&disk = *fault.disk] { disk.Grow(kRoomForTheSound); };
    return fault;
}

Fault NameTooLong(GameSession& game) {
    Fault fault;
    // One name longer than any file system takes (255 bytes).
    fault.temp = game.scratch() / std::string(300, 'n');
    fault.message = CreateError(fault.temp / "guk.wav", "File name too long");
    // No folder can ever have that name: the fault goes with a TEMP that
    // names a usable one.
    fault.mended_temp = game.scratch();
    fault.mend = [&game] { game.system.environment["TEMP"] = game.scratch().string(); };
    return fault;
}

Fault FolderNamedLikeTheSound(GameSession& game) {
    Fault fault;
    fault.temp = game.scratch();
    fs::create_directory(fault.temp / "guk.wav");
    fault.message = CreateError(fault.temp / "guk.wav", "Is a directory");
    fault.mend = [file = fault.temp / "guk.wav"] { fs::remove(file); };
    return fault;
}

Fault ReadOnlySoundFile(GameSession& game) {
    Fault fault;
    fault.temp = game.scratch();
    std::ofstream(fault.temp / "guk.wav") << "an older sound";
    MakeReadOnly(fault, fault.temp / "guk.wav", fault.temp / "guk.wav");
    return fault;
}

Fault DiskFillsDuringTheCopy(GameSession& game) {
    Fault fault;
    fault.temp = game.scratch() / "small";
    fault.disk = std::make_unique<TinyDisk>(fault.temp, 64 * 1024, false);
    fault.skip = fault.disk->error;
    fault.message = "Stream write error";
    fault.leaves_short_file = true;
    fault.mend = [&disk = *fault.disk] { disk.Grow(kRoomForTheSound); };
    return fault;
}

struct FaultCase {
    const char* name;
    const char* what;
    Fault (*make)(GameSession&);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.what; }

const FaultCase kFaults[] = {
    {"FileInsteadOfFolder", "TEMP names a file", FileInsteadOfFolder},
    {"ReadOnlyFolder", "a folder nobody may write in", ReadOnlyFolder},
    {"ReadOnlyFileSystem", "a folder on a read-only file system", ReadOnlyFileSystem},
    {"NameTooLong", "a folder name longer than the system takes", NameTooLong},
    {"FolderNamedLikeTheSound", "a folder named guk.wav", FolderNamedLikeTheSound},
    {"ReadOnlySoundFile", "a guk.wav nobody may write", ReadOnlySoundFile},
    {"DiskFillsDuringTheCopy", "a disk too small for the sound", DiskFillsDuringTheCopy},
};

class SoundCopyFault : public ::testing::TestWithParam<FaultCase> {
protected:
    bool OnSlot(int i) {
        return game.bug(i).Left() == Unit1::TargetPos[i].X && game.bug(i).Top() == Unit1::TargetPos[i].Y &&
               Unit1::Placed[i];
    }
    // Lets the clock run to just past the start-up timer's tick at `tick_ms`.
    void RunPastTick(uint64_t tick_ms) { game.RunFor(tick_ms + 10 - game.system.now_ms()); }

    GameSession game{{1366, 768}};
    Fault fault;  // after the game: it goes first, lifting its fault before the scratch folder is removed
};

TEST_P(SoundCopyFault, IsReportedLosesNothingAndTheRetryWorksOnceItIsGone) {
    fault = GetParam().make(game);
    if (!fault.skip.empty()) {
        GTEST_SKIP() << fault.skip;
    }
    game.system.environment["TEMP"] = fault.temp.string();
    const std::string report = "Крамплики|" + widgets::ErrorReportText(fault.message);
    game.Start();
    const std::string layout_sound = game.form().playsound1->SoundFile;

    RunPastTick(1000);
    ASSERT_EQ(game.system.error_box_texts, std::vector{report});
    if (fault.leaves_short_file) {
        const auto left = fs::file_size(fault.temp / "guk.wav");
        EXPECT_GT(left, 0u);
        EXPECT_LT(left, Asset().size());
    }

    // After OK the game plays; the next tick fails again in the middle of a carry.
    game.Drag(game.GrabPoint(1), game.SlotCentre(1));
    game.Drag(game.GrabPoint(2), game.SlotCentre(2));
    game.Press(game.GrabPoint(3));
    game.MoveTo({600, 400});
    RunPastTick(2000);
    EXPECT_EQ(game.system.error_box_texts, std::vector(2, report));
    EXPECT_EQ(game.form().playsound1->SoundFile, layout_sound);
    EXPECT_TRUE(game.form().Timer2->Enabled());
    EXPECT_TRUE(OnSlot(1));
    EXPECT_TRUE(OnSlot(2));
    ASSERT_TRUE(Unit1::Dragging);
    EXPECT_EQ(Unit1::DraggedBug, &game.bug(3));
    EXPECT_TRUE(game.MarkersVisible());
    game.MoveTo(game.SlotCentre(3));
    game.Release(game.SlotCentre(3));
    EXPECT_TRUE(OnSlot(3));

    fault.mend();
    RunPastTick(3000);
    EXPECT_EQ(game.system.error_box_texts.size(), 2u);
    const fs::path sound = (fault.mended_temp.empty() ? fault.temp : fault.mended_temp) / "guk.wav";
    EXPECT_EQ(ReadFile(sound), Asset());
    EXPECT_EQ(game.form().playsound1->SoundFile, sound.string());
    EXPECT_FALSE(game.form().Timer2->Enabled());
    game.Drag(game.GrabPoint(4), game.SlotCentre(4));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(OnSlot(i)) << i;
    }
    EXPECT_FALSE(game.app().Terminated());
}

INSTANTIATE_TEST_SUITE_P(Faults, SoundCopyFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundCopyWithoutTempOrTmp, GoesToTmpdir) {
    const struct {
        const char* label;
        bool empty_values;  // TEMP and TMP set but empty, rather than unset
    } cases[] = {{"unset", false}, {"empty", true}};
    for (const auto& c : cases) {
        GameSession game;
        const fs::path tmpdir = game.scratch() / "tmpdir";
        fs::create_directory(tmpdir);
        game.system.environment.clear();
        if (c.empty_values) {
            game.system.environment["TEMP"] = "";
            game.system.environment["TMP"] = "";
        }
        game.system.environment["TMPDIR"] = tmpdir.string();
        game.StartAndSettle();
        EXPECT_TRUE(game.system.error_box_texts.empty()) << c.label;
        EXPECT_EQ(ReadFile(tmpdir / "guk.wav"), Asset()) << c.label;
        EXPECT_EQ(game.form().playsound1->SoundFile, (tmpdir / "guk.wav").string()) << c.label;
    }
}

}  // namespace
