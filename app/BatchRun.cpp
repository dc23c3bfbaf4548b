/*
 * Turns the tool's arguments into one command and carries it out: print the help, list the
 * catalogue, evaluate points read from the input, or run one search method and write its trials as
 * CSV. For a run, RunBatchTool parses, refuses an output that is also an input or the started
 * program, opens the replacement for the output, starts the method and only then writes. The run
 * fills the trace, which the CSV writer and the closing summary read afterwards. Results go to
 * out; warnings, messages and errors go to err, which the progress bar shares.
 */
#include "app/BatchRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <istream>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/HeadlessView.h"
#include "app/ProgressBar.h"
#include "options/CommandLine.h"
#include "language/Tr.h"
#include "functions/Catalogue.h"
#include "functions/ObjectiveFactory.h"
#include "numerics/EscapedText.h"
#include "numerics/Messages.h"
#include "numerics/ShortestText.h"
#include "params/AtomicFile.h"

namespace sodrava {

namespace {

// What a shell reports for a program ended by SIGINT.
constexpr int kStoppedExit = 130;

// The arguments as given, before any default. An empty optional means that the option was absent,
// so that the environment or the settings decide; this keeps --run 0 apart from no --run at all.
struct BatchCommand {
    bool help = false;
    bool quiet = false;
    bool listFunctions = false;
    bool evaluate = false;
    FunctionOverride function;
    std::optional<int> dimension;
    std::optional<Method> method;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> nrfile;
    std::optional<std::filesystem::path> output;
    std::optional<int> run;
};

// The lookup goes through the method table, so a new row there is accepted here at once. An
// unknown name ends the tool with the usage text and exit code 2.
Method MethodNamed(const std::string& name)
{
    if (const MethodTraits* traits = MethodOfBatchName(name))
        return traits->method;
    throw UsageError(Format(TrTool("nežinomas metodas '%1'"), name));
}

// --formula and --program choose their kind of function; --function may name it as well, but
// no other.
void ChooseFunction(FunctionOverride& function)
{
    if (function.formula && function.program)
        throw UsageError(TrTool("--formula ir --program vienas kitą atmeta"));
    // With both options refused above, at most one of them is set here, and the order of the two
    // tests does not matter. Neither set leaves function.name as --function gave it.
    const char* kind = function.formula ? kFormulaName : function.program ? kProgramName : nullptr;
    if (!kind)
        return;
    // Naming the same kind twice is redundant but accepted; a catalogue name beside a formula or a
    // program is a contradiction.
    if (function.name && *function.name != kind)
        throw UsageError(Format(TrTool("--%1 prieštarauja --function %2"), kind, *function.name));
    // After this the name alone tells the kind of function, which is what RefuseOutputOverProgram
    // compares.
    function.name = kind;
}

// Reads the arguments from left to right, and a repeated option keeps its last value: --run 1
// --run 2 gives 2. Checks that concern several options wait until after the loop, so the order on
// the command line does not matter to them.
BatchCommand ParseArguments(const std::vector<std::string>& arguments)
{
    BatchCommand command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            command.help = true;
            continue;
        }
        if (argument == "--quiet") {
            command.quiet = true;
            continue;
        }
        if (argument == "--list-functions") {
            command.listFunctions = true;
            continue;
        }
        if (argument == "--evaluate") {
            command.evaluate = true;
            continue;
        }
        // The options that take a value. The chain below ends in a plain else that stands for
        // --program, so a name added here needs a branch of its own before that else, or its value
        // would be taken as the program's command.
        static const char* const kValued[] = {"--method",   "--config",   "--nrfile",  "--output",
                                              "--run",      "--function", "--formula", "--program",
                                              "--instance", "--dim"};
        const ValuedOption option = ReadValuedOption(arguments, i, kValued);
        const std::string& name = option.name;
        const std::string* const value = &option.value;
        if (name == "--method")
            command.method = MethodNamed(*value);
        else if (name == "--config")
            command.config = *value;
        else if (name == "--nrfile")
            command.nrfile = *value;
        else if (name == "--run")
            command.run = WholeNumber(name, *value, 0);
        else if (name == "--instance")
            command.function.instance = WholeNumber(name, *value, 1);
        else if (name == "--dim")
            command.dimension = WholeNumber(name, *value, 1);
        else if (name == "--output")
            command.output = *value;
        else if (name == "--function")
            command.function.name = *value;
        else if (name == "--formula")
            command.function.formula = *value;
        else
            command.function.program = *value;
    }
    ChooseFunction(command.function);
    // Evaluation only computes f(x), so a method beside it would be silently ignored; it is
    // refused instead.
    if (command.evaluate && command.method)
        throw UsageError(TrTool("--evaluate nepaleidžia jokio metodo"));
    // Help, the listing and evaluation work without a method. RunBatchTool relies on this test
    // when it dereferences command.method. A wrong method name beside --help still fails, because
    // MethodNamed throws inside the loop, before help is considered.
    if (!command.help && !command.listFunctions && !command.evaluate && !command.method)
        throw UsageError(TrTool("--method būtinas"));
    return command;
}

