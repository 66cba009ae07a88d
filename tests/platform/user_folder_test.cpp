// The user's own folder on Linux and the temporary folder chosen from it:
// which folder each environment gives, what a folder planted by someone
// else in the shared one does, and that nothing is ever written through
// it. The shared folder is a scratch one of the test's own.
#include "platform/posix/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/headless/headless_platform.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Nobody's account: a folder chowned to it stands for another user's.
constexpr uid_t kSomeoneElse = 65534;

class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "krampliki-folder-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        scratch = pattern;
        shared = scratch / "shared";
        fs::create_directory(shared);
        chmod(shared.c_str(), 01777);  // as /tmp
        own = shared / ("krampliki-" + std::to_string(getuid()));
    }
    void TearDown() override { fs::remove_all(scratch); }

    fs::path folder(const char* name, mode_t mode) const {
        const fs::path path = scratch / name;
        fs::create_directory(path);
        chmod(path.c_str(), mode);
        return path;
    }
    static bool CanActAsSomeoneElse() { return geteuid() == 0; }

    fs::path scratch;
    fs::path shared;  // every account's, as /tmp
    fs::path own;     // the user's own name in it
};

EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(UserFolderTest, PrivateOnlyWhenOwnedClosedAndNotALink) {
    const fs::path open_to_all = folder("open", 0755);
    const fs::path link = scratch / "link";
    const fs::path file = scratch / "file";
    fs::create_directory_symlink(folder("private", 0700), link);
    std::ofstream(file).put('x');
    const struct {
        fs::path path;
        bool create;
        bool accepted;
    } cases[] = {
        {scratch, false, true},  // mkdtemp makes it 0700
        {scratch / "made", true, true},
        {scratch / "missing", false, false},
        {open_to_all, true, false},  // readable by others: not made private behind the user's back
        {link, true, false},         // a link planted in the folder's place is not followed
        {file, true, false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(is_private_folder(c.path, c.create, error), c.accepted) << c.path << ": " << error;
        EXPECT_EQ(error.empty(), c.accepted) << c.path;
    }
    EXPECT_EQ(mode_of(scratch / "made"), 0700u);
    EXPECT_EQ(mode_of(open_to_all), 0755u);
}

TEST_F(UserFolderTest, TheRuntimeFolderWhenPrivateElseTheUsersOwnInTheSharedOne) {
    const fs::path runtime = folder("runtime", 0700);
    const fs::path group_open = folder("group", 0770);
    const fs::path others = folder("others", 0700);
    const fs::path link = scratch / "runtime-link";
    fs::create_directory_symlink(runtime, link);
    const bool someone_else = CanActAsSomeoneElse() && chown(others.c_str(), kSomeoneElse, kSomeoneElse) == 0;
    const struct {
        const char* what;
        std::optional<std::string> runtime;  // XDG_RUNTIME_DIR; nullopt: unset
        fs::path chosen;
    } cases[] = {
        {"a private runtime folder", runtime.string(), runtime},
        {"unset", std::nullopt, own},
        {"empty", "", own},
        {"missing", (scratch / "gone").string(), own},
        {"open to its group", group_open.string(), own},
        {"a link to a private folder", link.string(), own},
        {"relative", "runtime", own},
        {"someone else's", someone_else ? others.string() : group_open.string(), own},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> env;
        if (c.runtime) {
            env["XDG_RUNTIME_DIR"] = *c.runtime;
        }
        const UserFolder got = users_own_folder(environment_of(env), shared.string());
        EXPECT_EQ(got.path, c.chosen.string()) << c.what;
        EXPECT_EQ(got.refusal, "") << c.what;
    }
    EXPECT_EQ(mode_of(own), 0700u);
}

TEST_F(UserFolderTest, WhatAnotherAccountPlantedAtTheNameIsRefusedAndLeftAlone) {
    const fs::path elsewhere = folder("elsewhere", 0700);
    const struct {
        const char* what;
        std::function<void()> plant;
        mode_t mode_after;  // the planted thing's mode, untouched
    } cases[] = {
        {"a folder open to all",
         [&] {
             fs::create_directory(own);
             chmod(own.c_str(), 0777);
         },
         0777},
        {"a link to a private folder", [&] { fs::create_directory_symlink(elsewhere, own); }, 0777},
        {"a file",
         [&] {
             std::ofstream(own).put('x');
             chmod(own.c_str(), 0600);
         },
         0600},
        {"someone else's private folder",
         [&] {
             fs::create_directory(own);
             chmod(own.c_str(), 0700);
             if (CanActAsSomeoneElse()) {
                 ASSERT_EQ(chown(own.c_str(), kSomeoneElse, kSomeoneElse), 0) << std::strerror(errno);
             } else {
                 chmod(own.c_str(), 0750);  // the nearest an ordinary user can plant
             }
         },
         CanActAsSomeoneElse() ? 0700u : 0750u},
    };
    for (const auto& c : cases) {
        fs::remove_all(own);
        c.plant();
        const UserFolder got = users_own_folder(environment_of({}), shared.string());
        EXPECT_EQ(got.path, own.string()) << c.what;
        EXPECT_NE(got.refusal.find(own.string()), std::string::npos) << c.what << ": " << got.refusal;
        EXPECT_EQ(mode_of(own) & 0777, c.mode_after & 0777) << c.what;
    }
}

// The temporary folder as the Linux back-ends choose it, through the
// headless back-end's scripted environment.
TEST_F(UserFolderTest, TheTemporaryFolderIsNamedOrTheUsersOwn) {
    const fs::path runtime = folder("runtime", 0700);
    using Variable = std::optional<std::string>;
    const struct {
        Variable temp, tmp, tmpdir, runtime;
        std::string folder;
    } cases[] = {
        // TEMP, then TMP, as on Windows, wherever they point.
        {"/var/tmp/a", "/x", "/y", runtime.string(), "/var/tmp/a/"},
        {"", "/srv/t/", "/y", std::nullopt, "/srv/t/"},
        {"/tmp", std::nullopt, std::nullopt, std::nullopt, "/tmp/"},
        // Then TMPDIR, when it is absolute.
        {std::nullopt, "", "/scratch", runtime.string(), "/scratch/"},
        {std::nullopt, std::nullopt, "scratch", runtime.string(), runtime.string() + "/"},
        // Then the user's own: the runtime folder, else the one in the
        // shared folder; never the shared folder itself.
        {std::nullopt, std::nullopt, std::nullopt, runtime.string(), runtime.string() + "/"},
        {"", "", "", "", own.string() + "/"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, own.string() + "/"},
    };
    for (const auto& c : cases) {
        HeadlessPlatform system;
        system.shared_temp_root = shared.string();
        const std::pair<const char*, const Variable&> variables[] = {
            {"TEMP", c.temp}, {"TMP", c.tmp}, {"TMPDIR", c.tmpdir}, {"XDG_RUNTIME_DIR", c.runtime}};
        for (const auto& [name, value] : variables) {
            if (value) {
                system.environment[name] = *value;
            }
        }
        EXPECT_EQ(system.temp_folder(), c.folder)
            << "TEMP " << c.temp.value_or("unset") << ", TMP " << c.tmp.value_or("unset") << ", TMPDIR "
            << c.tmpdir.value_or("unset") << ", XDG_RUNTIME_DIR " << c.runtime.value_or("unset");
    }
}

TEST_F(UserFolderTest, NoFileIsWrittenIntoAFolderPlantedAtTheUsersName) {
    const fs::path victim = folder("victims", 0700) / "homework.txt";
    std::ofstream(victim) << "keep me";
    fs::create_directory(own);
    chmod(own.c_str(), 0777);
    fs::create_symlink(victim, own / "guk.wav");
    HeadlessPlatform system;
    system.shared_temp_root = shared.string();
    const std::string path = system.temp_folder() + "guk.wav";
    ASSERT_EQ(path, (own / "guk.wav").string());
    std::string error;
    EXPECT_EQ(system.create_file(path, error), nullptr);
    EXPECT_NE(error.find("not a folder of this user closed to others"), std::string::npos) << error;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // Made private again by its owner, the folder is used.
    fs::remove(own / "guk.wav");
    chmod(own.c_str(), 0700);
    EXPECT_NE(system.create_file(path, error), nullptr) << error;
}

}  // namespace
}  // namespace platform
