// SPDX-License-Identifier: Apache-2.0

#include "gui/ItalianTranslation.h"

namespace {
QLocale MadeDefault(const QLocale& locale) {
    QLocale::setDefault(locale);
    return locale;
}
} // namespace

// previous_ is declared before translations_, so it takes the current default locale before
// MadeDefault replaces it with Italian; the destructor puts it back.
ItalianLanguage::ItalianLanguage()
    : previous_(QLocale()), translations_(MadeDefault(QLocale(QLocale::Italian, QLocale::Italy))) {}

ItalianLanguage::~ItalianLanguage() {
    QLocale::setDefault(previous_);
}
