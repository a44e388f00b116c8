#include "journal/short_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace tasto {

namespace {

using Clock = std::chrono::steady_clock;

// More than any answer needs; the rest is read and dropped, so the program never blocks.
constexpr std::size_t outputKept = 4096;

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    int* out() { return &descriptor_; }
    // Nothing is left to learn from closing a pipe or a socket only read from or done with.
    void close() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    int descriptor_;
};

struct Channels {
    Descriptor input[2];   // a socket pair, written with MSG_NOSIGNAL: no SIGPIPE
    Descriptor output[2];  // a pipe
};

int openChannels(Channels& channels) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return errno;
    *channels.input[0].out() = pair[0];
    *channels.input[1].out() = pair[1];
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return errno;
    *channels.output[0].out() = pipe[0];
    *channels.output[1].out() = pipe[1];
    return 0;
}

// Started in a group of its own, with no signal blocked, its input and output ours.
int spawn(pid_t& pid, const std::string& program, const std::vector<std::string>& arguments,
          Channels& channels) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int error = posix_spawn_file_actions_init(&actions)) return error;
    if (int error = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    sigset_t none;
    sigemptyset(&none);
    int error = posix_spawn_file_actions_adddup2(&actions, channels.input[1].get(), 0);
    if (!error) error = posix_spawn_file_actions_adddup2(&actions, channels.output[1].get(), 1);
    if (!error) error = posix_spawn_file_actions_adddup2(&actions, channels.output[1].get(), 2);
    if (!error)
        error =
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    if (!error) error = posix_spawnattr_setpgroup(&attributes, 0);
    if (!error) error = posix_spawnattr_setsigmask(&attributes, &none);
    if (!error) {
        std::vector<char*> words = {const_cast<char*>(program.c_str())};
        // posix_spawn never changes the strings; its declaration predates const.
        for (const std::string& argument : arguments)
            words.push_back(const_cast<char*>(argument.c_str()));
        words.push_back(nullptr);
        error = posix_spawn(&pid, program.c_str(), &actions, &attributes, words.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Hands over the input and reads the output until the program closes it or the time is up;
// false when the time is up.
bool exchange(Channels& channels, std::span<const uint8_t> input, std::string& output,
              Clock::time_point deadline) {
    Descriptor& in = channels.input[0];
    Descriptor& out = channels.output[0];
    ::fcntl(in.get(), F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    // The end of the input, which the program reads to.
    if (input.empty()) ::shutdown(in.get(), SHUT_WR);
    for (;;) {
        pollfd waits[2] = {{out.get(), POLLIN, 0}, {-1, POLLOUT, 0}};
        if (in.get() >= 0 && sent < input.size()) waits[1].fd = in.get();
        int ready = ::poll(waits, 2, millisecondsLeft(deadline));
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0) return false;
        if (ready < 0) continue;
        if (waits[1].revents) {
            ssize_t wrote = ::send(in.get(), input.data() + sent, input.size() - sent,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
            if (wrote > 0) sent += static_cast<std::size_t>(wrote);
            // A program that stopped reading gets no more; its answer says what it made of it.
            if (wrote < 0 && errno != EAGAIN && errno != EINTR) in.close();
            if (in.get() >= 0 && sent == input.size()) ::shutdown(in.get(), SHUT_WR);
        }
        if (waits[0].revents) {
            char buffer[1024];
            ssize_t got = ::read(out.get(), buffer, sizeof buffer);
            if (got == 0) return true;
            if (got < 0 && errno != EINTR && errno != EAGAIN) return true;
            if (got > 0 && output.size() < outputKept)
                output.append(buffer,
                              std::min(static_cast<std::size_t>(got), outputKept - output.size()));
        }
    }
}

// Its end, waited for until the deadline; false when it has not ended by then.
bool reap(pid_t pid, int& status, Clock::time_point deadline) {
    for (;;) {
        pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return true;
        if (ended < 0 && errno != EINTR) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

ShortRun runShortProcess(const std::string& program, const std::vector<std::string>& arguments,
                         std::span<const uint8_t> input, std::chrono::milliseconds limit) {
    ShortRun run;
    Clock::time_point deadline = Clock::now() + limit;
    Channels channels;
    pid_t pid = 0;
    run.startError = openChannels(channels);
    if (!run.startError) run.startError = spawn(pid, program, arguments, channels);
    if (run.startError) return run;
    // Its ends of the channels are its own now: the output ends when it closes it.
    channels.input[1].close();
    channels.output[1].close();
    bool answered = exchange(channels, input, run.output, deadline);
    if (answered && reap(pid, run.status, deadline)) return run;
    run.timedOut = true;
    ::kill(-pid, SIGKILL);
    // Gone at once: nothing holds off SIGKILL.
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

bool endedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tasto
