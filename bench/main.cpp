// SPDX-License-Identifier: Apache-2.0

// Times a whole patient-file import (qvimp pazienti in a child process)
// against the engine doing the same copy inside one database, at two sizes
// of sample practice, and prints rows per second, the ratio and the
// import's peak memory; then times the comparison of the imported target
// with its source (qvimp verifica) beside the import, and shows where the
// import's time went, phase by phase, as its report tells.

#include "ApiFloor.h"
#include "ChildRun.h"
#include "DelayProxy.h"
#include "EngineCopy.h"
#include "LongDiary.h"
#include "PrivateServer.h"

#include "sample/SampleDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Printed to standard error whenever parse rejects the arguments or --help is given, after which
// main returns 2.
const char* const Usage =
    "Usage: qvbench [--sizes N,N...] [--dir DIR] [--qvimp PATH] [--seed S]\n"
    "               [--remote] [--latency-ms MS] [--long-diary MB]\n"
    "\n"
    "For each size (patients; default 4000,42000, the larger about 520,000 rows)\n"
    "makes a sample practice in DIR (default: a folder qvbench in the temporary\n"
    "folder, replaced), times \"qvimp pazienti\" on it in a child process, then\n"
    "times the engine alone copying the same rows inside one database, then\n"
    "times \"qvimp verifica\" comparing the imported target with its source,\n"
    "and prints the import's time per phase (read, convert, write, notes,\n"
    "generators, commit) from its report beside the proof's.\n"
    "\n"
    "--remote also times the import through a private Firebird server on\n"
    "loopback, directly and through a relay that holds each direction's bytes\n"
    "for MS milliseconds (default 0.25, a round trip of 0.5 ms) and counts the\n"
    "client's requests (default sizes then: 1000).\n"
    "\n"
    "--long-diary makes one patient's diary MB megabytes long before the import.\n"
    "\n"
    "--floor also times the least any import through the client interface costs:\n"
    "each row fetched and stored with one INSERT, nothing converted or checked,\n"
    "on one thread, with the fetching on a second, and with 16 rows stored per\n"
    "EXECUTE BLOCK as well; set beside the engine's\n"
    "INSERT ... SELECT of the five tables and the import's read, convert and\n"
    "write phases.\n";

// Parsed command-line settings; each default applies when its option is absent.
struct Settings {
    QList<int> sizes = {4000, 42000};
    QString dir = QDir::temp().filePath(QStringLiteral("qvbench"));
    // The qvimp program path defaults to a value fixed when the program is built; --qvimp replaces
    // it.
    QString qvimp = QStringLiteral(QV_QVIMP_PATH);
    quint64 seed = 1;
    bool remote = false;
    bool floor = false;
    double latencyMs = 0.25;
    // Set only by --sizes, so that --remote can lower the default sizes to 1000 without overriding
    // sizes the user chose.
    bool sizesGiven = false;
    int longDiaryMb = 0;
};

// Throws only when the file cannot be opened; text that is not a JSON object yields an empty
// object, so the fields read from it come out as zeros and empty arrays.
QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Where the databases are reached, for a remote run.
struct Remote {
    // Both null means an embedded run; a server without a proxy means a direct loopback run; both
    // set means the run goes through the relay.
    PrivateServer* server = nullptr;
    DelayProxy* proxy = nullptr;
};

struct ImportRun {
    ChildRun child;
    qint64 rowsRead = 0;
    qint64 rowsStored = 0;
    qint64 refused = 0;
    QMap<QString, qint64> stored;
    QJsonArray refusedRows;
    QJsonObject phases;          // from the report; none from a qvimp that does not time them
    // Stays -1 unless a relay counted the run, so a direct or embedded run shows no count.
    qint64 roundTrips = -1;      // counted by the relay, when there is one
    double serverCpuSeconds = 0; // the private server's, during the run
};

// One size's measurements; the optional members stay empty unless --remote or --floor asked for
// them, and the print functions skip or dash those rows.
struct SizeResult {
    int patients = 0;
    qint64 rowsRead = 0;   // source rows the import read, five tables
    qint64 rowsStored = 0; // rows it stored
    ChildRun import;
    QJsonObject phases; // the embedded import's
    EngineCopyResult engine;
    std::optional<ImportRun> server;  // through the private server
    std::optional<ImportRun> delayed; // through the relay as well
    ChildRun verify;
    std::optional<ApiFloorResult> floorOne;    // fetch and insert on one thread
    std::optional<ApiFloorResult> floorTwo;    // the fetching on a second
    std::optional<ApiFloorResult> floorBlocks; // and the rows stored in blocks
};