// The run's message boxes as "message: TEXT" lines; the run goes on as if OK were pressed.
class StderrPresenter : public MessagePresenter {
public:
    // bar may be null, for a run without a progress bar. The stream and the bar are only referred
    // to, so both must outlive the presenter.
    StderrPresenter(std::ostream& err, ProgressBar* bar) : err_(err), bar_(bar) {}
    void Show(const MessageBox& box) override
    {
        // The bar is drawn on the same stream; without this the message would continue the bar's
        // line.
        if (bar_)
            bar_->Clear();
        // Flushed at once, so that the message is seen while the run goes on.
        err_ << TrTool("pranešimas: ") << box.text << '\n' << std::flush;
    }

private:
    std::ostream& err_;
    ProgressBar* bar_;
};

// Existing files are compared by device and inode, so links and different spellings of one file
// match. If either file cannot be examined, as with an output not yet made, the resolved paths are
// compared instead. A path that cannot be resolved counts as a different file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, where the strict form would
    // report an error.
    const auto resolvedA = std::filesystem::weakly_canonical(a, error);
    if (error)
        return false;
    const auto resolvedB = std::filesystem::weakly_canonical(b, error);
    return !error && resolvedA == resolvedB;
}

// An input the run must not overwrite with its output.
void RefuseOutputOverInput(const BatchCommand& command, const std::filesystem::path& config,
                           const std::filesystem::path& nrfile)
{
    // Without --output the trials go to standard output and no file is replaced.
    if (!command.output)
        return;
    // Both paths arrive with their defaults filled in, so an output over the usual settings or
    // sequence file is refused as well, not only over one named on the command line.
    if (SameFile(*command.output, config))
        throw UsageError(TrTool("--output ir --config nurodo tą patį failą"));
    if (SameFile(*command.output, nrfile))
        throw UsageError(TrTool("--output ir --nrfile nurodo tą patį failą"));
}

// The files a program command may run: each word as a path (a script), and its first word as the
// shell finds it on PATH.
std::vector<std::filesystem::path> ProgramFiles(const std::string& command)
{
    std::vector<std::filesystem::path> files;
    std::size_t at = 0;
    while ((at = command.find_first_not_of(" \t", at)) != std::string::npos) {
        // For the last word the search finds no blank and gives npos; min turns that into the
        // text's size. In "sh a.sh" the words span 0 to 2 and 3 to 7.
        const std::size_t end = std::min(command.find_first_of(" \t", at), command.size());
        std::string word = command.substr(at, end - at);
        // Quotes are taken off only as a matching pair round the word. The size test keeps a
        // single quote character from being counted as both ends of a pair.
        if (word.size() >= 2 && (word.front() == '\'' || word.front() == '"') &&
            word.back() == word.front())
            word = word.substr(1, word.size() - 2);
        if (!word.empty())
            files.emplace_back(word);
        at = end;
    }
    // A first word with a slash is already a path, and the shell does not search PATH for it. For
    // "sort" with PATH /bin:/usr/bin this adds /bin/sort and /usr/bin/sort. The additions go to
    // the end, so files.front() stays the bare word throughout the loop.
    if (!files.empty() && files.front().string().find('/') == std::string::npos)
        if (const char* path = std::getenv("PATH"))
            for (std::string_view folders = path; !folders.empty();) {
                const std::size_t colon = std::min(folders.find(':'), folders.size());
                if (colon > 0)
                    files.push_back(std::filesystem::path(folders.substr(0, colon)) / files.front());
                // The step covers the folder and its colon. The last folder has no colon, and
                // removing more than the view holds would be undefined, hence the limit.
                folders.remove_prefix(std::min(colon + 1, folders.size()));
            }
    return files;
}

