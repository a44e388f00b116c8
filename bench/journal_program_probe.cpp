// Stands where a tutor looks for its journal's program, runs the real one in its place with
// the same words, input and output, and adds a line to runs.txt beside itself: the real
// program's peak resident memory in kilobytes and its life in microseconds, from its start
// to its end. Its own exit status is the real program's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

int main(int, char** argv) {
    auto started = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        argv[0] = const_cast<char*>(JOURNAL_PROGRAM);
        ::execv(JOURNAL_PROGRAM, argv);
        ::_exit(127);
    }
    if (child < 0) return 126;
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {
    }
    auto lived = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    std::string self = argv[0];
    std::string runs = self.substr(0, self.find_last_of('/') + 1) + "runs.txt";
    if (std::FILE* file = std::fopen(runs.c_str(), "a")) {
        std::fprintf(file, "%ld %lld\n", usage.ru_maxrss, static_cast<long long>(lived.count()));
        std::fclose(file);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
