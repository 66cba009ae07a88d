// One game per desktop: the request's wording, the desktop's name, the
// place in the private folder, and the lock with its socket, taken, refused and found
// stale, in a scratch folder of the test's own.
#include "platform/posix/desktop_claim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The lookup owns the map, moved into it, so it may outlive the argument. A variable that is
// absent gives nullopt, while one set to nothing gives an empty string: the DISPLAY cases below
// need the two kept apart.
EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(ForwardRequest, LinesReadAndRefused) {
    // The id alone has forward_request_max characters, so with "forward " and the newline its line
    // is nine longer than that.
    const std::string long_id(forward_request_max, 'a');
    const struct {
        std::string line;
        std::optional<std::string> startup_id;  // nullopt: refused
    } cases[] = {
        {"forward\n", ""},
        {"forward launcher-12-host-xterm-0_TIME4711\n", "launcher-12-host-xterm-0_TIME4711"},
        {"forward", std::nullopt},         // cut short: no newline
        {"forward \n", std::nullopt},      // an empty id
        {"forward a b\n", std::nullopt},   // a space inside the id
        {"forward a\"b\n", std::nullopt},  // a quote, which the launcher's message would need escaped
        {"forward a\x01"
         "b\n",
         std::nullopt},                // a control byte
        {"forwardx\n", std::nullopt},  // another verb
        {"quit\n", std::nullopt},
        {"forward\nforward\n", std::nullopt},  // more than one line
        {"forward " + long_id + "\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<ForwardRequest> got = parse_forward_request(c.line);
        // Asserted before the id is compared, so that c.startup_id is read only where it holds a
        // value. An expected "" is an accepted request without an id, not a refusal.
        ASSERT_EQ(got.has_value(), c.startup_id.has_value()) << "line: " << c.line;
        if (got) {
            EXPECT_EQ(got->startup_id, *c.startup_id) << "line: " << c.line;
        }
    }
}

TEST(ForwardRequest, WhatIsWrittenIsReadBackAndAnUnsafeIdIsLeftOut) {
    const std::vector<std::string> ids{"", "host-1234_TIME99", "with space", "quote\"d", std::string(600, 'x')};
    for (const std::string& id : ids) {
        const std::string line = format_forward_request({id});
        const std::optional<ForwardRequest> read = parse_forward_request(line);
        // An id the parser would refuse must not spoil the request: the line has to stay readable
        // for each of the ids, with the id dropped.
        ASSERT_TRUE(read) << "id: " << id << ", line: " << line;
        const bool safe = id == "host-1234_TIME99";
        EXPECT_EQ(read->startup_id, safe ? id : "") << "id: " << id;
    }
}

TEST(ForwardRequest, TheClickTimeInAStartupId) {
    // The digits must run to the end of the id: "_TIME12x" gives no time at all rather than 12.
    // The largest time accepted is 4294967295, the last value of 32 bits.
    const struct {
        const char* id;
        std::optional<uint32_t> time;
    } cases[] = {
        {"xfce4-panel-123-host-krampliki-0_TIME8802421", 8802421},
        {"a_TIME1_TIME2", 2},  // the last one counts
        {"a_TIME4294967295", 4294967295u},
        {"a_TIME4294967296", std::nullopt},  // more than an X time holds
        {"a_TIME0", std::nullopt},           // X's "current time" is no time
        {"a_TIME", std::nullopt},
        {"a_TIME12x", std::nullopt},
        {"a_TIME-5", std::nullopt},
        {"no-time-here", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startup_id_time(c.id), c.time) << "id: " << c.id;
    }
}

TEST(DesktopName, FromTheDisplays) {
    // An X display is marked x and a Wayland one w, and a desktop with both is named after both.
    // Since the name becomes part of a file name, a slash is written %2F and a space %20. A
    // DISPLAY set to nothing counts as not set.
    const struct {
        std::map<std::string, std::string> env;
        const char* name;
    } cases[] = {
        {{{"DISPLAY", ":1"}}, "x:1"},
        {{{"DISPLAY", ":1.0"}}, "x:1"},  // the screen names no other display
        {{{"DISPLAY", "host:10.2"}}, "xhost:10"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wwayland-0"},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, "x:0-wwayland-1"},
        {{{"WAYLAND_DISPLAY", "/run/user/1000/wayland-0"}}, "w%2Frun%2Fuser%2F1000%2Fwayland-0"},
        {{{"DISPLAY", "../../x y"}}, "x..%2F..%2Fx%20y"},  // never a path of its own
        {{{"DISPLAY", ""}}, "none"},
        {{}, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktop_name(environment_of(c.env)), c.name);
    }
}

// A scratch folder of the test's own, private, removed at the end.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "krampliki-claim-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in place, so the pattern must be a
        // writable string and holds the real path afterwards. It creates the folder with mode
        // 0700.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder = pattern;
    }
    // Runs even when an ASSERT has ended the test early, so a failed test leaves no files behind.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

using PrivateFolder = ScratchFolder;

TEST_F(PrivateFolder, TheRuntimeFolderWhenPrivateElseTheUsersOwnUnderTmpdir) {
    const fs::path runtime = folder / "runtime";
    fs::create_directory(runtime);
    // create_directory leaves the mode to the umask, so each folder's mode is set explicitly: what
    // the cases turn on is whether others can get in.
    chmod(runtime.c_str(), 0700);
    const fs::path shared_runtime = folder / "shared";
    fs::create_directory(shared_runtime);
    chmod(shared_runtime.c_str(), 0777);
    const std::string own = (folder / ("krampliki-" + std::to_string(getuid()))).string();
    // The first case uses the runtime folder. The others fall back to the user's own folder under
    // TMPDIR: the runtime folder is open to everyone, then named by a relative path, then not set
    // at all.
    const struct {
        std::map<std::string, std::string> env;
        std::string stem;
    } cases[] = {
        {{{"XDG_RUNTIME_DIR", runtime.string()}, {"DISPLAY", ":3"}}, runtime.string() + "/krampliki-x:3"},
        {{{"XDG_RUNTIME_DIR", shared_runtime.string()}, {"TMPDIR", folder.string()}, {"DISPLAY", ":3"}},
         own + "/krampliki-x:3"},
        {{{"XDG_RUNTIME_DIR", "relative/dir"}, {"TMPDIR", folder.string()}, {"DISPLAY", ":3"}}, own + "/krampliki-x:3"},
        {{{"TMPDIR", folder.string()}, {"WAYLAND_DISPLAY", "wayland-0"}}, own + "/krampliki-wwayland-0"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<ClaimPlace> place = claim_place(environment_of(c.env), error);
        ASSERT_TRUE(place) << error;
        EXPECT_EQ(place->lock_path, c.stem + ".lock");
        EXPECT_EQ(place->socket_path, c.stem + ".socket");
    }
}

TEST_F(PrivateFolder, ARelativeTmpdirCountsAsNone) {
    // Relative, it would name a folder under wherever the game was started,
    // and two starts from two folders would each find the desktop free.
    const fs::path started_in = fs::current_path();
    fs::create_directory(folder / "relative");
    chmod((folder / "relative").c_str(), 0700);
    fs::current_path(folder);
    // XDG_RUNTIME_DIR is missing from both environments, so TMPDIR alone can make a difference.
    const std::map<std::string, std::string> without{{"DISPLAY", ":3"}};
    std::map<std::string, std::string> with = without;
    with["TMPDIR"] = "relative";
    std::string error_with, error_without;
    const std::optional<ClaimPlace> got = claim_place(environment_of(with), error_with);
    // Where the game goes without a TMPDIR depends on the machine, and may even be refused there.
    // The test therefore compares the two outcomes instead of expecting a fixed path.
    const std::optional<ClaimPlace> expected = claim_place(environment_of(without), error_without);
    // The working folder belongs to the whole process. It is put back before the first ASSERT,
    // which could return early and leave the later tests in a folder that TearDown removes.
    fs::current_path(started_in);
    ASSERT_EQ(got.has_value(), expected.has_value()) << error_with << " / " << error_without;
    if (got) {
        EXPECT_EQ(got->lock_path, expected->lock_path);
        EXPECT_TRUE(got->lock_path.starts_with('/')) << got->lock_path;
    } else {
        EXPECT_EQ(error_with, error_without);
    }
    // Catches a folder that was created under the relative path even though another place was
    // returned.
    EXPECT_FALSE(fs::exists(folder / "relative" / ("krampliki-" + std::to_string(getuid()))));
}

TEST_F(PrivateFolder, NoPlaceWhenTheFolderUnderTmpdirIsSomeoneElses) {
    const fs::path planted = folder / ("krampliki-" + std::to_string(getuid()));
    fs::create_directory(planted);
    // The folder really belongs to the user running the test; its mode, open to everyone, is what
    // must get it refused.
    chmod(planted.c_str(), 0777);
    std::string error;
    EXPECT_FALSE(claim_place(environment_of({{"TMPDIR", folder.string()}, {"DISPLAY", ":3"}}), error));
    EXPECT_NE(error.find(planted.string()), std::string::npos) << error;
}

TEST_F(PrivateFolder, NoPlaceWhenTheSocketsNameWouldNotFit) {
    // A Unix socket's path has 108 bytes on Linux, the ending null included. This name takes 100
    // and the scratch folder's name 27, so no file inside can fit.
    const fs::path deep = folder / std::string(100, 'd');
    fs::create_directory(deep);
    chmod(deep.c_str(), 0700);
    std::string error;
    // Both variables name the deep folder, so falling back from the runtime folder to TMPDIR finds
    // no shorter path.
    EXPECT_FALSE(claim_place(environment_of({{"XDG_RUNTIME_DIR", deep.string()}, {"TMPDIR", deep.string()}}), error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

// What the running game's answering thread hands over.
struct Received {
    // Guards requests, which the answering thread appends to while the test's thread waits.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<ForwardRequest> requests;

    std::function<void(const ForwardRequest&)> sink() {
        return [this](const ForwardRequest& request) {
            const std::lock_guard guard(lock);
            requests.push_back(request);
            arrived.notify_all();
        };
    }
    bool wait_for(std::size_t count) {
        std::unique_lock guard(lock);
        // The condition is checked before the first wait, so a request that came earlier is not
        // missed. After ten seconds the result is false, and a lost request fails the test instead
        // of hanging it.
        return arrived.wait_for(guard, std::chrono::seconds(10), [&] { return requests.size() >= count; });
    }
};

using Claim = ScratchFolder;

TEST_F(Claim, TakenRefusedAndFoundStale) {
    const ClaimPlace place{(folder / "game.lock").string(), (folder / "game.socket").string()};
    const struct {
        const char* left_behind;  // what a game killed before left in the folder
        bool lock_file;
        bool socket_file;
    } cases[] = {
        {"nothing", false, false},
        {"the lock file", true, false},
        {"the socket, bound and no longer listened on", false, true},
        {"both", true, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty place, then gets just the leftovers it names.
        fs::remove(place.lock_path);
        fs::remove(place.socket_path);
        if (c.lock_file) {
            std::ofstream(place.lock_path).put('x');
        }
        if (c.socket_file) {
            // Closing a bound socket does not remove its file. What stays in the folder refuses
            // connections, as after a game that was killed.
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, place.socket_path.c_str());
            ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            close(fd);
        }
        DesktopClaim first = DesktopClaim::take(place);
        ASSERT_EQ(first.state(), DesktopClaim::State::ours) << "left behind: " << c.left_behind;
        Received received;
        first.answer(received.sink());

        // A second claim of the same place is refused and reaches the first.
        const DesktopClaim second = DesktopClaim::take(place);
        // Both claims live in one process, so the lock has to conflict between two openings of the
        // file. An fcntl record lock belongs to the process and would let the second one through.
        ASSERT_EQ(second.state(), DesktopClaim::State::another_runs) << "left behind: " << c.left_behind;
        EXPECT_TRUE(second.ask_forward({"launcher-1_TIME42"}));
        ASSERT_TRUE(received.wait_for(1)) << "left behind: " << c.left_behind;
        EXPECT_EQ(received.requests[0].startup_id, "launcher-1_TIME42");

        // Released, the place is free for the next game.
        first = DesktopClaim::unavailable();
        // Assigning over the claim must release it at once, while the refused second claim still
        // exists and must not keep the place taken.
        EXPECT_FALSE(fs::exists(place.socket_path)) << "left behind: " << c.left_behind;
        EXPECT_EQ(DesktopClaim::take(place).state(), DesktopClaim::State::ours) << "left behind: " << c.left_behind;
    }
}

TEST_F(Claim, ALinkPlantedAtTheLockFileIsNeitherFollowedNorTaken) {
    const ClaimPlace place{(folder / "game.lock").string(), (folder / "game.socket").string()};
    const fs::path victim = folder / "homework.txt";
    const struct {
        const char* what;
        bool target_exists;
    } cases[] = {
        {"a link to someone's file", true},
        {"a link to a name with no file yet", false},
    };
    for (const auto& c : cases) {
        // Removes the link itself, not the file it points to, which is why the victim is removed
        // separately.
        fs::remove(place.lock_path);
        fs::remove(victim);
        if (c.target_exists) {
            std::ofstream(victim) << "keep me";
            chmod(victim.c_str(), 0644);
        }
        fs::create_symlink(victim, place.lock_path);
        // With no file at the target, an open that creates and follows links would make one there;
        // the next check catches that.
        EXPECT_EQ(DesktopClaim::take(place).state(), DesktopClaim::State::unavailable) << c.what;
        EXPECT_EQ(fs::exists(victim), c.target_exists) << c.what;
        if (c.target_exists) {
            struct stat st {};
            ASSERT_EQ(stat(victim.c_str(), &st), 0);
            // Mode and contents are both compared, since a lock file that is opened may also be
            // given private permissions or emptied.
            EXPECT_EQ(st.st_mode & 07777, 0644u) << c.what;
            std::ifstream in(victim);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me") << c.what;
        }
    }
}

// The descriptors the process holds open now.
std::size_t open_descriptors() {
    // Reading the folder takes a descriptor too. It is counted in each call, so it cancels out
    // when two counts are compared.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

TEST_F(Claim, EverySecondStartsConnectionIsClosedOnceAnswered) {
    // A connection kept at each answer adds up: after a thousand second
    // starts the game would run out of descriptors and answer none.
    const ClaimPlace place{(folder / "game.lock").string(), (folder / "game.socket").string()};
    DesktopClaim first = DesktopClaim::take(place);
    ASSERT_EQ(first.state(), DesktopClaim::State::ours);
    Received received;
    first.answer(received.sink());
    const DesktopClaim second = DesktopClaim::take(place);
    ASSERT_EQ(second.state(), DesktopClaim::State::another_runs);
    // Counted once both claims hold what they need, so only the connections can change the number.
    // One kept per answer would end at 20 more.
    const std::size_t before = open_descriptors();
    constexpr std::size_t starts = 20;
    for (std::size_t i = 0; i < starts; ++i) {
        ASSERT_TRUE(second.ask_forward({}));
    }
    ASSERT_TRUE(received.wait_for(starts));
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(Claim, ASecondStartWaitsForTheGameThatIsTakingTheSocketOver) {
    // The lock was taken an instant ago, the socket not yet listened on:
    // the second start keeps trying for a while rather than give up.
    const ClaimPlace place{(folder / "game.lock").string(), (folder / "game.socket").string()};
    const struct {
        const char* what;
        bool stale_socket;  // else no socket at all yet
    } cases[] = {
        {"a socket left by a killed game, refusing", true},
        {"no socket yet", false},
    };
    for (const auto& c : cases) {
        fs::remove(place.socket_path);
        // The two cases fail differently on connecting: a file nobody listens on refuses, a
        // missing one is not found. Both have to be tried again.
        if (c.stale_socket) {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, place.socket_path.c_str());
            ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            close(fd);
        }
        // The new game holds the lock before it listens.
        const int lock = open(place.lock_path.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(lock, 0);
        // Holding the lock directly stops the takeover halfway, at a moment that
        // DesktopClaim::take would pass through too quickly to test.
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        const DesktopClaim second = DesktopClaim::take(place);
        ASSERT_EQ(second.state(), DesktopClaim::State::another_runs) << c.what;
        bool reached = false;
        // Asking blocks while it keeps trying, so it needs a thread of its own while this one
        // brings the game up.
        std::thread asking([&] { reached = second.ask_forward({"launcher-2_TIME7"}); });
        // Gives the asking thread time to find the socket unanswered before the game starts to
        // listen.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Closing the only descriptor of the opened file drops its flock, and the game can take
        // the place.
        close(lock);
        DesktopClaim game = DesktopClaim::take(place);
        ASSERT_EQ(game.state(), DesktopClaim::State::ours) << c.what;
        Received received;
        game.answer(received.sink());
        // Only after the join may reached be read, since the other thread writes it without a
        // lock.
        asking.join();
        EXPECT_TRUE(reached) << c.what;
        ASSERT_TRUE(received.wait_for(1)) << c.what;
        EXPECT_EQ(received.requests[0].startup_id, "launcher-2_TIME7") << c.what;
    }
}

TEST_F(Claim, AProcessKilledHoldingItLeavesItFree) {
    const ClaimPlace place{(folder / "game.lock").string(), (folder / "game.socket").string()};
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DesktopClaim claim = DesktopClaim::take(place);
        const char state = claim.state() == DesktopClaim::State::ours ? 'o' : 'n';
        (void)!write(ready[1], &state, 1);
        // Keeps the claim alive until the kill. SIGKILL runs no destructor, so the system alone
        // has to free the lock.
        pause();
        _exit(0);
    }
    char state = 0;
    // Blocks until the child has tried its claim, so the refusal expected below does not depend on
    // timing.
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'o');
    EXPECT_EQ(DesktopClaim::take(place).state(), DesktopClaim::State::another_runs);
    kill(child, SIGKILL);
    // kill may return before the child is gone. Once it has been waited for, its descriptors are
    // closed and its lock is free.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(DesktopClaim::take(place).state(), DesktopClaim::State::ours);
}

TEST_F(Claim, APeerThatSaysNothingOrNonsenseHoldsNobodyUp) {
    const ClaimPlace place{(folder / "game.lock").string(), (folder / "game.socket").string()};
    DesktopClaim first = DesktopClaim::take(place);
    ASSERT_EQ(first.state(), DesktopClaim::State::ours);
    Received received;
    first.answer(received.sink());
    const auto connect_raw = [&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, place.socket_path.c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    // Left open until the end, so the proper request below has to be answered while this peer is
    // still connected.
    const int silent = connect_raw();  // connects and never writes
    const int rude = connect_raw();
    (void)!write(rude, "format c:\n", 10);
    close(rude);
    EXPECT_TRUE(DesktopClaim::take(place).ask_forward({}));
    ASSERT_TRUE(received.wait_for(1));
    // The nonsense line must not be handed on as a request: only the proper one counts, and it
    // equals a default request because it carried no id.
    EXPECT_EQ(received.requests.size(), 1u);
    EXPECT_EQ(received.requests[0], ForwardRequest{});
    close(silent);
}

}  // namespace
}  // namespace platform
