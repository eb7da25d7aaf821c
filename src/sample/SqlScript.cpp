// SPDX-License-Identifier: Apache-2.0

#include "sample/SqlScript.h"

#include <QRegularExpression>

namespace sample {

namespace {

// "SET TERM ^" (isql also wants the old terminator after it, already cut off).
bool setTermTarget(const QString& statement, QString* newTerm) {
    // Matches a statement made only of SET TERM and one token without blanks. For example, with
    // ";" current, "SET TERM ^ ;" arrives as "SET TERM ^ " and captures "^".
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    if (!m.hasMatch())
        return false;
    *newTerm = m.captured(1);
    return true;
}

// The statement without comments and surrounding blanks is empty.
bool onlyCommentsOrBlanks(const QString& text) {
    QString stripped;
    int i = 0;
    while (i < text.size()) {
        // A comment is skipped to its end, or to the end of the text when it is never closed.
        if (text.mid(i, 2) == QLatin1String("--")) {
            int end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end + 1;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            int end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 2;
        } else {
            stripped.append(text[i++]);
        }
    }
    return stripped.trimmed().isEmpty();
}

} // namespace

QStringList splitSqlScript(const QString& script) {
    QStringList statements;
    QString term = QStringLiteral(";");
    QString current;
    int i = 0;
    const int n = script.size();

    auto finish = [&](bool atEnd) {
        // A piece holding only comments and blanks is discarded; this is how comments between
        // statements vanish.
        if (onlyCommentsOrBlanks(current)) {
            current.clear();
            return;
        }
        QString newTerm;
        // At the end of the script a SET TERM is kept as a statement rather than obeyed, since no
        // terminator follows it.
        if (!atEnd && setTermTarget(current, &newTerm))
            term = newTerm;
        else
            statements.append(current.trimmed());
        current.clear();
    };

    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = i + 1;
            // A doubled quote stands for one quote inside the text.
            while (end < n) {
                if (script[end] == c) {
                    if (end + 1 < n && script[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // The whole literal is copied, quotes included. An unclosed literal runs to the end of
            // the script, mid clamps the length, and i passes n, which ends the loop.
            current.append(script.mid(i, end - i + 1));
            i = end + 1;
        } else if (script.mid(i, 2) == QLatin1String("--")) {
            int end = script.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            current.append(script.mid(i, end - i));
            i = end;
        } else if (script.mid(i, 2) == QLatin1String("/*")) {
            int end = script.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            current.append(script.mid(i, end - i));
            i = end;
        } else if (script.mid(i, term.size()) == term) {
            i += term.size();
            finish(false);
        } else {
            current.append(c);
            ++i;
        }
    }
    // Flushes text after the last terminator; finish drops it when it holds only blanks and
    // comments.
    finish(true);
    return statements;
}

} // namespace sample
