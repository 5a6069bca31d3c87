// No interface text, in any of the five languages, sends a Linux user to the other platform's
// places or names its keys and programs. Checked over the compiled text tables and over every
// string the program's sources carry, so texts written inline are covered as well.

#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/foundation/localization/AppStringTables.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/shortcuts/RecordedKey.h"
#include "app/permissions/PermissionFlow/PermissionFlowResources.h"

namespace tavrinox {
namespace {

// The other platform's words as the tables of each language spell them.
struct Word {
    const char* language;
    const char* pattern;
};
const Word kWords[] = {
    {"English", R"(\bFinder\b)"},
    {"English", R"(\bDock\b)"},
    {"English", R"(System (Settings|Preferences))"},
    {"English", R"(\bCommand\b)"},
    {"English", R"(\bOption\b)"},
    {"English", R"(\bMac\b)"},
    {"English", R"(\bmacOS\b)"},
    {"English", R"(App Store)"},
    {"English", R"(\bmenu bar\b)"},
    {"English", R"(\bTap\b)"},
    {"English", R"(\b(iCloud|Spotlight|Launchpad)\b)"},
    // The permission a capture needs there; here it is screen capture.
    {"English", R"(\b[Ss]creen [Rr]ecording\b)"},
    // Its name for the Enter key.
    {"English", R"(\bReturn\b)"},
    // Its key symbols: Command, Option, Control, Shift, Return, Delete, Escape, Tab.
    {"symbols", "[⌘⌥⌃⇧↩⏎⌫⌦⎋⇥]"},
    {"Simplified Chinese", "访达|程序坞|系统设置|系统偏好设置|菜单栏|轻点|废纸篓|启动台|屏幕录制"},
    {"Japanese", "システム設定|システム環境設定|メニューバー|タップ|コマンドキー|オプションキー|画面収録|リターン"},
    {"Spanish",
     R"(Ajustes del [Ss]istema|Preferencias del [Ss]istema|barra de menús|\bToca\b|\bComando\b|\bOpción\b|[Gg]rabación de pantalla|\bRetorno\b)"},
    // "시스템 설정" is also the desktop's own appearance choice ("follow the system setting");
    // only the settings program counts.
    {"Korean", "시스템 설정(?! 따르기|을 선택)|시스템 환경설정|메뉴 막대|탭하|파인더|화면 기록|리턴"},
};

// Texts that keep an other-platform word on purpose, with why.
const QHash<QString, const char*> kAllowed = {
    {QStringLiteral("Dock icon preference changed"), "a log event's fixed name, never shown in the interface"},
    {QStringLiteral("ScreenCaptureKit failure treated as screen recording denial"),
     "a log event's fixed name, never shown in the interface"},
    {QStringLiteral("screen recording"), "a word looked for in a capture error's own description, never shown"},
    {QStringLiteral("Return"), "the stored label of the Enter key (code 36), shown as Enter"},
    {QStringLiteral("Return to Tavrinox"), "the verb"},
    {QStringLiteral("Return to Tavrinox and recheck the permission status."), "the verb"},
    {QStringLiteral("Return to annotations"), "the verb"},
};

QStringList tableTexts()
{
    QStringList texts;
    const std::span<const localization::AppStringEntry> tables[] = {
        localization::englishTable(), localization::simplifiedChineseTable(), localization::japaneseTable(),
        localization::spanishTable(), localization::koreanTable()};
    for (const auto& table : tables) {
        for (const localization::AppStringEntry& entry : table) {
            texts << QString::fromUtf8(entry.text);
        }
    }
    const PermissionFlowTextTable& guidance = PermissionFlowResources::builtInTable();
    for (auto language = guidance.cbegin(); language != guidance.cend(); ++language) {
        texts << language.value().values();
    }
    return texts;
}

// The string literals of one source file, comments and character literals skipped.
QStringList literalsOf(const QString& source)
{
    QStringList literals;
    const qsizetype n = source.size();
    qsizetype i = 0;
    const auto skipQuoted = [&](QChar quote) {  // from the opening quote; returns the body
        QString body;
        for (++i; i < n && source.at(i) != quote && source.at(i) != u'\n'; ++i) {
            if (source.at(i) == u'\\' && i + 1 < n) {
                body += source.at(i);
                ++i;
            }
            body += source.at(i);
        }
        ++i;
        return body;
    };
    while (i < n) {
        if (source.mid(i, 2) == QLatin1String("//")) {
            i = source.indexOf(u'\n', i);
            i = i < 0 ? n : i;
        } else if (source.mid(i, 2) == QLatin1String("/*")) {
            i = source.indexOf(QLatin1String("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (source.at(i) == u'"') {
            literals << skipQuoted(u'"');
        } else if (source.at(i) == u'\'' && (i == 0 || !source.at(i - 1).isLetterOrNumber())) {
            skipQuoted(u'\'');  // a digit separator (1'000) is not a character literal
        } else {
            ++i;
        }
    }
    return literals;
}

// Every string literal of the program's sources: the texts written inline, in the five
// languages, live there.
QStringList sourceLiterals()
{
    QStringList texts;
    for (const char* folder : {"/app", "/platform", "/program", "/core"}) {
        QDirIterator it(QStringLiteral(TAVRINOX_SOURCE_DIR) + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << file.fileName().toStdString();
                continue;
            }
            texts << literalsOf(QString::fromUtf8(file.readAll()));
        }
    }
    return texts;
}

TEST(PlatformWords, LiteralsAreReadWithoutComments)
{
    const QString source = QStringLiteral(
        "// \"in a comment\"\nconst char* a = \"first\"; /* \"also a comment\" */ auto b = u\"sec\\\"ond\";\n"
        "char c = '\"'; int d = 1'000; const char* e = \"http://x\";");
    EXPECT_EQ(literalsOf(source), (QStringList{QStringLiteral("first"), QStringLiteral("sec\\\"ond"),
                                               QStringLiteral("http://x")}));
}

TEST(PlatformWords, NoTextNamesTheOtherPlatformInAnyLanguage)
{
    const QStringList tables = tableTexts();
    const QStringList sources = sourceLiterals();
    ASSERT_GT(tables.size(), 600);   // five tables and the guidance texts
    ASSERT_GT(sources.size(), 3000);  // the inline tables of every page
    for (const Word& word : kWords) {
        const QRegularExpression pattern(QString::fromUtf8(word.pattern));
        ASSERT_TRUE(pattern.isValid()) << word.pattern;
        for (const QStringList* texts : {&tables, &sources}) {
            for (const QString& text : *texts) {
                if (kAllowed.contains(text)) {
                    continue;
                }
                EXPECT_FALSE(pattern.match(text).hasMatch())
                    << word.language << " word /" << word.pattern << "/ in: " << text.toStdString();
            }
        }
    }
}

// Keys are shown by the names PC keyboards print on them, also keys recorded under the other
// platform's names.
TEST(PlatformWords, RecordedKeysShowThePCKeyboardsNames)
{
    const struct {
        quint16 keyCode;
        const char* shown;
    } keys[] = {{36, "Enter"}, {48, "Tab"}, {49, "Space"}, {51, "Backspace"}, {53, "Esc"},
                {123, "←"},    {124, "→"},  {125, "↓"},     {126, "↑"}};
    for (const auto& key : keys) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        EXPECT_EQ(Shortcut::displayKeyLabel(RecordedKey::keyLabel(key.keyCode, event)), QString::fromUtf8(key.shown))
            << key.keyCode;
    }
}

// The allow-list stays short and true: each entry is still in the sources.
TEST(PlatformWords, AllowedTextsStillExist)
{
    const QStringList sources = sourceLiterals();
    for (auto it = kAllowed.cbegin(); it != kAllowed.cend(); ++it) {
        EXPECT_TRUE(sources.contains(it.key())) << it.key().toStdString() << " (" << it.value() << ")";
    }
}

} // namespace
} // namespace tavrinox
