/*
 * Tests exporting a chart to BMP and JPEG files, from the save prompt to the bytes on disk and the
 * message shown afterwards. The fixture holds a visible chart, a temporary folder, a scripted
 * prompt and a message recorder; a test sets the prompt's answer, calls ExportChart, then inspects
 * folder and messages. BMP headers are read by hand, while JPEG files are walked by segment and
 * also decoded with libjpeg. Failures are provoked by a file size limit, awkward targets or
 * replaced file steps. The last tests go through the real dialog, where the answer has to be
 * scheduled before the export opens it.
 */
#include "results/window/ChartExport.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QFileDialog>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gui/GuiSupport.h"
#include "numerics/Errors.h"
#include "params/AtomicFile.h"
#include "results/window/BmpWriter.h"
#include "results/window/JpegWriter.h"
#include "results/window/SaveDialog.h"
#include "results/window/isved.h"
#include "support/FailingFileSteps.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// Answers the save dialog with a fixed name and remembers what it was asked.
class FakePrompt : public SaveFilePrompt {
public:
    // Empty means the user cancelled, which is also how each test starts until it sets a name.
    std::optional<QString> answer;
    QString extension;
    QStringList filters;
    int calls = 0;

    std::optional<QString> Execute(const QString& defaultExtension,
                                   const QStringList& shownFilters) override
    {
        ++calls;
        extension = defaultExtension;
        filters = shownFilters;
        return answer;
    }
};

