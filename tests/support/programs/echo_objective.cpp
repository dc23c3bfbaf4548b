// The least an external objective can be: per line of coordinates, Mig1's built-in value of the
// first three in shortest form, one read and one write per trial.
#include <charconv>
#include <cstring>
#include <unistd.h>

#include "numerics/ShortestText.h"
#include "numerics/Task.h"

namespace {

// The first three numbers of a line; the others are carried along unread.
void ReadPoint(const char* first, const char* last, double* x)
{
    for (int k = 0; k < 3; ++k) {
        while (first < last && *first == ' ')
            ++first;
        x[k] = 0.0;
        first = std::from_chars(first, last, x[k]).ptr;
    }
}

bool WriteAll(const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(1, text, size);
        if (n <= 0)
            return false;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main()
{
    static char input[1 << 20];
    std::size_t have = 0;
    for (;;) {
        const ssize_t n = ::read(0, input + have, sizeof input - have);
        if (n <= 0)
            return 0;
        have += static_cast<std::size_t>(n);
        char* line = input;
        while (char* newline = static_cast<char*>(std::memchr(line, '\n', input + have - line))) {
            double x[3];
            ReadPoint(line, newline, x);
            char answer[sodrava::kShortestTextSize + 1];
            char* end = sodrava::WriteShortestText(answer, sodrava::Mig1Objective(x));
            *end++ = '\n';
            if (!WriteAll(answer, static_cast<std::size_t>(end - answer)))
                return 1;
            line = newline + 1;
        }
        have = static_cast<std::size_t>(input + have - line);
        std::memmove(input, line, have);
        if (have == sizeof input)
            return 1;
    }
}
