// SPDX-License-Identifier: Apache-2.0

#include "ApiFloor.h"

#include "EngineCopy.h"

#include "db/Connection.h"
#include "db/firebird/FbApi.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace Firebird;

// Rows per block: as many as the engine's limits on a statement's text and
// message allow for the widest table.
constexpr unsigned BlockRows = 16;
namespace fb = db::fb;

// Throws on a failed call: the floor has no refusals to word.
struct Checked {
    // Each Checked owns one status object taken from the master interface and wraps it. The
    // wrapper records errors in its state instead of throwing, so callers either test failed() or
    // call check() with a message.
    Checked() : status(fb::master()->getStatus()), wrapper(status) {}
    ~Checked() { status->dispose(); }
    // Calling st() clears the wrapper before handing it to an API call, so failed() afterwards
    // reflects only the calls made since that last st().
    CheckStatusWrapper* operator()() {
        wrapper.init();
        return &wrapper;
    }
    // getState is not callable on a const wrapper, hence the cast. Only the error bits are tested,
    // so a call that leaves only warnings does not count as failed.
    bool failed() const {
        return (const_cast<CheckStatusWrapper&>(wrapper).getState() & IStatus::STATE_ERRORS) != 0;
    }
    void check(const char* what) const {
        if (failed())
            throw std::runtime_error(what);
    }
    IStatus* status;
    CheckStatusWrapper wrapper;
};

// Builds a DPB with the user name and the connection character set NONE, then attaches through the
// dispatcher. Each st() resets the status, so only the outcome of attachDatabase itself reaches
// the check.
IAttachment* attach(Checked& st, const QString& path) {
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(st(), IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(st(), isc_dpb_user_name, "SYSDBA");
    dpb->insertString(st(), isc_dpb_lc_ctype, "NONE");
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    // The file bytes must outlive attachDatabase, which is given a pointer into them.
    const QByteArray file = path.toUtf8();
    IAttachment* a = provider->attachDatabase(st(), file.constData(), dpb->getBufferLength(st()),
                                              dpb->getBuffer(st()));
    st.check("cannot attach");
    return a;
}

// Fetched messages, handed from the fetching thread in batches.
class Handover {
public:
    // Blocks while 16 batches are already queued, which bounds how far the fetching thread can run
    // ahead of the storing one. It then wakes one waiting taker.
    void put(std::vector<std::vector<unsigned char>>&& batch) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return queue_.size() < 16; });
        queue_.push_back(std::move(batch));
        ready_.notify_one();
    }
    // Waits until a batch is queued and moves it out, then frees a slot for a blocked put. An
    // empty batch is the end marker: take returns false for it, and the consumer's loop stops.
    bool take(std::vector<std::vector<unsigned char>>& batch) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty(); });
        batch = std::move(queue_.front());
        queue_.pop_front();
        room_.notify_one();
        return !batch.empty();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::vector<std::vector<unsigned char>>> queue_;
};

// The two attachments and their transactions: reads go through the source's transaction, writes
// through the target's. Every TableFloor of a run gets the same four.
struct Sides {
    IAttachment* source;
    ITransaction* read;
    IAttachment* target;
    ITransaction* write;
};

// Copies one table: a select prepared on the source, an insert prepared on the target, and
// optionally an EXECUTE BLOCK that inserts BlockRows rows at once. The select's output message is
// passed unchanged to the insert.
class TableFloor {
public:
    TableFloor(Checked& st, Sides sides, const QString& select, const QString& insert,
               const QString& block)
        : st_(st), sides_(sides) {
        const QByteArray s = select.toUtf8(), i = insert.toUtf8();
        // Both statements are prepared in SQL dialect 3. Each prepare is checked before the next,
        // since a failed one would leave nothing to use.
        select_.reset(sides.source->prepare(st(), sides.read, 0, s.constData(), 3, 0));
        st.check("cannot prepare the select");
        insert_.reset(sides.target->prepare(st(), sides.write, 0, i.constData(), 3, 0));
        st.check("cannot prepare the insert");
        // The select's output metadata is also the insert's input description, since store hands
        // meta_ to insert_->execute, so the engine converts each fetched message to the insert's
        // parameter types.
        meta_.reset(select_->getOutputMetadata(st()));
        length_ = meta_->getMessageLength(st());
        // Blob columns are found by type with the nullable bit masked off, so nullable and NOT
        // NULL blobs both match. For each one, the data and null-indicator offsets are kept; the
        // length slot stays 0.
        for (unsigned c = 0; c < meta_->getCount(st()); ++c)
            if ((meta_->getType(st(), c) & ~1u) == SQL_BLOB)
                blobs_.push_back({meta_->getOffset(st(), c), meta_->getNullOffset(st(), c), 0});
        // Without block text, block_ stays unprepared, and only the Blocks mode, which passes the
        // text, reaches storeInBlocks.
        if (!block.isEmpty())
            prepareBlock(block);
    }

