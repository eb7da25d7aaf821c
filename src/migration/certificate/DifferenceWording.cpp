// SPDX-License-Identifier: Apache-2.0

#include "migration/certificate/DifferenceWording.h"

#include "migration/report/RefusalWording.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace migration {

namespace {

// The refusal's words as the import report kept them, on one line.
QString oneLine(const QString& text) {
    // Any run of CR/LF with the blanks around it becomes " / ", so "bad value\r\n  in TESTO" reads
    // "bad value / in TESTO". Static, so it is compiled once.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return text.trimmed().replace(breaks, QStringLiteral(" / "));
}

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};

// Keeps a null apart from an empty text: null shows as null, an empty string as "".
QString shown(const QString& value) {
    return value.isNull() ? QStringLiteral("null") : QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

// Only Missing has two names, chosen by whether the import's report explains the row.
QString differenceKindName(const RowDifference& d) {
    using Kind = RowDifference::Kind;
    switch (d.kind) {
    case Kind::Different:
        return Text::tr("rows different");
    case Kind::Missing:
        return d.explained() ? Text::tr("rows missing, refused by the import")
                             : Text::tr("rows missing");
    case Kind::Extra:
        return Text::tr("rows only in the Quelvar file");
    case Kind::NotesMissing:
        return Text::tr("diaries without the notes");
    case Kind::NotesDoubled:
        return Text::tr("diaries with the notes twice");
    case Kind::GeneratorBehind:
        return Text::tr("generators below the highest key");
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

// The target's own key is added only when the row has one there, such as a row the import gave a
// new key.
QString differencePlace(const RowDifference& d) {
    QString where = d.ownerAndKeyText();
    if (!d.targetKey.isEmpty())
        where += QLatin1Char(' ') + Text::tr("(in the Quelvar file %1)").arg(d.targetKeyText());
    return where;
}

QString differenceWhat(const RowDifference& d) {
    using Kind = RowDifference::Kind;
    switch (d.kind) {
    case Kind::Different:
        return Text::tr("%1: expected %2, found %3")
            .arg(d.column, shown(d.expected), shown(d.actual));
    // Without the import's words the row is plainly missing; with them, they are kept on one line
    // for a table cell.
    case Kind::Missing:
        return d.refusal.isEmpty()
                   ? Text::tr("missing")
                   : Text::tr("missing, refused by the import: %1").arg(oneLine(d.refusal));
    case Kind::Extra:
        return Text::tr("only in the Quelvar file");
    case Kind::NotesMissing:
        return Text::tr("the diary lacks the notes (%1)").arg(d.actual);
    case Kind::NotesDoubled:
        return Text::tr("the diary holds the notes %1").arg(d.actual);
    case Kind::GeneratorBehind:
        // actual holds the generator's value and expected the value it must be set to.
        return Text::tr("generator at %1, below the highest key: set it to %2")
            .arg(d.actual, d.expected);
    }
    return {};
}

} // namespace migration
