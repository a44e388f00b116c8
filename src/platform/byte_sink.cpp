#include "platform/byte_sink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "dos/key_path.h"
#include "dos/program_end.h"

namespace tasto {

TASTO_KEY_PATH void ByteSink::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        ssize_t n = ::write(descriptor_, pending_.data() + done, pending_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd writable{descriptor_, POLLOUT, 0};
            ::poll(&writable, 1, -1);
        } else {
            pending_.clear();
            failWithError(n < 0 ? errno : EIO, "cannot write to the terminal");
        }
    }
    pending_.clear();
}

}  // namespace tasto
