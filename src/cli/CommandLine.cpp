// SPDX-License-Identifier: Apache-2.0

#include "cli/CommandLine.h"

#include "common/ControlCharacters.h"

#include <QCommandLineParser>

namespace {

// The width all help text is wrapped to.
constexpr int LineWidth = 79;
constexpr int NamesWidth = 26; // the widest option column; longer names get a line of their own

// A one-letter name gets one dash and any longer name gets two, so "p" becomes "-p" and "password"
// becomes "--password".
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// "--password" for {"p", "password"}: the name errors and the usage line give.
QString mainName(const QCommandLineOption& option) {
    // The strict comparison keeps the first of two names of equal length.
    QString longest;
    for (const QString& name : option.names())
        if (name.size() > longest.size())
            longest = name;
    return dashed(longest);
}

// For example "--user" with value name USER becomes "--user USER".
QString withValue(const QString& names, const QCommandLineOption& option) {
    return option.valueName().isEmpty() ? names : names + QLatin1Char(' ') + option.valueName();
}

bool hidden(const QCommandLineOption& option) {
    return option.flags().testFlag(QCommandLineOption::HiddenFromHelp);
}

// The words of text on lines of at most width characters; a newline in the
// text ends a line there.
QStringList wrapped(const QString& text, int width) {
    // Runs of spaces collapse because empty words are skipped. A word longer than width still goes
    // on a line of its own, unbroken, and an empty paragraph gives an empty line.
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // With width 10, "aa bbb" plus "cccc" would make 6 + 1 + 4 = 11, so "cccc" starts a
            // new line.
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                lines << line;
                line.clear();
            }
            if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += word;
        }
        lines << line;
    }
    return lines;
}

// Names in a column, what they do beside them.
QString table(const QList<QPair<QString, QString>>& rows) {
    int width = 0;
    for (const auto& row : rows)
        width = qMax(width, static_cast<int>(row.first.size()));
    // The column fits the widest names but no more than 26. Descriptions then start at column 2 +
    // width + 2, at most 30, and wrap to 79 minus that.
    width = qMin(width, NamesWidth);
    const int indent = 2 + width + 2;
    QString text;
    for (const auto& [names, description] : rows) {
        QString lead = QStringLiteral("  ") + names;
        // Names wider than the column stand on their own line, and their description starts on the
        // next line, indented.
        if (names.size() > width) {
            text += lead + QLatin1Char('\n');
            lead.clear();
        }
        for (const QString& line : wrapped(description, LineWidth - indent)) {
            text += lead.leftJustified(indent) + line + QLatin1Char('\n');
            // Only the first description line carries the names; later lines get the bare indent.
            lead.clear();
        }
    }
    return text;
}

// Paragraphs are split at blank lines and wrapped one by one, then joined again with blank lines.
// The result ends with a newline.
QString paragraphs(const QString& text) {
    QStringList out;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n")))
        out << wrapped(paragraph, LineWidth).join(QLatin1Char('\n'));
    return out.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

// An unknown option as the command line gave it, without a value: that
// may be a password ("--pwd=secret", "-Psecret").
QString asGiven(const QStringList& args, const QString& name) {
    // The search stops at "--", since the words after it are not options.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--"))
            break;
        const QString given = arg.section(QLatin1Char('='), 0, 0);
        if (given == QLatin1String("--") + name)
            return given;
        if (given == QLatin1Char('-') + name)
            return given.left(2);
    }
    // The option was not found as given, so it is shown under its dashed name.
    return dashed(name);
}

} // namespace

// Every command line takes -h/--help. It is added first, and helpText moves it to the end of the
// option list.
CommandLine::CommandLine(const QString& command) : command_(command) {
    add(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, tr("show this text")));
}

void CommandLine::add(const QCommandLineOption& option, Need need) {
    entries_.append({option, need});
}

void CommandLine::addCommand(const QString& name, const QString& description) {
    commands_.append({name, description});
}

