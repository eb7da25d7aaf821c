// SPDX-License-Identifier: Apache-2.0

#include "addressing/ProfileText.h"

#include <QList>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (isBlank(text.front()) || text.front() == '\r'))
        text = text.sliced(1);
    while (!text.isEmpty() && (isBlank(text.back()) || text.back() == '\r'))
        text.chop(1);
    return text;
}

// ASCII only, as the reader folds names: UTF-8 bytes above 127 match exactly.
bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// One line of the file as it stands, with where its parts lie.
struct Line {
    qsizetype start = 0;   // first byte
    qsizetype content = 0; // end of the text before the line end
    qsizetype end = 0;     // after the line end
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    QByteArrayView name;     // the section or key name, trimmed
    qsizetype valueFrom = 0; // Key: after '=' and the blanks that follow it
};

QList<Line> splitLines(const QByteArray& text) {
    QList<Line> lines;
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        Line line;
        line.start = at;
        const qsizetype newline = text.indexOf('\n', at);
        line.end = newline < 0 ? text.size() : newline + 1;
        line.content = newline < 0 ? text.size() : newline;
        if (line.content > at && text[line.content - 1] == '\r')
            --line.content;
        const QByteArrayView body = trimmed(QByteArrayView(text).sliced(at, line.content - at));
        if (body.startsWith('[') && body.indexOf(']') > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed(body.sliced(1, body.indexOf(']') - 1));
        } else if (!body.isEmpty() && body.front() != ';' && body.front() != '#' &&
                   body.indexOf('=') > 0) {
            const qsizetype equals = text.indexOf('=', at);
            line.kind = Line::Kind::Key;
            line.name = trimmed(QByteArrayView(text).sliced(at, equals - at));
            line.valueFrom = equals + 1;
            while (line.valueFrom < line.content && isBlank(text[line.valueFrom]))
                ++line.valueFrom;
        }
        lines.append(line);
        at = line.end;
    }
    return lines;
}

QByteArray lineEnd(const QByteArray& text) {
    return text.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// Calls visit(index) for each line in an occurrence of the section, the
// section's header lines included.
template <typename Visit>
void forEachLineOf(const QList<Line>& lines, QByteArrayView section, Visit visit) {
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Section)
            inside = sameName(lines[i].name, section);
        if (inside)
            visit(i);
    }
}

bool isKey(const Line& line, QByteArrayView key) {
    return line.kind == Line::Kind::Key && sameName(line.name, key);
}

// Inserts a whole line before position at, ending the line before it first
// when the file stops without a line end.
QByteArray withLineAt(const QByteArray& text, qsizetype at, const QByteArray& line) {
    QByteArray result = text;
    QByteArray insert = line;
    if (at == result.size() && !result.isEmpty() && !result.endsWith('\n'))
        insert.prepend(lineEnd(text));
    result.insert(at, insert);
    return result;
}

} // namespace

QByteArray SetProfileValue(const QByteArray& text, QByteArrayView section, QByteArrayView key,
                           QByteArrayView value) {
    const QList<Line> lines = splitLines(text);
    qsizetype keyLine = -1;
    qsizetype lastOfSection = -1; // the header or a key line of the last occurrence
    forEachLineOf(lines, section, [&](qsizetype i) {
        if (isKey(lines[i], key))
            keyLine = i;
        if (lines[i].kind != Line::Kind::Other)
            lastOfSection = i;
    });
    const QByteArray end = lineEnd(text);
    if (keyLine >= 0) {
        const Line& line = lines[keyLine];
        QByteArray result = text;
        result.replace(line.valueFrom, line.content - line.valueFrom, value.toByteArray());
        return result;
    }
    const QByteArray newKey = key.toByteArray() + '=' + value.toByteArray() + end;
    if (lastOfSection >= 0)
        return withLineAt(text, lines[lastOfSection].end, newKey);
    return withLineAt(text, text.size(), '[' + section.toByteArray() + ']' + end + newKey);
}

std::optional<QByteArray> DeleteProfileKey(const QByteArray& text, QByteArrayView section,
                                           QByteArrayView key) {
    const QList<Line> lines = splitLines(text);
    QList<qsizetype> found;
    forEachLineOf(lines, section, [&](qsizetype i) {
        if (isKey(lines[i], key))
            found.append(i);
    });
    if (found.isEmpty())
        return std::nullopt;
    QByteArray result = text;
    for (qsizetype n = found.size() - 1; n >= 0; --n) {
        const Line& line = lines[found[n]];
        result.remove(line.start, line.end - line.start);
    }
    return result;
}
