// The least a full-screen typing program can do, as the floor the others are measured
// against: one write of a whole 80x25 page at the start, then for every key one poll, one
// read and one write of 80 bytes, in raw mode. It ends at Ctrl+C or when its input ends.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>

namespace {

constexpr int columns = 80;
constexpr int rows = 25;
constexpr char ctrlC = 3;

std::string firstPage() {
    std::string page = "\x1b[H\x1b[2J";
    for (int row = 0; row < rows; ++row) page += std::string(columns, row == 0 ? '=' : '.');
    return page;
}

}  // namespace

int main() {
    termios saved{};
    if (::tcgetattr(0, &saved) != 0) return 1;
    termios raw = saved;
    ::cfmakeraw(&raw);
    ::tcsetattr(0, TCSAFLUSH, &raw);

    std::string page = firstPage();
    (void)!::write(1, page.data(), page.size());
    // The answer rewrites one row, so each key costs the same whatever it is.
    std::array<char, columns> line;
    line.fill('-');
    line[0] = '\r';
    for (;;) {
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, -1) < 0) break;
        char keys[64];
        ssize_t n = ::read(0, keys, sizeof keys);
        if (n <= 0 || keys[0] == ctrlC) break;
        line[1] = keys[0];
        (void)!::write(1, line.data(), line.size());
    }
    ::tcsetattr(0, TCSAFLUSH, &saved);
}
