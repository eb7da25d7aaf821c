// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "common/Translations.h"

#include <QLocale>

// The window speaks Italian whatever the machine's language: our texts, Qt's
// own (the buttons of message boxes, the file dialogs) and numbers, for as
// long as the object lives. Needs the application object.
class ItalianLanguage {
public:
    ItalianLanguage();
    ~ItalianLanguage();
    ItalianLanguage(const ItalianLanguage&) = delete;
    ItalianLanguage& operator=(const ItalianLanguage&) = delete;

    const InstalledTranslations& translations() const { return translations_; }

private:
    QLocale previous_;
    InstalledTranslations translations_;
};
