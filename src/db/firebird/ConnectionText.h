// SPDX-License-Identifier: Apache-2.0

#pragma once

// How statements and names travel on one attachment. Not part of the public
// API.

#include <QByteArray>
#include <QString>

namespace db {

// The catalogue keeps names in UTF-8. The engine converts a statement's text
// and the names it hands back (column descriptions, error arguments) from
// and to the attachment's character set, except under NONE, where it takes
// and gives the bytes as they are: there names must go as UTF-8, while a
// quoted text of the statement is taken as bytes of no set.
class ConnectionText {
public:
    // charSet as the attachment was opened with it (lc_ctype); empty is NONE.
    explicit ConnectionText(const QString& charSet = {});

    // The statement's bytes. Under NONE a quoted text beyond ASCII goes as a
    // hexadecimal text introduced by its set (_WIN1252, else _UTF8), so that
    // its characters, not the bytes of one encoding, reach every column.
    // Raises DbError, naming the character, when the attachment's set cannot
    // carry one.
    QByteArray statement(const QString& sql) const;
    // A name outside a statement (a table a transaction reserves).
    QByteArray name(const QString& name) const;
    // A name the engine handed back.
    QString decode(const QByteArray& bytes) const;

private:
    enum class Kind { None, Utf8, Windows1252, Latin1, Other };
    QByteArray encoded(const QString& text) const;
    QByteArray withLiterals(const QString& sql) const;

    Kind kind_ = Kind::None;
    QString charSet_;
};

// Text of the engine's error arguments and messages: UTF-8, or, where that
// does not read, Windows-1252. An attachment of a single-byte set reports
// names in its own set, which is that one, or Latin-1 that differs from it
// only in control characters no name holds.
QString engineText(const QByteArray& bytes);

} // namespace db
