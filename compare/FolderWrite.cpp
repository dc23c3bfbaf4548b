#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "compare/Journal.h"
#include "compare/Parallel.h"
#include "compare/Plan.h"
#include "language/Tr.h"
#include "numerics/FileHandle.h"
#include "params/AtomicFile.h"

namespace sodrava::compare {

namespace {

// Takes "[1-9][0-9]*" off the front of text.
bool TakeNumber(std::string_view& text)
{
    if (text.empty() || text.front() < '1' || text.front() > '9')
        return false;
    std::size_t digits = 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    text.remove_prefix(digits);
    return true;
}

bool TakeText(std::string_view& text, std::string_view part)
{
    if (!text.starts_with(part))
        return false;
    text.remove_prefix(part.size());
    return true;
}

// PREFIX NUMBER "_" NAME SUFFIX, the name not empty.
bool NumberedName(std::string_view text, std::string_view prefix, std::string_view suffix)
{
    return TakeText(text, prefix) && TakeNumber(text) && TakeText(text, "_") &&
           text.size() > suffix.size() && text.ends_with(suffix);
}

// "IOHprofiler_fK_DIMD.dat"
bool DataFileName(std::string_view text)
{
    return TakeText(text, "IOHprofiler_f") && TakeNumber(text) && TakeText(text, "_DIM") &&
           TakeNumber(text) && text == ".dat";
}

// Whether an entry of an old ioh/ (its path inside it and its type) is one IohFiles makes.
bool WrittenByIoh(const std::filesystem::path& inside, std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    const std::vector<std::string> parts(inside.begin(), inside.end());
    const auto method = [](std::string_view name) { return !name.empty() && name[0] != '.'; };
    const auto info = [](std::string_view name) {
        return NumberedName(name, "IOHprofiler_f", ".info");
    };
    const auto data = [](std::string_view name) { return NumberedName(name, "data_f", ""); };
    switch (parts.size()) {
    case 1: return type == Type::directory && method(parts[0]);
    case 2:
        return (type == Type::regular && info(parts[1])) ||
               (type == Type::directory && data(parts[1]));
    case 3: return type == Type::regular && data(parts[1]) && DataFileName(parts[2]);
    default: return false;
    }
}

Error Refusal(const std::filesystem::path& subfolder, const std::filesystem::path& entry)
{
    return Error(Format(Tr("Aplankas %1 nepakeistas: %2 nėra palyginimo failas; perkelkite jį arba "
                           "rinkitės kitą aplanką"),
                        subfolder.string(), entry.string()));
}

// What the folder's last write made, as paths inside it: its plan's list, or, for a plan written
// before the list was kept, the files under ioh/ of the shape that write gave them.
std::set<std::string> LastWritten(const std::filesystem::path& folder)
{
    std::set<std::string> files;
    ComparisonPlan old;
    try {
        old = ReadPlan(folder / kPlanFile, true);
    } catch (const Error&) {
        return files;  // no plan: nothing here is ours
    }
    if (!old.written.empty())
        return {old.written.begin(), old.written.end()};
    const std::filesystem::path ioh = folder / kIohFolder;
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(ioh, error)))
        return files;
    std::filesystem::recursive_directory_iterator entry(ioh, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::filesystem::path inside = std::filesystem::relative(entry->path(), ioh);
        if (entry->symlink_status().type() == std::filesystem::file_type::regular &&
            WrittenByIoh(inside, std::filesystem::file_type::regular))
            files.insert((std::filesystem::path(kIohFolder) / inside).generic_string());
    }
    return files;
}

// The entries under the writer's subfolders (ioh/, ...) that neither the last write nor this one
// made. Refuses a subfolder that is not a folder, and such an entry where a file of this write
// goes.
std::vector<std::filesystem::path> Foreign(const std::filesystem::path& folder,
                                           const std::set<std::string>& last,
                                           const std::set<std::string>& mine)
{
    std::set<std::string> subfolders;
    for (const std::string& file : last)
        if (const std::size_t slash = file.find('/'); slash != std::string::npos)
            subfolders.insert(file.substr(0, slash));
    for (const std::string& file : mine)
        if (const std::size_t slash = file.find('/'); slash != std::string::npos)
            subfolders.insert(file.substr(0, slash));
    std::vector<std::filesystem::path> foreign;
    for (const std::string& name : subfolders) {
        const std::filesystem::path sub = folder / name;
        std::error_code error;
        const auto status = std::filesystem::symlink_status(sub, error);
        if (status.type() == std::filesystem::file_type::not_found)
            continue;
        if (error || status.type() != std::filesystem::file_type::directory)
            throw Refusal(sub, sub);
        std::filesystem::recursive_directory_iterator entry(sub, error), end;
        for (; !error && entry != end; entry.increment(error)) {
            if (entry->symlink_status().type() == std::filesystem::file_type::directory)
                continue;
            const std::string inside =
                std::filesystem::relative(entry->path(), folder).generic_string();
            if (last.count(inside))
                continue;
            if (mine.count(inside))
                throw Refusal(sub, entry->path());
            foreign.push_back(entry->path());
        }
        if (error)
            throw WriteError(sub, error.value());
    }
    std::sort(foreign.begin(), foreign.end());
    return foreign;
}

