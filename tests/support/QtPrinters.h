/*
 * Turns Qt values into text for failed assertions.
 */
#pragma once

// Readable GoogleTest output for Qt value types.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <ostream>

// The overloads must be in Qt's own namespace, if it was built with one, for argument-dependent
// lookup to find them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QUrl& u, std::ostream* os) { *os << u.toString().toStdString(); }
// Size first, then signed offsets: x -5, y 10, 30 wide and 20 high print as 30x20-5+10.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << 'x' << r.height() << (r.x() < 0 ? "" : "+") << r.x() << (r.y() < 0 ? "" : "+") << r.y();
}
QT_END_NAMESPACE