void CommandLine::refusePassword() {
    // Takes the next word, so that a password after it is not read as
    // anything else; "-pSECRET" is caught as well.
    QCommandLineOption password({QStringLiteral("p"), QStringLiteral("password")}, QString(),
                                QStringLiteral("PASSWORD"));
    // It is hidden from help because it exists only to be refused.
    password.setFlags(QCommandLineOption::HiddenFromHelp | QCommandLineOption::ShortOptionStyle);
    add(password);
}

// Matches any of an option's names. If two entries share a name, the first one added wins.
const CommandLine::Entry* CommandLine::entryNamed(const QString& name) const {
    for (const Entry& e : entries_)
        if (e.option.names().contains(name))
            return &e;
    return nullptr;
}

bool CommandLine::isSet(const QString& name) const {
    const Entry* e = entryNamed(name);
    // Results are kept under each option's first name, so any alias finds them.
    return e && set_.contains(e->option.names().constFirst());
}

bool CommandLine::helpWanted() const {
    return isSet(QStringLiteral("help"));
}

QString CommandLine::value(const QString& name) const {
    const Entry* e = entryNamed(name);
    if (!e)
        return {};
    const QStringList values = values_.value(e->option.names().constFirst());
    // A repeated option keeps its last value.
    return values.isEmpty() ? QString() : values.last();
}

std::optional<UsageError> CommandLine::parse(const QStringList& args) {
    QCommandLineParser parser;
    // "-x" is the option x, never the options x and y of "-xy".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // At the top level, everything after the first positional word is positional, so a command's
    // options are not parsed here.
    if (command_.isEmpty())
        parser.setOptionsAfterPositionalArgumentsMode(
            QCommandLineParser::ParseAsPositionalArguments);
    for (const Entry& e : entries_)
        parser.addOption(e.option);
    // QCommandLineParser takes the first argument as the program name, so one is put in front.
    const bool parsed = parser.parse(QStringList{QStringLiteral("qvimp")} + args);
    // Cleared so that parsing again leaves nothing from the earlier call.
    set_.clear();
    values_.clear();
    for (const Entry& e : entries_) {
        const QString first = e.option.names().constFirst();
        if (parser.isSet(first)) {
            set_ << first;
            values_.insert(first, parser.values(first));
        }
    }
    words_ = parser.positionalArguments();
    // Asking for help outranks every usage error.
    if (helpWanted())
        return std::nullopt;
    return fault(args, parsed, parser.unknownOptionNames(), parser.optionNames());
}

