// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>
#include <optional>

class QWidget;

// What the file browser is asked to show.
struct FileBrowseRequest {
    QString initialFolder; // as the caller gave it; may name a folder that does not exist
    QString filter;        // Qt filter text, e.g. "Database Sql (*.gdb *.fdb)"
    QString defaultSuffix; // added when the operator types a name without one
};

// How a message box marks its text: an outcome, something to watch, a failure.
enum class MessageKind { Outcome, Warning, Error };

// Everything the window and its dialogs ask of the operator goes through here,
// so that tests can answer instead of a person.
class UiPrompts {
public:
    virtual ~UiPrompts() = default;

    // A plain message box with an OK button and the icon of its kind.
    virtual void ShowMessage(QWidget* parent, const QString& text, MessageKind kind) = 0;
    // The same with text kept out of sight until asked for (the engine's own
    // words beside ours); without a detail pane it follows the text.
    virtual void ShowDetailedMessage(QWidget* parent, const QString& text, MessageKind kind,
                                     const QString& detail) {
        ShowMessage(parent, detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, kind);
    }
    // A confirmation with OK and Cancel; true for OK.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // A warning that asks Yes or No, with No as the default; true for Yes.
    virtual bool AskWarning(QWidget* parent, const QString& text) = 0;
    // Shows a folder in the desktop's file manager; false where none could.
    virtual bool OpenFolder(const QString& path) = 0;
    // Opens a file (the certificate's PDF) in the desktop's program for it;
    // false where none could.
    virtual bool OpenDocument(const QString& path) = 0;
    // A file-open browser; nothing when the operator cancels.
    virtual std::optional<QString> BrowseOpenFile(QWidget* parent,
                                                  const FileBrowseRequest& request) = 0;
    // A file-save browser that asks before replacing a file; nothing when the
    // operator cancels.
    virtual std::optional<QString> BrowseSaveFile(QWidget* parent,
                                                  const FileBrowseRequest& request) = 0;
    // The hourglass for the whole application.
    virtual void SetWaitCursor(bool on) = 0;
};

// Shows the hourglass for the life of the object, whatever way the scope is left.
class ScopedWaitCursor {
public:
    explicit ScopedWaitCursor(UiPrompts& prompts) : prompts_(prompts) {
        prompts_.SetWaitCursor(true);
    }
    ~ScopedWaitCursor() { prompts_.SetWaitCursor(false); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    UiPrompts& prompts_;
};
