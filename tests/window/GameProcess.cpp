/*
 * Starts the game as a child process and collects what it prints and how it ends. Run prepares
 * arguments and environment, forks, reads both pipes in one poll loop until they close or the
 * deadline passes, then reaps the child. Lines works on the output Run stored.
 */
#include "GameProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

GameProcess GameProcess::Run(const std::vector<std::string>& args,
                             const std::map<std::string, std::optional<std::string>>& set, double timeoutSeconds,
                             double terminateAfterSeconds, long long fileSizeLimit) {
    GameProcess result;
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return result;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        // Names in `set` are dropped whether they get a new value or none, so the loop below
        // cannot leave a duplicate entry.
        if (!set.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : set)
        if (value) env.push_back(name + "=" + *value);

    std::vector<std::string> argv{SORTWELL_GAME_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        close(out[1]);
        close(err[1]);
        // A limit of 0 still applies; a negative one means none. The limit and the ignored signal
        // both carry over through execve.
        if (fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // A write past the limit then fails with an error instead of ending the process.
            signal(SIGXFSZ, SIG_IGN);
        }
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // If the parent kept a write end open, read would never report end of file and the loop would
    // run to the deadline.
    close(out[1]);
    close(err[1]);
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::duration<double>(timeoutSeconds);
    const auto terminateAt = started + std::chrono::duration<double>(terminateAfterSeconds);
    // A negative delay counts as already sent, so no SIGTERM goes out.
    bool isTerminateSent = terminateAfterSeconds < 0;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.IsTimedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (!isTerminateSent && std::chrono::steady_clock::now() >= terminateAt) {
            kill(pid, SIGTERM);
            isTerminateSent = true;
        }
        // Until SIGTERM is sent, poll wakes after at most 50 ms to check the clock; afterwards it
        // may sleep for all the time left.
        const int wait = isTerminateSent ? static_cast<int>(left.count()) : 50;
        if (poll(fds, 2, wait) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe does not wake the loop
                // again.
                fds[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? result.output : result.errors).append(buffer, static_cast<size_t>(n));
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal reports 128 plus its number: SIGKILL is 9, giving 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::vector<std::string> GameProcess::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(output);
    // Blank lines are dropped, so indexes count only lines with text.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}
