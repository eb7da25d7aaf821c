// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "ModalDriver.h"
#include "gui/MainWindow.h"
#include "gui/OpenDatabaseDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qvtest {

// What the operator does in the open-database dialog. A null user or password
// leaves the preset as it is; otherwise the field is cleared and typed into.
struct OpenAnswer {
    QString file;
    bool ok = true;
    QString user = QString();
    QString password = QString();
};

// What the dialog showed when it opened.
struct OpenSeen {
    QString user = QString();
    QString password = QString();
    QString browseFolder;
    QString title = QString();
};

using OpenFlow = void (TForm1::*)();

// Runs an open flow of the window and answers its dialog.
inline OpenSeen OpenThroughDialog(TForm1& form, OpenFlow flow, const OpenAnswer& answer) {
    OpenSeen seen;
    ModalWatch<TOpenDatabaseDlg> watch({[&](TOpenDatabaseDlg& d) {
        seen = {d.EditUt->text(), d.EditPwd->text(), d.OpenDialog1.initialFolder, d.windowTitle()};
        d.EditFile->setText(answer.file);
        if (!answer.user.isNull()) {
            d.EditUt->clear();
            QTest::keyClicks(d.EditUt, answer.user);
        }
        if (!answer.password.isNull()) {
            d.EditPwd->clear();
            QTest::keyClicks(d.EditPwd, answer.password);
        }
        (answer.ok ? d.OKBtn : d.CancelBtn)->click();
    }});
    (form.*flow)();
    EXPECT_EQ(watch.shown(), 1);
    // The flow's dialog is gone whatever the way out.
    EXPECT_TRUE(form.findChildren<TOpenDatabaseDlg*>().isEmpty());
    return seen;
}

} // namespace qvtest
