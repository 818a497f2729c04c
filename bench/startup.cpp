// Start-up benchmark: how long the program takes from process start until its
// main window is shown, and its peak memory, against a minimal Qt Widgets
// program that shows one empty window, and against the same with one line of
// text (minimal_window --label).
//
//   bench_startup [--runs N] [--program PATH] [--minimal PATH] [--verbose]
//
// The three run in turn, N times each (the order rotating from round to
// round, so that a slow drift of the machine falls on all alike), after one
// unmeasured warm-up run each. The platform is whatever QT_QPA_PLATFORM says (bench/startup.sh runs
// offscreen and under Xvfb). Each child gets ZENTU_BENCH_EXIT_ON_SHOW, set to
// the CLOCK_MONOTONIC time at which it was started; it prints the time until
// its first window was exposed and painted and ends (src/app/benchhook.h).
// Peak memory is the child's RSS high-water mark from wait4(). The figures
// are reported, never judged: the exit status only says whether every run
// worked.

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    double shownMs = 0;  // as the child measured it from its start
    double cpuMs = 0;    // user + system time until it ended
    long peakKb = 0;     // RSS high-water mark
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts `program`, waits for its report (30 s at most) and for its end.
bool runOnce(const std::string &program, const char *argument, bool verbose, Run *run)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        return false;
    }
    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return false;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!verbose) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, STDERR_FILENO);
        }
        setenv("ZENTU_BENCH_EXIT_ON_SHOW", std::to_string(start).c_str(), 1);
        execl(program.c_str(), program.c_str(), argument, static_cast<char *>(nullptr));
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        _exit(127);
    }
    close(out[1]);

    std::string output;
    const long long deadline = start + 30LL * 1000000000LL;
    for (;;) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0)
            break;
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[512];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, static_cast<size_t>(got));
        if (output.find('\n', output.find("ZENTU_BENCH shown")) != std::string::npos)
            break;
    }
    close(out[0]);

    const size_t at = output.find("ZENTU_BENCH shown ");
    if (at == std::string::npos)
        kill(pid, SIGKILL); // no report in time: stop it, the run failed
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return false;
    }
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s: no start-up report (%s)\n", program.c_str(),
                     WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "ended without it");
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: did not end cleanly after its report\n", program.c_str());
        return false;
    }
    // from_chars reads a decimal point whatever the C library's locale.
    const char *figure = output.c_str() + at + std::strlen("ZENTU_BENCH shown ");
    std::from_chars(figure, output.c_str() + output.size(), run->shownMs);
    run->cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run->peakKb = usage.ru_maxrss;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Summary {
    double shown = 0, shownMin = 0, shownMax = 0, cpu = 0, peakMb = 0;
};

Summary summarise(const std::vector<Run> &runs)
{
    std::vector<double> shown, cpu, peak;
    for (const Run &run : runs) {
        shown.push_back(run.shownMs);
        cpu.push_back(run.cpuMs);
        peak.push_back(run.peakKb / 1024.0);
    }
    Summary s;
    s.shown = median(shown);
    s.shownMin = *std::min_element(shown.begin(), shown.end());
    s.shownMax = *std::max_element(shown.begin(), shown.end());
    s.cpu = median(cpu);
    s.peakMb = median(peak);
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 10;
    bool verbose = false;
    std::string programs[2] = {ZENTU_PROGRAM, ZENTU_MINIMAL_WINDOW};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--program" && i + 1 < argc)
            programs[0] = argv[++i];
        else if (arg == "--minimal" && i + 1 < argc)
            programs[1] = argv[++i];
        else if (arg == "--verbose")
            verbose = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--program PATH] [--minimal PATH] [--verbose]\n", argv[0]);
            return 2;
        }
    }

    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform %s, %d runs each, in turn\n", platform ? platform : "(default)", runs);

    struct Program {
        const char *name;
        std::string path;
        const char *argument; // nullptr: none
        std::vector<Run> runs;
        Summary summary;
    };
    Program list[] = {{"Zentu", programs[0], nullptr, {}, {}},
                      {"empty window", programs[1], nullptr, {}, {}},
                      {"window + label", programs[1], "--label", {}, {}}};
    constexpr int count = 3;

    Run run;
    for (Program &program : list) {
        if (!runOnce(program.path, program.argument, verbose, &run)) // warm-up: caches, fonts
            return 1;
    }
    for (int round = 0; round < runs; ++round) {
        for (int k = 0; k < count; ++k) {
            Program &program = list[(round + k) % count];
            if (!runOnce(program.path, program.argument, verbose, &run))
                return 1;
            program.runs.push_back(run);
        }
    }

    std::printf("%-16s %11s %17s %10s %14s\n", "program", "shown (ms)", "min..max (ms)", "CPU (ms)",
                "peak RSS (MB)");
    for (Program &program : list) {
        const Summary &s = program.summary = summarise(program.runs);
        std::printf("%-16s %11.1f %8.1f..%-8.1f %10.1f %14.1f\n", program.name, s.shown, s.shownMin, s.shownMax,
                    s.cpu, s.peakMb);
    }
    for (int k = 1; k < count; ++k) {
        const Summary &a = list[0].summary;
        const Summary &b = list[k].summary;
        std::printf("Zentu / %-8s %11.2f %17s %10.2f %14.2f\n", k == 1 ? "empty" : "label", a.shown / b.shown,
                    "", a.cpu / b.cpu, a.peakMb / b.peakMb);
    }
    return 0;
}
