#pragma once

#include <QString>
#include <ostream>

// GoogleTest shows texts as text, not as the bytes of their characters.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
