// SPDX-License-Identifier: Apache-2.0

#include "db/firebird/FbSession.h"

#include "db/FileNameEncoding.h"
#include "db/firebird/EmbeddedEngine.h"
#include <QCoreApplication>

using namespace Firebird;

namespace db {

namespace {

// The name is trimmed and upper-cased first, so " utf8 " gives Utf8. Any name not matched below,
// such as ISO8859_2, also falls back to Windows-1252.
TextEncoding encodingFor(const QString& charSet) {
    const QString cs = charSet.trimmed().toUpper();
    if (cs == QLatin1String("UTF8") || cs == QLatin1String("UNICODE_FSS"))
        return TextEncoding::Utf8;
    if (cs == QLatin1String("ISO8859_1"))
        return TextEncoding::Latin1;
    return TextEncoding::Windows1252; // NONE and WIN1252
}

} // namespace

FbSession::FbSession(const ConnectionParams& params, bool create, const QString& defaultCharSet,
                     int pageBuffers) {
    database_ = params.value(QStringLiteral("Database")).trimmed();
    QString charSet = params.value(QStringLiteral("CharacterSet")).trimmed();
    // An empty CharacterSet becomes NONE. That name both selects Windows-1252 through encodingFor
    // and is what lc_ctype receives.
    if (charSet.isEmpty())
        charSet = QStringLiteral("NONE");
    encoding_ = encodingFor(charSet);
    text_ = ConnectionText(charSet);

    // Without a host the target is the bare file path, and the session counts as local, on the
    // embedded engine.
    QString target = database_;
    const QString host = params.host();
    remote_ = !host.isEmpty();
    if (!host.isEmpty()) {
        const int port = params.port();
        // For example, host "srv", port 3050 and file "/d/a.fdb" give "srv/3050:/d/a.fdb". A port
        // of 0 or less gives "srv:/d/a.fdb".
        target = port > 0 ? QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(database_)
                          : host + QLatin1Char(':') + database_;
    }

    // Takes the error by value, fills its opening facts (file, host, port, whether creating, user)
    // and returns it, so each throw below carries the same details.
    const auto opening = [&](DbError error) {
        OpeningFacts& facts = error.opening().emplace();
        facts.file = database_;
        facts.host = host;
        facts.port = params.port();
        facts.creating = create;
        facts.user = params.value(QStringLiteral("user_name"));
        return error;
    };
    const QString context =
        (create ? QCoreApplication::translate("FbSession", "Cannot create database \"%1\"")
                : QCoreApplication::translate("FbSession", "Cannot open database \"%1\""))
            .arg(target);
    // Only a local session asks the embedded engine for a refusal. A non-empty refusal is thrown
    // under the context on a new line, before any parameters are built.
    if (!remote_)
        if (const QString refusal = fb::embeddedRefusal(); !refusal.isEmpty())
            throw opening(DbError(context + QStringLiteral(":\n") + refusal));

    fb::Status st;
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    st.check(QCoreApplication::translate("FbSession", "Cannot build connection parameters"));
    const QByteArray user = params.value(QStringLiteral("user_name")).toUtf8();
    const QByteArray password = params.value(QStringLiteral("password")).toUtf8();
    // An empty user or password is left out of the parameter block rather than sent as an empty
    // string.
    if (!user.isEmpty())
        dpb->insertString(st.get(), isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(st.get(), isc_dpb_password, password.constData());
    // The character set name is sent as Latin-1 bytes. It is the same name that chose encoding_
    // above.
    dpb->insertString(st.get(), isc_dpb_lc_ctype, charSet.toLatin1().constData());
    // The file name and the login are UTF-8 whatever the locale: the client
    // then converts neither, and a server turns the name into its system's.
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    // A server's cache is shared with every other program on the file.
    if (pageBuffers > 0 && !remote_)
        dpb->insertString(
            st.get(), isc_dpb_config,
            QByteArray("DefaultDbCachePages = " + QByteArray::number(pageBuffers)).constData());
    // Only creation sets dialect 3 and 8192-byte pages. It also sets a default character set for
    // the new file when one is given.
    if (create) {
        dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
        dpb->insertInt(st.get(), isc_dpb_page_size, 8192);
        if (!defaultCharSet.isEmpty())
            dpb->insertString(st.get(), isc_dpb_set_db_charset,
                              defaultCharSet.toLatin1().constData());
    }
    // One check after all the insertions above, which share the status st.
    st.check(QCoreApplication::translate("FbSession", "Cannot build connection parameters"));

    // Before the engine's first attachment, which fixes how it turns names
    // into the system's bytes.
    static const bool utf8FileNames = UseUtf8FileNames();
    // The static runs UseUtf8FileNames once per process, in the first session built. Q_UNUSED only
    // silences the warning; what matters is that call's switch of LC_CTYPE.
    Q_UNUSED(utf8FileNames);
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    // The path goes as UTF-8 bytes to match isc_dpb_utf8_filename above.
    const QByteArray path = target.toUtf8();
    if (create)
        attachment_ = provider->createDatabase(
            st.get(), path.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    else
        attachment_ = provider->attachDatabase(
            st.get(), path.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    // The failing call's status becomes the thrown error, under the create or open context and
    // with the opening facts.
    if (st.failed()) {
        attachment_ = nullptr;
        throw opening(st.error(context));
    }
}

// Held, batch and read transactions are rolled back first, each left null. A failed detach still
// needs release to drop the attachment's reference.
FbSession::~FbSession() {
    rollback(held_);
    rollback(batch_);
    rollback(read_);
    if (attachment_) {
        fb::Status st;
        attachment_->detach(st.get());
        if (st.failed())
            attachment_->release();
        attachment_ = nullptr;
    }
}

// The attachment's status is ignored: the call is noexcept, and without an attachment there is
// nothing to cancel.
void FbSession::cancelRunning() noexcept {
    if (!attachment_)
        return;
    fb::Status st;
    attachment_->cancelOperation(st.get(), fb_cancel_raise);
}

// Each call gets its own status, so the enable runs whatever the disable reported.
void FbSession::clearCancel() noexcept {
    if (!attachment_)
        return;
    // Disabling drops a pending cancel; enabling again restores the default.
    fb::Status st;
    attachment_->cancelOperation(st.get(), fb_cancel_disable);
    fb::Status again;
    attachment_->cancelOperation(again.get(), fb_cancel_enable);
}

// Read-committed with record versions reads the latest committed rows. Nowait makes a lock
// conflict fail at once instead of waiting.
ITransaction* FbSession::startTransaction(bool readOnly) {
    fb::Status st;
    fb::Ref<IXpbBuilder> tpb(fb::util()->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0));
    tpb->insertTag(st.get(), readOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(st.get(), isc_tpb_read_committed);
    tpb->insertTag(st.get(), isc_tpb_rec_version);
    tpb->insertTag(st.get(), isc_tpb_nowait);
    ITransaction* tx = attachment_->startTransaction(st.get(), tpb->getBufferLength(st.get()),
                                                     tpb->getBuffer(st.get()));
    st.check(QCoreApplication::translate("FbSession", "Cannot start a transaction on \"%1\"")
                 .arg(database_));
    return tx;
}

// A snapshot takes concurrency instead of read-committed. Each table in protectedWrite adds a
// protected write reservation, its name encoded for this attachment; two tables give two
// reservations.
ITransaction* FbSession::startTransaction(const TransactionOptions& options) {
    fb::Status st;
    fb::Ref<IXpbBuilder> tpb(fb::util()->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0));
    tpb->insertTag(st.get(), options.readOnly ? isc_tpb_read : isc_tpb_write);
    if (options.snapshot) {
        tpb->insertTag(st.get(), isc_tpb_concurrency);
    } else {
        tpb->insertTag(st.get(), isc_tpb_read_committed);
        tpb->insertTag(st.get(), isc_tpb_rec_version);
    }
    tpb->insertTag(st.get(), isc_tpb_nowait);
    if (options.noAutoUndo)
        tpb->insertTag(st.get(), isc_tpb_no_auto_undo);
    for (const QString& table : options.protectedWrite) {
        tpb->insertString(st.get(), isc_tpb_lock_write, text_.name(table).constData());
        tpb->insertTag(st.get(), isc_tpb_protected);
    }
    st.check(QCoreApplication::translate("FbSession", "Cannot build transaction parameters"));
    ITransaction* tx = attachment_->startTransaction(st.get(), tpb->getBufferLength(st.get()),
                                                     tpb->getBuffer(st.get()));
    st.check(QCoreApplication::translate("FbSession", "Cannot start a transaction on \"%1\"")
                 .arg(database_));
    return tx;
}

// A second beginHeld throws and leaves the first transaction as it was. The cached generator and
// catalogue names are cleared, so the new transaction reads them afresh.
void FbSession::beginHeld(const TransactionOptions& options) {
    if (held_)
        throw DbError(
            QCoreApplication::translate("FbSession", "A transaction is already held on \"%1\"")
                .arg(database_));
    held_ = startTransaction(options);
    heldGenerators_.reset();
    heldNames_.reset();
}

void FbSession::commitHeld() {
    commit(held_);
}

void FbSession::rollbackHeld() noexcept {
    rollback(held_);
}

// A null tx is a no-op. The error is built before the rollback so it carries the commit's message;
// tx ends null whether the commit succeeds or fails.
void FbSession::commit(ITransaction*& tx) {
    if (!tx)
        return;
    fb::Status st;
    tx->commit(st.get());
    if (st.failed()) {
        DbError error = st.error(
            QCoreApplication::translate("FbSession", "Cannot commit on \"%1\"").arg(database_));
        rollback(tx);
        throw error;
    }
    tx = nullptr;
}

// Never throws. A failed rollback still releases the handle, and tx is null afterwards in every
// case.
void FbSession::rollback(ITransaction*& tx) noexcept {
    if (!tx)
        return;
    fb::Status st;
    tx->rollback(st.get());
    if (st.failed())
        tx->release();
    tx = nullptr;
}

// The shared read transaction is started lazily and reused by every cursor until cursorClosed ends
// it.
ITransaction* FbSession::readTransaction() {
    if (held_)
        return held_;
    if (!read_)
        read_ = startTransaction(true);
    return read_;
}

// Closes beyond the count are ignored once it is zero. Only the close that brings it from 1 to 0
// ends read_, falling back to a rollback if the commit fails.
void FbSession::cursorClosed() {
    if (openCursors_ > 0 && --openCursors_ == 0 && read_) {
        // Nothing was written in it: ending it frees the tables it touched.
        fb::Status st;
        read_->commit(st.get());
        if (st.failed())
            rollback(read_);
        read_ = nullptr;
    }
}

// In a held or batch transaction an exception from work propagates without a rollback, leaving
// that transaction to its owner.
void FbSession::write(const std::function<void(ITransaction*)>& work) {
    if (held_) {
        work(held_);
        return;
    }
    if (batch_) {
        work(batch_);
        return;
    }
    ITransaction* tx = startTransaction(false);
    try {
        work(tx);
    } catch (...) {
        rollback(tx);
        throw;
    }
    commit(tx);
}

void FbSession::beginBatch() {
    if (!batch_)
        batch_ = startTransaction(false);
}

// The committed batch is replaced at once by a new write transaction. If the commit throws, batch_
// stays null and no new one starts.
void FbSession::commitBatch() {
    if (!batch_)
        return;
    commit(batch_);
    batch_ = startTransaction(false);
}

// Leaves batch_ null. A failed commit rolls the batch back and rethrows.
void FbSession::endBatch() {
    commit(batch_);
}

} // namespace db