// One "qvimp pazienti" run into a fresh copy of the empty target.
ImportRun importOnce(const Settings& s, const QString& folder, const QString& name,
                     const Remote& remote, QTextStream& log) {
    // The import writes into a copy of empty_target.fdb, so each run starts from the same empty
    // target, and the embedded, server and relayed runs can be compared row for row.
    const QDir dir(folder);
    const QString source = dir.filePath(QStringLiteral("kardelo_pazienti.fdb"));
    const QString target = dir.filePath(name + QStringLiteral(".fdb"));
    const QString report = dir.filePath(name + QStringLiteral(".json"));
    // QFile::copy does not overwrite, so a target left by an earlier run is removed first.
    QFile::remove(target);
    if (!QFile::copy(dir.filePath(QStringLiteral("empty_target.fdb")), target))
        throw std::runtime_error("cannot copy the empty target patient file");
    QStringList args = {QStringLiteral("pazienti"),
                        QStringLiteral("--source"),
                        source,
                        QStringLiteral("--target"),
                        target,
                        QStringLiteral("--report"),
                        report,
                        QStringLiteral("--no-verify")};
    if (remote.server) {
        // The import reaches the relay's port when there is one, otherwise the server's own;
        // host/port is the form passed to --source-host and --target-host.
        const int port = remote.proxy ? remote.proxy->port() : remote.server->port();
        const QString host = QStringLiteral("127.0.0.1/%1").arg(port);
        args << QStringLiteral("--source-host") << host << QStringLiteral("--target-host") << host
             << QStringLiteral("--user") << remote.server->user()
             << QStringLiteral("--password-file") << remote.server->passwordFile();
    }
    log << "Importing with " << s.qvimp << " (" << name << ")\n";
    log.flush();
    // The relay's counters are zeroed just before the child starts, so the counts cover this run
    // alone.
    if (remote.proxy)
        remote.proxy->resetCount();
    ImportRun run;
    // The server's processor seconds are read before and after the child, and the difference is
    // the part spent on this import.
    const double serverCpu = remote.server ? remote.server->cpuSeconds() : 0;
    run.child = runChild(s.qvimp, args, dir.filePath(name + QStringLiteral(".log")));
    if (remote.server)
        run.serverCpuSeconds = remote.server->cpuSeconds() - serverCpu;
    if (remote.proxy) {
        run.roundTrips = remote.proxy->roundTrips();
        log << "  round trips " << run.roundTrips << " by operation code:";
        // Over an encrypted link the codes are noise: only those met often show.
        for (const auto& [op, n] : remote.proxy->byOperation())
            if (n * 100 >= run.roundTrips)
                log << " " << op << "=" << n;
        log << "\n";
    }
    // Statuses 0 and 3 both let the run count; any other status throws, naming the child's log.
    if (run.child.status != 0 && run.child.status != 3)
        throw std::runtime_error("qvimp pazienti ended with status " +
                                 std::to_string(run.child.status) + ", see " +
                                 dir.filePath(name + QStringLiteral(".log")).toStdString());
    const QJsonObject json = readJson(report);
    // Each table entry of the report adds to the totals, and its stored count is kept by table
    // name for comparing the runs and the engine's copy.
    for (const QJsonValue& v : json[QStringLiteral("tables")].toArray()) {
        const QJsonObject t = v.toObject();
        run.rowsRead += t[QStringLiteral("read")].toInteger();
        run.rowsStored += t[QStringLiteral("stored")].toInteger();
        run.refused += t[QStringLiteral("refused")].toInteger();
        run.stored.insert(t[QStringLiteral("table")].toString(),
                          t[QStringLiteral("stored")].toInteger());
    }
    // The refused rows are kept so the engine copy can leave out the same rows and the remote runs
    // can be checked against the embedded one.
    run.refusedRows = json[QStringLiteral("refused")].toArray();
    run.phases = json[QStringLiteral("phases")].toObject();
    return run;
}

