// What a script pays for each call of zorel-cli: a process start, a one-line note or a
// small vault read, the answer written to stdout. Each iteration is one call of the tool
// built alongside; its wall time is the benchmark's time, and the counters give the
// child's CPU time and page faults per call (start-up on a virtual machine is mostly page
// faults and the dynamic loader). The empty program shows what any process start costs on
// the machine at the time.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct CallCost {
    bool succeeded = false;
    double wallSeconds = 0;
    double cpuMilliseconds = 0;
    long pageFaults = 0;
};

// Runs `arguments` (the program first) with `input` as standard input and its standard
// output thrown away.
CallCost call(const std::vector<std::string>& arguments, const QString& input) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, QFile::encodeName(input).constData(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    CallCost cost;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child) {
            cost.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            cost.cpuMilliseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            cost.pageFaults = usage.ru_minflt + usage.ru_majflt;
        }
    }
    cost.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    return cost;
}

// A one-line note and a vault of twenty short notes linking each other.
struct Fixture {
    QTemporaryDir folder;
    QString note = folder.filePath(QStringLiteral("one-line.md"));
    QString vault = folder.filePath(QStringLiteral("vault"));

    Fixture() {
        writeFile(note, "A *short* note with a [link](https://example.com) and a [[Wiki link]].\n");
        QDir().mkpath(vault);
        for (int i = 0; i < 20; ++i)
            writeFile(vault + QStringLiteral("/note %1.md").arg(i),
                      QStringLiteral("# Note %1\n\nSee [[note %2]].\n")
                          .arg(i)
                          .arg((i + 1) % 20)
                          .toUtf8());
    }
    static void writeFile(const QString& path, const QByteArray& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
};

const Fixture& fixture() {
    static const Fixture files;
    return files;
}

void measureCalls(benchmark::State& state, const std::vector<std::string>& arguments,
                  const QString& input) {
    double cpuMilliseconds = 0;
    double pageFaults = 0;
    for (auto _ : state) {
        const CallCost cost = call(arguments, input);
        if (!cost.succeeded) {
            state.SkipWithError("the call failed");
            return;
        }
        state.SetIterationTime(cost.wallSeconds);
        cpuMilliseconds += cost.cpuMilliseconds;
        pageFaults += double(cost.pageFaults);
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["page_faults"] =
        benchmark::Counter(pageFaults, benchmark::Counter::kAvgIterations);
}

void BM_EmptyProgram(benchmark::State& state) {
    measureCalls(state, {"/usr/bin/true"}, fixture().note);
}
BENCHMARK(BM_EmptyProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NoteFmt(benchmark::State& state) {
    measureCalls(state, {ZOREL_CLI_PATH, "note", "fmt"}, fixture().note);
}
BENCHMARK(BM_NoteFmt)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NoteDoc(benchmark::State& state) {
    measureCalls(state, {ZOREL_CLI_PATH, "note", "doc"}, fixture().note);
}
BENCHMARK(BM_NoteDoc)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_VaultTree(benchmark::State& state) {
    measureCalls(
        state, {ZOREL_CLI_PATH, "vault", "tree", QFile::encodeName(fixture().vault).toStdString()},
        fixture().note);
}
BENCHMARK(BM_VaultTree)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
