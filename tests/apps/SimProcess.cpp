/*
 * Runs the scenario runner as a child process and turns its output into events that tests can
 * query. Run gathers standard output through a pipe and standard error through a temporary file,
 * waits for the exit, then parses the non-empty output lines as JSON. Of filters those events by
 * kind, Matching narrows that by a field, and FirstTime takes the first match's time.
 */
#include "SimProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

SimProcess SimProcess::Run(const std::vector<std::string>& args, bool stopAfterFirstLine) {
    SimProcess result;
    char errPath[] = "/tmp/sortwell-sim-stderr-XXXXXX";
    // With errors going to a file, the child cannot stall on a full error pipe while the parent
    // reads only its output.
    int errFd = mkstemp(errPath);
    int pipeFds[2];
    if (errFd < 0 || pipe(pipeFds) != 0) {
        result.errors = "test harness: cannot create pipes";
        return result;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        close(errFd);
        std::vector<char*> argv;
        std::string program = SORTWELL_SIM_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this write end open, read would never report the end of the output.
    close(pipeFds[1]);
    char buffer[4096];
    bool isStopSent = false;
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
        if (stopAfterFirstLine && !isStopSent && result.output.find('\n') != std::string::npos) {
            // Reading goes on after the signal, so lines the runner writes while stopping are kept
            // too.
            kill(pid, SIGTERM);
            isStopSent = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run ended by a signal gives 128 plus the signal's number: SIGTERM, 15, becomes 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    std::ifstream err(errPath);
    std::stringstream errText;
    errText << err.rdbuf();
    result.errors = errText.str();
    close(errFd);
    unlink(errPath);

    std::istringstream lines(result.output);
    std::string line;
    // A line that is not JSON becomes a discarded value instead of throwing; it stays in events,
    // and Of skips it as a non-object.
    while (std::getline(lines, line))
        if (!line.empty()) result.events.push_back(Json::parse(line, nullptr, false));
    return result;
}

std::vector<SimProcess::Json> SimProcess::Of(const std::string& ev) const {
    std::vector<Json> out;
    for (const Json& e : events)
        if (e.is_object() && e.value("ev", "") == ev) out.push_back(e);
    return out;
}

std::vector<SimProcess::Json> SimProcess::Matching(const std::string& ev, const std::string& key,
                                                   const Json& value) const {
    std::vector<Json> out;
    for (const Json& e : Of(ev))
        if (e.contains(key) && e[key] == value) out.push_back(e);
    return out;
}

std::optional<double> SimProcess::FirstTime(const std::string& ev, const std::string& key, const Json& value) const {
    std::vector<Json> found = Matching(ev, key, value);
    if (found.empty()) return std::nullopt;
    return found.front()["t"].get<double>();
}

SimProcess::Json SimProcess::Board() const {
    if (events.empty() || !events.back().is_object() || events.back().value("ev", "") != "board") return nullptr;
    return events.back();
}
