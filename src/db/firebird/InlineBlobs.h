// SPDX-License-Identifier: Apache-2.0

#pragma once

// Not part of the public API.

#include "db/firebird/FbMessage.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {

// A select read through a server with its short blobs carried in the rows:
// each blob costs the client round trips of its own to open, read and
// close, which a server makes dearer than the whole row. The select is
// wrapped so that a blob of at most `inlineBytes` comes as text and a longer
// one as the blob, in a column beside it.
class InlineBlobs {
public:
    static constexpr unsigned inlineBytes = 4000;

    // Nothing when the select has no blob column or cannot be wrapped.
    static std::optional<InlineBlobs> wrap(FbSession& session, Firebird::ITransaction* tx,
                                           const QString& sql,
                                           const std::vector<ColumnInfo>& columns);

    const FbStatement& statement() const { return statement_; }
    // Column i of the original select, read from a row of the wrapped one.
    Value read(FbSession& session, Firebird::ITransaction* tx, const unsigned char* row,
               unsigned i) const;

private:
    struct Source {
        unsigned index = 0;
        int longIndex = -1; // the blob itself, when the value is too long to come inline
        bool text = false;  // a text blob, else a binary one
        int charSet = -1;   // a text blob's character set
    };
    FbStatement statement_;
    std::vector<Source> sources_;
};

} // namespace db
