// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QTranslator>
#include <memory>
#include <vector>

class QLocale;

// This program's texts and Qt's own (buttons, file dialogs) in the language
// of a locale, for as long as the object lives; where no translation exists
// the texts stay in English. Needs the application object.
class InstalledTranslations {
public:
    explicit InstalledTranslations(const QLocale& locale);
    ~InstalledTranslations();
    InstalledTranslations(const InstalledTranslations&) = delete;
    InstalledTranslations& operator=(const InstalledTranslations&) = delete;

    bool ours() const { return ours_; }
    bool qts() const { return qts_; }

private:
    bool install(const QLocale& locale, const QString& name, const QString& folder);

    std::vector<std::unique_ptr<QTranslator>> translators_;
    bool ours_ = false;
    bool qts_ = false;
};
