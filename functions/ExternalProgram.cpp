/*
 * Evaluates a function by talking to a child process: each point goes out as one line of numbers
 * and one line with one number comes back. Evaluate sends and then receives under a single
 * deadline. Whenever the socket is not ready, both directions go through Waited, which either
 * returns for another try or throws on exit, stop or time limit. Every failure ends in
 * FailRunning, which builds the message and throws an ExternalProgramError with the fault and the
 * trial number. Fail ends the process before that, while FailRunning alone leaves its end to the
 * object.
 */
#include "functions/ExternalProgram.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>

#include "language/SystemErrorText.h"
#include "language/Tr.h"
#include "functions/ProgramAnswer.h"
#include "numerics/ShortestText.h"

namespace sodrava {

namespace {

using Clock = std::chrono::steady_clock;

// Counts the newline, so the longest accepted line has 4095 bytes before it.
constexpr std::size_t kAnswerSize = 4096;
constexpr std::size_t kQuotedSize = 60;
// In nanoseconds this is 1e18, below the 9.2e18 a signed 64-bit count can hold, so adding it to
// the present time does not overflow. An infinite limit is cut to it too.
constexpr double kLongestLimit = 1e9;  // seconds; beyond it a limit means none
// How long a program that closed its input or output gets to show that it exits.
constexpr std::chrono::milliseconds kExitShown{1000};

// An answer in a message: printable, at most kQuotedSize bytes, not cut inside a character.
std::string Quoted(std::string_view answer)
{
    std::string text(answer.substr(0, kQuotedSize));
    if (answer.size() > kQuotedSize) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. They go first and then the lead
        // byte, so "ė" (C4 97) cut after C4 loses that byte. A whole multibyte character at the
        // cut is dropped as well.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0)
            text.pop_back();
        text += "…";
    }
    // The cast matters: with a signed char the bytes of non-ASCII letters would be negative and
    // turn into question marks too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return InQuotes(text);
}

std::string HowItEnded(int status)
{
    if (WIFSIGNALED(status)) {
        // Gives the name without its prefix, such as "KILL", or null for a signal it does not
        // know; then the number is shown.
        const char* name = ::sigabbrev_np(WTERMSIG(status));
        return Format(Tr("nutraukta signalu %1"),
                      name ? "SIG" + std::string(name) : std::to_string(WTERMSIG(status)));
    }
    return Format(Tr("išėjo su kodu %1"), WEXITSTATUS(status));
}

// Called from the constructor's initialiser list, so a failed start leaves no object behind. The
// trial is -1 because none has been sent yet.
ProgramProcess StartProcess(const ExternalProgramSettings& settings)
{
    try {
        return ProgramProcess(settings.command, settings.collectStderr, settings.wait,
                              settings.endTimes);
    } catch (const std::system_error& error) {
        throw ExternalProgramError(
            ProgramFault::CannotStart, -1,
            Format(Tr("Išorinė programa: nepavyko paleisti komandos %1 (%2)."),
                   Quoted(settings.command), SystemErrorText(error.code().value())));
    }
}

}  // namespace

// The initialisers read settings_, since the parameter has been moved from; settings_ must
// therefore be declared before the members built from it. line_ has room for each number at its
// longest with one separator, plus a spare byte, and Evaluate writes into it without further
// checks.
ExternalProgram::ExternalProgram(ExternalProgramSettings settings)
    : settings_(std::move(settings)),
      process_(StartProcess(settings_)),
      timeLimit_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(std::min(settings_.timeLimit, kLongestLimit)))),
      line_(static_cast<std::size_t>(settings_.dimension) * (kShortestTextSize + 1) + 1),
      answer_(kAnswerSize)
{
}

double ExternalProgram::Evaluate(const double* x, int trial)
{
    // One deadline covers sending and answering together; it starts anew for each trial.
    const auto deadline = Clock::now() + timeLimit_;
    char* end = line_.data();
    for (int k = 0; k < settings_.dimension; ++k) {
        if (k > 0)
            *end++ = ' ';
        end = WriteShortestText(end, x[k]);
    }
    *end++ = '\n';
    Send(line_.data(), static_cast<std::size_t>(end - line_.data()), trial, deadline);

    // The view points into answer_, which the next Receive overwrites; the messages below copy it.
    const std::string_view line = Receive(trial, deadline);
    const ProgramAnswer answer = ParseProgramAnswer(line);
    if (answer.fault == AnswerFault::NotANumber)
        Fail(ProgramFault::NotANumber, trial,
             Format(Tr("atsakymas %1 nėra vienas skaičius"), Quoted(line)));
    if (answer.fault == AnswerFault::NotFinite)
        Fail(ProgramFault::NotFinite, trial,
             Format(Tr("atsakymas %1 nėra baigtinis skaičius"), Quoted(line)));
    // From now on an exit code of 126 or 127 is read as the program's own and not as a failed
    // start.
    answered_ = true;
    if (settings_.collectStderr)
        process_.DrainStderr();  // so that its pipe never fills and blocks it
    return answer.value;
}

