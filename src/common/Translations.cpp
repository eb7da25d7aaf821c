// SPDX-License-Identifier: Apache-2.0

#include "common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

InstalledTranslations::InstalledTranslations(const QLocale& locale) {
    // No translator is loaded for these, so ours() and qts() stay false.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return;
    // Ours travel inside the program, one file per library that has texts.
    const QString inside = QStringLiteral(":/i18n");
    ours_ = install(locale, QStringLiteral("qvcore"), inside);
    // install() comes first in the expression so qvimp loads even when qvcore failed; ours_ is
    // true only if both loaded.
    ours_ = install(locale, QStringLiteral("qvimp"), inside) && ours_;
    qts_ = install(locale, QStringLiteral("qtbase"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

InstalledTranslations::~InstalledTranslations() {
    // Each one is taken out of the application before translators_ frees the QTranslator objects.
    for (const auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
}

bool InstalledTranslations::install(const QLocale& locale, const QString& name,
                                    const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // Qt looks in folder for name, "_" and the locale's languages, such as qvcore_de_DE.qm and
    // then qvcore_de.qm.
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translators_.push_back(std::move(translator));
    return true;
}
