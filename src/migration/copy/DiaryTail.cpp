#include "migration/copy/DiaryTail.h"

#include "db/Value.h"

namespace migration {

bool diaryEndsWith(const db::Value& diary, const QByteArray& tail) {
    if (diary.isNull())
        return tail.isEmpty();
    const db::StoredBlob* stored = diary.storedBlob();
    if (!stored)
        return diary.asBytes().endsWith(tail);
    if (stored->length() < tail.size())
        return false;
    QByteArray last;
    stored->read([&](const char* piece, qsizetype size) {
        last.append(piece, size);
        // Trimmed now and then rather than for every piece.
        if (last.size() > 2 * tail.size() + 65536)
            last.remove(0, last.size() - tail.size());
    });
    return last.endsWith(tail);
}

} // namespace migration