void ExternalProgram::Send(const char* text, std::size_t size, int trial, Clock::time_point deadline)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed input into an error here instead of a SIGPIPE,
        // which would by default kill this process. A send may take part of the text, so the loop
        // goes on with the rest.
        const ssize_t n = ::send(process_.Input(), text, size, MSG_NOSIGNAL);
        if (n >= 0) {
            text += n;
            size -= static_cast<std::size_t>(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Waited(trial, deadline);
        } else if (errno != EINTR) {
            FailClosed(ProgramFault::ClosedInput, trial);
        }
    }
}

std::string_view ExternalProgram::Receive(int trial, Clock::time_point deadline)
{
    std::size_t size = 0;
    for (;;) {
        char* const start = answer_.data() + size;
        const ssize_t n = ::recv(process_.Output(), start, answer_.size() - size, 0);
        if (n > 0) {
            size += static_cast<std::size_t>(n);
            // Only the new bytes are searched, as earlier ones held no newline. If "1." and then
            // "5\n" arrive, size is 4 and length 3, and the line is "1.5".
            if (const void* newline = std::memchr(start, '\n', static_cast<std::size_t>(n))) {
                const auto length =
                    static_cast<std::size_t>(static_cast<const char*>(newline) - answer_.data());
                if (length + 1 != size)
                    Fail(ProgramFault::NotANumber, trial, Tr("atsakė daugiau nei viena eilute"));
                return {answer_.data(), length};
            }
            // Tested after the newline, so a line that just fills the buffer still passes. A
            // further recv with no room would return 0 and look like a closed output.
            if (size == answer_.size())
                Fail(ProgramFault::NotANumber, trial,
                     Format(Tr("atsakymo eilutė ilgesnė nei %1 baitų"), kAnswerSize));
        } else if (n == 0) {
            FailClosed(ProgramFault::ClosedOutput, trial);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Waited(trial, deadline);
        } else if (errno != EINTR) {
            FailClosed(ProgramFault::ClosedOutput, trial);
        }
    }
}

// The order sets which fault is reported: exit before stop, and stop before the time limit.
void ExternalProgram::Waited(int trial, Clock::time_point deadline)
{
    if (process_.WaitForExit(std::chrono::milliseconds(0))) {
        // Exited, though something it started holds its output open: what it wrote still counts.
        char byte;
        // MSG_PEEK leaves the byte in place for Receive to read. Once nothing is left, the next
        // wait reports the exit.
        if (::recv(process_.Output(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0)
            return;
        FailClosed(ProgramFault::ExitedEarly, trial);
    }
    if (settings_.wait.Stopped())
        Fail(ProgramFault::Stopped, trial, Tr("sustabdyta laukiant atsakymo"));
    // A shell that waits for the program keeps the output open after the program closed it.
    // Either is said at the limit; the program's end sequence follows the message, with the
    // object.
    if (Clock::now() >= deadline && process_.OutputLeftToShell())
        FailRunning(ProgramFault::ClosedOutput, trial, Tr("uždarė savo išvestį anksčiau laiko"));
    if (Clock::now() >= deadline)
        FailRunning(ProgramFault::TooSlow, trial,
             Format(Tr("neatsakė per laiko ribą %1 s"), ShortestText(settings_.timeLimit)));
}

// A closed socket can be seen before the exit is, so a short wait lets the exit status give the
// more exact reason. The given fault is used when the program is still running after it.
void ExternalProgram::FailClosed(ProgramFault fault, int trial)
{
    if (!process_.WaitForExit(kExitShown)) {
        Fail(fault, trial,
             fault == ProgramFault::ClosedInput ? Tr("uždarė savo įvestį anksčiau laiko")
                                                : Tr("uždarė savo išvestį anksčiau laiko"));
    }
    const int status = *process_.Status();
    // The shell's own codes for a command it could not find or run.
    const bool shellFailed = WIFEXITED(status) && (WEXITSTATUS(status) == 127 ||
                                                   WEXITSTATUS(status) == 126);
    // The codes mean a failed start while no answer has come; later they are reported as an early
    // exit.
    if (!answered_ && shellFailed)
        Fail(ProgramFault::CannotStart, trial,
             Format(Tr("nepavyko paleisti komandos %1 (%2, kodas %3)"), Quoted(settings_.command),
                    WEXITSTATUS(status) == 127 ? Tr("komanda nerasta")
                                               : Tr("komandos negalima vykdyti"),
                    WEXITSTATUS(status)));
    Fail(ProgramFault::ExitedEarly, trial,
         Format(Tr("baigė darbą anksčiau laiko (%1)"), HowItEnded(status)));
}

void ExternalProgram::Fail(ProgramFault fault, int trial, const std::string& what)
{
    // Ended before FailRunning drains stderr, so the last lines written on the way out can still
    // reach the message.
    process_.End();
    FailRunning(fault, trial, what);
}

// Always throws, and so does Fail. The callers depend on it: FailClosed goes on to dereference the
// exit status, which needs a process that has exited.
void ExternalProgram::FailRunning(ProgramFault fault, int trial, const std::string& what)
{
    std::string text = Format(Tr("Išorinė programa: %1 (bandymas %2)."), what, trial);
    process_.DrainStderr();
    if (settings_.collectStderr) {
        const std::string tail = StderrTail();
        if (!tail.empty())
            text += Tr("\n\nKlaidų išvestis (paskutinės eilutės):\n") + tail;
    }
    throw ExternalProgramError(fault, trial, text);
}

}  // namespace sodrava
