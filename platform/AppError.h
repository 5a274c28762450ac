#pragma once

#include <QString>
#include <stdexcept>

// An error whose text is meant for the user: the command guard shows it in a
// message box. The text is kept as UTF-8 so what() stays usable in tests.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromUtf8(what()); }
};

// A file could not be read or written.
class FileError : public AppError {
public:
    using AppError::AppError;
};
