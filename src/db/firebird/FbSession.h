// SPDX-License-Identifier: Apache-2.0

#pragma once

// One attachment with its transactions. Not part of the public API.

#include "db/ConnectionParams.h"
#include "db/TransactionOptions.h"
#include "db/Value.h"
#include "db/firebird/ConnectionText.h"
#include "db/firebird/FbApi.h"

#include <QStringList>
#include <optional>

#include <functional>
#include <memory>

namespace db {

class CatalogueNames;

class FbSession {
public:
    // Attaches, or creates the database first when asked. pageBuffers > 0
    // gives the file a page cache of that many pages in the embedded engine,
    // when this attachment is the first to it (the engine ignores a page
    // count asked for on its own).
    FbSession(const ConnectionParams& params, bool create, const QString& defaultCharSet,
              int pageBuffers = 0);
    ~FbSession();

    Firebird::IAttachment* attachment() { return attachment_; }
    TextEncoding encoding() const { return encoding_; }
    // How statements and names travel on this attachment.
    const ConnectionText& text() const { return text_; }
    QString databaseName() const { return database_; }
    // Reached through a server rather than the embedded engine.
    bool remote() const { return remote_; }

    // Cursors read in the held transaction when one runs, otherwise in one
    // read-committed, read-only transaction that ends when the last cursor
    // closes.
    Firebird::ITransaction* readTransaction();
    void cursorOpened() { ++openCursors_; }
    void cursorClosed();

    // Runs work in the held transaction, else in the batch transaction, else
    // in one of its own that is committed at once (rolled back when work
    // fails).
    void write(const std::function<void(Firebird::ITransaction*)>& work);

    void beginBatch();
    void commitBatch();
    void endBatch();
    bool inBatch() const { return batch_ != nullptr; }

    // One transaction for every cursor and write until it is committed or
    // rolled back. The caller closes the cursors opened in it first.
    void beginHeld(const TransactionOptions& options);
    void commitHeld();
    void rollbackHeld() noexcept;
    bool holding() const { return held_ != nullptr; }
    // The database's own generator names as read inside the held
    // transaction, kept until the next one begins: what it sees of them does
    // not change within it. Null when none is held.
    std::optional<QStringList>* heldGenerators() { return held_ ? &heldGenerators_ : nullptr; }
    // The same for the tables' and columns' names.
    std::shared_ptr<const CatalogueNames>* heldNames() { return held_ ? &heldNames_ : nullptr; }

    // Callable from another thread while this one waits on the engine: the
    // running request fails with "operation was cancelled". Never blocks on
    // the engine's answer.
    void cancelRunning() noexcept;
    // A cancel that found no request running would hit the next one.
    void clearCancel() noexcept;

    Firebird::ITransaction* startTransaction(bool readOnly);
    Firebird::ITransaction* startTransaction(const TransactionOptions& options);
    void commit(Firebird::ITransaction*& tx);
    void rollback(Firebird::ITransaction*& tx) noexcept;

private:
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::ITransaction* read_ = nullptr;
    Firebird::ITransaction* batch_ = nullptr;
    Firebird::ITransaction* held_ = nullptr;
    std::optional<QStringList> heldGenerators_;
    std::shared_ptr<const CatalogueNames> heldNames_;
    int openCursors_ = 0;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    ConnectionText text_;
    QString database_;
    bool remote_ = false;
};

} // namespace db