// Little-endian, as BMP stores its numbers. The casts to unsigned char keep a byte of 0x80 or more
// from being sign-extended over the other one. The caller makes sure that at + 1 is inside the
// string.
unsigned Read16(const std::string& bytes, std::size_t at)
{
    return unsigned(static_cast<unsigned char>(bytes[at])) |
           unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// The shift binds tighter than the bitwise or, so the upper half moves up before joining the lower
// one. Bytes 0B 01 00 00 give 0x010B, or 267.
unsigned Read32(const std::string& bytes, std::size_t at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// What libjpeg reads back from a file.
struct DecodedJpeg {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    // These start as the opposite of what the quality test expects, so a value that was never
    // filled in cannot pass for a good one.
    bool progressive = true, jfif = false;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    int lumaSamplingH = 0, lumaSamplingV = 0;
    unsigned lumaQuant[64] = {}, chromaQuant[64] = {};
    std::vector<unsigned char> rgb;
};

// The error manager has to stay the first member: libjpeg only knows a pointer to it, and
// JumpOnError casts that pointer back to the whole struct to reach the jump buffer.
struct JumpingErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process. Jumping
// out turns a bad file into an ordinary failed result.
[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// The frame holds only trivially destructible objects besides the result filled through a
// pointer, so jumping back here is sound.
bool DecodeInto(const std::string* bytes, DecodedJpeg* out)
{
    jpeg_decompress_struct info{};
    JumpingErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    // setjmp returns 0 when first called and 1 when JumpOnError comes back here. It has to run
    // before the first decoder call that can report an error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The source manager reads straight from this memory without copying it, so the string has to
    // outlive the whole decode.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes->data()),
                 static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(&info, TRUE);
    out->width = int(info.image_width);
    out->height = int(info.image_height);
    out->components = info.num_components;
    out->progressive = info.progressive_mode;
    out->jfif = info.saw_JFIF_marker;
    out->colorSpace = info.jpeg_color_space;
    out->lumaSamplingH = info.comp_info[0].h_samp_factor;
    out->lumaSamplingV = info.comp_info[0].v_samp_factor;
    for (int k = 0; k < 64; ++k) {
        // quantval is in natural row order, not the zigzag order of the file, so it can be
        // compared with tables written out row by row.
        out->lumaQuant[k] = info.quant_tbl_ptrs[0]->quantval[k];
        out->chromaQuant[k] = info.quant_tbl_ptrs[1]->quantval[k];
    }
    // Reading the header sets a default output colour space, and starting the decompression fixes
    // the choice, so the override belongs between the two.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->rgb.resize(std::size_t(out->width) * std::size_t(out->height) * 3);
    while (info.output_scanline < info.output_height) {
        // Each row is decoded directly into its place in the buffer. output_scanline is the index
        // of the next row, and the library advances it, which also ends the loop.
        JSAMPROW row = out->rgb.data() + std::size_t(info.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// After a failure ok is false, but fields read before the error may already be filled, so callers
// look at ok first.
DecodedJpeg Decode(const std::string& bytes)
{
    DecodedJpeg decoded;
    decoded.ok = DecodeInto(&bytes, &decoded);
    return decoded;
}

// The marker segments before the scan data: (marker, offset of its payload).
std::vector<std::pair<int, std::size_t>> JpegSegments(const std::string& bytes)
{
    std::vector<std::pair<int, std::size_t>> segments;
    // Skips the two bytes of the start-of-image marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(bytes[at + 1]);
        segments.emplace_back(marker, at + 4);
        // Compressed data follows the start-of-scan segment and cannot be walked by lengths. The
        // scan segment itself is still listed.
        if (marker == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the two of the marker. A segment
        // at 2 with length 16 therefore ends at 2 + 2 + 16 = 20, where the next marker begins.
        at += 2 + (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8 |
                   static_cast<unsigned char>(bytes[at + 3]));
    }
    return segments;
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Hidden entries are listed too, so a leftover temporary file would show up.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Success and failure are both announced with this kind of box; only the text differs.
MessageBox Information(const std::string& text)
{
    return {text, "Informacija", MessageButtons::Ok, MessageIcon::Information};
}

// A results-window-like host: a chart of a red line, 267 by 157, filling its window.
class ChartExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // Without margins the chart gets exactly the window's size, which the pixel offsets in the
        // tests count on.
        layout->setContentsMargins(0, 0, 0, 0);
        chart_ = new QChartView(window_.get());
        layout->addWidget(chart_);
        auto* series = new QLineSeries;
        series->setColor(Qt::red);
        // The heights are a zigzag from -3.5 to 6.5: the remainders run 0, 4, 8, 1, 5 and so on.
        for (int i = 0; i < 20; ++i)
            series->append(i, (i * 37 % 11) - 3.5);
        chart_->chart()->addSeries(series);
        // The axes are derived from the series already in the chart, so this comes after
        // addSeries.
        chart_->chart()->createDefaultAxes();
        chart_->chart()->legend()->hide();
        window_->resize(267, 157);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // The tests have 267 and 157 written into their arithmetic, so a platform that gives
        // another size stops them here.
        ASSERT_EQ(chart_->size(), QSize(267, 157));
    }

    QString Name(const std::string& file) const
    {
        return QString::fromStdString((dir_ / file).string());
    }

    test::TempDir dir_;
    test::RecordingPresenter messages_;
    FakePrompt prompt_;
    std::unique_ptr<QWidget> window_;
    // Owned by window_ through Qt's parent link; it is valid as long as the window lives.
    QChartView* chart_ = nullptr;
};

TEST_F(ChartExportTest, BmpIsA24BitPictureOfTheChartAsItPaintsItself)
{
    prompt_.answer = Name("chart.bmp");
    ExportChart(*chart_, prompt_, PictureFormat::Bmp, messages_);
    EXPECT_EQ(prompt_.extension, QStringLiteral("bmp"));
    EXPECT_EQ(prompt_.filters, QStringList{QStringLiteral("Bitmaps (*.bmp)")});
    ASSERT_EQ(messages_.boxes, std::vector<MessageBox>{Information(
                                   "Failas " + (dir_ / "chart.bmp").string() +
                                   " sėkmingai išsaugotas")});

    const std::string bmp = test::ReadFile(dir_ / "chart.bmp");
    const unsigned stride = (267 * 3 + 3) / 4 * 4;  // 801 bytes of pixels and 3 of padding
    // 804 * 157 + 54 = 126282 bytes. This is an assertion because the reads below index the string
    // without checking its length.
    ASSERT_EQ(bmp.size(), 54u + stride * 157);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Read32(bmp, 2), bmp.size());
    EXPECT_EQ(Read32(bmp, 10), 54u);   // pixels right after the headers
    EXPECT_EQ(Read32(bmp, 14), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(Read32(bmp, 18), 267u);
    EXPECT_EQ(Read32(bmp, 22), 157u);  // positive: bottom-up rows
    EXPECT_EQ(Read16(bmp, 26), 1u);
    EXPECT_EQ(Read16(bmp, 28), 24u);
    EXPECT_EQ(Read32(bmp, 30), 0u);    // BI_RGB
    EXPECT_EQ(Read32(bmp, 34), stride * 157);

    // The chart is rendered a second time and compared with the file pixel by pixel. The
    // conversion drops any alpha, which a 24-bit file cannot hold.
    const QImage expected = RenderChart(*chart_).convertToFormat(QImage::Format_RGB888);
    int redPixels = 0;
    for (int y = 0; y < 157; ++y)
        for (int x = 0; x < 267; ++x) {
            // The rows are stored bottom-up, so the top row y = 0 is the last one, at 54 + 156 *
            // 804 = 125478. Within a pixel the order is blue, green, red, hence the reversed
            // indices below.
            const std::size_t at = 54 + std::size_t(156 - y) * stride + std::size_t(x) * 3;
            const QRgb want = expected.pixel(x, y);
            ASSERT_EQ(QColor(static_cast<unsigned char>(bmp[at + 2]),
                             static_cast<unsigned char>(bmp[at + 1]),
                             static_cast<unsigned char>(bmp[at])),
                      QColor(want))
                << x << "," << y;
            // Counts clearly red pixels, since two equally blank pictures would also pass the
            // comparison above.
            redPixels += qRed(want) > 200 && qGreen(want) < 80 && qBlue(want) < 80;
        }
    EXPECT_GT(redPixels, 50);  // the series line is in the picture
    EXPECT_EQ(bmp.substr(54 + 801, 3), std::string(3, '\0'));
}

TEST_F(ChartExportTest, JpegIsABaselineJfifFileAtQuality90)
{
    prompt_.answer = Name("chart.jpg");
    ExportChart(*chart_, prompt_, PictureFormat::Jpeg, messages_);
    EXPECT_EQ(prompt_.extension, QStringLiteral("jpg"));
    EXPECT_EQ(prompt_.filters, (QStringList{QStringLiteral("All (*.jpg *.jpeg)"),
                                            QStringLiteral("JPEG Image File (*.jpg)"),
                                            QStringLiteral("JPEG Image File (*.jpeg)")}));
    ASSERT_EQ(messages_.boxes, std::vector<MessageBox>{Information(
                                   "Failas " + (dir_ / "chart.jpg").string() +
                                   " sėkmingai išsaugotas")});

    const std::string jpeg = test::ReadFile(dir_ / "chart.jpg");
    ASSERT_GT(jpeg.size(), 20u);
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(jpeg.substr(2, 2), "\xFF\xE0");
    // The explicit length keeps the closing zero byte, which is part of the identifier and would
    // otherwise end the literal.
    EXPECT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
    const auto segments = JpegSegments(jpeg);
    const auto sof0 = std::find_if(segments.begin(), segments.end(),
                                   [](const auto& s) { return s.first == 0xC0; });
    ASSERT_NE(sof0, segments.end());
    // The payload of the frame header is one byte of precision, then height and width as two
    // big-endian bytes each. A width of 267 is stored as 01 0B: 1 << 8 | 11.
    EXPECT_EQ(jpeg[sof0->second], 8);  // sample precision
    EXPECT_EQ(static_cast<unsigned char>(jpeg[sof0->second + 1]) << 8 |
                  static_cast<unsigned char>(jpeg[sof0->second + 2]),
              157);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[sof0->second + 3]) << 8 |
                  static_cast<unsigned char>(jpeg[sof0->second + 4]),
              267);
    // C1 and C2 would announce an extended sequential or a progressive frame instead of a baseline
    // one.
    for (const auto& segment : segments)
        EXPECT_TRUE(segment.first != 0xC1 && segment.first != 0xC2) << segment.first;

    const DecodedJpeg decoded = Decode(jpeg);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 267);
    EXPECT_EQ(decoded.height, 157);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_EQ(decoded.colorSpace, JCS_YCbCr);
    EXPECT_TRUE(decoded.jfif);
    EXPECT_FALSE(decoded.progressive);
    EXPECT_EQ(decoded.lumaSamplingH, 2);  // the library's default 4:2:0
    EXPECT_EQ(decoded.lumaSamplingV, 2);

    // The IJG example tables scaled to quality 90: (v * 20 + 50) / 100.
    const unsigned luma[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,
                               58, 60, 55, 14, 13, 16,  24,  40,  57, 69, 56, 14, 17,
                               22, 29, 51, 87, 80, 62,  18,  22,  37, 56, 68, 109, 103,
                               77, 24, 35, 55, 64, 81,  104, 113, 92, 49, 64, 78, 87,
                               103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Only these thirteen entries of the chroma table differ from 99; chromaAt gives their
    // row-order positions, and the rest is filled in below.
    const unsigned chromaHead[] = {17, 18, 24, 47, 18, 21, 26, 66, 24, 26, 56, 47, 66};
    const int chromaAt[] = {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 24, 25};
    // Integer division truncates after the 50 is added, which rounds to nearest: 16 becomes 370 /
    // 100 = 3 and 121 becomes 2470 / 100 = 24.
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(decoded.lumaQuant[k], (luma[k] * 20 + 50) / 100) << k;
    unsigned chroma[64];
    std::fill(std::begin(chroma), std::end(chroma), 99u);
    for (std::size_t i = 0; i < std::size(chromaAt); ++i)
        chroma[chromaAt[i]] = chromaHead[i];
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(decoded.chromaQuant[k], (chroma[k] * 20 + 50) / 100) << k;
}

TEST(JpegWriter, DecodedColoursAreCloseToTheOriginal)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            picture.setPixel(x, y, qRgb(20, 60, 230));
    const DecodedJpeg decoded = Decode(EncodeJpeg(picture));
    ASSERT_TRUE(decoded.ok);
    // Each channel may be off by 6, as JPEG is lossy. The colours meet at x = 32, a multiple of
    // the 16-pixel blocks of 4:2:0, and the sampled points lie 24 pixels from that edge, so
    // neither colour bleeds into them.
    const auto near = [&](int x, int y, int r, int g, int b) {
        const unsigned char* p = decoded.rgb.data() + (std::size_t(y) * 64 + x) * 3;
        return std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
    };
    EXPECT_TRUE(near(8, 16, 255, 0, 0));
    EXPECT_TRUE(near(56, 16, 20, 60, 230));
}

TEST(JpegWriter, AnEmptyPictureIsAnErrorNotACrash)
{
    EXPECT_THROW(EncodeJpeg(QImage()), Error);
}

TEST_F(ChartExportTest, CancellingWritesNothingAndShowsNothing)
{
    // The prompt's answer is left empty, which stands for cancelling. The call count below shows
    // that the prompt was asked both times.
    for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Jpeg}) {
        ExportChart(*chart_, prompt_, format, messages_);
    }
    EXPECT_EQ(prompt_.calls, 2);
    EXPECT_TRUE(messages_.boxes.empty());
    EXPECT_TRUE(FolderEntries(dir_.Path()).empty());
}