// Per size, the steps run in this order: make the sample, optionally lengthen a diary, copy the
// source for the engine, run the embedded import (and the remote ones), verify the embedded
// target, run the engine copy, then the floor runs. Any failure throws and ends all sizes.
SizeResult measure(const Settings& s, int patients, const Remote& remote, QTextStream& log) {
    SizeResult r;
    r.patients = patients;
    const QString folder = QDir(s.dir).filePath(QString::number(patients));
    // Each size gets its own folder, wiped first, so the copies and renames below never meet
    // leftover files.
    QDir(folder).removeRecursively();
    log << "Making a sample practice of " << patients << " patients in " << folder << "\n";
    log.flush();
    sample::SampleSettings sample;
    sample.folder = folder;
    sample.patients = patients;
    sample.seed = s.seed;
    sample::createSampleDatabases(sample);
    const QDir dir(folder);
    const QString source = dir.filePath(QStringLiteral("kardelo_pazienti.fdb"));
    const QString engine = dir.filePath(QStringLiteral("engine.fdb"));
    // The diary is lengthened before the source is copied to engine.fdb, so the import and the
    // engine copy read the same rows.
    if (s.longDiaryMb > 0) {
        log << "Making one diary " << s.longDiaryMb << " MB long\n";
        log.flush();
        lengthenOneDiary(source, s.longDiaryMb);
    }
    // The sample's empty target is renamed so every import and floor run copies from one untouched
    // empty target.
    if (!QFile::copy(source, engine) ||
        !QFile::rename(dir.filePath(QStringLiteral("quelvar_pazienti.fdb")),
                       dir.filePath(QStringLiteral("empty_target.fdb"))))
        throw std::runtime_error("cannot copy the sample patient files");

    // An empty Remote makes this the embedded run whose counts, refusals and phases serve as the
    // reference for everything after it.
    const ImportRun local = importOnce(s, folder, QStringLiteral("embedded"), {}, log);
    r.import = local.child;
    r.phases = local.phases;
    r.rowsRead = local.rowsRead;
    r.rowsStored = local.rowsStored;
    if (remote.server) {
        // Passes the server without the relay, so this run is direct over loopback.
        r.server = importOnce(s, folder, QStringLiteral("server"), {remote.server, nullptr}, log);
        r.delayed = importOnce(s, folder, QStringLiteral("delayed"), remote, log);
        // Only a difference in stored counts per table or in the refused rows warns; timings are
        // not compared.
        for (const ImportRun* run : {&*r.server, &*r.delayed})
            if (run->stored != local.stored || run->refusedRows != local.refusedRows)
                log << "  warning: the import through the server stored or refused other rows "
                       "than the embedded one\n";
    }

    // Verification checks the embedded target against its source, using that run's report; a
    // nonzero status throws.
    const QString target = dir.filePath(QStringLiteral("embedded.fdb"));
    const QString report = dir.filePath(QStringLiteral("embedded.json"));
    log << "Comparing the target with its source\n";
    log.flush();
    const QString verifyReport = QDir(folder).filePath(QStringLiteral("verify.json"));
    r.verify = runChild(s.qvimp,
                        {QStringLiteral("verifica"), QStringLiteral("--source"), source,
                         QStringLiteral("--target"), target, QStringLiteral("--import-report"),
                         report, QStringLiteral("--report"), verifyReport},
                        QDir(folder).filePath(QStringLiteral("verifica.log")));
    if (r.verify.status != 0)
        throw std::runtime_error("qvimp verifica ended with status " +
                                 std::to_string(r.verify.status) + ", see its verifica.log");

    log << "Copying the same rows with the engine alone\n";
    log.flush();
    // Preparing the target-shaped tables is left outside the timing, and the copy leaves out the
    // rows the embedded import refused.
    prepareEngineCopy(engine);
    r.engine = runEngineCopy(engine, local.refusedRows);
    if (r.engine.stored != local.stored)
        log << "  warning: the engine's copy holds other row counts than the import's\n";
    if (s.floor) {
        log << "Timing the client interface's floor\n";
        log.flush();
        for (const FloorMode mode :
             {FloorMode::OneThread, FloorMode::TwoThreads, FloorMode::Blocks}) {
            // Each mode overwrites floor.fdb with a fresh empty target, so every mode stores into
            // an empty database.
            const QString floorTarget = dir.filePath(QStringLiteral("floor.fdb"));
            QFile::remove(floorTarget);
            if (!QFile::copy(dir.filePath(QStringLiteral("empty_target.fdb")), floorTarget))
                throw std::runtime_error("cannot copy the empty target");
            (mode == FloorMode::OneThread    ? r.floorOne
             : mode == FloorMode::TwoThreads ? r.floorTwo
                                             : r.floorBlocks) =
                runApiFloor(source, floorTarget, mode);
        }
    }
    return r;
}