std::optional<UsageError> CommandLine::fault(const QStringList& args, bool parsed,
                                             const QStringList& unknown,
                                             const QStringList& found) const {
    using Kind = UsageError::Kind;
    // The password check comes first, so a password on the line is reported as such before any
    // other error. The error names only "--password", never the value.
    if (isSet(QStringLiteral("password")))
        return UsageError{Kind::PasswordOnCommandLine, QStringLiteral("--password")};
    if (!unknown.isEmpty())
        return UsageError{Kind::UnknownOption, asGiven(args, unknown.constFirst())};
    if (!parsed) {
        // The parser stops at an option that ends the line without its value...
        for (const Entry& e : entries_) {
            if (e.option.valueName().isEmpty())
                continue;
            // This counts how many times the option's names were found. More occurrences than
            // values means one of them lost its value.
            qsizetype given = 0;
            for (const QString& name : found)
                given += e.option.names().contains(name) ? 1 : 0;
            if (given > values_.value(e.option.names().constFirst()).size())
                return UsageError{Kind::MissingValue, mainName(e.option)};
        }
        // ...and refuses "--flag=value".
        for (const QString& arg : args) {
            // Only words that start with a dash and hold '=' can be a flag with a value.
            if (!arg.startsWith(QLatin1Char('-')) || !arg.contains(QLatin1Char('=')))
                continue;
            const QString given = arg.section(QLatin1Char('='), 0, 0);
            QString name = given;
            // Every leading dash is stripped, so "-x=1" and "--x=1" both look up x.
            while (name.startsWith(QLatin1Char('-')))
                name.remove(0, 1);
            const Entry* e = entryNamed(name);
            if (e && e->option.valueName().isEmpty())
                return UsageError{Kind::ValueNotTaken, given};
        }
    }
    // A command takes no positional words. At the top level, the words are the command and its
    // arguments.
    if (!command_.isEmpty() && !words_.isEmpty())
        return UsageError{Kind::UnexpectedArgument, words_.constFirst()};
    // Every value names a file, a host, a port, a user or a number: a line
    // break in it would open another file or lose the port.
    for (const Entry& e : entries_)
        for (const QString& value : values_.value(e.option.names().constFirst()))
            if (const std::optional<char16_t> c = firstControlCharacter(value))
                return UsageError{Kind::ControlCharacter, mainName(e.option), *c};
    // Any need other than Optional refuses an empty value such as "--user=". The checks run in
    // order: control characters, then empty values, then missing options.
    for (const Entry& e : entries_)
        if (e.need != Need::Optional &&
            values_.value(e.option.names().constFirst()).contains(QString()))
            return UsageError{Kind::EmptyValue, mainName(e.option)};
    for (const Entry& e : entries_)
        if (e.need == Need::Required && !set_.contains(e.option.names().constFirst()))
            return UsageError{Kind::Missing, mainName(e.option)};
    return std::nullopt;
}

QString CommandLine::helpText(const QString& description, const QString& closing) const {
    // With no command name the trimmed result is "Usage: qvimp", followed by one space.
    const QString usage =
        tr("Usage: %1").arg(QStringLiteral("qvimp %1").arg(command_).trimmed()) + QLatin1Char(' ');
    QStringList pieces;
    // The top level shows "COMMAND [OPTIONS]". A command lists its visible options instead, with
    // the optional ones in brackets.
    if (!commands_.isEmpty())
        pieces << tr("COMMAND [OPTIONS]");
    else
        for (const Entry& e : entries_) {
            if (hidden(e.option) || e.option.names().contains(QStringLiteral("help")))
                continue;
            const QString piece = withValue(mainName(e.option), e.option);
            pieces << (e.need == Need::Required ? piece
                                                : QLatin1Char('[') + piece + QLatin1Char(']'));
        }
    // Continued lines start under the first option.
    QString text;
    QString line = usage;
    for (const QString& piece : pieces) {
        // A line breaks only once it holds at least one piece, so a piece wider than the line
        // still goes on the first line. Continued lines are padded to the width of the usage
        // prefix.
        if (line.size() > usage.size() && line.size() + piece.size() > LineWidth) {
            line.chop(1);
            text += line + QLatin1Char('\n');
            line = QString(usage.size(), QLatin1Char(' '));
        }
        line += piece + QLatin1Char(' ');
    }
    // Removes the space left after the last piece.
    line.chop(1);
    text += line + QLatin1Char('\n');

    if (!description.isEmpty())
        text += QLatin1Char('\n') + paragraphs(description);
    if (!commands_.isEmpty())
        text += QLatin1Char('\n') + tr("Commands:") + QLatin1Char('\n') + table(commands_);
    QList<QPair<QString, QString>> options;
    for (const Entry& e : entries_) {
        if (hidden(e.option))
            continue;
        QStringList names;
        for (const QString& name : e.option.names())
            names << dashed(name);
        options.append(
            {withValue(names.join(QStringLiteral(", ")), e.option), e.option.description()});
    }
    // --help, added first, is listed last.
    options.move(0, options.size() - 1);
    text += QLatin1Char('\n') + tr("Options:") + QLatin1Char('\n') + table(options);
    if (!closing.isEmpty())
        text += QLatin1Char('\n') + paragraphs(closing);
    return text;
}
