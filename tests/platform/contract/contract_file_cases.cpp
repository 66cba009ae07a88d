// Files: made or emptied for writing, exclusively; names that are no file
// to write refused with the system's reason; the existence test.
#include <string>
#include <vector>

#include "tests/platform/contract/contract_cases.h"
#include "tests/platform/contract/contract_os.h"

namespace platform::contract {

namespace {

// A view and not a copy: the text must outlive it.
std::span<const uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes `text` into a new file of the back-end's; what went wrong, or "".
std::string write_file(Platform& system, const std::string& path, const std::string& text) {
    // Filled in by create_file and of use only when no file comes back. On return the file object
    // is destroyed, so callers can read the result or make the file again straight away.
    std::string error;
    const std::unique_ptr<OutputFile> file = system.create_file(path, error);
    if (!file) {
        return "refused: " + error;
    }
    const size_t written = file->write(bytes_of(text));
    // A short write is reported with both counts, such as "4 of 13 bytes written".
    return written == text.size() ? ""
                                  : std::to_string(written) + " of " + std::to_string(text.size()) + " bytes written";
}

// Content is read back through the scratch folder and not through the back-end, so a fault in the
// back-end cannot hide itself. The name has a space and Cyrillic letters to show that paths are
// taken as UTF-8.
void CreateFileMakesOrEmptiesAFileForWriting(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const ScratchFolder folder;
    const std::string name = "жук гук.wav";
    checks.row("a new file made", write_file(system, folder.path(name), "RIFF and more"), "");
    checks.row("what the new file holds", folder.read(name), "RIFF and more");
    checks.row("the new file exists", yes_no(system.file_exists(folder.path(name))), "yes");
    // Shorter than before: the rest of the old content must go.
    checks.row("the file made again", write_file(system, folder.path(name), "RIFF"), "");
    // Had the second writing only overwritten the start, this would still read "RIFF and more".
    checks.row("what the file made again holds", folder.read(name), "RIFF");
}

void CreateFileIsExclusive(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const ScratchFolder folder;
    const std::string path = folder.path("guk.wav");
    std::string error;
    std::unique_ptr<OutputFile> first = system.create_file(path, error);
    checks.row("the first opening", first ? "made" : "refused: " + error, "made");
    // Without a first writer there is nothing to exclude, and the write below would go through a
    // null pointer.
    if (!first) {
        return;
    }
    first->write(bytes_of("the first writer's"));
    // A string of its own, so that a reason found in it can only come from the second opening.
    std::string second_error;
    const std::unique_ptr<OutputFile> second = system.create_file(path, second_error);
    checks.row("a second opening while the first is open", second ? "made" : "refused", "refused");
    checks.row("the system's reason given", yes_no(!second_error.empty()), "yes");
    // Read once the first writer is done: on Windows nobody else may even
    // read the file meanwhile.
    first.reset();
    // The refused opening must not have emptied the file on its way to failing.
    checks.row("what the first writer wrote, after the second opening", folder.read("guk.wav"), "the first writer's");
}

// Three names that cannot be opened as files; the missing parent folder must not be created on the
// way.
void CreateFileRefusesWhatIsNoFileToWrite(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const ScratchFolder folder;
    folder.make_folder("папка");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a folder", folder.path("папка")},
        {"a file in a folder that is not there", folder.path("нет такой папки") + "/guk.wav"},
        {"an empty name", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::unique_ptr<OutputFile> file = system.create_file(c.path, error);
        checks.row(std::string(c.what) + " opened", file ? "made" : "refused", "refused");
        // Only the presence of a reason is checked, as its wording is the system's own.
        checks.row(std::string(c.what) + ": the system's reason given", yes_no(!error.empty()), "yes");
    }
    checks.row("the folder is still a folder", yes_no(folder.is_folder("папка")), "yes");
}

// Runs only for back-ends whose row in the table of differences sets refuses_planted_names.
void CreateFileRefusesANamePlantedByAnother(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const ScratchFolder folder;
    folder.write("чужой.txt", "somebody else's");
    folder.make_link("link.wav", "чужой.txt");
    std::vector<std::pair<const char*, std::string>> planted = {{"a link to another file", "link.wav"}};
    // Where no FIFO can be made, its rows are left out and do not count as failures.
    if (folder.make_fifo("fifo.wav")) {
        // Nobody reads it: a writer that waited for a reader would hang.
        planted.emplace_back("a FIFO", "fifo.wav");
    }
    for (const auto& [what, name] : planted) {
        std::string error;
        const std::unique_ptr<OutputFile> file = system.create_file(folder.path(name), error);
        checks.row(std::string(what) + " opened", file ? "made" : "refused", "refused");
        checks.row(std::string(what) + ": the system's reason given", yes_no(!error.empty()), "yes");
    }
    // A back-end that followed the link and emptied its target before refusing would pass the rows
    // above and fail here.
    checks.row("what the file the link leads to holds", folder.read("чужой.txt"), "somebody else's");
}

// A bare test for whether the name is taken would answer yes for the folder too.
void FileExistsForFilesOnly(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const ScratchFolder folder;
    folder.write("файл.wav", "RIFF");
    folder.make_folder("папка");
    const struct {
        const char* what;
        std::string path;
        const char* exists;
    } cases[] = {
        {"a file", folder.path("файл.wav"), "yes"},
        {"a folder", folder.path("папка"), "no"},
        {"nothing", folder.path("нет"), "no"},
        {"a file in a folder that is not there", folder.path("нет") + "/файл.wav", "no"},
    };
    for (const auto& c : cases) {
        checks.row(std::string("exists: ") + c.what, yes_no(system.file_exists(c.path)), c.exists);
    }
}

// Entries without a third member leave applies null and so hold for every back-end. The lambda
// captures nothing, which lets it convert to the plain function pointer.
const ContractCase cases[] = {
    {"CreateFileMakesOrEmptiesAFileForWriting", CreateFileMakesOrEmptiesAFileForWriting},
    {"CreateFileIsExclusive", CreateFileIsExclusive},
    {"CreateFileRefusesWhatIsNoFileToWrite", CreateFileRefusesWhatIsNoFileToWrite},
    {"CreateFileRefusesANamePlantedByAnother", CreateFileRefusesANamePlantedByAnother,
     [](const Differences& d) { return d.refuses_planted_names; }},
    {"FileExistsForFilesOnly", FileExistsForFilesOnly},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const ContractCase> file_cases() { return cases; }

}  // namespace platform::contract
