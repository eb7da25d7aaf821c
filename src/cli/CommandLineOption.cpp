/*
 * Splits one argument into an option name and an inline value, then gives that value or the next
 * argument, moving the caller's index onto it.
 */
#include "cli/CommandLineOption.h"

CommandLineOption CommandLineOption::split(const QString& arg) {
    CommandLineOption option;
    option.name = arg;
    const qsizetype equals = arg.indexOf(QLatin1Char('='));
    // Only a "--" argument splits, at its first "=": "--host=a=b" gives name "--host" and value
    // "a=b", while "-p=x" stays whole as the name.
    if (arg.startsWith(QLatin1String("--")) && equals >= 0) {
        option.value = arg.mid(equals + 1);
        option.name = arg.left(equals);
        option.inlineValue = true;
    }
    return option;
}

std::optional<QString> CommandLineOption::takeValue(const QStringList& args, int& i,
                                                    QString* error) const {
    if (inlineValue)
        return value;
    if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return std::nullopt;
    }
    return args[++i];
}
