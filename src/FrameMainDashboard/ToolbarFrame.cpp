/*
 * Lays out Back, the title and the language buttons, and keeps those buttons in step with the
 * language held by the shared dispatcher. Checking a button stores its language there and
 * announces it; a bar that hears of a change and does not show that language yet rebuilds its
 * buttons. Rebuilding starts from nothing each time and ends in the virtual
 * refreshEnableMultilang(), where a derived bar can adapt its own visibility.
 */
#include "ToolbarFrame.h"

#include "DrawUtils.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "Project.h"
#include "StringUtils.h"
#include "WidgetKitFileResources.h"

#include <QLocale>

ToolbarFrame::ToolbarFrame(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    const QColor base(QStringLiteral("#62a5a9"));
    mButtonStyle.mColorText = mColorText;
    mButtonStyle.mColorBackground = base;
    mButtonStyle.mColorBackgroundHover = base.darker(120);
    mButtonStyle.mColorBackgroundPressed = base.lighter(110);
    mButtonStyle.mStyleSheet = mStyleSheetButton;
    mButtonStyle.mFontPixelSize = 12;

    mButtonBack = new Button(tr("Back"), this);
    // A copy, so that the icon and colours of Back stay out of mButtonStyle, from which the
    // language buttons start.
    ButtonStyle backStyle = mButtonStyle;
    backStyle.mIconPath = WidgetKitFileResources::iconToolbarPath() + QStringLiteral("back.png");
    // The shared style has the bar's own colour; a background ten percent lighter sets Back off
    // from it.
    backStyle.mColorBackground = base.lighter(110);
    backStyle.mColorBackgroundHover = base.darker(120);
    backStyle.mColorBackgroundPressed = base;
    mButtonBack->applyStyle(backStyle);
    // Inside a frame (a dialog) Enter in a field must not press the bar's buttons.
    mButtonBack->setAutoDefault(false);
    layout->addWidget(mButtonBack);
    connect(mButtonBack, &QAbstractButton::clicked, this, &ToolbarFrame::backRequested);

    // A long title (a product's name) is cut short rather than push the language buttons away.
    mLabelTitle = new ElidedLabel(this);
    DrawUtils::setWidgetColorText(mLabelTitle, mColorText);
    DrawUtils::setWidgetTextPixelSize(mLabelTitle, 16);
    layout->addWidget(mLabelTitle);
    layout->addStretch();

    setFixedHeight(40);
    DrawUtils::setWidgetColorBackground(this, mColorBackground);
    mGroupLang.setExclusive(true);

    // A layout of their own, after the stretch, keeps rebuilt language buttons at the right end.
    mLayoutLangs = new QHBoxLayout;
    mLayoutLangs->setContentsMargins(0, 0, 0, 0);
    mLayoutLangs->setSpacing(1);
    layout->addLayout(mLayoutLangs);

    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    connect(dispatcher, &GlobalNexaDBEventDispatcher::langUpdated, this,
            &ToolbarFrame::onProjectLangUpdate);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &ToolbarFrame::onCurrentLangChange);

    onProjectLangUpdate();
    // Connected only now so that the first build changes no language.
    connect(&mGroupLang, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled),
            this, &ToolbarFrame::onButtonLangToggled);
    mButtonBack->setVisible(true);
}

void ToolbarFrame::setTitle(const QString& title)
{
    mLabelTitle->setText(title);
}

QString ToolbarFrame::title() const
{
    return mLabelTitle->text();
}

void ToolbarFrame::enableBackButton(bool enabled)
{
    mButtonBack->setVisible(enabled);
}

void ToolbarFrame::enableMultilang()
{
    mMultilang = true;
    refreshEnableMultilang();
}

void ToolbarFrame::refreshEnableMultilang()
{
    for (Button* button : mListButtonsLang)
        button->setVisible(mMultilang);
}

void ToolbarFrame::onFrameRaise()
{
    onProjectLangUpdate();
}

void ToolbarFrame::refreshLangs()
{
    onProjectLangUpdate();
}

void ToolbarFrame::clearLangs()
{
    // The buttons are deleted at once, not later, so this must not run while one of them is still
    // emitting a signal.
    for (Button* button : mListButtonsLang) {
        mGroupLang.removeButton(button);
        delete button;
    }
    mListButtonsLang.clear();
}

void ToolbarFrame::onCurrentLangChange()
{
    const long long id = GlobalNexaDBEventDispatcher::instance()->currentIdLang();
    for (Button* button : mListButtonsLang) {
        // The bar whose button was just checked stops here. A rebuild would delete that button
        // while its toggled signal is still being delivered.
        if (button->property("idlang").toLongLong() == id && button->isChecked())
            return;
    }
    onProjectLangUpdate();
}

void ToolbarFrame::onProjectLangUpdate()
{
    // Comes before the project test, so that a bar without a project keeps no old buttons.
    clearLangs();
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    const long long current = dispatcher->currentIdLang();
    Project* project = Project::instance();
    if (!project)
        return refreshEnableMultilang();
    project->loadLangObjects();
    const QList<LangRecord> langs = project->langObjects();

    ButtonStyle style = mButtonStyle;
    style.mColorBackground = mColorBackground;
    style.mColorBackgroundHover = QColor(QStringLiteral("#535353"));
    style.mColorBackgroundPressed = QColor(QStringLiteral("#313536"));

    for (const LangRecord& lang : langs) {
        auto* button = new Button(lang.langLabel(), this);
        // Replaces the label given to the constructor: for "fr" QLocale gives "français" in lower
        // case, hence capitalize().
        button->setText(StringUtils::capitalize(QLocale(lang.langCode()).nativeLanguageName()));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->applyStyle(style);
        mListButtonsLang << button;
        mLayoutLangs->addWidget(button);
        // Set before the button is checked, because checking it calls onButtonLangToggled(), which
        // reads this property.
        button->setProperty("idlang", QVariant::fromValue<qlonglong>(lang.idlang()));
        mGroupLang.addButton(button);
        // On a rebuild this fires the toggle slot, which finds the dispatcher already on this
        // language and changes nothing.
        if (lang.idlang() == current)
            button->setChecked(true);
    }
    // -1 stands for no current language yet; the project's first one then takes the place.
    if (current == -1 && !langs.isEmpty())
        dispatcher->setCurrentIdLang(langs.first().idlang());
    // Runs on the finished list: the new buttons take their visibility from it, and
    // MiniToolbarDialog counts them.
    refreshEnableMultilang();
}

void ToolbarFrame::onButtonLangToggled(QAbstractButton* but, bool checked)
{
    auto* button = qobject_cast<Button*>(but);
    // In an exclusive group one click toggles two buttons; the one being unchecked is ignored.
    if (!checked || !button)
        return;
    const long long id = button->property("idlang").toLongLong();
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    // Stored before it is announced, since onCurrentLangChange() reads the language back from the
    // dispatcher. The test also keeps a rebuild from announcing the same language again.
    if (dispatcher->currentIdLang() != id) {
        dispatcher->setCurrentIdLang(id);
        dispatcher->emit_currentLangChange();
    }
}
