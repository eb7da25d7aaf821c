// SPDX-License-Identifier: Apache-2.0

#include "cli/UsageError.h"

#include "common/ControlCharacters.h"

// Builds the message from kind, name and character only. MissingValue and EmptyValue share one
// wording. The final empty return is reached only by a Kind value outside the listed enumerators,
// since every case returns.
QString UsageError::text() const {
    switch (kind) {
    case Kind::PasswordOnCommandLine:
        return tr("no password on the command line: put it on the first line of a file and name "
                  "it with --password-file");
    case Kind::UnknownOption:
        return tr("unknown option \"%1\"").arg(name);
    case Kind::UnknownCommand:
        return tr("unknown command \"%1\"").arg(name);
    case Kind::MissingValue:
    case Kind::EmptyValue:
        return tr("%1 needs a value").arg(name);
    case Kind::ValueNotTaken:
        return tr("%1 takes no value").arg(name);
    case Kind::NotAWholeNumber:
        return tr("%1 wants a whole number from 0").arg(name);
    case Kind::Missing:
        return tr("%1 is required").arg(name);
    case Kind::UnexpectedArgument:
        return tr("unexpected argument \"%1\": every value follows the option it belongs to")
            .arg(name);
    case Kind::ControlCharacter:
        // The control character is named through controlCharacterName and not put into the text as
        // it is, so a line break cannot split the message.
        return tr("%1 holds %2, which no file name, host, port or user name holds")
            .arg(name, controlCharacterName(character));
    }
    return {};
}
