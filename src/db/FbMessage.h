#pragma once

// Statements and the message buffers that carry their values. Not part of
// the public API.

#include "db/FbApi.h"
#include "db/Field.h"
#include "db/Value.h"

#include <vector>

namespace db {

class FbSession;

struct FbStatement {
    fb::Ref<Firebird::IStatement> statement;
    fb::Ref<Firebird::IMessageMetadata> input;  // as the server describes it
    fb::Ref<Firebird::IMessageMetadata> output; // null for a statement without rows
    unsigned type = 0;

    // sql uses "?" markers already.
    static FbStatement prepare(FbSession& session, Firebird::ITransaction* tx, const QString& sql);
    bool returnsRows() const;
};

struct FbInput {
    fb::Ref<Firebird::IMessageMetadata> metadata;
    std::vector<unsigned char> buffer;
};

// Lays the values out as their own types; the server converts each to the
// type the statement expects. Blobs are created in tx.
FbInput buildInput(FbSession& session, Firebird::ITransaction* tx,
                   Firebird::IMessageMetadata* described, const std::vector<Value>& values);

// Runs a statement that returns no rows.
void executeStatement(FbSession& session, Firebird::ITransaction* tx, const FbStatement& statement,
                      const std::vector<Value>& values);

std::vector<ColumnInfo> describeColumns(Firebird::IMessageMetadata* output);

// Reads column i of a fetched row; blobs are read whole from tx.
Value readColumn(FbSession& session, Firebird::ITransaction* tx, Firebird::IMessageMetadata* output,
                 const unsigned char* buffer, unsigned i);

} // namespace db
