/*
 * Compresses an image to JPEG in memory through libjpeg. EncodeJpeg converts the pixels and calls
 * Compress, which drives the library; output leaves through the Destination callbacks, and a
 * library error travels by longjmp back to Compress and becomes an Error exception.
 */
#include "results/window/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "numerics/Errors.h"

namespace sodrava {

namespace {

constexpr int kQuality = 90;

// libjpeg reports errors by calling error_exit, which must not return; it jumps back into
// Compress, whose frame holds nothing with a destructor.
struct ErrorManager {
    // Must stay the first member: OnError casts the library's pointer to base back to the whole
    // ErrorManager. Destination relies on the same layout.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Collects the compressed bytes in chunks; an allocation failure becomes libjpeg's own error.
struct Destination {
    jpeg_destination_mgr base;
    std::string* out;
    JOCTET chunk[16384];

    // Exceptions are stopped here because they must not pass through libjpeg's C frames; the
    // callers raise the library error after the handler has ended.
    bool Append(std::size_t count) noexcept
    {
        try {
            out->append(reinterpret_cast<const char*>(chunk), count);
            return true;
        } catch (...) {
            return false;
        }
    }
};

void StartChunk(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->base.next_output_byte = destination->chunk;
    destination->base.free_in_buffer = sizeof destination->chunk;
}

boolean FlushChunk(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    // libjpeg calls this when the buffer is full, so the whole chunk is written without consulting
    // free_in_buffer.
    if (!destination->Append(sizeof destination->chunk))
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    StartChunk(info);
    return TRUE;
}

void FinishChunks(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    // The last chunk is usually partial: with 16000 of 16384 bytes free, 384 are appended.
    if (!destination->Append(sizeof destination->chunk - destination->base.free_in_buffer))
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
}

// False with libjpeg's message when the library fails.
bool Compress(const QImage& rgb, std::string& out, char* message)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    Destination destination{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    destination.base.init_destination = StartChunk;
    destination.base.empty_output_buffer = FlushChunk;
    destination.base.term_destination = FinishChunks;
    destination.out = &out;
    // Set before the first library call that can fail. Since info starts zeroed, destroying it is
    // valid even if creation did not finish.
    if (setjmp(errors.jump)) {
        std::memcpy(message, errors.message, sizeof errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }

    jpeg_create_compress(&info);
    // Assigned after jpeg_create_compress, which clears the structure except for a few fields such
    // as err.
    info.dest = &destination.base;
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so the colour space has to be set first; the quality call then adjusts
    // the tables set up here.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::string EncodeJpeg(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::string out;
    // Compress copies a full JMSG_LENGTH_MAX bytes into this buffer on failure, so it must not be
    // shorter.
    char message[JMSG_LENGTH_MAX] = {};
    if (!Compress(rgb, out, message))
        throw Error(message);
    return out;
}

}  // namespace sodrava
