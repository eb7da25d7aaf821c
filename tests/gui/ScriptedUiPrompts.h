#pragma once

#include "gui/UiPrompts.h"

#include <QStringList>
#include <deque>
#include <vector>

// Answers the window's questions from a script and records what was asked.
class ScriptedUiPrompts : public UiPrompts {
public:
    void ShowMessage(QWidget*, const QString& text) override { messages.append(text); }
    bool Confirm(QWidget*, const QString& text) override {
        confirmations.append(text);
        bool answer = confirmAnswers.empty() ? false : confirmAnswers.front();
        if (!confirmAnswers.empty())
            confirmAnswers.pop_front();
        return answer;
    }
    std::optional<QString> BrowseOpenFile(QWidget*, const FileBrowseRequest& request) override {
        browseRequests.push_back(request);
        std::optional<QString> answer;
        if (!browseAnswers.empty()) {
            answer = browseAnswers.front();
            browseAnswers.pop_front();
        }
        return answer;
    }
    void SetWaitCursor(bool on) override { waitCursor.push_back(on); }

    QStringList messages;
    QStringList confirmations;
    std::deque<bool> confirmAnswers;                  // none left: Cancel
    std::deque<std::optional<QString>> browseAnswers; // none left: cancelled
    std::vector<FileBrowseRequest> browseRequests;
    std::vector<bool> waitCursor;
};