// An output that would replace the program the run starts.
void RefuseOutputOverProgram(const BatchCommand& command, const ConfigFile& config)
{
    if (!command.output)
        return;
    // The command may come from --program or from the settings, so the check needs the combination
    // of both, the override included.
    const FunctionSettings function = ReadFunctionSettings(config, command.function);
    if (function.name != kProgramName)
        return;
    // One match among the candidates is enough to refuse. The message names the option or the
    // settings, depending on which supplied the command.
    for (const std::filesystem::path& file : ProgramFiles(function.program))
        if (SameFile(*command.output, file))
            throw UsageError(command.function.program
                                 ? TrTool("--output ir --program nurodo tą patį failą")
                                 : TrTool("--output ir nustatymų FP komanda nurodo tą patį failą"));
}


// A line of --evaluate: numbers separated by blanks or commas, a period before the decimals.
std::optional<std::vector<double>> PointOfLine(const std::string& line)
{
    // A line of separators alone gives an empty point rather than nullopt, so for a positive N the
    // caller reports a wrong count, not an unreadable line.
    std::vector<double> x;
    const char* p = line.data();
    const char* const end = p + line.size();
    // The carriage return is among the separators so that lines ended by CR LF read like others.
    // Separators in a row count as one: "1, 2" holds two numbers.
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    while (p != end) {
        if (separator(*p)) {
            ++p;
            continue;
        }
        const char* token = p;
        while (p != end && !separator(*p))
            ++p;
        double value = 0;
        const auto [stop, error] = std::from_chars(token, p, value);
        // The number must fill the whole token: "1.5x" parses as 1.5 but stops at the x, so the
        // line is refused. A leading plus sign and a value beyond the range of double are refused
        // too. from_chars ignores the locale, so the decimal sign is a period everywhere.
        if (error != std::errc() || stop != p)
            return std::nullopt;
        x.push_back(value);
    }
    return x;
}

