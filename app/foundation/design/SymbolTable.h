#pragma once

// The table from each symbol name the program draws to an icon of the embedded icon set and its
// weight (resources/symbols/symbols.txt, embedded under ":/symbols").

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavrinox {

enum class SymbolWeight { line, fill };

struct SymbolRow {
    QString name;
    QString icon;
    SymbolWeight weight = SymbolWeight::line;
};

class SymbolTable {
public:
    // Parses the table text; a malformed or repeated row goes to `errors` and is left out.
    static SymbolTable parse(QStringView text, QStringList* errors = nullptr);
    // The embedded table, read once.
    static const SymbolTable& embedded();

    const SymbolRow* find(const QString& name) const;
    const QList<SymbolRow>& rows() const { return rows_; }

private:
    QList<SymbolRow> rows_;
    QHash<QString, qsizetype> index_;
};

// Drawn, and logged once, in place of a name without a row.
inline constexpr QStringView kFallbackSymbolName = u"questionmark.square.dashed";

// The embedded SVG for a row; line icons have a regular and a bold file.
QString symbolResourcePath(const SymbolRow& row, bool bold);

} // namespace tavrinox