    // In one-thread mode a single buffer is reused for each fetch and insert. Otherwise a second
    // thread fetches into fresh buffers and passes groups of 64 through a Handover. It then sends
    // the final partial group and an empty end marker, while this thread stores each group.
    void run(FloorMode mode, ApiFloorResult& result) {
        const bool twoThreads = mode != FloorMode::OneThread;
        fb::Ref<IResultSet> rows(
            select_->openCursor(st_(), sides_.read, nullptr, nullptr, meta_.get(), 0));
        st_.check("cannot open the select");
        if (!twoThreads) {
            std::vector<unsigned char> buffer(length_);
            // The loop ends at the first fetch result other than RESULT_OK.
            while (rows->fetchNext(st_(), buffer.data()) == IStatus::RESULT_OK)
                store(buffer.data(), result);
        } else {
            Handover handover;
            // The fetcher uses its own Checked, so the two threads never share a status. It
            // reaches rows, length_ and handover by reference, and these outlive it because join
            // comes before they go out of scope.
            std::thread fetcher([&] {
                Checked st;
                std::vector<std::vector<unsigned char>> batch;
                for (;;) {
                    // Each row needs its own buffer, because the buffer is moved into the group.
                    std::vector<unsigned char> buffer(length_);
                    if (rows->fetchNext(st(), buffer.data()) != IStatus::RESULT_OK)
                        break;
                    batch.push_back(std::move(buffer));
                    if (batch.size() == 64)
                        handover.put(std::move(batch)), batch.clear();
                }
                if (!batch.empty())
                    handover.put(std::move(batch));
                handover.put({});
            });
            std::vector<std::vector<unsigned char>> batch;
            while (handover.take(batch)) {
                // A full group of 64 makes four blocks of 16. A shorter final group, say of 40
                // rows, makes two blocks for rows 0 to 31, then stores rows 32 to 39 one by one.
                if (mode == FloorMode::Blocks) {
                    storeInBlocks(batch, result);
                    continue;
                }
                for (auto& buffer : batch)
                    store(buffer.data(), result);
            }
            // The fetcher must finish with the cursor before it is closed below.
            fetcher.join();
        }
        rows->close(st_());
        rows.release();
    }

private:
    // The block's parameters are the row's fields over again, once per row.
    void prepareBlock(const QString& sql) {
        // The block takes count × BlockRows parameters. Parameter r*count + c repeats column c's
        // type, subtype, length, scale and character set, with the nullable bit set so every slot
        // has a null indicator. For example, with 10 columns there are 160 parameters, and row 2,
        // column 3 is parameter 23.
        const unsigned count = meta_->getCount(st_());
        fb::Ref<IMetadataBuilder> builder(
            fb::master()->getMetadataBuilder(st_(), count * BlockRows));
        for (unsigned r = 0; r < BlockRows; ++r)
            for (unsigned c = 0; c < count; ++c) {
                const unsigned i = r * count + c;
                builder->setType(st_(), i, meta_->getType(st_(), c) | 1u);
                builder->setSubType(st_(), i, meta_->getSubType(st_(), c));
                builder->setLength(st_(), i, meta_->getLength(st_(), c));
                builder->setScale(st_(), i, meta_->getScale(st_(), c));
                builder->setCharSet(st_(), i, meta_->getCharSet(st_(), c));
            }
        blockMeta_.reset(builder->getMetadata(st_()));
        st_.check("cannot describe the block");
        // One message buffer for the whole block, sized once and reused by every storeBlock.
        blockBuffer_.resize(blockMeta_->getMessageLength(st_()));
        // fields_ holds each column's place in a fetched message, and blockFields_ each
        // parameter's place in the block message. storeBlock copies from the first to the second.
        for (unsigned c = 0; c < count; ++c)
            fields_.push_back({meta_->getOffset(st_(), c), meta_->getNullOffset(st_(), c),
                               meta_->getLength(st_(), c)});
        for (unsigned i = 0; i < count * BlockRows; ++i)
            blockFields_.push_back(
                {blockMeta_->getOffset(st_(), i), blockMeta_->getNullOffset(st_(), i), 0});
        const QByteArray text = sql.toUtf8();
        block_.reset(sides_.target->prepare(st_(), sides_.write, 0, text.constData(), 3, 0));
        st_.check("cannot prepare the block");
    }