TEST_F(ChartExportTest, AChartWithoutPointsIsSaved)
{
    chart_->chart()->removeAllSeries();
    prompt_.answer = Name("empty.bmp");
    ExportChart(*chart_, prompt_, PictureFormat::Bmp, messages_);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(Read32(test::ReadFile(dir_ / "empty.bmp"), 18), 267u);
}

TEST_F(ChartExportTest, AfterAResizeThePictureHasTheChartsNewSize)
{
    window_->resize(400, 250);
    // Lets pending layout work reach the chart before its size is relied on.
    QCoreApplication::processEvents();
    ASSERT_EQ(chart_->size(), QSize(400, 250));
    prompt_.answer = Name("big.bmp");
    ExportChart(*chart_, prompt_, PictureFormat::Bmp, messages_);
    const std::string bmp = test::ReadFile(dir_ / "big.bmp");
    EXPECT_EQ(Read32(bmp, 18), 400u);
    EXPECT_EQ(Read32(bmp, 22), 250u);
    prompt_.answer = Name("big.jpg");
    ExportChart(*chart_, prompt_, PictureFormat::Jpeg, messages_);
    const DecodedJpeg decoded = Decode(test::ReadFile(dir_ / "big.jpg"));
    EXPECT_EQ(decoded.width, 400);
    EXPECT_EQ(decoded.height, 250);
}

