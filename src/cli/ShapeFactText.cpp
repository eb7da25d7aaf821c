/*
 * Joins a list of shape facts into one comma-separated phrase, each worded by its kind: "table X",
 * "column T.C", "generator X" or "domain X". A missing table and a target-only table read alike,
 * as do both generator kinds; an empty list gives an empty string.
 */
#include "cli/ShapeFactText.h"

#include <QCoreApplication>
#include <QStringList>

QString shapeFactsText(const migration::ShapeFacts& facts) {
    using Kind = migration::ShapeFact::Kind;
    QStringList each;
    for (const migration::ShapeFact& f : facts)
        switch (f.kind) {
        case Kind::MissingTable:
        case Kind::TargetTable:
            each << QCoreApplication::translate("ShapeFactText", "table %1").arg(f.name);
            break;
        case Kind::MissingColumn:
            each << QCoreApplication::translate("ShapeFactText", "column %1.%2")
                        .arg(f.name, f.column);
            break;
        case Kind::MissingGenerator:
        case Kind::TargetGenerator:
            each << QCoreApplication::translate("ShapeFactText", "generator %1").arg(f.name);
            break;
        case Kind::TargetDomain:
            each << QCoreApplication::translate("ShapeFactText", "domain %1").arg(f.name);
            break;
        }
    return each.join(QStringLiteral(", "));
}