// Options --remote and --floor stand alone; every other option needs a value. --help, an unknown
// option or a missing value returns nothing, and main then prints the usage.
std::optional<Settings> parse(const QStringList& args) {
    Settings s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--remote")) {
            s.remote = true;
            continue;
        }
        if (a == QLatin1String("--floor")) {
            s.floor = true;
            continue;
        }
        if (a == QLatin1String("--help") || i + 1 >= args.size())
            return std::nullopt;
        // The value is consumed here, so the loop continues with the argument after it.
        const QString value = args[++i];
        if (a == QLatin1String("--sizes")) {
            s.sizesGiven = true;
            s.sizes.clear();
            // Every comma-separated entry must be a whole number of at least 1: "4000,42000" is
            // accepted, while "4000,", "0" or "4k" is rejected.
            for (const QString& n : value.split(QLatin1Char(','))) {
                bool ok = false;
                s.sizes << n.toInt(&ok);
                if (!ok || s.sizes.last() < 1)
                    return std::nullopt;
            }
        } else if (a == QLatin1String("--dir")) {
            s.dir = value;
        } else if (a == QLatin1String("--qvimp")) {
            s.qvimp = value;
        } else if (a == QLatin1String("--latency-ms")) {
            bool ok = false;
            s.latencyMs = value.toDouble(&ok);
            if (!ok || s.latencyMs < 0)
                return std::nullopt;
        } else if (a == QLatin1String("--seed")) {
            s.seed = value.toULongLong();
        } else if (a == QLatin1String("--long-diary")) {
            bool ok = false;
            s.longDiaryMb = value.toInt(&ok);
            if (!ok || s.longDiaryMb < 1)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Remote runs are slower, so without --sizes they use 1000 patients.
    if (s.remote && !s.sizesGiven)
        s.sizes = {1000};
    return s;
}