TEST_F(ChartExportTest, AnExistingFileIsReplaced)
{
    test::WriteFile(dir_ / "old.bmp", "an older picture");
    prompt_.answer = Name("old.bmp");
    ExportChart(*chart_, prompt_, PictureFormat::Bmp, messages_);
    EXPECT_EQ(test::ReadFile(dir_ / "old.bmp").substr(0, 2), "BM");
    // The single entry also shows that no temporary file stayed behind.
    EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"old.bmp"});

    // Through a link the file it names is replaced and the link stays.
    std::filesystem::create_symlink("old.bmp", dir_ / "link.jpg");
    // The link's relative target is resolved in its own folder, so the JPEG data lands in old.bmp,
    // whatever that name suggests.
    prompt_.answer = Name("link.jpg");
    ExportChart(*chart_, prompt_, PictureFormat::Jpeg, messages_);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.jpg"));
    EXPECT_EQ(test::ReadFile(dir_ / "old.bmp").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(FolderEntries(dir_.Path()), (std::vector<std::string>{"link.jpg", "old.bmp"}));
}

// Files up to this size can be written while the object lives, as on a nearly full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        // Crossing the limit raises SIGXFSZ, which kills the process by default. When it is
        // ignored, the write fails with an error instead, as on a full disk. It is ignored before
        // the limit is set.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, but could not restore a lowered hard one.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit()
    {
        // Undone in reverse order, so the signal is still ignored for as long as the small limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another scope.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A failure never leaves a partial file under the name, and never replaces what stands there.
TEST_F(ChartExportTest, FailedExportLeavesNoPartialPicture)
{
    const std::string old = "the picture saved before";
    const struct {
        const char* name;
        const char* target;
        std::function<void(const std::filesystem::path&)> prepare;
        bool limitFileSize;
        // What the folder must list after the failed save; anything more would be a leftover.
        std::vector<std::string> left;
    } cases[] = {
        {"a folder that does not exist", "missing/chart.bmp", nullptr, false, {}},
        {"a full disk, no earlier file", "full.bmp", nullptr, true, {}},
        {"a full disk over an earlier picture", "kept.bmp",
         [&](const std::filesystem::path& target) { test::WriteFile(target, old); }, true,
         {"kept.bmp"}},
        {"a name that is a folder", "folder.bmp",
         [](const std::filesystem::path& target) {
             // A file inside makes the folder impossible to remove as if it were empty.
             std::filesystem::create_directory(target);
             test::WriteFile(target / "inside", "x");
         },
         false, {"folder.bmp"}},
        // A pipe stays a pipe: the picture is not renamed over it.
        {"a name that is a pipe", "pipe.bmp",
         [](const std::filesystem::path& target) { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); },
         false, {"pipe.bmp"}},
    };
    for (const auto& c : cases) {
        for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Jpeg}) {
            SCOPED_TRACE(std::string(c.name) + (format == PictureFormat::Bmp ? " bmp" : " jpg"));
            const test::TempDir folder;
            const std::filesystem::path target = folder / c.target;
            if (c.prepare)
                c.prepare(target);
            // Taken after the preparation and without following links. For a target that does not
            // exist it is not_found, which then has to hold after the export too.
            const auto kind = std::filesystem::symlink_status(target).type();
            messages_.boxes.clear();
            prompt_.answer = QString::fromStdString(target.string());
            {
                // The limit applies to the whole process, so it ends with this block, before the
                // checks. At 100 bytes the 54 bytes of BMP headers fit but the pixels do not.
                std::optional<ScopedFileSizeLimit> limit;
                if (c.limitFileSize)
                    limit.emplace(100);
                ExportChart(*chart_, prompt_, format, messages_);
            }
            EXPECT_EQ(messages_.boxes, std::vector<MessageBox>{Information(
                                           "Klaida išsaugant failą " + target.string())});
            EXPECT_EQ(FolderEntries(folder.Path()), c.left);
            EXPECT_EQ(std::filesystem::symlink_status(target).type(), kind);
            // Only a regular file is read back: opening a pipe that has no writer would block the
            // test.
            if (kind == std::filesystem::file_type::regular) {
                EXPECT_EQ(test::ReadFile(target), old);
            }
        }
    }
}

