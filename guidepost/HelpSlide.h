#pragma once
// One page of a help slide show: the text of one bubble and the targets it points at.
// A plain value, shared with the program: the order of the members is part of the interface.

#include "GuidepostGlobal.h"

#include <GridButtonDef.h>

#include <QList>
#include <QRegion>
#include <QString>

class QAbstractButton;
class QWidget;
class TuileBoardWidget;

class GUIDEPOST_EXPORT HelpSlide
{
public:
    HelpSlide();
    HelpSlide(QString name, QWidget* widget);
    HelpSlide(QString name, QList<QWidget*> widgets);
    HelpSlide(QString name, QList<QAbstractButton*> buttons);
    HelpSlide(QString name, TuileBoardWidget* board, const GridButtonDef& tile);
    HelpSlide(QString name, TuileBoardWidget* board, const QList<GridButtonDef>& tiles);

    // Names the slide and loads its text (the HTML given by setHtml wins).
    void setText(const QString& name);
    // The text becomes the HTML with line breaks, in a div of 18-pixel line height.
    void setHtml(const QString& html);
    // Rebuilds the text from the HTML, otherwise from the per-language text file of the name.
    void refreshText();
    QString text() const;

    QList<QWidget*> widgetList() const;
    void setWidgetList(const QList<QWidget*>& widgets);
    // Null pointers are skipped.
    HelpSlide& operator<<(QWidget* widget);
    HelpSlide& operator<<(QAbstractButton* button);
    HelpSlide& operator<<(QList<QAbstractButton*> buttons);

    // The area to keep clear on window: every target grown by margin, in window's coordinates.
    QRegion generateRegion(QWidget* window, int margin) const;
    bool hasRegion() const;

    // Folder of the per-language texts "<folder><name>/<language>.txt"; ends with a separator.
    static void setFolderGuidepostResources(const QString& folder);

private:
    TuileBoardWidget* mBoard;
    QString mName;
    QString mText;
    QList<QWidget*> mWidgets;
    QList<GridButtonDef> mTiles;
    QString mHtml;

    static QString mFolderGuidepostResources;
};
