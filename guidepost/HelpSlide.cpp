/*
 * Holds what one help slide shows: a text, and the widgets or board tiles it points at. The
 * constructors that take a name load the text at once from the shared resources folder, so that
 * folder has to be set before such slides are made. The text is kept twice, as given and wrapped
 * for display, and text() returns the wrapped form. For drawing, the targets are turned into one
 * region in the coordinates of a given window, computed anew at each call so that it follows moved
 * widgets.
 */
#include "HelpSlide.h"

#include <FileUtils.h>
#include <TuileBoardWidget.h>

#include <QAbstractButton>
#include <QFile>
#include <QLocale>
#include <QWidget>

QString HelpSlide::mFolderGuidepostResources;

HelpSlide::HelpSlide()
    : mBoard(nullptr)
{
}

HelpSlide::HelpSlide(QString name, QWidget* widget)
    : mBoard(nullptr), mName(name)
{
    refreshText();
    if (widget)
        mWidgets << widget;
}

HelpSlide::HelpSlide(QString name, QList<QWidget*> widgets)
    : mBoard(nullptr), mName(name)
{
    refreshText();
    mWidgets = widgets;
}

HelpSlide::HelpSlide(QString name, QList<QAbstractButton*> buttons)
    : mBoard(nullptr), mName(name)
{
    refreshText();
    // Added one by one, because a list of buttons does not convert to a list of widgets.
    for (QAbstractButton* button : buttons)
        mWidgets << button;
}

HelpSlide::HelpSlide(QString name, TuileBoardWidget* board, const GridButtonDef& tile)
    : mBoard(nullptr), mName(name)
{
    refreshText();
    mBoard = board;
    mTiles << tile;
}

HelpSlide::HelpSlide(QString name, TuileBoardWidget* board, const QList<GridButtonDef>& tiles)
    : mBoard(nullptr), mName(name)
{
    refreshText();
    mBoard = board;
    mTiles << tiles;
}

void HelpSlide::setText(const QString& name)
{
    mName = name;
    refreshText();
}

void HelpSlide::setHtml(const QString& html)
{
    const QString source = html; // html may be mHtml itself
    // The unwrapped source is kept so that a later refresh wraps it afresh instead of nesting one
    // div in another. Only the copy gets its line ends replaced: "a\nb" is shown as "a<br>b".
    mHtml = source;
    QString text = source;
    text.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    mText = QStringLiteral("<div style='") + QStringLiteral("line-height:") + QStringLiteral("18")
            + QStringLiteral("px;") + QStringLiteral("'>") + text + QStringLiteral("</div>");
}

void HelpSlide::refreshText()
{
    if (!mHtml.isEmpty()) {
        setHtml(mHtml);
        return;
    }
    if (mName.isEmpty()) {
        mText.clear();
        return;
    }
    // The folder is joined without a separator, so it must end with a slash. For a slide "intro"
    // and the language "fr-FR" the file is "intro/fr.txt" in that folder.
    const QString base = mFolderGuidepostResources + mName + QStringLiteral("/");
    // The languages come in the user's order of preference, and the first one with a file wins.
    const QStringList languages = QLocale().uiLanguages();
    for (QString language : languages) {
        // "fr-FR" looks for "fr"; an entry without a dash ("en", "fil") is used whole.
        if (language.contains(QLatin1Char('-')))
            language = language.left(2);
        const QString path = base + language + QStringLiteral(".txt");
        if (QFile::exists(path)) {
            QByteArray content = FileUtils::readFileContent(path, false);
            // Whatever follows the first zero byte is dropped before the text is decoded.
            const int end = content.indexOf('\0');
            if (end >= 0)
                content.truncate(end);
            setHtml(QString::fromUtf8(content));
            return;
        }
    }
    // No language has a file: the slide is left with an empty text, and no error is raised.
    mText.clear();
}

QString HelpSlide::text() const
{
    return mText;
}

QList<QWidget*> HelpSlide::widgetList() const
{
    return mWidgets;
}

void HelpSlide::setWidgetList(const QList<QWidget*>& widgets)
{
    mWidgets = widgets;
}

HelpSlide& HelpSlide::operator<<(QWidget* widget)
{
    if (widget)
        mWidgets << widget;
    return *this;
}

HelpSlide& HelpSlide::operator<<(QAbstractButton* button)
{
    if (button)
        mWidgets << button;
    return *this;
}

HelpSlide& HelpSlide::operator<<(QList<QAbstractButton*> buttons)
{
    for (QAbstractButton* button : buttons)
        *this << button;
    return *this;
}

// `window` must be an ancestor of the widgets and of the board, as mapTo requires. A widget of 80
// x 20 at (100, 50) with a margin of 5 adds a rectangle of 90 x 30 at (95, 45); overlapping ones
// merge.
QRegion HelpSlide::generateRegion(QWidget* window, int margin) const
{
    QRegion region;
    for (QWidget* widget : mWidgets) {
        const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        region += rect.adjusted(-margin, -margin, margin, margin);
    }
    if (mBoard) {
        const QPoint origin = mBoard->mapTo(window, QPoint(0, 0));
        for (const GridButtonDef& tile : mTiles) {
            // The cell is relative to the board and may have fractions, so it is rounded and then
            // moved by the board's origin: x 10.6 on a board at 200 gives 211.
            const QRectF cell = mBoard->grid().rectButton(tile);
            const QRect rect(qRound(cell.x()), qRound(cell.y()), qRound(cell.width()),
                             qRound(cell.height()));
            region += rect.translated(origin).adjusted(-margin, -margin, margin, margin);
        }
    }
    return region;
}

bool HelpSlide::hasRegion() const
{
    for (QWidget* widget : mWidgets) {
        const QPoint global = widget->mapToGlobal(widget->pos());
        if (global.x() < 0 || global.y() < 0)
            return false;
    }
    return !mWidgets.isEmpty() || !mTiles.isEmpty();
}

void HelpSlide::setFolderGuidepostResources(const QString& folder)
{
    // Shared by all slides; those already made keep the text they loaded.
    mFolderGuidepostResources = folder;
}
