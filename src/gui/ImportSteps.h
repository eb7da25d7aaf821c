// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "migration/report/ImportProgress.h"
#include "migration/report/ImportSummary.h"

#include <QCoreApplication>
#include <QStringList>

// The steps of one import in the order the core runs them, and where a run
// stands among them, followed from its progress reports.
class ImportSteps {
    Q_DECLARE_TR_FUNCTIONS(ImportSteps)

public:
    // The five tables, "Note" when the notes are converted, "Generatori",
    // and "Verifica" when the target is compared with the source afterwards.
    static ImportSteps PatientFile(bool convertNotes, bool verify);
    // The same run as a trial: rolled back at its end, so nothing to compare.
    static ImportSteps PatientTrial(bool convertNotes);
    // The three price-list tables.
    static ImportSteps PriceLists();

    const QStringList& names() const { return names_; }
    bool trial() const { return trial_; }
    int count() const { return int(names_.size()); }
    // 0-based; -1 before the first report.
    int current() const { return current_; }
    QString currentName() const { return names_.value(current_); }

    // Follows one report. A step that has done all its rows hands over to the
    // next one, so a step that reports nothing of its own (the generators)
    // still shows. False for a report of no known step.
    bool follow(const migration::ImportProgress& progress);

    // What a run that ended early left undone: the steps from where it
    // stopped on, except a table whose copy began (the summary shows it cut
    // short).
    QStringList notRun(const migration::ImportSummary& summary) const;

    // 0-based position of a reported name; -1 for none.
    int indexOf(const QString& reported) const;
    // Whether a step sends progress reports of its own (the generators do not).
    bool reports(int step) const;

    // How the operator reads a step's name or the name a progress report
    // gives ("note" -> "Note", "verifica CLINICA" -> "Verifica CLINICA").
    static QString label(const QString& reported);

private:
    explicit ImportSteps(QStringList names, bool trial = false)
        : names_(std::move(names)), trial_(trial) {}

    QStringList names_;
    bool trial_ = false;
    int current_ = -1;
};
