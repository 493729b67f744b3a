// Runs a command several times, its output written to a scratch file, and prints the
// median CPU seconds (user and system, of the command and its children), the
// median wall-clock seconds and the largest peak resident memory in KiB. CPU
// time is what the ratios are made of: on a machine shared with other work it
// varies far less than the wall clock.
// Usage: measure RUNS command [argument ...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

const char *outputPath() {
    const char *path = std::getenv("MEASURE_OUTPUT");
    return path ? path : "/tmp/measure-output";
}

double seconds(const timeval &t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

struct Run {
    double cpu, wall;
};

// Returns the run's times and stores its peak resident memory.
Run runOnce(char **command, long *peakKiB) {
    // The last run's output is freed here, not in the run measured.
    unlink(outputPath());
    double start = now();
    pid_t child = fork();
    if (child == 0) {
        // A real file, not /dev/null, which some tools notice and stop early for.
        int out = open(outputPath(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setsid(); // no terminal: no status display on the screen
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double wall = now() - start;
    *peakKiB = std::max(*peakKiB, usage.ru_maxrss);
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), wall};
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure RUNS command [argument ...]\n");
        return 1;
    }
    int runs = std::atoi(argv[1]);
    long peak = 0, warmPeak = 0;
    runOnce(argv + 2, &warmPeak);
    std::vector<double> cpu, wall;
    for (int i = 0; i < runs; ++i) {
        Run run = runOnce(argv + 2, &peak);
        cpu.push_back(run.cpu);
        wall.push_back(run.wall);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    std::printf("%.6f %.6f %ld\n", cpu[cpu.size() / 2], wall[wall.size() / 2], peak);
    return 0;
}
