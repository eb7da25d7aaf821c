// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QCoreApplication>
#include <QString>

// What was wrong with a qvimp command line, worded only when shown. No value
// of an option is kept, so none can be echoed back (it may be a password).
struct UsageError {
    Q_DECLARE_TR_FUNCTIONS(UsageError)

public:
    enum class Kind {
        PasswordOnCommandLine, // --password or -p
        UnknownOption,
        UnknownCommand,
        MissingValue,  // the option ends the command line
        EmptyValue,    // --source=""
        ValueNotTaken, // --dry-run=yes
        NotAWholeNumber,
        Missing,            // a required option not given
        UnexpectedArgument, // a word that is no option
        ControlCharacter,   // a value holding a line break or another control character
    };
    Kind kind = Kind::UnknownOption;
    QString name;           // the option as given ("--frob", "-x"), the command or the word
    char16_t character = 0; // ControlCharacter: the first one

    QString text() const;
};
