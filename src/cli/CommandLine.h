// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "cli/UsageError.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

// The options of one qvimp command, read by QCommandLineParser; the help is
// made from the same options, so that it names each of them as it is read.
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Need {
        Optional, // may be left out or given empty (a host: empty is the embedded engine)
        Value,    // may be left out, not given empty
        Required, // must be given, not empty
    };

    // command: what follows "qvimp" in the usage line ("pazienti"); empty
    // for qvimp itself, whose first word is a command that takes the rest.
    explicit CommandLine(const QString& command);

    void add(const QCommandLineOption& option, Need need = Need::Optional);
    // A command of qvimp itself, listed in its help.
    void addCommand(const QString& name, const QString& description);
    // --password and -p, refused with a word on where a password goes: a
    // password on the command line shows in the process list and the
    // shell's history.
    void refusePassword();

    // Reads args (without the program and command words). On bad usage,
    // what was wrong; --help wins over any fault.
    std::optional<UsageError> parse(const QStringList& args);

    bool helpWanted() const;
    bool isSet(const QString& name) const;
    // The last value given, else empty.
    QString value(const QString& name) const;
    // The words that are no option (for qvimp itself: the command and its arguments).
    QStringList words() const { return words_; }

    // The usage line, the description, the commands and the options with
    // what each does, then the closing text; paragraphs are wrapped to the
    // width of a terminal.
    QString helpText(const QString& description, const QString& closing = {}) const;

private:
    struct Entry {
        QCommandLineOption option;
        Need need;
    };
    std::optional<UsageError> fault(const QStringList& args, bool parsed,
                                    const QStringList& unknown, const QStringList& found) const;
    const Entry* entryNamed(const QString& name) const;

    QString command_;
    QList<Entry> entries_;
    QList<QPair<QString, QString>> commands_;
    QHash<QString, QStringList> values_; // by the option's first name
    QStringList set_;                    // first names of the options given
    QStringList words_;
};
