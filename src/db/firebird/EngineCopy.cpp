// SPDX-License-Identifier: Apache-2.0

#include "db/EngineCopy.h"

#include "db/ConnectionParams.h"
#include "db/firebird/EmbeddedEngine.h"
#include "db/firebird/FbApi.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <array>

namespace db {

using namespace Firebird;

namespace {

// Waits up to a second for the service's answer.
constexpr unsigned char OneSecond[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};

// An answer's item that says the service has more to say.
bool stillRunning(unsigned char item) {
    return item == isc_info_svc_timeout || item == isc_info_data_not_ready ||
           item == isc_info_truncated;
}

fb::Ref<IService> attachServices(const ConnectionParams& params) {
    if (const QString refusal = fb::embeddedRefusal(); !refusal.isEmpty())
        throw DbError(
            QCoreApplication::translate("EngineCopy", "Cannot reach the engine's services") +
            QStringLiteral(":\n") + refusal);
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

// The backup writes to us and the restore reads from us, so that a stop
// cuts either at once: a service that writes a file of its own cannot be
// cut, and runs on to its end once detached. One after the other,
// through a file of ours: the engine deadlocks when the restore creates its
// database while the backup of another is under way.
class Stream {
public:
    Stream(QFile& scratch, QString context) : scratch_(scratch), context_(std::move(context)) {}

    // Whether the backup has ended; false when stopped first.
    bool backup(IService& service, const std::function<bool()>& stopped) {
        for (bool more = true; more;) {
            if (stopped && stopped())
                return false;
            more = drain(service);
        }
        if (!scratch_.flush() || !scratch_.seek(0))
            fail();
        return true;
    }

    // Whether the restore has ended; false when stopped first. Its input
    // then ends there: the restore gives up and ends by itself within a
    // moment, and is waited for, so that nothing of the engine still works
    // on the copy when it is removed.
    bool restore(IService& service, const std::function<bool()>& stopped) {
        bool cut = false;
        for (bool running = true; running;) {
            cut = cut || (stopped && stopped());
            try {
                running = feed(service, cut);
            } catch (const DbError&) {
                if (!cut)
                    throw;
                // Its refusal of a cut input is the end looked for.
                running = false;
            }
        }
        return !cut;
    }

private:
    static constexpr int Chunk = 32000;

    [[noreturn]] void fail() const {
        throw DbError(context_ + QStringLiteral(":\n") + scratch_.errorString());
    }

    // Up to a second's worth of the backup's output; whether there is more.
    bool drain(IService& service) {
        fb::Status st;
        const unsigned char ask[] = {isc_info_svc_to_eof};
        service.query(st.get(), sizeof OneSecond, OneSecond, sizeof ask, ask, buffer_.size(),
                      buffer_.data());
        st.check(context_);
        bool more = false;
        for (const unsigned char* p = buffer_.data(); *p != isc_info_end;) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_to_eof) {
                const int length = twoBytes(p);
                if (scratch_.write(reinterpret_cast<const char*>(p + 2), length) != length)
                    fail();
                p += 2 + length;
                more = more || length > 0;
            } else if (stillRunning(item)) {
                more = true;
            } else {
                break;
            }
        }
        return more;
    }

    // What the restore asked for (an empty line: its input has ended, as
    // when `cut`), and how much it wants next; whether it runs on.
    bool feed(IService& service, bool cut) {
        QByteArray send;
        if (wanted_ > 0) {
            const QByteArray data = cut ? QByteArray() : scratch_.read(std::min(wanted_, Chunk));
            send.append(char(isc_info_svc_line));
            send.append(char(data.size() & 0xff));
            send.append(char(data.size() >> 8));
            send.append(data);
            wanted_ = 0;
        }
        send.append(reinterpret_cast<const char*>(OneSecond), sizeof OneSecond);
        fb::Status st;
        const unsigned char ask[] = {isc_info_svc_stdin, isc_info_svc_line};
        service.query(st.get(), static_cast<unsigned>(send.size()),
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
            } else if (stillRunning(item)) {
                running = true;
            } else {
                break;
            }
        }
        return running;
    }

    QFile& scratch_;
    const QString context_;
    std::array<unsigned char, Chunk + 64> buffer_{};
    int wanted_ = 0;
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
    // Beside the copy, private as it is.
    QFile scratch(copyPath + QStringLiteral(".fbk"));
    const auto cancelled = [&] {
        return DbError(QCoreApplication::translate("EngineCopy", "The copy of \"%1\" was stopped")
                           .arg(database),
                       {isc_cancelled});
    };
    try {
        if (!scratch.open(QIODevice::ReadWrite | QIODevice::Truncate,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw DbError(context + QStringLiteral(":\n") + scratch.errorString());
        Stream stream(scratch, context);
        {
            fb::Ref<IService> backup = attachServices(params);
            // No garbage collection: the backup reads the database as any
            // reader does and changes nothing in it.
            start(*backup, isc_action_svc_backup, database, "stdout",
                  isc_spb_bkp_no_garbage_collect, context);
            if (!stream.backup(*backup, stopped)) {
                detach(backup);
                throw cancelled();
            }
        }
        fb::Ref<IService> restore = attachServices(params);
        start(*restore, isc_action_svc_restore, copyPath, "stdin", isc_spb_res_create, context);
        const bool restored = stream.restore(*restore, stopped);
        detach(restore);
        // A stop met as the restore ends is met here too, not at the
        // trial's first row.
        if (!restored || (stopped && stopped()))
            throw cancelled();
        scratch.remove();
    } catch (...) {
        scratch.remove();
        QFile::remove(copyPath);
        throw;
    }
}

} // namespace db
