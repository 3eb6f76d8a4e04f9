#pragma once
// A help overlay laid over one window: a half-transparent veil with soft-edged holes over the
// current slide's targets, and a speech bubble pointing at them with Close, Previous and Next.
// A show with a key is remembered by a marker file once the user has been through it.
// A finished show deletes itself.

#include "GuidepostGlobal.h"
#include "HelpSlide.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QPaintEvent;
class QPainter;
class Ui_HelpSlideShow;

class GUIDEPOST_EXPORT HelpSlideShow : public QWidget
{
    Q_OBJECT
public:
    // Where the bubble stands relative to the bounding box of the current slide's region.
    enum SlidePosition {
        LeftTop,
        LeftCenter,
        LeftBottom,
        RightTop,
        RightCenter,
        RightBottom,
        AboveLeft,
        AboveRight,
        AboveCenter,
        BelowLeft,
        BelowRight,
        BelowCenter
    };

    // window: the window to cover, also the show's parent; must not be null.
    HelpSlideShow(QWidget* window, const QString& key);
    ~HelpSlideShow() override;

    void add(const HelpSlide& slide);
    HelpSlideShow& operator<<(const HelpSlide& slide);
    void addSlideList(const QList<HelpSlide>& slides);
    // The slides with a text, in order: the ones shown and counted.
    QList<HelpSlide> slideList() const;

    // A mouse press on the window finishes the show.
    void setEnabledCloseOnClick(bool enabled);
    void updateButtons();
    void fixhelpBgSize();

    // The settings folder, ending with a separator; the markers go to its "guidepost_Help/".
    static void setFolderSettings(const QString& folder);
    // Keys in the order their windows come; see resetWithOrdering().
    static void setKeyWindowOrdering(const QStringList& ordering);
    static void setHelpEnabled(bool enabled);
    static QString folderGuidepost();
    // Removes every marker, so every show with a key runs again.
    static void reset();
    // Restarts the first show found in an enabled top-level window.
    static bool showHelpWindow();

    QString currentSettingFile() const;
    // False when the key's marker says the show was already seen.
    bool isActive() const;
    // Removes the markers of this show's key and of the keys ordered after it.
    void resetWithOrdering();

    QRect computeGeometryHelpWindow(SlidePosition position) const;
    QRect computeGeometryArrowHelpWindow(const QRect& rect) const;
    void paintBgHelpWindow(QPainter* painter);
    void paintArrowHelpWindow(QPainter* painter, QRect rect);
    void applyGradient(QPainter& painter, QRect& rect, int margin);

public slots:
    void start();
    void next();
    void previous();

private slots:
    void onChangeIndex();
    void setCtrlWidgetPosition();
    void finish(bool b_save = true);
    void delayed_start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_HelpSlideShow* mForm;
    QWidget* mWindow;
    QList<HelpSlide> mSlides;
    QColor mColorVeil;
    QColor mColorBubble;
    int mMargin;
    int mIndex;
    QRect mRectBubble;
    int mPosition;
    QString mKey;
    bool mCloseOnClick;

    static QString mFolderSettings;
    static QStringList mWindowOrdering;
    static bool mEnabled;
};
