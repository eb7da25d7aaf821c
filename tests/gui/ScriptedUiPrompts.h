// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/UiPrompts.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Answers the window's questions from a script and records what was asked.
class ScriptedUiPrompts : public UiPrompts {
public:
    // Each message is appended to both lists together, so index i of messages and kinds describe
    // the same message.
    void ShowMessage(QWidget*, const QString& text, MessageKind kind) override {
        messages.append(text);
        kinds.push_back(kind);
    }
    // The text is recorded even when no answer is left. The front answer is consumed, and an empty
    // queue answers false.
    bool Confirm(QWidget*, const QString& text) override {
        confirmations.append(text);
        bool answer = confirmAnswers.empty() ? false : confirmAnswers.front();
        if (!confirmAnswers.empty())
            confirmAnswers.pop_front();
        return answer;
    }
    // whileAsking runs before an answer is chosen, so a test can act while the warning is still
    // open. As with Confirm, an empty queue answers false.
    bool AskWarning(QWidget*, const QString& text) override {
        warnings.append(text);
        if (whileAsking)
            whileAsking(text);
        bool answer = warningAnswers.empty() ? false : warningAnswers.front();
        if (!warningAnswers.empty())
            warningAnswers.pop_front();
        return answer;
    }
    bool OpenFolder(const QString& path) override {
        openedFolders.append(path);
        return folderOpens;
    }
    bool OpenDocument(const QString& path) override {
        openedDocuments.append(path);
        // Opening a document answers from the same flag as opening a folder.
        return folderOpens;
    }
    std::optional<QString> BrowseOpenFile(QWidget*, const FileBrowseRequest& request) override {
        browseRequests.push_back(request);
        std::optional<QString> answer;
        // An empty queue and a queued std::nullopt both mean that no file was chosen.
        if (!browseAnswers.empty()) {
            answer = browseAnswers.front();
            browseAnswers.pop_front();
        }
        return answer;
    }
    std::optional<QString> BrowseSaveFile(QWidget*, const FileBrowseRequest& request) override {
        saveRequests.push_back(request);
        std::optional<QString> answer;
        if (!saveAnswers.empty()) {
            answer = saveAnswers.front();
            saveAnswers.pop_front();
        }
        return answer;
    }
    // Every call is logged in order, so a test can check both the pairing and the sequence of on
    // and off.
    void SetWaitCursor(bool on) override { waitCursor.push_back(on); }

    QStringList messages;
    std::vector<MessageKind> kinds; // one per message
    QStringList confirmations;
    std::deque<bool> confirmAnswers; // none left: Cancel
    QStringList warnings;
    std::deque<bool> warningAnswers; // none left: No
    // Runs while a warning is open, before its answer.
    std::function<void(const QString&)> whileAsking;
    QStringList openedFolders;
    QStringList openedDocuments;
    bool folderOpens = true;                          // false: no program shows folders
    std::deque<std::optional<QString>> browseAnswers; // none left: cancelled
    std::vector<FileBrowseRequest> browseRequests;
    std::deque<std::optional<QString>> saveAnswers; // none left: cancelled
    std::vector<FileBrowseRequest> saveRequests;
    std::vector<bool> waitCursor;
};
