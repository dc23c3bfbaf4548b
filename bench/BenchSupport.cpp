/*
 * Gives the benchmarks their surroundings: temporary folders, an environment for Qt, settings to
 * read, fixed input points and readings of peak memory. A folder is made the first time its
 * accessor is called and lives in a function-local static, whose destructor deletes it at normal
 * exit. PrepareEnvironment points Qt's configuration into that folder, so it has to run before Qt
 * looks at the environment. The memory functions work through Linux's /proc and report failure by
 * an empty value or false.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "params/ConfigFile.h"

namespace sodrava::bench {

namespace {

class Folder {
public:
    // In the first of the places that takes a new folder.
    explicit Folder(std::initializer_list<std::filesystem::path> places)
    {
        std::random_device random;
        for (const std::filesystem::path& place : places) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                const auto candidate = place / ("sodrava-bench-" + std::to_string(random()));
                std::error_code error;
                // True only when the folder is new, so the destructor never deletes one that
                // already existed. False without an error means the name is taken and another
                // number is tried; an error moves on to the next place.
                if (std::filesystem::create_directory(candidate, error)) {
                    path_ = candidate;
                    return;
                }
                if (error)
                    break;
            }
        }
        throw std::runtime_error("sodrava_bench: cannot create a temporary folder");
    }
    ~Folder()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& BenchFolder()
{
    static const Folder folder{std::filesystem::temp_directory_path()};
    return folder.Path();
}

const std::filesystem::path& PictureFolder()
{
    static const Folder folder{"/dev/shm", std::filesystem::temp_directory_path()};
    return folder.Path();
}

void PrepareEnvironment()
{
    // The 0 leaves a platform the user has already set; the 1 for the configuration folder below
    // replaces whatever was there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path config = BenchFolder() / "config";
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Qt wants a private runtime folder and complains without one.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime = BenchFolder() / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
}

void WriteSettings(const std::filesystem::path& file, int IT, int LT, int N)
{
    std::filesystem::remove(file);
    ConfigFile config(file, '.');
    config.WriteInteger("IT", IT);
    config.WriteInteger("LT", LT);
    config.WriteInteger("N", N);
}

std::vector<ProfileKey> DialogKeys(int N)
{
    // Three keys plus three per variable, so N = 2 gives 9.
    std::vector<ProfileKey> keys{{"IT", "20"}, {"LT", "5"}, {"N", std::to_string(N)}};
    for (int i = 1; i <= N; ++i) {
        const std::string n = std::to_string(i);
        keys.push_back({"XZ" + n, "-1"});
        keys.push_back({"XV" + n, "1.5"});
        keys.push_back({"XP" + n, "0.25"});
    }
    return keys;
}

std::optional<double> PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) != 0)
            continue;
        // Skips the six characters of the label; the number that follows is in kB, so 2048 becomes
        // 2 MiB.
        std::istringstream fields(line.substr(6));
        double kib = 0.0;
        if (fields >> kib)
            return kib / 1024.0;
    }
    return std::nullopt;
}

bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Without the flush the write could wait until the stream closes, and a refusal by the kernel
    // would not show in the result.
    clear.flush();
    return static_cast<bool>(clear);
}

std::vector<double> SpreadPoints(int pointCount, int n, double lower, double upper,
                                 unsigned long long seed)
{
    std::vector<double> points(static_cast<std::size_t>(pointCount) * n);
    for (double& x : points) {
        // Unsigned arithmetic wraps modulo 2^64, which the sequence relies on. The top 53 bits,
        // divided by 2^53, give a fraction of the range: a half gives 0 on [-5, 5].
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        x = lower + (upper - lower) * static_cast<double>(seed >> 11) / 9007199254740992.0;
    }
    return points;
}

}  // namespace sodrava::bench
