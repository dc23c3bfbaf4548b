#include "methods/PagmoAdapter.h"

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "language/Tr.h"
#include "methods/LibraryTrials.h"
#include "methods/PagmoPlugin.h"
#include "numerics/Errors.h"

namespace sodrava {

namespace {

using Evolve = int (*)(SodravaPagmoRun*);

// The plugin beside the executable, opened once for the whole process (a loaded library holds
// no state of ours); empty `evolve` with the reason when it cannot be opened.
struct Plugin {
    Evolve evolve = nullptr;
    std::string failure;
};

const Plugin& LoadedPlugin()
{
    static const Plugin plugin = [] {
        Plugin loaded;
        std::error_code error;
        const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path file = executable.parent_path() / kPagmoPluginFile;
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // The loader's reason names the file first.
            std::string reason = ::dlerror();
            if (reason.starts_with(file.string() + ": "))
                reason.erase(0, file.string().size() + 2);
            loaded.failure = Format(Tr("nepavyko įkelti %1: %2"), file.string(), reason);
            return loaded;
        }
        loaded.evolve = reinterpret_cast<Evolve>(::dlsym(handle, "sodrava_pagmo_evolve"));
        if (!loaded.evolve)
            loaded.failure = Format(Tr("%1 neturi sodrava_pagmo_evolve"), file.string());
        return loaded;
    }();
    return plugin;
}

int EvaluateTrial(void* trials, const double* x, double* value)
{
    return static_cast<LibraryTrials*>(trials)->Evaluate(x, *value) ? 1 : 0;
}

// pagmo's own text after "what: ", without the function and the source line it names first.
std::string Reason(const std::string& text)
{
    const std::size_t what = text.find("what: ");
    // The 6 is the length of the marker, so "what: bad size" gives "bad size"; a text without the
    // marker is kept whole.
    std::string reason = what == std::string::npos ? text : text.substr(what + 6);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

}  // namespace

int PagmoPopulation(PagmoMethod method, int N)
{
    switch (method) {
    case PagmoMethod::Cmaes: return 4 + static_cast<int>(std::floor(3.0 * std::log(N)));
    case PagmoMethod::De: return 10 * N;
    case PagmoMethod::Pso: return 20;
    }
    return 0;
}

void RunPagmo(RunContext& context, PagmoMethod method, int N, int IT, unsigned seed)
{
    LibraryTrials trials(context, N, IT, "pagmo");
    const Plugin& plugin = LoadedPlugin();
    if (!plugin.evolve)
        trials.Fail(plugin.failure);
    const int size = PagmoPopulation(method, N);
    char reason[4096] = {};
    SodravaPagmoRun run{static_cast<int>(method),
                        N,
                        static_cast<unsigned>(size),
                        // Enough generations for the whole budget; the budget ends the run.
                        static_cast<unsigned>(IT / size + 2),
                        seed,
                        context.trace.Lower.data(),
                        context.trace.Upper.data(),
                        &trials,
                        EvaluateTrial,
                        reason,
                        sizeof reason};
    if (plugin.evolve(&run) != 0) {
        trials.Finish();
        // The plugin's own refusals are the catalogue's texts; pagmo's stay as it wrote them.
        trials.Fail(Tr(Reason(reason).c_str()));
    }
    trials.Finish();
    // CMA-ES and DE stop by their tolerances on the population; PSO only with its generations.
    trials.NoteEarlyEnd(
        method == PagmoMethod::Pso
            ? Tr("algoritmas baigė visas savo kartas")
            : Tr("populiacijos taškai (xtol) ar reikšmės (ftol) skiriasi mažiau nei "
                 "1e-6"));
}

}  // namespace sodrava
