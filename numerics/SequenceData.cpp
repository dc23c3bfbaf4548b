#include "numerics/SequenceData.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "numerics/Errors.h"
#include "numerics/FileHandle.h"
#include "numerics/Extended.h"

namespace sodrava {

namespace {

constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kReadError = 100;
constexpr int kInvalidNumber = 106;

constexpr std::size_t kMaxNumberLength = 64;
constexpr int kEndOfData = -1;
constexpr unsigned char kEndOfFileMark = 26;

IoError OpenError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IoError(kFileNotFound, "File not found");
    default:
        return IoError(kAccessDenied, "File access denied");
    }
}

IoError ReadError() { return IoError(kReadError, "Disk read error"); }

// Byte reader over an open file; the data ends at the end of the file or at the first mark 26.
class DataReader {
public:
    explicit DataReader(int descriptor) : descriptor_(descriptor) {}

    int Peek()
    {
        if (next_ == end_ && !ended_)
            Refill();
        if (!ended_ && static_cast<unsigned char>(buffer_[next_]) == kEndOfFileMark)
            ended_ = true;
        if (ended_)
            return kEndOfData;
        return static_cast<unsigned char>(buffer_[next_]);
    }

    void Advance() { ++next_; }

private:
    void Refill()
    {
        ssize_t count;
        do {
            count = ::read(descriptor_, buffer_, sizeof buffer_);
        } while (count < 0 && errno == EINTR);
        if (count < 0)
            throw ReadError();
        next_ = 0;
        end_ = static_cast<std::size_t>(count);
        if (count == 0)
            ended_ = true;
    }

    int descriptor_;
    char buffer_[4096];
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

bool IsSeparator(int c) { return c <= 32; }

// Decimal notation with an optional sign, a period and an optional exponent; at least one digit
// in the mantissa, and digits after an exponent letter. Sets the decimal order of magnitude of
// the first non-zero digit (saturated), which tells an overflow from an underflow.
bool IsDecimalNumber(std::string_view text, long& order)
{
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    long integerDigits = 0, leadingZeros = 0, fractionZeros = 0;
    bool nonZero = false;
    int mantissaDigits = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, ++mantissaDigits) {
        nonZero = nonZero || text[p] != '0';
        if (nonZero)
            ++integerDigits;
        else
            ++leadingZeros;
    }
    if (p < text.size() && text[p] == '.') {
        for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, ++mantissaDigits) {
            if (!nonZero && text[p] == '0')
                ++fractionZeros;
            nonZero = nonZero || text[p] != '0';
        }
    }
    if (mantissaDigits == 0)
        return false;
    long exponent = 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            negative = text[p++] == '-';
        const std::size_t first = p;
        for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
            exponent = std::min(exponent * 10 + (text[p] - '0'), 100000L);
        if (p == first)
            return false;
        if (negative)
            exponent = -exponent;
    }
    order = integerDigits > 0 ? integerDigits - 1 + exponent : exponent - fractionZeros - 1;
    return p == text.size();
}

// One number of the file: 0 past the end of the data, at most 64 characters otherwise.
double ReadNumber(DataReader& reader)
{
    while (reader.Peek() != kEndOfData && IsSeparator(reader.Peek()))
        reader.Advance();
    if (reader.Peek() == kEndOfData)
        return 0.0;

    char token[kMaxNumberLength];
    std::size_t length = 0;
    while (length < kMaxNumberLength && reader.Peek() != kEndOfData && !IsSeparator(reader.Peek())) {
        token[length++] = static_cast<char>(reader.Peek());
        reader.Advance();
    }
    const std::string_view text(token, length);
    long order = 0;
    if (!IsDecimalNumber(text, order))
        throw IoError(kInvalidNumber, "Invalid numeric input");

    // from_chars takes no plus sign.
    const std::size_t start = text[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + length, value);
    if (error == std::errc::result_out_of_range) {
        if (order > 0)
            throw IoError(kInvalidNumber, "Invalid numeric input");
        return text[0] == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != text.data() + length)
        throw IoError(kInvalidNumber, "Invalid numeric input");
    return value;
}

}  // namespace

std::filesystem::path SequenceFilePath()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the executable's path the folder is empty and the bare name is opened.
    if (error)
        return "nrfile.txt";
    return executable.parent_path() / "nrfile.txt";
}

void SequenceData::NewGeneration()
{
    // Unique across objects: a cache filled from one table never serves another at its address.
    static std::atomic<std::uint64_t> last{0};
    generation_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SequenceData::SetDirection(int row, int dimension, double value)
{
    directions_[row][dimension] = value;
    NewGeneration();
}

void LoadSequenceData(SequenceData& data, const std::filesystem::path& file)
{
    // A pipe or a device is refused as any other file that cannot be read.
    int error = 0;
    FileHandle handle = OpenRegularFile(file.c_str(), error);
    if (!handle.IsOpen())
        throw OpenError(error);
    DataReader reader(handle.Get());
    data.NewGeneration();
    // Each value is stored as soon as it is read, so a failure leaves the earlier ones in place.
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            data.directions_[r][c] = ReadNumber(reader);
    for (double& seed : data.GeneratorState)
        seed = ReadNumber(reader);
    if (!handle.Close())
        throw ReadError();
}

double UniformRandom(SequenceData& data)
{
    double* const s = data.GeneratorState;
    double x = static_cast<double>(static_cast<long double>(s[0]) + s[14]);
    if (x > 1.0)
        x = static_cast<double>(static_cast<long double>(x) - 1.0L);
    for (int k = 0; k < 14; ++k)
        s[k] = s[k + 1];
    s[14] = x;
    return x;
}

void RandomPointInBox(SequenceData& data, double* point, const double* lower, const double* upper,
                      int n)
{
    for (int k = 0; k < n; ++k) {
        const long double u = UniformRandom(data);
        point[k] = static_cast<double>((static_cast<long double>(upper[k]) - lower[k]) * u + lower[k]);
    }
}

}  // namespace sodrava
