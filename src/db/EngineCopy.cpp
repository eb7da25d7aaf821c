#include "db/EngineCopy.h"

#include "db/ConnectionParams.h"
#include "db/FbApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <array>

namespace db {

using namespace Firebird;

namespace {

fb::Ref<IService> attachServices(const ConnectionParams& params) {
    fb::Status st;
    fb::Ref<IXpbBuilder> spb(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_ATTACH, nullptr, 0));
    const QByteArray user = params.value(QStringLiteral("user_name")).toUtf8();
    const QByteArray password = params.value(QStringLiteral("password")).toUtf8();
    if (!user.isEmpty())
        spb->insertString(st.get(), isc_spb_user_name, user.constData());
    if (!password.isEmpty())
        spb->insertString(st.get(), isc_spb_password, password.constData());
    spb->insertTag(st.get(), isc_spb_utf8_filename);
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    fb::Ref<IService> service(provider->attachServiceManager(
        st.get(), "service_mgr", spb->getBufferLength(st.get()), spb->getBuffer(st.get())));
    if (st.failed()) {
        service.release();
        throw st.error(
            QCoreApplication::translate("EngineCopy", "Cannot reach the engine's services"));
    }
    return service;
}

// Starts one service action and waits for its end, reading what it says.
void runAction(IService& service, unsigned char action,
               const std::vector<std::pair<unsigned char, QString>>& strings,
               const std::vector<std::pair<unsigned char, int>>& ints, const QString& context) {
    fb::Status st;
    fb::Ref<IXpbBuilder> spb(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_START, nullptr, 0));
    spb->insertTag(st.get(), action);
    for (const auto& [tag, text] : strings)
        spb->insertString(st.get(), tag, text.toUtf8().constData());
    for (const auto& [tag, value] : ints)
        spb->insertInt(st.get(), tag, value);
    service.start(st.get(), spb->getBufferLength(st.get()), spb->getBuffer(st.get()));
    st.check(context);
    const unsigned char ask[] = {isc_info_svc_line};
    std::array<unsigned char, 4096> answer{};
    for (;;) {
        service.query(st.get(), 0, nullptr, sizeof ask, ask, answer.size(), answer.data());
        st.check(context);
        // The action has ended when it has no more lines to give.
        if (answer[0] != isc_info_svc_line)
            break;
        const int length = answer[1] | (answer[2] << 8);
        if (length == 0)
            break;
    }
}

} // namespace

void CopyDatabaseByEngine(const ConnectionParams& params, const QString& copyPath) {
    const QString database = params.value(QStringLiteral("Database")).trimmed();
    QTemporaryDir scratch(copyPath + QStringLiteral("-XXXXXX"));
    const QString backup = scratch.filePath(QStringLiteral("level0.nbk"));
    try {
        fb::Ref<IService> service = attachServices(params);
        runAction(*service, isc_action_svc_nbak,
                  {{isc_spb_dbname, database}, {isc_spb_nbk_file, backup}},
                  {{isc_spb_nbk_level, 0}},
                  QCoreApplication::translate("EngineCopy", "Cannot copy \"%1\"").arg(database));
        runAction(*service, isc_action_svc_nrest,
                  {{isc_spb_nbk_file, backup}, {isc_spb_dbname, copyPath}}, {},
                  QCoreApplication::translate("EngineCopy", "Cannot copy \"%1\"").arg(database));
    } catch (...) {
        QFile::remove(copyPath);
        throw;
    }
}

} // namespace db