TEST_F(ChartExportTest, RefusedWriteFlushOrRenameKeepsTheEarlierPicture)
{
    using Step = test::FailingFileSteps::Step;
    const std::string old = "the picture saved before";
    const struct {
        const char* name;
        Step step;
    } steps[] = {{"write", Step::Write}, {"flush", Step::Flush}, {"rename", Step::Rename}};
    for (const auto& s : steps) {
        for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Jpeg}) {
            // An earlier picture must survive unchanged, while a new name must not appear at all.
            // With three steps and two formats this makes twelve exports, each in a folder of its
            // own.
            for (const bool earlier : {true, false}) {
                SCOPED_TRACE(std::string(s.name) +
                             (format == PictureFormat::Bmp ? " bmp" : " jpg") +
                             (earlier ? " over an earlier picture" : " of a new file"));
                const test::TempDir folder;
                const std::filesystem::path target = folder / "chart.bmp";
                if (earlier)
                    test::WriteFile(target, old);
                messages_.boxes.clear();
                prompt_.answer = QString::fromStdString(target.string());
                {
                    // Declared before the scope that uses it, so it is destroyed after it. Both
                    // end before the files are checked.
                    const test::FailingFileSteps failing(s.step);
                    const ScopedFileSteps scope(failing);
                    ExportChart(*chart_, prompt_, format, messages_);
                }
                EXPECT_EQ(messages_.boxes, std::vector<MessageBox>{Information(
                                               "Klaida išsaugant failą " + target.string())});
                EXPECT_EQ(FolderEntries(folder.Path()),
                          earlier ? std::vector<std::string>{"chart.bmp"}
                                  : std::vector<std::string>{});
                if (earlier) {
                    EXPECT_EQ(test::ReadFile(target), old);
                }
            }
        }
    }
    // With the steps restored the same save succeeds.
    prompt_.answer = Name("chart.bmp");
    messages_.boxes.clear();
    ExportChart(*chart_, prompt_, PictureFormat::Bmp, messages_);
    EXPECT_EQ(test::ReadFile(dir_ / "chart.bmp").substr(0, 2), "BM");
    EXPECT_EQ(messages_.boxes.size(), 1u);
}