// Removes a file of the last write that this one does not make, and the folders it leaves empty.
void RemoveOld(const std::filesystem::path& folder, const std::string& file)
{
    std::filesystem::path path = folder / file;
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::regular)
        return;
    if (::unlink(path.c_str()) != 0)
        throw WriteError(path, errno);
    // The subfolder itself stays, with its mode.
    for (path = path.parent_path();
         path != folder && path.parent_path() != folder && ::rmdir(path.c_str()) == 0;)
        path = path.parent_path();
}

bool DigitsAfter(const std::string& name, const std::string& prefix)
{
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// What a killed write leaves: the temporary files of the folder's own files, its plan and its
// journal (".NAME.tmpDIGITS", named just before their rename) and the trees an earlier writer
// built beside ioh/ (".ioh.newDIGITS"). The folder's lock keeps any other writer of them out.
void RemoveStrays(const std::filesystem::path& folder, const std::set<std::string>& ours,
                  const ReadyFiles& ready)
{
    std::map<std::filesystem::path, std::set<std::string>> prefixes;  // by folder
    prefixes[folder].insert(std::string(".") + kIohFolder + ".new");
    for (const std::string& file : ours) {
        const std::filesystem::path path = folder / file;
        prefixes[path.parent_path()].insert(TemporaryPrefix(path));
    }
    for (const char* file : {kPlanFile, kJournalFile})
        prefixes[folder].insert(TemporaryPrefix(folder / file));
    for (const auto& [where, names] : prefixes) {
        std::error_code error;
        std::vector<std::filesystem::path> strays;
        for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
            const std::string name = entry.path().filename().string();
            const bool kept = std::any_of(ready.begin(), ready.end(), [&](const auto& file) {
                return file.second->Temporary().filename() == entry.path().filename();
            });
            if (!kept && std::any_of(names.begin(), names.end(), [&](const std::string& prefix) {
                    return DigitsAfter(name, prefix);
                }))
                strays.push_back(entry.path());
        }
        for (const auto& stray : strays)
            std::filesystem::remove_all(stray, error);
    }
}

void WriteFile(const std::filesystem::path& path, const OutputFile& file, const ReadyFiles& ready)
{
    if (const auto it = ready.find(file.path.generic_string()); it != ready.end()) {
        it->second->Commit(false);
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw WriteError(path.parent_path(), error.value());
    FileReplacement replacement(path);
    // Written in large pieces: the text of the whole file is never in memory at once.
    std::string buffer;
    constexpr std::size_t kPiece = 1 << 20;
    file.write([&](std::string_view piece) {
        buffer += piece;
        if (buffer.size() >= kPiece) {
            replacement.Write(buffer);
            buffer.clear();
        }
    });
    replacement.Write(buffer);
    replacement.Commit(false);
}

// Makes the renames into each folder durable, once per folder.
void SyncFolders(const std::filesystem::path& folder, const std::vector<OutputFile>& files)
{
    std::set<std::filesystem::path> unique;
    for (const OutputFile& file : files)
        unique.insert((folder / file.path).parent_path());
    const std::vector<std::filesystem::path> folders(unique.begin(), unique.end());
    InParallel(folders.size(), [&folders](std::size_t i) {
        const FileHandle handle(::open(folders[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (handle.IsOpen())
            ::fsync(handle.Get());
    });
}

}  // namespace

std::vector<std::filesystem::path> WriteFolder(const std::filesystem::path& folder,
                                               const ComparisonPlan& plan,
                                               const ComparisonResult& result,
                                               const ReadyFiles& ready)
{
    const std::vector<OutputFile> files = ComparisonFiles(result, plan.points);
    std::set<std::string> mine;
    for (const OutputFile& file : files)
        mine.insert(file.path.generic_string());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw WriteError(folder, error.value());
    const std::set<std::string> last = LastWritten(folder);
    std::set<std::string> ours = last;
    ours.insert(mine.begin(), mine.end());
    // Garbage whatever follows, and not to be taken for a user's files.
    RemoveStrays(folder, ours, ready);
    std::vector<std::filesystem::path> foreign = Foreign(folder, last, mine);

    ComparisonPlan written = plan;
    written.cancelledAfter.reset();
    if (result.runs.size() < plan.SliceJobs())
        written.cancelledAfter = result.runs.size();
    // Until the last step, every file either write made is listed: the next write after a kill
    // removes what this one leaves.
    written.written.assign(ours.begin(), ours.end());
    written.writing = true;
    ReplaceFileAtomically(folder / kPlanFile, PlanText(written));
    for (const std::string& file : last)
        if (!mine.count(file))
            RemoveOld(folder, file);
    // Side by side: most of the files are small and wait on the disk.
    InParallel(files.size(),
               [&](std::size_t i) { WriteFile(folder / files[i].path, files[i], ready); });
    SyncFolders(folder, files);
    written.written.clear();
    for (const OutputFile& file : files)
        written.written.push_back(file.path.generic_string());
    written.writing = false;
    ReplaceFileAtomically(folder / kPlanFile, PlanText(written));
    return foreign;
}

}  // namespace sodrava::compare
