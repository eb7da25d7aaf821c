#include "db/EngineCopy.h"

#include "db/ConnectionParams.h"
#include "db/FbApi.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <array>

namespace db {

using namespace Firebird;

namespace {

constexpr std::int64_t Cancelled = 335544794; // isc_cancelled

fb::Ref<IService> attachServices(const ConnectionParams& params) {
    fb::Status st;
    fb::Ref<IXpbBuilder> spb(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_ATTACH, nullptr, 0));
    const QByteArray user = params.value(QStringLiteral("user_name")).toUtf8();
    const QByteArray password = params.value(QStringLiteral("password")).toUtf8();
    if (!user.isEmpty())
        spb->insertString(st.get(), isc_spb_user_name, user.constData());
    if (!password.isEmpty())
        spb->insertString(st.get(), isc_spb_password, password.constData());
    spb->insertTag(st.get(), isc_spb_utf8_filename);
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    fb::Ref<IService> service(provider->attachServiceManager(
        st.get(), "service_mgr", spb->getBufferLength(st.get()), spb->getBuffer(st.get())));
    if (st.failed()) {
        service.release();
        throw st.error(
            QCoreApplication::translate("EngineCopy", "Cannot reach the engine's services"));
    }
    return service;
}

void start(IService& service, unsigned char action, const QString& database, const char* stream,
           int options, const QString& context) {
    fb::Status st;
    fb::Ref<IXpbBuilder> spb(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_START, nullptr, 0));
    spb->insertTag(st.get(), action);
    spb->insertString(st.get(), isc_spb_dbname, database.toUtf8().constData());
    spb->insertString(st.get(), isc_spb_bkp_file, stream);
    spb->insertInt(st.get(), isc_spb_options, options);
    service.start(st.get(), spb->getBufferLength(st.get()), spb->getBuffer(st.get()));
    st.check(context);
}

int twoBytes(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// The two services run side by side, each in a thread of the engine: the
// backup's output is handed to the restore as its input, so that a stop cuts
// both at once. A service that reads or writes a file of its own cannot be
// cut: detached, it runs on to its end.
class Stream {
public:
    Stream(IService& backup, IService& restore, QString context)
        : backup_(backup), restore_(restore), context_(std::move(context)) {}

    // Whether both have ended; false when stopped first.
    bool run(const std::function<bool()>& stopped) {
        while (!restoreEnded_) {
            if (stopped && stopped())
                return false;
            // Data (or the end of it) once the restore asks; else what it
            // asks for next.
            if (wanted_ > 0 && (!pending_.isEmpty() || backupEnded_))
                feed();
            else if (wanted_ > 0)
                drain();
            else
                feed();
        }
        return true;
    }

    // After a stop, with the backup detached: the restore is told its input
    // has ended, and gives up the copy it was making before we go on.
    void abandon() noexcept {
        pending_.clear();
        backupEnded_ = true;
        try {
            while (!restoreEnded_)
                feed();
        } catch (const DbError&) {
            // Its refusal of a cut input is the end looked for.
        }
    }

private:
    static constexpr int Chunk = 32000;

    // Up to a second's worth of the backup's output.
    void drain() {
        fb::Status st;
        const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
        const unsigned char ask[] = {isc_info_svc_to_eof};
        backup_.query(st.get(), sizeof send, send, sizeof ask, ask, buffer_.size(), buffer_.data());
        st.check(context_);
        bool more = false;
        for (const unsigned char* p = buffer_.data(); *p != isc_info_end;) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_to_eof) {
                const int length = twoBytes(p);
                pending_.append(reinterpret_cast<const char*>(p + 2), length);
                p += 2 + length;
                more = more || length > 0;
            } else if (item == isc_info_truncated || item == isc_info_svc_timeout ||
                       item == isc_info_data_not_ready) {
                more = true;
            } else {
                break;
            }
        }
        backupEnded_ = !more;
    }

    // What the restore asked for, and learns how much it wants next. An
    // empty line is the end of its input.
    void feed() {
        QByteArray send;
        if (wanted_ > 0) {
            const int n = static_cast<int>(std::min<qsizetype>({pending_.size(), wanted_, Chunk}));
            send.append(char(isc_info_svc_line));
            send.append(char(n & 0xff));
            send.append(char(n >> 8));
            send.append(pending_.constData(), n);
            pending_.remove(0, n);
            wanted_ = 0;
        }
        send.append(char(isc_info_svc_timeout));
        send.append("\x04\x00\x01\x00\x00\x00", 6);
        fb::Status st;
        const unsigned char ask[] = {isc_info_svc_stdin, isc_info_svc_line};
        restore_.query(st.get(), static_cast<unsigned>(send.size()),
                       reinterpret_cast<const unsigned char*>(send.constData()), sizeof ask, ask,
                       buffer_.size(), buffer_.data());
        st.check(context_);
        bool running = false;
        for (const unsigned char* p = buffer_.data(); *p != isc_info_end;) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_stdin) {
                wanted_ = static_cast<int>(isc_portable_integer(p, 4));
                p += 4;
                running = running || wanted_ > 0;
            } else if (item == isc_info_svc_line) {
                const int length = twoBytes(p);
                p += 2 + length;
                running = running || length > 0;
            } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready ||
                       item == isc_info_truncated) {
                running = true;
            } else {
                break;
            }
        }
        restoreEnded_ = !running;
    }

    IService& backup_;
    IService& restore_;
    const QString context_;
    std::array<unsigned char, Chunk + 64> buffer_{};
    QByteArray pending_;
    int wanted_ = 0;
    bool backupEnded_ = false;
    bool restoreEnded_ = false;
};

void detach(fb::Ref<IService>& service) noexcept {
    fb::Status st;
    service->detach(st.get());
    if (!st.failed())
        service.release();
}

} // namespace

void CopyDatabaseByEngine(const ConnectionParams& params, const QString& copyPath,
                          const std::function<bool()>& stopped) {
    const QString database = params.value(QStringLiteral("Database")).trimmed();
    const QString context =
        QCoreApplication::translate("EngineCopy", "Cannot copy \"%1\"").arg(database);
    try {
        fb::Ref<IService> backup = attachServices(params);
        fb::Ref<IService> restore = attachServices(params);
        // No garbage collection: the backup reads the database as any
        // reader does and changes nothing in it.
        start(*backup, isc_action_svc_backup, database, "stdout", isc_spb_bkp_no_garbage_collect,
              context);
        start(*restore, isc_action_svc_restore, copyPath, "stdin", isc_spb_res_create, context);
        Stream stream(*backup, *restore, context);
        if (!stream.run(stopped)) {
            detach(backup);
            stream.abandon();
            throw DbError(
                QCoreApplication::translate("EngineCopy", "The copy of \"%1\" was stopped")
                    .arg(database),
                {Cancelled});
        }
    } catch (...) {
        QFile::remove(copyPath);
        throw;
    }
}

} // namespace db
