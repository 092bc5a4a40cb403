// The yardstick of a pulse's instructions: one copy of the 353 x 401 frame
// into a window's content of 376 x 476 at (20, 50), row by row, as a whole
// frame is drawn into a view. bench/pulsecost.sh counts the instructions of
// copyframe under callgrind.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int frame_width = 353;
constexpr int frame_height = 401;
constexpr int content_width = 376;
constexpr int content_height = 476;
constexpr int copies = 10;

[[gnu::noinline]] void copyframe(const std::uint32_t* frame, std::uint32_t* content)
{
    for (int y = 0; y < frame_height; ++y)
        std::memcpy(content + (y + 50) * content_width + 20, frame + y * frame_width, frame_width * sizeof *frame);
}

}

int main()
{
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(frame_width) * frame_height);
    std::vector<std::uint32_t> content(static_cast<std::size_t>(content_width) * content_height);
    for (int i = 0; i < copies; ++i) {
        frame[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        copyframe(frame.data(), content.data());
    }
    // The copies' result is used, so none of them can be left out.
    std::printf("%d copies, last pixel %u\n", copies, content[50 * content_width + 20]);
    return 0;
}
