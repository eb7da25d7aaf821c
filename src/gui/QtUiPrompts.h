// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/UiPrompts.h"

// The real prompts: Qt message boxes, the Qt file dialog and the override cursor.
class QtUiPrompts : public UiPrompts {
public:
    ~QtUiPrompts() override;

    void ShowMessage(QWidget* parent, const QString& text, MessageKind kind) override;
    void ShowDetailedMessage(QWidget* parent, const QString& text, MessageKind kind,
                             const QString& detail) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    bool AskWarning(QWidget* parent, const QString& text) override;
    bool OpenFolder(const QString& path) override;
    bool OpenDocument(const QString& path) override;
    std::optional<QString> BrowseOpenFile(QWidget* parent,
                                          const FileBrowseRequest& request) override;
    std::optional<QString> BrowseSaveFile(QWidget* parent,
                                          const FileBrowseRequest& request) override;
    void SetWaitCursor(bool on) override;

    // The folder the browser really opens in: the requested one when it exists,
    // else the default database folder beside the executable, else the home folder.
    // Folders written for another system ("c:\kardelo\database") end up here.
    static QString StartFolder(const QString& requested);

private:
    bool waitCursorOn_ = false;
};
