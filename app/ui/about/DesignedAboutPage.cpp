/*
 * Turns text tables compiled in for five languages into a column of cards, and runs the one help
 * sheet the page can have open. Texts are resolved to plain strings while the page is built, so a
 * label keeps its language until the next build, whereas an open sheet is handed new strings in
 * place. A click on a topic tile leads to openTopic(), which sets activeInfoTopic_ and sheet_
 * together; both are cleared again when the sheet finishes. Requests to copy the debug report,
 * from the page's own tile or from the sheet, go straight to SupportActions.
 */
#include "app/ui/about/DesignedAboutPage.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/foundation/VersionText.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/SupportActions.h"
#include "app/settings/AppSettings.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/TavrinoxAppIcon.h"
#include "app/ui/components/WrappedTextBlock.h"

namespace tavrinox {
namespace {

// The texts of a LocalizedText stand in a fixed order: English, Chinese, Japanese, Spanish,
// Korean. They are matched by position alone, so a swapped pair still compiles and shows the wrong
// language.
const LocalizedText kSubtitle{"About Tavrinox", "关于 Tavrinox", "Tavrinox について", "Acerca de Tavrinox",
                              "Tavrinox 정보"};
const LocalizedText kUserGuide{"User guide", "使用文档", "使い方", "Guía de uso", "사용 문서"};
const LocalizedText kPrivacyNotes{"Privacy notes", "隐私说明", "プライバシー", "Privacidad", "개인정보 안내"};

struct RowText {
    const char* symbol;  // none for a numbered step
    LocalizedText title;
    LocalizedText detail;
};

// The order here is the order on screen and also gives the numbers: build() counts from 1, so the
// first entry is step 1 and the third is step 3. An entry inserted in between renumbers those
// after it.
const RowText kSteps[] = {
    {nullptr,
     {"Grant by feature", "按功能授权", "機能ごとに許可", "Permisos por función", "기능별 권한"},
     {"Screen capture reads pixels; scrolling capture follows your manual scrolling; Notifications only show "
      "local completion alerts.",
      "屏幕捕获用于截图；长截图由你手动滚动；通知仅用于本地完成提示。",
      "画面の撮影は画素の取得に、スクロール撮影は手動操作に、通知はローカル完了通知だけに使います。",
      "La captura de pantalla lee píxeles; las capturas largas siguen tu desplazamiento manual; Notificaciones solo "
      "muestra avisos locales.",
      "화면 캡처는 픽셀을 가져오는 데 사용되며 긴 스크린샷은 직접 스크롤합니다. 알림은 로컬 완료 안내만 표시합니다."}},
    {nullptr,
     {"Capture with shortcuts", "使用快捷键截图", "ショートカットで撮影", "Captura con atajos", "단축키로 캡처"},
     {"Use Change on the Shortcuts page to record new global shortcuts.",
      "在快捷键页点击“更改”即可录制新的全局快捷键。",
      "ショートカットページの「変更」で新しいグローバルショートカットを録音します。",
      "Usa Cambiar en Atajos para grabar nuevos atajos globales.",
      "단축키 페이지에서 변경을 눌러 새 전역 단축키를 기록합니다."}},
    {nullptr,
     {"Save and clean up", "保存和整理", "保存と整理", "Guarda y limpia", "저장과 정리"},
     {"Set filenames and formats on Export; use Dashboard to open the folder or clean old captures.",
      "导出页设置文件名和格式，首页可打开文件夹或清理旧截图。",
      "書き出しで名前と形式を設定し、ホームでフォルダを開くか古い撮影を整理します。",
      "Configura nombres y formatos en Exportar; limpia capturas antiguas desde Inicio.",
      "내보내기에서 파일명과 형식을 설정하고 홈에서 폴더 열기 또는 오래된 캡처 정리를 사용합니다."}},
};

// Unlike the steps, each note needs a symbol name, because build() turns it into a DesignedIcon.
const RowText kPrivacy[] = {
    {"desktopcomputer",
     {"Local processing", "本地处理", "ローカル処理", "Proceso local", "로컬 처리"},
     {"Captures, annotation, color sampling, and export happen on this computer.", "截图、标注、取色和导出都在本机完成。",
      "撮影、注釈、カラー取得、書き出しはこのコンピュータ上で完了します。",
      "Capturas, anotaciones, color y exportación ocurren en este equipo.",
      "캡처, 주석, 색상 선택, 내보내기는 이 컴퓨터에서 처리됩니다."}},
    {"icloud.slash",
     {"Screenshot content stays local", "截图内容不上传", "撮影内容はアップロードしません",
      "El contenido se queda local", "캡처 내용은 로컬에 유지"},
     {"Tavrinox does not upload, sync, or collect screenshot images, OCR text, file paths, or clipboard content.",
      "Tavrinox 不会上传、同步或收集截图图片、OCR 文字、文件路径或剪贴板内容。",
      "Tavrinox は撮影画像、OCR テキスト、ファイルパス、クリップボード内容をアップロード、同期、収集しません。",
      "Tavrinox no sube, sincroniza ni recopila imágenes, texto OCR, rutas de archivo ni portapapeles.",
      "Tavrinox는 캡처 이미지, OCR 텍스트, 파일 경로, 클립보드 내용을 업로드, 동기화, 수집하지 않습니다."}},
    {"bell",
     {"System notifications", "系统通知", "システム通知", "Notificaciones del sistema", "시스템 알림"},
     {"Notifications only confirm copy or save results.", "通知只用于提示已复制或已保存的结果。",
      "通知はコピーまたは保存結果の確認だけに使います。", "Las notificaciones solo confirman copia o guardado.",
      "알림은 복사 또는 저장 결과 안내에만 사용됩니다."}},
};

// The title of a tile is not kept here: buildQuickLinks() takes it from title(topic, language), so
// the tile uses the help topic's own title.
struct TileText {
    const char* symbol;
    LocalizedText detail;
};

// Indexed by the numeric value of AboutInfoTopic, so the order must follow the enum: guide is 0
// and takes the book, privacy 1, releaseNotes 2, support 3. A topic added to the enum and to
// kAllAboutInfoTopics without an entry here would be read past the end of the array.
const TileText kTopicTiles[] = {
    {"book",
     {"Read the full guide inside the app", "在应用内查看完整使用说明", "アプリ内で使い方を確認",
      "Lee la guía dentro de la app", "앱 안에서 전체 가이드 보기"}},
    {"hand.raised",
     {"Review local data and permission details", "查看本地数据与权限说明", "ローカルデータと権限を確認",
      "Consulta datos locales y permisos", "로컬 데이터와 권한 안내 보기"}},
    {"sparkles",
     {"View bundled release notes", "查看随应用打包的更新说明", "同梱の更新内容を見る", "Ver notas incluidas",
      "앱에 포함된 변경 내역 보기"}},
    {"bubble.left.and.bubble.right",
     {"Read the support checklist and copy diagnostics", "查看反馈清单并复制诊断信息", "確認項目を読み、診断情報をコピー",
      "Lee la lista de soporte y copia diagnóstico", "지원 체크리스트를 보고 진단 정보 복사"}},
};
const LocalizedText kDebugReport{"Debug report", "调试报告", "デバッグレポート", "Informe de depuración",
                                 "디버그 보고서"};
const LocalizedText kDebugReportDetail{"Copy environment info", "复制环境信息", "環境情報をコピー",
                                       "Copiar información", "환경 정보 복사"};

// The step number in an accent circle.
class StepNumber : public QWidget {
public:
    // The square fixed size makes the ellipse a circle and keeps the row's layout from stretching
    // it.
    explicit StepNumber(int number) : number_(number) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the disc would get an outline. A pen has to be set again before the number,
        // since drawText() draws with the pen and not the brush.
        painter.setPen(Qt::NoPen);
        painter.setBrush(TavrinoxColor::accentBackground().resolve(this));
        painter.drawEllipse(QRectF(rect()));
        painter.setFont(TavrinoxFont::captionSemibold());
        painter.setPen(TavrinoxColor::accent().resolve(this));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

// The version in a small rounded pill.
class VersionPill : public QWidget {
public:
    explicit VersionPill(const QString& text) : text_(text)
    {
        setObjectName(QStringLiteral("aboutVersionPill"));
        // The text is painted rather than held by a child label, so assistive tools can only get
        // it from here.
        setAccessibleName(text);
        // With a fixed policy the layout gives the pill exactly its sizeHint(), so it hugs its
        // text however wide the header is.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(TavrinoxFont::captionSemibold());
        // Rounded up before the padding is added, so a fractional width cannot cut the last glyph.
        // Text 41.3 wide and 14.2 high gives 42 + 16 = 58 by 15 + 8 = 23, which leaves about 8 at
        // each side and 4 above and below.
        return {int(std::ceil(metrics.horizontalAdvance(text_))) + 16, int(std::ceil(metrics.height())) + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(rect(), 6), TavrinoxColor::subtleFill().resolve(this));
        painter.setFont(TavrinoxFont::captionSemibold());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// Puts a leading widget beside a title and a wrapping detail. Adding `leading` to the layout makes
// it a child of the row; the row itself comes back without a parent, so the caller has to place it
// in one.
QWidget* infoRow(QWidget* leading, const QString& title, const QString& detail)
{
    auto* row = new QWidget;
    // A lower bound, not a fixed height: the margins of 13 leave 38 for the content, enough for
    // the 30 high step number, and a detail that wraps onto more lines can still make the row
    // taller.
    row->setMinimumHeight(64);
    row->setAccessibleName(title + QStringLiteral(", ") + detail);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 13, 16, 13);
    layout->setSpacing(14);
    layout->addWidget(leading, 0, Qt::AlignVCenter);
    // A block as tall as its texts, centred: loose labels shared the row's spare height out as a
    // gap under a one-line title.
    auto* texts = new WrappedTextBlock(4);
    texts->addWidget(new TokenLabel(title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary()));
    auto* detailLabel = new TokenLabel(detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    detailLabel->setWordWrap(true);
    texts->addWidget(detailLabel);
    // The stretch of 1 gives the texts the width that the leading widget leaves over, and the
    // detail wraps to that width.
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

DesignedAboutPage::DesignedAboutPage(AppSettings& settings, SupportActions& support, QWidget* parent)
    : ObservingPage(settings, parent), support_(support)
{
    // An open sheet follows the interface language too.
    connect(&settings, &AppSettings::languageChanged, this, [this] {
        if (sheet_) {
            sheet_->setStrings(strings());
        }
    });
    // Started from this constructor's body because build() is virtual: during the base constructor
    // a call would not yet reach the override in this class.
    rebuildNow();
}

// Creates a new widget tree on each call and stores no pointer into it in the page, so replacing
// the tree leaves no member dangling. The sheet is not part of the tree: it is a child of the page
// and is not touched by a build.
QWidget* DesignedAboutPage::build()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(new DesignedCard(16, 12, std::nullopt, buildHeaderCard()));

    QList<QWidget*> steps;
    int number = 1;
    for (const RowText& step : kSteps) {
        steps.append(infoRow(new StepNumber(number++), step.title.in(language), step.detail.in(language)));
    }
    stack->addWidget(new DesignedSection(kUserGuide.in(language), dividedCard(steps)));

    QList<QWidget*> notes;
    for (const RowText& note : kPrivacy) {
        notes.append(infoRow(new DesignedIcon(QString::fromLatin1(note.symbol)), note.title.in(language),
                             note.detail.in(language)));
    }
    stack->addWidget(new DesignedSection(kPrivacyNotes.in(language), dividedCard(notes)));
    stack->addWidget(buildQuickLinks());
    return new DesignedPage(strings.text(AppStringKey::about), kSubtitle.in(language), body);
}

QWidget* DesignedAboutPage::buildHeaderCard()
{
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    layout->addWidget(new TavrinoxAppIcon(74, 18), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(10);
    auto* name = new QLabel(QStringLiteral("Tavrinox"));
    name->setFont(TavrinoxFont::systemFont(34, QFont::DemiBold));
    nameLine->addWidget(name, 0, Qt::AlignVCenter);
    nameLine->addWidget(new VersionPill(appVersionText()), 0, Qt::AlignVCenter);
    // Takes the spare width of the line, which keeps the name and the version pill together at the
    // left.
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    auto* description = new TokenLabel(strings().text(AppStringKey::aboutDescription),
                                       TavrinoxFont::footnote(), TavrinoxColor::textSecondary());
    description->setObjectName(QStringLiteral("aboutDescription"));
    description->setWordWrap(true);
    texts->addWidget(description);
    layout->addLayout(texts, 1);
    return header;
}

// Makes a tile for each topic in the order of kAllAboutInfoTopics and then the report tile, five
// in all. The object names come from raw values, not from the titles, so they stay the same in
// another language.
QWidget* DesignedAboutPage::buildQuickLinks()
{
    const AppLanguage language = strings().language;
    QList<QWidget*> tiles;
    for (AboutInfoTopic topic : kAllAboutInfoTopics) {
        const TileText& text = kTopicTiles[static_cast<int>(topic)];
        auto* tile = new DesignedActionTile(title(topic, language), text.detail.in(language),
                                            QString::fromLatin1(text.symbol));
        tile->setObjectName(QStringLiteral("aboutTile_") + rawValue(topic));
        // The topic is captured by value, because the loop variable is gone by the time of a
        // click.
        connect(tile, &QAbstractButton::clicked, this, [this, topic] { openTopic(topic); });
        tiles.append(tile);
    }
    auto* report = new DesignedActionTile(kDebugReport.in(language), kDebugReportDetail.in(language),
                                          QStringLiteral("doc.on.doc"));
    report->setObjectName(QStringLiteral("aboutTile_debugReport"));
    connect(report, &QAbstractButton::clicked, &support_, &SupportActions::copyDebugReport);
    tiles.append(report);
    return dividedCard(tiles);
}

// Shows the sheet for a topic and returns at once, since open() does not wait for an answer. While
// a sheet is up, a further call changes nothing, not even activeInfoTopic_.
void DesignedAboutPage::openTopic(AboutInfoTopic topic)
{
    // The sheet blocks the page while it shows, so at most one exists.
    if (sheet_) {
        return;
    }
    activeInfoTopic_ = topic;
    auto* sheet = new AboutInfoSheet(topic, strings(), this);
    connect(sheet, &AboutInfoSheet::debugReportCopyRequested, &support_, &SupportActions::copyDebugReport);
    // A closed sheet deletes itself, so each opening creates a new one and no code here has to
    // free it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The deletion happens later, from the event loop, so the QPointer would still hold the closed
    // sheet for a moment. Clearing it here lets the next openTopic() through immediately and keeps
    // infoSheet() from returning a sheet that is no longer shown.
    connect(sheet, &QDialog::finished, this, [this] {
        activeInfoTopic_.reset();
        sheet_ = nullptr;
    });
    // Stored before open(), so whatever runs while the sheet is being shown already finds it
    // through infoSheet().
    sheet_ = sheet;
    sheet->open();
}

} // namespace tavrinox
