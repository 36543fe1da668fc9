#pragma once
// A program run to its end by a benchmark: its wall time, its peak resident memory and its exit
// status, with its output thrown away.

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <vector>

extern char** environ;

namespace bench_run {

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

// Runs a program to its end: its wall time and its peak resident memory. The kernel counts a
// spawned child's peak from the spawning process's own size (the child shares the benchmark's
// memory until it starts the program), so where GNU time is installed the program is started
// through it, from a process of time's own small size, and the peak is the one time reports.
inline Run RunProgram(const QStringList& command) {
    const QString time = QStringLiteral("/usr/bin/time");
    const QString peakFile = QDir::temp().filePath(QStringLiteral("stavron-bench-peak.txt"));
    const bool timed = QFile::exists(time);
    QStringList full = command;
    if (timed)
        full = QStringList{time, QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakFile} +
               command;
    std::vector<QByteArray> args;
    for (const QString& a : full) args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    QFile peak(peakFile);
    if (timed && peak.open(QIODevice::ReadOnly)) {
        // GNU time writes "Command exited with non-zero status N" before the figure when it did.
        const QList<QByteArray> lines = peak.readAll().trimmed().split('\n');
        run.peakMegabytes = lines.last().trimmed().toDouble() / 1024.0;
    }
    return run;
}

} // namespace bench_run
