// Times a whole patient-file import (qvimp pazienti in a child process)
// against the engine doing the same copy inside one database, at two sizes
// of sample practice, and prints rows per second, the ratio and the
// import's peak memory; then times the comparison of the imported target
// with its source (qvimp verifica) beside the import.

#include "ChildRun.h"
#include "EngineCopy.h"
#include "LongDiary.h"

#include "sample/SampleDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

namespace {

const char* const Usage =
    "Usage: qvbench [--sizes N,N...] [--dir DIR] [--qvimp PATH] [--seed S]\n"
    "               [--long-diary MB]\n"
    "\n"
    "For each size (patients; default 4000,42000, the larger about 520,000 rows)\n"
    "makes a sample practice in DIR (default: a folder qvbench in the temporary\n"
    "folder, replaced), times \"qvimp pazienti\" on it in a child process, then\n"
    "times the engine alone copying the same rows inside one database, then\n"
    "times \"qvimp verifica\" comparing the imported target with its source.\n"
    "--long-diary makes one patient's diary MB megabytes long before the import.\n";

struct Settings {
    QList<int> sizes = {4000, 42000};
    QString dir = QDir::temp().filePath(QStringLiteral("qvbench"));
    QString qvimp = QStringLiteral(QV_QVIMP_PATH);
    quint64 seed = 1;
    int longDiaryMb = 0;
};

QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QJsonDocument::fromJson(f.readAll()).object();
}

struct SizeResult {
    int patients = 0;
    qint64 rowsRead = 0;   // source rows the import read, five tables
    qint64 rowsStored = 0; // rows it stored
    ChildRun import;
    EngineCopyResult engine;
    ChildRun verify;
};

SizeResult measure(const Settings& s, int patients, QTextStream& log) {
    SizeResult r;
    r.patients = patients;
    const QString folder = QDir(s.dir).filePath(QString::number(patients));
    QDir(folder).removeRecursively();
    log << "Making a sample practice of " << patients << " patients in " << folder << "\n";
    log.flush();
    sample::SampleSettings sample;
    sample.folder = folder;
    sample.patients = patients;
    sample.seed = s.seed;
    sample::createSampleDatabases(sample);
    const QString source = QDir(folder).filePath(QStringLiteral("kardelo_pazienti.fdb"));
    const QString target = QDir(folder).filePath(QStringLiteral("quelvar_pazienti.fdb"));
    const QString engine = QDir(folder).filePath(QStringLiteral("engine.fdb"));
    const QString report = QDir(folder).filePath(QStringLiteral("report.json"));
    if (s.longDiaryMb > 0) {
        log << "Making one diary " << s.longDiaryMb << " MB long\n";
        log.flush();
        lengthenOneDiary(source, s.longDiaryMb);
    }
    if (!QFile::copy(source, engine))
        throw std::runtime_error("cannot copy the source patient file");

    log << "Importing with " << s.qvimp << "\n";
    log.flush();
    r.import = runChild(s.qvimp,
                        {QStringLiteral("pazienti"), QStringLiteral("--source"), source,
                         QStringLiteral("--target"), target, QStringLiteral("--report"), report,
                         QStringLiteral("--no-verify")},
                        QDir(folder).filePath(QStringLiteral("qvimp.log")));
    if (r.import.status != 0 && r.import.status != 3)
        throw std::runtime_error("qvimp pazienti ended with status " +
                                 std::to_string(r.import.status) + ", see its qvimp.log");
    const QJsonObject json = readJson(report);
    QMap<QString, qint64> stored;
    for (const QJsonValue& v : json[QStringLiteral("tables")].toArray()) {
        const QJsonObject t = v.toObject();
        r.rowsRead += t[QStringLiteral("read")].toInteger();
        r.rowsStored += t[QStringLiteral("stored")].toInteger();
        stored.insert(t[QStringLiteral("table")].toString(),
                      t[QStringLiteral("stored")].toInteger());
    }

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
    prepareEngineCopy(engine);
    r.engine = runEngineCopy(engine, json[QStringLiteral("refused")].toArray());
    if (r.engine.stored != stored)
        log << "  warning: the engine's copy holds other row counts than the import's\n";
    return r;
}

std::optional<Settings> parse(const QStringList& args) {
    Settings s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || i + 1 >= args.size())
            return std::nullopt;
        const QString value = args[++i];
        if (a == QLatin1String("--sizes")) {
            s.sizes.clear();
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
    return s;
}

} // namespace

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
        for (int patients : settings->sizes)
            results << measure(*settings, patients, err);
    } catch (const std::exception& e) {
        err << "qvbench: " << QString::fromLocal8Bit(e.what()) << "\n";
        return 1;
    }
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
    return 0;
}