// f(x) of every point on the input, one a line, in the shortest text that reads back the same.
int EvaluatePoints(const BatchCommand& command, const BatchEnvironment& environment,
                   std::ostream& out, std::ostream& err)
{
    std::unique_ptr<RunObjective> objective;
    int N = 0;
    try {
        const ConfigFile config = ReadToolSettings(command.config.value_or(environment.config),
                                                   command.config.has_value(),
                                                   environment.decimalSeparator);
        const FunctionSettings function = ReadFunctionSettings(config, command.function);
        // When the function is left to the methods there is none to evaluate here, which is
        // reported as wrong usage.
        if (function.MethodsOwn()) {
            err << TrTool("sodrava-batch: --evaluate reikia funkcijos: --function, --formula, "
                          "--program arba nustatymų F\n");
            return 2;
        }
        // --dim wins over the settings' N. Every input line must then hold exactly this many
        // numbers.
        N = command.dimension.value_or(config.ReadInteger("N", 3));
        objective = MakeRunObjective(function, N);
        std::string line;
        // Without an input the loop does not run, and the tool succeeds with no output. number
        // counts from 1 and serves the error messages.
        for (int number = 1; environment.input && std::getline(*environment.input, line);
             ++number) {
            const std::optional<std::vector<double>> x = PointOfLine(line);
            if (!x) {
                err << Format(TrTool("sodrava-batch: eilutė %1: ne skaičių sąrašas\n"), number);
                return 2;
            }
            // Checked before the evaluation because Value receives a bare pointer and cannot tell
            // how many numbers stand behind it.
            if (static_cast<int>(x->size()) != N) {
                err << Format(TrTool("sodrava-batch: eilutė %1: skaičių %2, o N yra %3\n"), number,
                              x->size(), N);
                return 2;
            }
            // Written as soon as it is known, so the values of earlier lines are already on out
            // when a later line is refused.
            out << ShortestText(objective->Value(x->data())) << '\n';
        }
        // The stream may hold text back; flushing here lets a failed write turn into exit code 1
        // instead of passing unnoticed.
        if (!out.flush())
            throw Error(TrTool("Nepavyko įrašyti į standartinę išvestį"));
    } catch (const std::exception& error) {
        err << TrTool("klaida: ") << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// The method names are filled in from the method table, so the help follows the table without a
// change here.
std::string BatchUsage()
{
    return Format(
        TrTool("Naudojimas: sodrava-batch --method %1 [--config FAILAS] [--nrfile FAILAS]\n"
               "                     [--function VARDAS | --formula TEKSTAS | --program KOMANDA]\n"
               "                     [--instance I] [--dim N] [--run R] [--output FAILAS] [--quiet]\n"
               "       sodrava-batch --evaluate [--config FAILAS] [--function VARDAS | --formula TEKSTAS |\n"
               "                     --program KOMANDA] [--instance I] [--dim N]\n"
               "       sodrava-batch --list-functions [--config FAILAS]\n"
               "Paleidžia vieną paieškos metodą taip, kaip darbalaukio programa, tik be langų, ir\n"
               "išveda kiekvieną bandymą kaip CSV (trial,value,x1,...,xN).\n"
               "  --method VARDAS    paieškos metodas\n"
               "  --config FAILAS    nustatymai (numatyta: bkonfig.ini įprastoje vietoje)\n"
               "  --nrfile FAILAS    sekų duomenys (numatyta: nrfile.txt šalia programos)\n"
               "  --run R            paleidimo numeris (numatyta: nustatymų raktas R, kitaip 0)\n"
               "  --function VARDAS  minimizuojama funkcija vietoj nustatymų (F): --list-functions\n"
               "                     vardas, formula arba program\n"
               "  --formula TEKSTAS  minimizuoti šią x1..xN formulę\n"
               "  --program KOMANDA  minimizuoti tai, ką atsako ši programa, po eilutę bandymui\n"
               "  --instance I       BBOB funkcijos egzempliorius vietoj nustatymų (FI)\n"
               "  --dim N            N kintamųjų vietoj nustatymų N; katalogo funkcijos sritis\n"
               "                     tada pakeičia nustatymų sritį\n"
               "  --evaluate         be paleidimo: skaityti taškus iš standartinės įvesties, po\n"
               "                     vieną eilutėje, N skaičių, atskirtų tarpais ar kableliais, ir\n"
               "                     išvesti kiekvieno f(x), po vieną eilutėje\n"
               "  --list-functions   išvardyti katalogą: NAME, DIM, LOWER, UPPER, FSTAR, TITLE\n"
               "  --output FAILAS    rašyti CSV į FAILĄ vietoj standartinės išvesties\n"
               "  --quiet            be eigos juostos\n"
               "  --help             parodyti šį tekstą\n"
               "Paleidimo pranešimai, geriausias bandymas ir klaidos rašomi į standartinę klaidų\n"
               "išvestį. Ctrl+C (SIGINT) sustabdo paleidimą po vykdomo bandymo ir įrašo atliktus\n"
               "bandymus. Išėjimo kodas: 0 baigta, 1 paleidimo klaida, 2 netinkamas naudojimas\n"
               "(taip pat neperskaitomas --evaluate taškas), 130 sustabdyta.\n"),
        BatchMethodNames());
}

void WriteFunctionList(std::ostream& out, int N, int instance)
{
    // Joins one side of the box, chosen by the member pointer, so one lambda serves both columns.
    // A box of one interval gives a single number without a comma.
    const auto coordinates = [](const CatalogueFunction& f, double Interval::*bound) {
        std::string text;
        for (std::size_t i = 0; i < f.box.size(); ++i)
            text += (i ? "," : "") + ShortestText(f.box[i].*bound);
        return text;
    };
    for (const CatalogueFunction& f : Catalogue()) {
        char fStar[32];
        // Seventeen significant digits identify a double exactly. The longest such text, with
        // sign, period and a three-digit exponent, has 24 characters and fits the array.
        std::snprintf(fStar, sizeof fStar, "%.17g", f.FStar(N, instance));
        out << f.name << '\t' << f.DimensionText() << '\t' << coordinates(f, &Interval::lower)
            << '\t' << coordinates(f, &Interval::upper) << '\t' << fStar << '\t' << f.title
            << '\n';
    }
}

void WriteTraceCsv(const SearchTrace& trace, const std::function<void(std::string_view)>& write,
                   const StopRequest* cancel)
{
    std::string heading = "trial,value";
    for (int k = 1; k <= trace.N; ++k)
        heading += ",x" + std::to_string(k);
    heading += '\n';
    // Every number goes straight into one buffer, handed on whenever it holds a chunk.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    // The most one row can take: the trial number, the value and N coordinates, each followed by a
    // comma or the newline. For N = 3 that is five numbers with five separators.
    const std::size_t rowMost = (std::size_t(trace.N) + 2) * (kShortestTextSize + 1);
    // A row starts either right after the heading or with less than a chunk in the buffer. Room
    // for heading, chunk and one row together therefore always suffices, and the loop can write
    // without checking bounds; a change to the row's layout must keep rowMost in step.
    std::vector<char> buffer(heading.size() + kChunk + rowMost);
    char* const begin = buffer.data();
    char* at = std::copy(heading.begin(), heading.end(), begin);
    for (int j = 0; j < trace.TrialCount; ++j) {
        // Asked once a row, so a long trace can be given up quickly. The exception keeps
        // RunBatchTool from reaching Commit.
        if (cancel && cancel->Requested())
            throw Error(TrTool("baigta signalu"));
        // to_chars writes no terminator; the returned end is where the comma goes.
        at = std::to_chars(at, at + kShortestTextSize, j).ptr;
        *at++ = ',';
        at = WriteShortestText(at, trace.Values[j]);
        for (int k = 0; k < trace.N; ++k) {
            *at++ = ',';
            at = WriteShortestText(at, trace.Points[j][k]);
        }
        *at++ = '\n';
        // Tested only between rows, so a piece may exceed the chunk by part of a row but does not
        // split one.
        if (std::size_t(at - begin) >= kChunk) {
            write(std::string_view(begin, std::size_t(at - begin)));
            at = begin;
        }
    }
    // Hands on what is left: the heading alone when there are no trials, or nothing when the last
    // row has just completed a chunk.
    write(std::string_view(begin, std::size_t(at - begin)));
}

// Cannot be cancelled, as it passes no stop request. A failed write only marks the stream, and the
// caller has to check it, as RunBatchTool does by flushing.
void WriteTraceCsv(std::ostream& out, const SearchTrace& trace)
{
    WriteTraceCsv(trace, [&](std::string_view bytes) { out.write(bytes.data(), std::streamsize(bytes.size())); });
}

int RunBatchTool(const std::vector<std::string>& arguments, const BatchEnvironment& environment,
                 std::ostream& out, std::ostream& err)
{
    BatchCommand command;
    try {
        command = ParseArguments(arguments);
    } catch (const UsageError& error) {
        err << "sodrava-batch: " << error.what() << '\n' << BatchUsage();
        return 2;
    }
    // Among several such flags the first one tested wins: help, then the listing, then evaluation.
    // Listing and help ignore a method given beside them.
    if (command.help) {
        out << BatchUsage();
        return 0;
    }
    if (command.listFunctions) {
        try {
            const ConfigFile config = ReadToolSettings(command.config.value_or(environment.config),
                                                       command.config.has_value(),
                                                       environment.decimalSeparator);
            // For the instance --instance comes first, then the settings' FI, then 1; for the
            // dimension --dim comes before the settings' N.
            WriteFunctionList(out, command.dimension.value_or(config.ReadInteger("N", 3)),
                              command.function.instance.value_or(
                                  config.ReadWholeNumber("FI").value_or(1)));
        } catch (const std::exception& error) {
            err << TrTool("klaida: ") << error.what() << '\n';
            return 1;
        }
        return 0;
    }
    if (command.evaluate)
        return EvaluatePoints(command, environment, out, err);

    // A bar makes sense only where it can be redrawn, so it is left out when err is not a terminal
    // or --quiet was given. It is declared before the view and the presenter, which keep pointers
    // to it.
    std::optional<ProgressBar> bar;
    if (environment.stderrIsTerminal && !command.quiet)
        bar.emplace(err, std::chrono::milliseconds(500), std::chrono::milliseconds(100));
    ProgressBar* const barPointer = bar ? &*bar : nullptr;

    const std::filesystem::path configPath = command.config.value_or(environment.config);
    const std::filesystem::path nrfile = command.nrfile.value_or(environment.nrfile);
    try {
        // Done before anything is opened, since committing the output would replace the very file
        // that the run reads.
        RefuseOutputOverInput(command, configPath, nrfile);
    } catch (const UsageError& error) {
        err << "sodrava-batch: " << error.what() << '\n' << BatchUsage();
        return 2;
    }

    // Declared outside the try block because it is committed after the run. While it is
    // uncommitted, a return leaves an earlier output in place.
    std::optional<FileReplacement> file;
    SearchTrace trace;
    MainFields fields;
    HeadlessView view(trace, fields, barPointer);
    // The run's program ends after its last message: a time-out is said when it happens. It
    // waits with the view and the trace, so it goes before them.
    std::unique_ptr<RunObjective> program;
    // The first error's text. Once set, it prevents the commit and leads to exit code 1; later
    // steps do not overwrite it.
    std::optional<std::string> failure;
    bool outputRefused = false;  // its own message names it
    try {
        const ConfigFile config =
            ReadToolSettings(configPath, command.config.has_value(), environment.decimalSeparator);
        // Has to follow the reading of the settings, which may hold the program's command, and
        // precede the opening of the output.
        RefuseOutputOverProgram(command, config);
        // Made before the run, so that a place that cannot be written is known at once; a pipe
        // waits for its reader as with a shell's redirection.
        if (command.output) {
            try {
                // The callback is asked while a pipe waits for its reader. A stop request then
                // ends the wait, and the tool returns 130 without having started the run.
                file.emplace(*command.output, true, [&environment] {
                    return environment.stop && environment.stop->Requested();
                });
            } catch (const StoppedWaitingError& error) {
                err << error.what() << '\n';
                return kStoppedExit;
            } catch (const WriteError&) {
                // Rethrown so that the general handler below records the text; the flag only
                // suppresses the extra line about the file's state.
                outputRefused = true;
                throw;
            }
        }
        // Written before StartRun, so no started bar has to be cleared first.
        for (const std::string& warning : RunSettingsWarnings(config))
            err << TrTool("įspėjimas: ") << warning << '\n';
        StderrPresenter presenter(err, barPointer);
        RunContext context{trace, view, config, nrfile, environment.objective, environment.stop,
                           command.function};
        context.messages = &presenter;
        context.run = command.run;
        context.dimension = command.dimension;
        context.keepObjective = &program;
        StartRun(*command.method, context, fields);
    } catch (const UsageError& error) {
        err << "sodrava-batch: " << error.what() << '\n' << BatchUsage();
        return 2;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Removes the bar before the result or an error is written to the same stream.
    if (barPointer)
        barPointer->Clear();
    // An abandoned run may return normally with its trials so far. Treating it as a failure keeps
    // it from replacing the file.
    const bool abandoned = environment.abandon && environment.abandon->Requested();
    if (abandoned && !failure)
        failure = TrTool("baigta signalu");

    // The two destinations differ after a failure: a file is left alone, while standard output
    // still receives the trials made, provided that the run had begun and was not abandoned.
    if (command.output) {
        // Only a run that finished replaces the file, so a failed one keeps the earlier results.
        if (!failure) {
            try {
                // The abandon request is passed on, so a signal that arrives during the writing
                // still prevents the commit.
                WriteTraceCsv(trace, [&](std::string_view bytes) { file->Write(bytes); },
                              environment.abandon);
                // Must come last: any exception before it leaves the previous file as it was.
                file->Commit();
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        if (failure) {
            // Dropped before the path is examined, so that the message describes what is left on
            // disk.
            file.reset();
            err << TrTool("klaida: ") << *failure << '\n';
            if (outputRefused)
                return 1;
            // With an error code exists does not throw; a path that cannot be examined counts as
            // missing.
            std::error_code missing;
            err << Format(std::filesystem::exists(*command.output, missing)
                              ? TrTool("sodrava-batch: %1 paliktas toks, koks buvo\n")
                              : TrTool("sodrava-batch: %1 neįrašytas\n"),
                          EscapedText(command.output->string()));
            return 1;
        }
    } else if (view.Began() && !abandoned) {
        // On standard output a run leaves the trials it recorded, as its window would.
        WriteTraceCsv(out, trace);
        // A failure of the run itself is kept in preference to one of the output.
        if (!out.flush() && !failure)
            failure = TrTool("Nepavyko įrašyti į standartinę išvestį");
    }
    if (failure) {
        err << TrTool("klaida: ") << *failure << '\n';
        return 1;
    }
    // A method shows a best only below its start value 1.796E16; trials above it have a best all
    // the same, the lowest (the earliest of equal ones).
    const int best = trace.BestTrial >= 0 || trace.TrialCount == 0
                         ? trace.BestTrial
                         : static_cast<int>(std::min_element(trace.Values.begin(),
                                                             trace.Values.begin() + trace.TrialCount) -
                                            trace.Values.begin());
    if (best >= 0)
        err << TrTool("geriausias: ") << best << ' ' << ShortestText(trace.Values[best]) << '\n';
    // Reached only without a failure, so exit code 1 takes precedence over 130. The trials and the
    // best one have been written by now.
    if (trace.Stopped) {
        // Lithuanian has three plural forms, here for counts such as 1, 2 and 10; the last two
        // happen to be spelled alike.
        err << Format(TrToolN(trace.TrialCount, "sustabdyta: po %1 bandymo\n",
                              "sustabdyta: po %1 bandymų\n", "sustabdyta: po %1 bandymų\n"),
                      trace.TrialCount);
        return kStoppedExit;
    }
    return 0;
}

}  // namespace sodrava
