// SPDX-License-Identifier: Apache-2.0

#pragma once

// Statements and the message buffers that carry their values. Not part of
// the public API.

#include "db/Field.h"
#include "db/Value.h"
#include "db/firebird/FbApi.h"

#include <vector>

namespace db {

class ConnectionText;
class FbSession;

// Where and how one value of a message sits, read once from its metadata:
// asking the metadata for every value of every row costs more than the value.
struct FbSlot {
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

struct FbLayout {
    std::vector<FbSlot> entries;
    unsigned length = 0; // of the whole message

    static FbLayout of(Firebird::IMessageMetadata* metadata);
};

struct FbStatement {
    fb::Ref<Firebird::IStatement> statement;
    fb::Ref<Firebird::IMessageMetadata> input;  // as the server describes it
    fb::Ref<Firebird::IMessageMetadata> output; // null for a statement without rows
    FbLayout inputLayout;
    FbLayout outputLayout;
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
FbInput buildInput(FbSession& session, Firebird::ITransaction* tx, const FbStatement& statement,
                   const std::vector<Value>& values);

// Runs a statement that returns no rows.
void executeStatement(FbSession& session, Firebird::ITransaction* tx, const FbStatement& statement,
                      const std::vector<Value>& values);

// Names as the attachment hands them back, decoded by text.
std::vector<ColumnInfo> describeColumns(Firebird::IMessageMetadata* output,
                                        const ConnectionText& text);

// Reads column i of a row fetched by statement; blobs are read whole from tx.
Value readColumn(FbSession& session, Firebird::ITransaction* tx, const FbStatement& statement,
                 const unsigned char* buffer, unsigned i);

} // namespace db
