#pragma once

// Runs a scope under locales whose decimal separator is a comma: the C++ global locale and Qt's
// default locale always, and the C library's LC_NUMERIC when such a locale can be had. The
// machine may have none installed, so one is compiled into a temporary folder with localedef.

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace tavrinox::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
        : savedCppLocale_(std::locale()), savedQtLocale_(QLocale())
    {
        if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr)) {
            savedNumeric_ = numeric;
        }
        if (const char* locpath = std::getenv("LOCPATH")) {
            savedLocpath_ = locpath;
        }
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        cLibraryActive_ = useInstalledLocale() || useCompiledLocale();
    }

    ~CommaDecimalLocale()
    {
        std::setlocale(LC_NUMERIC, savedNumeric_.c_str());
        if (savedLocpath_) {
            setenv("LOCPATH", savedLocpath_->c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
        std::locale::global(savedCppLocale_);
        QLocale::setDefault(savedQtLocale_);
    }

    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // Whether strtod itself now reads "0,5" as one half.
    bool cLibraryActive() const { return cLibraryActive_; }

private:
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    static bool commaInEffect()
    {
        const lconv* conventions = std::localeconv();
        return conventions && std::string(conventions->decimal_point) == ",";
    }

    static bool useInstalledLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
            if (std::setlocale(LC_NUMERIC, name) && commaInEffect()) {
                return true;
            }
        }
        return false;
    }

    bool useCompiledLocale()
    {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty()) {
            return false;
        }
        const std::string source = dir_.file(QStringLiteral("comma.def")).toStdString();
        std::ofstream(source) << "comment_char %\nescape_char /\nLC_NUMERIC\n"
                                 "decimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                                 "END LC_NUMERIC\n";
        QProcess process;
        process.start(localedef, {QStringLiteral("-c"), QStringLiteral("-i"), QString::fromStdString(source),
                                  dir_.file(QStringLiteral("xx_XX"))});
        // Warnings about the categories left out give a non-zero status; the result decides.
        if (!process.waitForFinished(30000)) {
            return false;
        }
        setenv("LOCPATH", dir_.path().toLocal8Bit().constData(), 1);
        return std::setlocale(LC_NUMERIC, "xx_XX") && commaInEffect();
    }

    TempDir dir_;
    std::locale savedCppLocale_;
    QLocale savedQtLocale_;
    std::string savedNumeric_ = "C";
    std::optional<std::string> savedLocpath_;
    bool cLibraryActive_ = false;
};

} // namespace tavrinox::test
