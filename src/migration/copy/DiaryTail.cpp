// SPDX-License-Identifier: Apache-2.0

#include "migration/copy/DiaryTail.h"

#include "db/Value.h"

namespace migration {

namespace {

// The last count bytes of a diary (fewer when it is shorter).
QByteArray lastBytes(const db::Value& diary, qsizetype count) {
    const db::StoredBlob* stored = diary.storedBlob();
    if (!stored)
        return diary.asBytes().right(count);
    QByteArray last;
    stored->read([&](const char* piece, qsizetype size) {
        last.append(piece, size);
        // Trimmed now and then rather than for every piece.
        if (last.size() > 2 * count + 65536)
            last.remove(0, last.size() - count);
    });
    return last.right(count);
}

} // namespace

bool diaryEndsWith(const db::Value& diary, const QByteArray& tail) {
    if (diary.isNull())
        return tail.isEmpty();
    if (diary.byteSize() < tail.size())
        return false;
    return lastBytes(diary, tail.size()) == tail;
}

bool diaryEndsLine(const db::Value& diary) {
    if (diary.isNull() || diary.byteSize() == 0)
        return true;
    const QByteArray last = lastBytes(diary, 1);
    return last == "\n" || last == "\r";
}

} // namespace migration
