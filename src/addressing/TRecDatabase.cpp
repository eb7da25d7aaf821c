// SPDX-License-Identifier: Apache-2.0

#include "addressing/TRecDatabase.h"

#include "addressing/DescriptorText.h"
#include "addressing/IntegerText.h"

#include <array>
#include <optional>
#include <variant>

namespace {

using TextField = QString TRecDatabase::*;
using FlagField = bool TRecDatabase::*;
using NumberField = std::int16_t TRecDatabase::*;

// One entry of the text form: its name, and the member it reads or writes, whose type picks the
// conversion.
struct Field {
    const char16_t* name;
    std::variant<TextField, FlagField, NumberField> member;
};

// The one list both directions walk: adding a field here covers it in both.
const std::array<Field, 13> kFields{{
    {u"fgdb", &TRecDatabase::fgdb},
    {u"host", &TRecDatabase::host},
    {u"user", &TRecDatabase::user},
    {u"pwd", &TRecDatabase::pwd},
    {u"role", &TRecDatabase::role},
    {u"pwdfile", &TRecDatabase::pwdfile},
    {u"vista", &TRecDatabase::vista},
    {u"schema", &TRecDatabase::schema},
    {u"local", &TRecDatabase::local},
    {u"protoc", &TRecDatabase::protoc},
    {u"login", &TRecDatabase::login},
    {u"loginfile", &TRecDatabase::loginfile},
    {u"inactive", &TRecDatabase::inactive},
}};

// Turns one field into its text. Text is given as it stands, flags as "True" or "False", and
// numbers in decimal.
struct Render {
    const TRecDatabase& rec;
    QString operator()(TextField f) const { return rec.*f; }
    QString operator()(FlagField f) const {
        return rec.*f ? QStringLiteral("True") : QStringLiteral("False");
    }
    QString operator()(NumberField f) const { return QString::number(rec.*f); }
};

// Writes one entry's text into its field, with a conversion that depends on the field's type.
struct Store {
    TRecDatabase& rec;
    const QString& value;
    void operator()(TextField f) const { rec.*f = value; }
    // Only the exact word "False" is false; anything else, even "", is true.
    void operator()(FlagField f) const { rec.*f = value != QStringLiteral("False"); }
    // The low 16 bits, two's complement: 40000 becomes -25536.
    void operator()(NumberField f) const {
        // Decimal, "0x" or "$" hexadecimal are accepted, so "$FFFF" gives 65535 and stores -1.
        // Text that does not parse leaves the field unchanged.
        if (const std::optional<std::int32_t> number = ParseInt32(value, true))
            rec.*f = static_cast<std::int16_t>(static_cast<std::uint16_t>(*number & 0xFFFF));
    }
};

} // namespace

// Writes all 13 fields in kFields order, each quoted and escaped and each ending with ';', the
// last one included. For example a false local gives local="False";.
QString TRecDatabase::ToString() const {
    QString text;
    for (const Field& field : kFields) {
        text += QStringView(field.name);
        text += QStringLiteral("=\"");
        text += EscapeDescriptorValue(std::visit(Render{*this}, field.member));
        text += QStringLiteral("\";");
    }
    return text;
}

// Each field is looked up on its own. The order of entries in the text does not matter, and the
// first entry of a name wins. Entries with unknown names are ignored.
void TRecDatabase::FromString(const QString& FromValue) {
    if (FromValue.isEmpty())
        return;
    for (const Field& field : kFields) {
        const std::optional<QString> value =
            FindDescriptorValue(FromValue, QStringView(field.name));
        if (value)
            std::visit(Store{*this, *value}, field.member);
    }
}