// Drives the modal file dialog from inside its own event loop: checks what it offers, then types
// a name (or keeps the offered one) and accepts.
class DialogDriver {
public:
    QString offeredName;
    QStringList offeredFilters;
    QString selectedFilter;
    // Set when a question with a Yes button appeared while the name was being accepted.
    bool extraDialog = false;

    DialogDriver()
    {
        // Never lets a test hang on a dialog that was not answered.
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(10000);
        // Rejecting each open modal dialog lets its nested event loop return, so the test fails
        // instead of waiting forever.
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog was left open";
            while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                open->reject();
        });
    }

    // Call this before the code that opens the dialog. That code blocks in the dialog's own event
    // loop, and the zero timer fires from there. The name is captured by value because the lambda
    // runs after this method has returned; the driver itself has to live until then.
    void Answer(std::optional<QString> typed)
    {
        watchdog_.start();
        QTimer::singleShot(0, [this, typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            // This is the object name inside Qt's own file dialog; a native platform dialog would
            // have no such child.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "no file name box";
                QMetaObject::invokeMethod(dialog, "reject");
                return;
            }
            // Read before selectFile, which would overwrite the offered name.
            offeredName = name->text();
            offeredFilters = dialog->nameFilters();
            selectedFilter = dialog->selectedNameFilter();
            if (typed)
                dialog->selectFile(*typed);  // stands for typing the name
            // A question before replacing would open inside accept(); the guard answers it.
            QTimer guard;
            // With accept() running on this thread, the zero timer can fire only if accept()
            // starts an event loop of its own, as a message box does.
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [this, dialog] {
                auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (question && question->button(QMessageBox::Yes)) {
                    extraDialog = true;
                    question->button(QMessageBox::Yes)->click();
                }
            });
            guard.start(0);
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            // The call is direct and returns once the dialog has dealt with it.
            QMetaObject::invokeMethod(dialog, "accept");
            guard.stop();
            watchdog_.stop();
        });
    }