// Prints one row per size that has both a direct and a relayed run. /100 is the client's requests
// per 100 source rows: 1500 trips over 12000 rows gives 12.5. x emb divides the direct server
// run's wall time by the embedded import's.
void printRemote(const QList<SizeResult>& results, double latencyMs, QTextStream& out) {
    out << QStringLiteral("\n%1 %2 | %3 %4 | %5 %6 %7 %8 | %9 %10 %11 | %12\n")
               .arg(QStringLiteral("patients"), 8)
               .arg(QStringLiteral("rows"), 7)
               .arg(QStringLiteral("embed s"), 7)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("server s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("srv cpu"), 7)
               .arg(QStringLiteral("x emb"), 5)
               .arg(QStringLiteral("delay s"), 7)
               .arg(QStringLiteral("trips"), 6)
               .arg(QStringLiteral("/100"), 5)
               .arg(QStringLiteral("peak MB"), 7);
    for (const SizeResult& r : results) {
        if (!r.server || !r.delayed)
            continue;
        out << QStringLiteral("%1 %2 | %3 %4 | %5 %6 %7 %8 | %9 %10 %11 | %12\n")
                   .arg(r.patients, 8)
                   .arg(r.rowsRead, 7)
                   .arg(r.import.seconds, 7, 'f', 2)
                   .arg(r.import.cpuSeconds, 6, 'f', 2)
                   .arg(r.server->child.seconds, 8, 'f', 2)
                   .arg(r.server->child.cpuSeconds, 6, 'f', 2)
                   .arg(r.server->serverCpuSeconds, 7, 'f', 2)
                   .arg(r.server->child.seconds / r.import.seconds, 5, 'f', 2)
                   .arg(r.delayed->child.seconds, 7, 'f', 2)
                   .arg(r.delayed->roundTrips, 6)
                   .arg(100.0 * static_cast<double>(r.delayed->roundTrips) /
                            static_cast<double>(r.rowsRead),
                        5, 'f', 1)
                   .arg(qMax(r.server->child.peakKb, r.delayed->child.peakKb) / 1024.0, 7, 'f', 1);
    }
    out << QStringLiteral("\nembed s, cpu s: the import above, embedded (wall clock, processor). "
                          "server s, cpu s:\nthe same through a private Firebird server on "
                          "loopback; srv cpu: the server's own\nprocessor seconds in that run; "
                          "x emb: server s / embed s. delay s: through a relay\nholding each "
                          "direction %1 ms (round trip %2 ms); trips: the client's requests\nin "
                          "that run, /100: per 100 source rows. peak MB: the larger of the two "
                          "server runs.\n")
               .arg(latencyMs)
               .arg(2 * latencyMs);
}

// Where each size's embedded import spent its time, phase by phase, with
// the proof (the whole qvimp verifica) beside it.
double phaseSum(const QJsonObject& phases, const QString& measure) {
    double sum = 0;
    for (const char* name : {"read", "convert", "write"})
        sum += phases[QLatin1String(name)].toObject()[measure].toDouble();
    return sum;
}

// Prints nothing unless some size ran the floor. The placeholders put %13 to %15 before %10 to
// %12, so the arguments given last (blocks) appear in the middle and the import's copy columns
// appear last.
void printFloor(const QList<SizeResult>& results, QTextStream& out) {
    if (std::none_of(results.begin(), results.end(),
                     [](const SizeResult& r) { return r.floorBlocks.has_value(); }))
        return;
    out << QStringLiteral("\n%1 | %2 %3 | %4 %5 %6 | %7 %8 %9 | %13 %14 %15 | %10 %11 %12\n")
               .arg(QStringLiteral("patients"), 8)
               .arg(QStringLiteral("engine s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("floor1 s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("ratio"), 11)
               .arg(QStringLiteral("floor2 s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("ratio"), 11)
               .arg(QStringLiteral("copy s"), 6)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("ratio"), 11)
               .arg(QStringLiteral("blocks s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("ratio"), 11);
    // Gives wall and processor ratios as "wall/cpu": a floor taking 6.0 s and 5.0 cpu s against an
    // engine copy of 2.0 s and 2.5 cpu s prints "3.00/2.00".
    const auto ratio = [](double a, double b, double c, double d) {
        return QStringLiteral("%1/%2").arg(a / b, 0, 'f', 2).arg(c / d, 0, 'f', 2);
    };
    for (const SizeResult& r : results) {
        if (!r.floorOne || !r.floorTwo || !r.floorBlocks)
            continue;
        // Compares against the five INSERT ... SELECT alone, without notes or generators, since
        // the floor runs and the three import phases do no such work either.
        const double es = r.engine.copySeconds, ec = r.engine.copyCpuSeconds;
        const double cs = phaseSum(r.phases, QStringLiteral("wall"));
        const double cc = phaseSum(r.phases, QStringLiteral("cpu"));
        out << QStringLiteral("%1 | %2 %3 | %4 %5 %6 | %7 %8 %9 | %13 %14 %15 | %10 %11 %12\n")
                   .arg(r.patients, 8)
                   .arg(es, 8, 'f', 2)
                   .arg(ec, 6, 'f', 2)
                   .arg(r.floorOne->seconds, 8, 'f', 2)
                   .arg(r.floorOne->cpuSeconds, 6, 'f', 2)
                   .arg(ratio(r.floorOne->seconds, es, r.floorOne->cpuSeconds, ec), 11)
                   .arg(r.floorTwo->seconds, 8, 'f', 2)
                   .arg(r.floorTwo->cpuSeconds, 6, 'f', 2)
                   .arg(ratio(r.floorTwo->seconds, es, r.floorTwo->cpuSeconds, ec), 11)
                   .arg(cs, 6, 'f', 2)
                   .arg(cc, 6, 'f', 2)
                   .arg(ratio(cs, es, cc, ec), 11)
                   .arg(r.floorBlocks->seconds, 8, 'f', 2)
                   .arg(r.floorBlocks->cpuSeconds, 6, 'f', 2)
                   .arg(ratio(r.floorBlocks->seconds, es, r.floorBlocks->cpuSeconds, ec), 11);
        // The other floor modes are expected to store and refuse exactly as the one-thread mode
        // does; a mismatch is reported, not thrown.
        for (const ApiFloorResult* other : {&*r.floorTwo, &*r.floorBlocks})
            if (r.floorOne->stored != other->stored || r.floorOne->refused != other->refused)
                out << QStringLiteral("  warning: a floor run stored %1 rows and refused %2\n")
                           .arg(other->stored)
                           .arg(other->refused);
        out << QStringLiteral("  floor: %1 rows stored, %2 refused; the import stored %3; "
                              "%4 blocks stored again row by row\n")
                   .arg(r.floorOne->stored)
                   .arg(r.floorOne->refused)
                   .arg(r.rowsStored)
                   .arg(r.floorBlocks->failedBlocks);
    }
    out << "\nengine: the five INSERT ... SELECT alone (no notes, no generators). floor1: "
           "each row\nfetched and stored with one INSERT through the client interface, one "
           "thread;\nfloor2: the fetching on a second thread. blocks: as floor2, 16 rows "
           "stored per\nEXECUTE BLOCK (a block the target refuses is stored again row by "
           "row). copy: the\nimport's read, convert and write phases. ratio: wall / "
           "processor, against the\nengine.\n";
}

void printPhases(const QList<SizeResult>& results, QTextStream& out) {
    static const char* const names[] = {"read",  "convert",    "write",
                                        "notes", "generators", "commit"};
    // A negative field width left-aligns the name in 10 characters; each size adds a wall and a
    // cpu column.
    out << QStringLiteral("\n%1").arg(QStringLiteral("phase"), -10);
    for (const SizeResult& r : results)
        out << QStringLiteral(" | %1 %2").arg(r.patients, 7).arg(QStringLiteral("cpu s"), 6);
    out << "\n";
    // Takes any callable returning a wall and cpu pair; a negative wall prints dashes, which marks
    // a qvimp whose report has no phases.
    const auto line = [&](const QString& name, const auto& wallCpu) {
        out << QStringLiteral("%1").arg(name, -10);
        for (const SizeResult& r : results) {
            const auto [wall, cpu] = wallCpu(r);
            if (wall < 0)
                out << QStringLiteral(" | %1 %2")
                           .arg(QStringLiteral("-"), 7)
                           .arg(QStringLiteral("-"), 6);
            else
                out << QStringLiteral(" | %1 %2").arg(wall, 7, 'f', 2).arg(cpu, 6, 'f', 2);
        }
        out << "\n";
    };
    const auto phase = [](const SizeResult& r, const char* name) {
        const QJsonObject p = r.phases[QLatin1String(name)].toObject();
        return std::pair{p[QStringLiteral("wall")].toDouble(), p[QStringLiteral("cpu")].toDouble()};
    };
    for (const char* name : names)
        line(QLatin1String(name), [&](const SizeResult& r) {
            return r.phases.isEmpty() ? std::pair{-1.0, -1.0} : phase(r, name);
        });
    // The remainder of the run outside the six phases: an import of 10.00 s whose phases add up to
    // 9.20 s shows 0.80 s.
    line(QStringLiteral("other"), [&](const SizeResult& r) {
        if (r.phases.isEmpty())
            return std::pair{-1.0, -1.0};
        double wall = r.import.seconds;
        double cpu = r.import.cpuSeconds;
        for (const char* name : names) {
            wall -= phase(r, name).first;
            cpu -= phase(r, name).second;
        }
        return std::pair{wall, cpu};
    });
    line(QStringLiteral("import"), [](const SizeResult& r) {
        return std::pair{r.import.seconds, r.import.cpuSeconds};
    });
    line(QStringLiteral("proof"), [](const SizeResult& r) {
        return std::pair{r.verify.seconds, r.verify.cpuSeconds};
    });
    out << "\nWhere the embedded import's time went, per size (patients): wall-clock and "
           "processor\nseconds. The main thread is in one phase at a time; its wall "
           "seconds add up to the\nimport's. read: the main thread waiting for and taking "
           "the next source row, plus the\nprocessor time of the threads that read the rows "
           "ahead beside it (so read's cpu can\nexceed its wall). convert: pairing, "
           "converting and correcting a row's values. write:\nhanding the row over to be "
           "stored and judging its refusal, if any, plus the processor\ntime of the thread "
           "that stores the rows behind it (embedded; so write's cpu can\nexceed its wall). "
           "The main thread's processor time over the rows is shared among\nread, convert "
           "and write as it was over the one row in 61 measured. notes, generators, commit: "
           "measured whole. other: the\nrest of the "
           "run (start, checks, report, certificate): the whole import less the\nphases. "
           "import: the whole child process. proof: the whole qvimp verifica. -: this\n"
           "qvimp does not time its phases.\n";
}

} // namespace

// Returns 2 for bad arguments and 1 when any measurement throws, with no table printed; otherwise
// prints all tables and returns 0.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<Settings> settings = parse(app.arguments().mid(1));
    if (!settings) {
        err << Usage;
        return 2;
    }
    QList<SizeResult> results;
    try {
        // The server and relay live only inside the try block, so they are stopped before
        // printing, also when a size throws; the proxy is declared after the server and so is
        // destroyed first.
        std::unique_ptr<PrivateServer> server;
        std::unique_ptr<DelayProxy> proxy;
        Remote remote;
        if (settings->remote) {
            err << "Starting a private Firebird server on loopback\n";
            err.flush();
            server = std::make_unique<PrivateServer>();
            // The relay forwards to the server's port and delays each direction by the given
            // milliseconds.
            proxy = std::make_unique<DelayProxy>(server->port(), settings->latencyMs);
            remote = {server.get(), proxy.get()};
        }
        for (int patients : settings->sizes)
            results << measure(*settings, patients, remote, err);
    } catch (const std::exception& e) {
        err << "qvbench: " << QString::fromLocal8Bit(e.what()) << "\n";
        return 1;
    }
    // Import rows/s divides the rows read by the import's seconds, engine rows/s the rows stored
    // by the engine's: 520000 rows in 40 s give 13000.
    out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8 | %9 %10 | %11\n")
               .arg(QStringLiteral("patients"), 8)
               .arg(QStringLiteral("rows"), 7)
               .arg(QStringLiteral("import s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("rows/s"), 7)
               .arg(QStringLiteral("engine s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("rows/s"), 7)
               .arg(QStringLiteral("ratio"), 5)
               .arg(QStringLiteral("cpu"), 5)
               .arg(QStringLiteral("peak MB"), 7);
    for (const SizeResult& r : results) {
        out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8 | %9 %10 | %11\n")
                   .arg(r.patients, 8)
                   .arg(r.rowsRead, 7)
                   .arg(r.import.seconds, 8, 'f', 2)
                   .arg(r.import.cpuSeconds, 6, 'f', 2)
                   .arg(static_cast<qint64>(r.rowsRead / r.import.seconds), 7)
                   .arg(r.engine.seconds, 8, 'f', 2)
                   .arg(r.engine.cpuSeconds, 6, 'f', 2)
                   .arg(static_cast<qint64>(r.rowsStored / r.engine.seconds), 7)
                   .arg(r.import.seconds / r.engine.seconds, 5, 'f', 2)
                   .arg(r.import.cpuSeconds / r.engine.cpuSeconds, 5, 'f', 2)
                   .arg(r.import.peakKb / 1024.0, 7, 'f', 1);
    }
    // Verification speed is counted over the source rows the import read, and v/import divides its
    // wall time by the import's.
    out << QStringLiteral("\n%1 %2 | %3 %4 %5 | %6 | %7\n")
               .arg(QStringLiteral("patients"), 8)
               .arg(QStringLiteral("rows"), 7)
               .arg(QStringLiteral("verify s"), 8)
               .arg(QStringLiteral("cpu s"), 6)
               .arg(QStringLiteral("rows/s"), 7)
               .arg(QStringLiteral("v/import"), 8)
               .arg(QStringLiteral("peak MB"), 7);
    for (const SizeResult& r : results) {
        out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 | %7\n")
                   .arg(r.patients, 8)
                   .arg(r.rowsRead, 7)
                   .arg(r.verify.seconds, 8, 'f', 2)
                   .arg(r.verify.cpuSeconds, 6, 'f', 2)
                   .arg(static_cast<qint64>(r.rowsRead / r.verify.seconds), 7)
                   .arg(r.verify.seconds / r.import.seconds, 8, 'f', 2)
                   .arg(r.verify.peakKb / 1024.0, 7, 'f', 1);
    }
    out << "\nrows: source rows of the five tables the import read. import: the whole "
           "qvimp pazienti\n(five tables, notes, generators) in a child process. engine: "
           "INSERT ... SELECT of\nthe rows it stored, the notes UPDATE and the generators, "
           "inside one database.\ns: wall-clock seconds; cpu s: user and system seconds. "
           "ratio: import / engine, by\nwall clock and by processor time. peak MB: the "
           "import's maximum resident memory.\nverify: the whole qvimp verifica of the imported "
           "target "
           "against its source, in a\nchild process; rows/s: source rows per second; v/import: "
           "its time / the import's; peak MB:\nits maximum resident memory.\n";
    // The extra tables follow the main ones; printFloor prints nothing without --floor.
    printPhases(results, out);
    printFloor(results, out);
    if (settings->remote)
        printRemote(results, settings->latencyMs, out);
    return 0;
}
