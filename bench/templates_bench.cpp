// The template library: from the start of the program to the library painted
// with the thumbnails of its first category (the program's own data files,
// beside this binary), and a switch of category in the open library.
//
// Each start runs in a process of its own ("templates_bench --start-once"),
// as a user's start does: nothing is warm from an earlier start (heap,
// libraries' caches, the font engine). Its time runs from just before the
// process is spawned to the library painted; "cpu_ms" is the process's own
// processor time (user and system) up to that moment, "app_ms" the part of
// the time after the application object is made.

#include "BenchProgram.h"
#include "controls/ControlMessages.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStartOnce = "--start-once";

void Setup() { BenchApplication("templates_bench"); }

// The library painted whole: background, buttons and the grid.
void PaintAll(VmTmpLib& lib) {
    lib.RedrawWindow();
    lib.view.RedrawWindow();
}

int64_t Nanoseconds(const timeval& t) { return int64_t(t.tv_sec) * 1000000000 + int64_t(t.tv_usec) * 1000; }

// The child: starts the program as main() does; once the library is up and
// every event queued by then is handled (so it is painted as the user sees
// it), writes "<steady clock ns> <processor ns> <templates> <ns from the
// application object made to painted>" to stdout.
int StartOnce() {
    Setup();
    ZoreApp::SetUpProcess();
    const auto made = Clock::now();
    RunProgram(
        [made](VmTmpLib& lib) {
            QCoreApplication::processEvents();
            lib.UpdateWindow();
            lib.view.UpdateWindow();
            const auto now = Clock::now();
            rusage ru{};
            getrusage(RUSAGE_SELF, &ru);
            std::printf("%lld %lld %zu %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count()),
                        static_cast<long long>(Nanoseconds(ru.ru_utime) + Nanoseconds(ru.ru_stime)),
                        lib.view.tmp.entries.size(),
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now - made).count()));
            std::fflush(stdout);
        },
        nullptr);
    return 0;
}

// Runs one start in a child process: false when it fails.
bool TimeOneStart(double& seconds, double& cpuSeconds, double& appSeconds) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const std::string self = GetModuleFileName();
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(kStartOnce), nullptr};
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int err = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; err == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (err != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    long long painted = 0, cpu = 0, app = 0;
    size_t templates = 0;
    if (std::sscanf(out.c_str(), "%lld %lld %zu %lld", &painted, &cpu, &templates, &app) != 4 || templates == 0)
        return false;
    seconds = (painted - std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count()) * 1e-9;
    cpuSeconds = cpu * 1e-9;
    appSeconds = app * 1e-9;
    return true;
}

void StartUpToPaintedLibrary(benchmark::State& state) {
    double cpu = 0, app = 0;
    for (auto _ : state) {
        double seconds = 0, cpuSeconds = 0, appSeconds = 0;
        if (!TimeOneStart(seconds, cpuSeconds, appSeconds)) {
            state.SkipWithError("the start failed");
            break;
        }
        cpu += cpuSeconds;
        app += appSeconds;
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["app_ms"] = benchmark::Counter(app * 1e3, benchmark::Counter::kAvgIterations);
}

void CategorySwitch(benchmark::State& state) {
    Setup();
    RunProgram(
        [&](VmTmpLib& lib) {
            PaintAll(lib);
            for (auto _ : state) {
                lib.SendMessage(WM_BUTTON_CLICK, IDC_TMP_CAT1);
                lib.view.UpdateWindow();
            }
        },
        nullptr);
}

BENCHMARK(StartUpToPaintedLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(CategorySwitch)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kStartOnce) == 0) return StartOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
