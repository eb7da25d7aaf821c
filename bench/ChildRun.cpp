// SPDX-License-Identifier: Apache-2.0

#include "ChildRun.h"

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

ChildRun runChild(const QString& program, const QStringList& args, const QString& logFile) {
    // bytes keeps the encoded arguments alive, since argv holds pointers into them until the
    // spawn.
    std::vector<QByteArray> bytes;
    bytes.push_back(program.toLocal8Bit());
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = logFile.toLocal8Bit();
    // In the child, descriptor 1 opens the log, truncating it, and descriptor 2 becomes a copy of
    // 1, so both streams share one file.
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must name the file itself.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + program.toStdString());

    int status = 0;
    struct rusage usage = {};
    // wait4 both reaps the child and returns its resource usage.
    if (wait4(pid, &status, 0, &usage) < 0)
        throw std::runtime_error("lost the child " + program.toStdString());
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    return run;
}
