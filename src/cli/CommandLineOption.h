#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One "--name value" or "--name=value" argument of a qvimp command.
struct CommandLineOption {
    QString name;
    QString value;            // the part after "=", when given that way
    bool inlineValue = false; // given as "--name=value"

    static CommandLineOption split(const QString& arg);
    // The option's value: the inline one, else the next argument (i moves on
    // to it). nullopt with *error set when there is none.
    std::optional<QString> takeValue(const QStringList& args, int& i, QString* error) const;
};