private:
    QTimer watchdog_;
};

TEST_F(ChartExportTest, SaveDialogKeepsTheNameAddsTheExtensionAndReplacesWithoutAsking)
{
    SaveDialog dialog(window_.get());
    DialogDriver driver;

    // Typed without an extension; the dialog is expected to add the one of the format, giving
    // chart.bmp.
    driver.Answer(Name("chart"));
    ExportChart(*chart_, dialog, PictureFormat::Bmp, messages_);
    EXPECT_EQ(driver.offeredFilters, QStringList{QStringLiteral("Bitmaps (*.bmp)")});
    EXPECT_EQ(dialog.FileName(), Name("chart.bmp"));
    EXPECT_EQ(test::ReadFile(dir_ / "chart.bmp").substr(0, 2), "BM");

    // The JPEG export offers the BMP name; keeping it writes JPEG data under it.
    driver.Answer(std::nullopt);
    ExportChart(*chart_, dialog, PictureFormat::Jpeg, messages_);
    EXPECT_EQ(driver.offeredName, QStringLiteral("chart.bmp"));
    EXPECT_EQ(driver.selectedFilter, QStringLiteral("All (*.jpg *.jpeg)"));
    EXPECT_EQ(driver.offeredFilters.size(), 3);
    EXPECT_EQ(test::ReadFile(dir_ / "chart.bmp").substr(0, 3), "\xFF\xD8\xFF");

    driver.Answer(Name("picture"));
    ExportChart(*chart_, dialog, PictureFormat::Jpeg, messages_);
    EXPECT_EQ(Decode(test::ReadFile(dir_ / "picture.jpg")).width, 267);

    // Gives anything still queued a chance to run before concluding that no question was asked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(driver.extraDialog);
    EXPECT_EQ(FolderEntries(dir_.Path()), (std::vector<std::string>{"chart.bmp", "picture.jpg"}));
    EXPECT_EQ(messages_.boxes.size(), 3u);
}

TEST_F(ChartExportTest, ResultsWindowMenuSavesTheChartAtItsSizeAfterAResize)
{
    test::RecordingErrors errors;
    TIsvedimas results(errors, messages_, ',');
    results.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results));
    results.resize(700, 500);
    QCoreApplication::processEvents();
    const QSize chartSize = results.Chart1->size();
    // Being wider than the fixture's chart, this one cannot be confused with it when the saved
    // width is compared.
    ASSERT_GT(chartSize.width(), 267);

    DialogDriver driver;
    driver.Answer(Name("window"));
    // The trigger returns after the dialog has been answered and the file written, so the file can
    // be read at once.
    results.SaugotiBMPformatu1->trigger();
    const std::string bmp = test::ReadFile(dir_ / "window.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(Read32(bmp, 18), unsigned(chartSize.width()));
    EXPECT_EQ(Read32(bmp, 22), unsigned(chartSize.height()));

    driver.Answer(std::nullopt);  // keeps "window.bmp"
    results.SaugotiJPGformatu1->trigger();
    EXPECT_EQ(driver.offeredName, QStringLiteral("window.bmp"));
    EXPECT_EQ(Decode(test::ReadFile(dir_ / "window.bmp")).width, chartSize.width());
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(messages_.boxes.size(), 2u);
}

TEST(SaveDialog, ANameWithoutAnExtensionGetsTheDefaultOne)
{
    // An extension already typed is kept, even one of another format or in capitals. A dot in a
    // folder name does not count as one: /tmp/a.b/chart still gets .jpg.
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/tmp/a/chart", "/tmp/a/chart.jpg"},
        {"/tmp/a/chart.bmp", "/tmp/a/chart.bmp"},
        {"/tmp/a.b/chart", "/tmp/a.b/chart.jpg"},
        {"/tmp/a/chart.JPEG", "/tmp/a/chart.JPEG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultExtension(QString::fromLatin1(c.typed), QStringLiteral("jpg")),
                  QString::fromLatin1(c.saved));
}

}  // namespace
}  // namespace sodrava