    // A whole group in one block; a group the target refuses is stored row
    // by row, as an import would, to find the refused rows.
    void storeInBlocks(std::vector<std::vector<unsigned char>>& batch, ApiFloorResult& result) {
        // Walks the group in steps of BlockRows. Once fewer than BlockRows rows remain, they are
        // stored one by one and the function returns.
        for (std::size_t first = 0; first < batch.size(); first += BlockRows) {
            if (batch.size() - first < BlockRows) {
                for (std::size_t r = first; r < batch.size(); ++r)
                    store(batch[r].data(), result);
                return;
            }
            storeBlock(&batch[first], result);
        }
    }

    // Expects rows to point at BlockRows consecutive messages. For each row it copies the non-null
    // blobs into the target, rewriting their ids in place, then copies each field's bytes and null
    // indicator into the block message. One execute stores all 16 rows, or on failure every row
    // goes through store.
    void storeBlock(std::vector<unsigned char>* rows, ApiFloorResult& result) {
        const std::size_t count = fields_.size();
        // A refused block takes its new blobs with it: the rows stored again
        // copy them again.
        std::vector<ISC_QUAD> sourceBlobs;
        // Row r's blob k is saved at r*blobs_.size()+k, and the restore loop below walks them in
        // the same order through i.
        for (std::size_t r = 0; r < BlockRows; ++r) {
            unsigned char* row = rows[r].data();
            for (const auto& [offset, nullOffset, length] : blobs_) {
                // The source id is saved before copyBlob overwrites it with the target's id, so a
                // refused block can put the source ids back.
                sourceBlobs.push_back(*reinterpret_cast<ISC_QUAD*>(row + offset));
                if (!*reinterpret_cast<short*>(row + nullOffset))
                    copyBlob(reinterpret_cast<ISC_QUAD*>(row + offset));
            }
            for (std::size_t c = 0; c < count; ++c) {
                const Field& from = fields_[c];
                const Field& to = blockFields_[r * count + c];
                // Copies from.length bytes. The block parameter was given the same length from the
                // same column, so both sides agree.
                std::memcpy(blockBuffer_.data() + to.offset, row + from.offset, from.length);
                std::memcpy(blockBuffer_.data() + to.nullOffset, row + from.nullOffset,
                            sizeof(short));
            }
        }
        block_->execute(st_(), sides_.write, blockMeta_.get(), blockBuffer_.data(), nullptr,
                        nullptr);
        if (!st_.failed()) {
            result.stored += BlockRows;
            return;
        }
        // After a refused block, the source blob ids are restored and each row is stored on its
        // own. Its blobs are copied again, and the row counts as stored or refused.
        ++result.failedBlocks;
        std::size_t i = 0;
        for (std::size_t r = 0; r < BlockRows; ++r) {
            for (const auto& [offset, nullOffset, length] : blobs_)
                *reinterpret_cast<ISC_QUAD*>(rows[r].data() + offset) = sourceBlobs[i++];
            store(rows[r].data(), result);
        }
    }

    // Copies the row's non-null blobs first, so the message carries target blob ids. It then
    // inserts the message under the select's metadata. A refused insert only increments refused
    // and does not throw, so the copy goes on.
    void store(unsigned char* buffer, ApiFloorResult& result) {
        for (const auto& [offset, nullOffset, length] : blobs_)
            if (!*reinterpret_cast<short*>(buffer + nullOffset))
                copyBlob(reinterpret_cast<ISC_QUAD*>(buffer + offset));
        insert_->execute(st_(), sides_.write, meta_.get(), buffer, nullptr, nullptr);
        if (st_.failed())
            ++result.refused;
        else
            ++result.stored;
    }

    // Opens the source blob in the read transaction and creates a new one in the write
    // transaction. It copies segments of up to 32 KiB; RESULT_SEGMENT marks a partial segment that
    // is still written. Any other result ends the loop. On success the caller's id is replaced by
    // the new blob's id.
    void copyBlob(ISC_QUAD* id) {
        fb::Ref<IBlob> from(sides_.source->openBlob(st_(), sides_.read, id, 0, nullptr));
        st_.check("cannot open a blob");
        ISC_QUAD created{};
        fb::Ref<IBlob> to(sides_.target->createBlob(st_(), sides_.write, &created, 0, nullptr));
        st_.check("cannot create a blob");
        char chunk[32768];
        for (;;) {
            unsigned len = 0;
            const int r = from->getSegment(st_(), sizeof chunk, chunk, &len);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            to->putSegment(st_(), len, chunk);
        }
        from->close(st_());
        from.release();
        to->close(st_());
        // The status checked here is the one left by closing the target blob.
        st_.check("cannot write a blob");
        to.release();
        *id = created;
    }

