#pragma once

#include "migration/guards/ShapeFact.h"

#include <QString>

// What a file lacks, or holds of the target product's own, in the words
// qvimp speaks: "table SCLINICA, column CARTELLE.MOD_SCONTO".
QString shapeFactsText(const migration::ShapeFacts& facts);
