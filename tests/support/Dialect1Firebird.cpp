// SPDX-License-Identifier: Apache-2.0

#include "support/Dialect1Firebird.h"

#include "db/FileNameEncoding.h"
#include "db/firebird/FbApi.h"

#include <QDir>

using namespace Firebird;
namespace fb = db::fb;

namespace qvtest {

namespace {

// Attaches (or creates) in dialect 1 and runs the statements there.
void inDialect1(const QString& path, bool create, const QStringList& statements) {
    // Errors from the parameter inserts below all land in the same status object, so the single
    // check after them reports whichever of them failed.
    db::UseUtf8FileNames();
    fb::Status st;
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(st.get(), isc_dpb_user_name, "SYSDBA");
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, 1);
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    st.check("dialect 1 parameters");
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    const QByteArray file = path.toUtf8();
    // The constructor passes create = true to make the file; run() passes false to attach to the
    // file that already exists.
    IAttachment* attachment =
        create ? provider->createDatabase(st.get(), file.constData(),
                                          dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()))
               : provider->attachDatabase(st.get(), file.constData(),
                                          dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    st.check("dialect 1 database " + path);
    // A successful detach also frees the attachment object; release() is only needed when detach
    // fails, and it uses its own status so that a failure here cannot overwrite the error in st.
    const auto detach = [&] {
        fb::Status closing;
        attachment->detach(closing.get());
        if (closing.failed())
            attachment->release();
    };
    // Each statement gets its own transaction and is committed before the next one starts, so a
    // table made by one statement can be used by the next. An empty list only creates or attaches,
    // then detaches.
    for (const QString& sql : statements) {
        const QByteArray text = sql.toUtf8();
        ITransaction* tx = attachment->startTransaction(st.get(), 0, nullptr);
        if (!st.failed()) {
            attachment->execute(st.get(), tx, static_cast<unsigned>(text.size()), text.constData(),
                                1, nullptr, nullptr, nullptr, nullptr);
            if (st.failed()) {
                // The rollback uses a separate status so that st keeps the execute error for the
                // throw below.
                fb::Status undo;
                tx->rollback(undo.get());
            } else {
                tx->commit(st.get());
            }
        }
        if (st.failed()) {
            // The error, with the failing SQL, is taken from st before detaching, so the
            // attachment is closed on the failure path too.
            const db::DbError error = st.error(sql);
            detach();
            throw error;
        }
    }
    detach();
}

} // namespace

Dialect1Firebird::Dialect1Firebird() : path_(QDir(dir_.path()).filePath("dialect1.fdb")) {
    inDialect1(path_, true, {});
}

QString Dialect1Firebird::params() const {
    return QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(path_);
}

void Dialect1Firebird::run(const QStringList& statements) {
    inDialect1(path_, false, statements);
}

} // namespace qvtest