    // A reference to the caller's Checked, so every TableFloor of a run shares runApiFloor's
    // status. The fetcher thread uses its own instead.
    Checked& st_;
    Sides sides_;
    fb::Ref<IStatement> select_, insert_;
    fb::Ref<IMessageMetadata> meta_;
    // The length of the select's output message, which sizes every fetch buffer.
    unsigned length_ = 0;
    struct Field {
        unsigned offset, nullOffset, length;
    };
    std::vector<Field> blobs_;
    std::vector<Field> fields_, blockFields_;
    fb::Ref<IStatement> block_;
    fb::Ref<IMessageMetadata> blockMeta_;
    std::vector<unsigned char> blockBuffer_;
};

} // namespace

// Builds three statements per table in CopiedTables over db::Connection, outside the timed span: a
// select, a one-row insert and an EXECUTE BLOCK. Then, timed, it attaches both databases through
// the client interface and opens a read-only concurrency transaction on the source and a default
// one on the target. It runs one TableFloor per table and commits the target once at the end.
ApiFloorResult runApiFloor(const QString& source, const QString& target, FloorMode mode) {
    // The statements are made before the clock starts, as the engine's own.
    QStringList selects, inserts, blocks;
    {
        // These connections only read column lists and go out of scope before the clock starts.
        db::Connection s(engineParams(source)), t(engineParams(target));
        s.connect();
        t.connect();
        for (const QString& table : CopiedTables) {
            const QMap<QString, QString> from = columnsOf(s, table), to = columnsOf(t, table);
            QStringList into, select, marks, types;
            // Runs over the target's columns in QMap key order, that is by upper-cased name. into,
            // select, marks and types stay aligned, so select item k feeds insert column k.
            for (auto it = to.begin(); it != to.end(); ++it) {
                const QString expr = copiedExpression(table, it.key(), from);
                if (expr.isEmpty())
                    continue;
                into << quoted(it.value());
                select << expr;
                marks << QStringLiteral("?");
                types << QStringLiteral("type of column %1.%2").arg(table, quoted(it.value()));
            }
            QStringList params, statements;
            // Block parameters are named p<row>_<column> and typed like the target column. With 3
            // columns the parameters run from p0_0 to p15_2, 48 in all, and each of the 16 inserts
            // reads one row's three.
            for (unsigned r = 0; r < BlockRows; ++r) {
                QStringList values;
                for (qsizetype c = 0; c < types.size(); ++c) {
                    const QString name = QStringLiteral("p%1_%2").arg(r).arg(c);
                    params << name + QLatin1Char(' ') + types[c] + QStringLiteral(" = ?");
                    values << QLatin1Char(':') + name;
                }
                statements << QStringLiteral("insert into %1 (%2) values (%3);")
                                  .arg(table, into.join(QStringLiteral(", ")),
                                       values.join(QStringLiteral(", ")));
            }
            blocks << QStringLiteral("execute block (%1) as begin %2 end")
                          .arg(params.join(QStringLiteral(", ")),
                               statements.join(QLatin1Char(' ')));
            const QString read = copiedRowsCondition(table);
            // The source is aliased s, which copiedExpression's and copiedRowsCondition's texts
            // refer to.
            selects << QStringLiteral("select %1 from %2 s%3")
                           .arg(select.join(QStringLiteral(", ")), table,
                                read.isEmpty() ? QString() : QStringLiteral(" where ") + read);
            inserts << QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, into.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", ")));
        }
    }

    Checked st;
    ApiFloorResult result;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    Sides sides{};
    sides.source = attach(st, source);
    sides.target = attach(st, target);
    // Read-only with concurrency, so every table is read from one snapshot of the source.
    static const unsigned char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency};
    sides.read = sides.source->startTransaction(st(), sizeof readOnly, readOnly);
    // An empty TPB gives the target transaction the default parameters.
    sides.write = sides.target->startTransaction(st(), 0, nullptr);
    st.check("cannot start the transactions");
    // selects, inserts and blocks were filled in the same loop, so index i names one table in all
    // three. The block text is passed only in Blocks mode.
    for (qsizetype i = 0; i < selects.size(); ++i)
        TableFloor(st, sides, selects[i], inserts[i],
                   mode == FloorMode::Blocks ? blocks[i] : QString())
            .run(mode, result);
    sides.write->commit(st());
    st.check("cannot commit");
    sides.read->commit(st());
    sides.source->detach(st());
    sides.target->detach(st());
    // The times cover attaching, every table, blob copies, the commit and the detaches.
    result.cpuSeconds = processCpuSeconds() - cpuStart;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
