/*
 * Parses lines of name, icon and weight into a list of rows plus a hash from name to list
 * position. Blank lines and those starting with # are skipped. The embedded table is parsed once
 * without an error list, so bad rows there are left out silently.
 */
#include "app/foundation/design/SymbolTable.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrinox {

SymbolTable SymbolTable::parse(QStringView text, QStringList* errors)
{
    static const QRegularExpression row(QStringLiteral("^([a-z0-9.]+)\\s+([a-z0-9-]+)\\s+(line|fill)$"));
    SymbolTable table;
    int number = 0;
    for (const QStringView raw : text.split(u'\n')) {
        // Counts skipped lines too, so the number in an error matches the text.
        ++number;
        const QString line = raw.trimmed().toString();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QRegularExpressionMatch match = row.match(line);
        // The first row with a name wins; a repeat is reported like a malformed line.
        if (!match.hasMatch() || table.index_.contains(match.captured(1))) {
            if (errors) {
                errors->append(QStringLiteral("line %1: %2").arg(number).arg(line));
            }
            continue;
        }
        const SymbolWeight weight = match.captured(3) == u"fill" ? SymbolWeight::fill : SymbolWeight::line;
        // The size before the append is the index the new row is about to get.
        table.index_.insert(match.captured(1), table.rows_.size());
        table.rows_.append({match.captured(1), match.captured(2), weight});
    }
    return table;
}

const SymbolTable& SymbolTable::embedded()
{
    static const SymbolTable table = [] {
        QFile file(QStringLiteral(":/symbols/symbols.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            return SymbolTable{};
        }
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

const SymbolRow* SymbolTable::find(const QString& name) const
{
    const auto it = index_.constFind(name);
    // Points into the table's own list, so it stays valid only as long as the table lives
    // unchanged.
    return it == index_.constEnd() ? nullptr : &rows_[*it];
}

QString symbolResourcePath(const SymbolRow& row, bool bold)
{
    // Filled icons have a single file, so `bold` is ignored for them.
    if (row.weight == SymbolWeight::fill) {
        return QStringLiteral(":/symbols/fill/%1-fill.svg").arg(row.icon);
    }
    return bold ? QStringLiteral(":/symbols/bold/%1-bold.svg").arg(row.icon)
                : QStringLiteral(":/symbols/regular/%1.svg").arg(row.icon);
}

} // namespace tavrinox
