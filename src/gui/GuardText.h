// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "gui/RunOutcome.h"
#include "migration/guards/ColumnsNotCarried.h"
#include "migration/guards/GuardError.h"
#include "migration/guards/TargetTableRows.h"

#include <QList>
#include <QString>

// The operator's words for an import refused before it wrote anything.
QString GuardText(const migration::GuardError& error, RunOutcome::Import which);

// Source and target are one database: the import is not started.
QString SameDatabaseText(RunOutcome::Import which);

// The question asked before a patient import into a target that holds rows:
// the rows per table and what a run will do to them.
QString NonEmptyTargetQuestion(const QList<migration::TargetTableRows>& counts);

// Whether any table holds rows.
bool AnyRows(const QList<migration::TargetTableRows>& counts);

// The question asked before a patient import when source columns that hold
// values have no place in the target; empty when none does.
QString DataNotCarriedQuestion(const QList<migration::TableColumnsNotCarried>& tables);
