// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

// Makes the clinical diary of one patient with notes megabytes long in the
// source patient file, so that the import's peak memory shows how many
// copies of a long text it holds.
void lengthenOneDiary(const QString& sourceFile, int megabytes);
