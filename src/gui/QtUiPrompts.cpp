// SPDX-License-Identifier: Apache-2.0

#include "gui/QtUiPrompts.h"

#include "common/AppLocations.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {
QString Caption() {
    // Every box and question uses the application's display name as its title.
    return QApplication::applicationDisplayName();
}

std::optional<QString> Browse(QWidget* parent, const FileBrowseRequest& request,
                              QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
    QFileDialog dialog(parent);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // A missing initial folder, or one written for another system, falls back through StartFolder.
    dialog.setDirectory(QtUiPrompts::StartFolder(request.initialFolder));
    // An empty filter is not set, so the dialog keeps its default filter.
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Cancelling, or accepting with nothing selected, gives no value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Only the first selected file counts. Native separators give a Windows network path as
    // \\server\share\..., the form IsNetworkPath looks for.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
} // namespace

QtUiPrompts::~QtUiPrompts() {
    // Restores the override cursor if it was left on, so the application cursor does not stay busy
    // after this object is gone.
    SetWaitCursor(false);
}

void QtUiPrompts::ShowMessage(QWidget* parent, const QString& text, MessageKind kind) {
    // Error maps to the critical icon, Warning to the warning icon, and anything else to
    // information.
    QMessageBox box(kind == MessageKind::Error     ? QMessageBox::Critical
                    : kind == MessageKind::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
                    Caption(), text, QMessageBox::Ok, parent);
    // A folder or a file a message names can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void QtUiPrompts::ShowDetailedMessage(QWidget* parent, const QString& text, MessageKind kind,
                                      const QString& detail) {
    QMessageBox box(kind == MessageKind::Error     ? QMessageBox::Critical
                    : kind == MessageKind::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
                    Caption(), text, QMessageBox::Ok, parent);
    box.setDetailedText(detail);
    box.exec();
}

bool QtUiPrompts::Confirm(QWidget* parent, const QString& text) {
    // Ok is the default button; only Ok gives true, and Cancel or closing the box gives false.
    return QMessageBox::question(parent, Caption(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtUiPrompts::AskWarning(QWidget* parent, const QString& text) {
    // No is the default, so Enter does not agree to the warning; only Yes gives true.
    return QMessageBox::warning(parent, Caption(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool QtUiPrompts::OpenFolder(const QString& path) {
    // The path becomes a file URL and opens with the desktop's handler; false when nothing could
    // open it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtUiPrompts::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtUiPrompts::BrowseOpenFile(QWidget* parent,
                                                   const FileBrowseRequest& request) {
    // Only an existing file can be chosen.
    return Browse(parent, request, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

std::optional<QString> QtUiPrompts::BrowseSaveFile(QWidget* parent,
                                                   const FileBrowseRequest& request) {
    // Any name can be chosen, including one not yet on disk.
    return Browse(parent, request, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

void QtUiPrompts::SetWaitCursor(bool on) {
    // Qt stacks override cursors. The flag keeps at most one pushed, so repeated on or off calls
    // do not unbalance the stack.
    if (on == waitCursorOn_)
        return;
    waitCursorOn_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString QtUiPrompts::StartFolder(const QString& requested) {
    // Empty requests, and folders that do not exist here, fall through to the database folder and
    // then to the home folder.
    if (!requested.isEmpty() && QFileInfo(requested).isDir())
        return requested;
    const QString databaseFolder = AppLocations::Current().DatabaseFolder();
    if (QFileInfo(databaseFolder).isDir())
        return databaseFolder;
    return QDir::homePath();
}
