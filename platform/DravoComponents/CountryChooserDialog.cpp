#include "CountryChooserDialog.h"

#include "MondialZoneDefinition.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const FLAGS_FOLDER = "/usr/share/flags/countries/16x11";

} // namespace

CountryChooserDialog::CountryChooserDialog(QWidget* parent, const QStringList& codes)
    : Dialog(parent)
{
    setWindowTitle(tr("Choose a country"));
    enableAutoSaveGeometry();
    setMinimumSize(300, 400);

    auto* layout = new QVBoxLayout(this);
    mFilter = new QLineEdit(this);
    mFilter->setPlaceholderText(tr("Search a country"));
    mFilter->setClearButtonEnabled(true);
    layout->addWidget(mFilter);
    mList = new QListWidget(this);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(mList, 1);
    QDialogButtonBox* box = addDialogBox_OkCancel(layout);
    mOkButton = box->button(QDialogButtonBox::Ok);

    QSet<QString> listed;
    for (const QString& code : codes)
        listed.insert(code.trimmed().toLower());
    QList<QPair<QString, QString>> countries;
    for (const QString& code : MondialZoneDefinition::allCountryCodes()) {
        if (!listed.contains(code))
            countries.append({countryName(code), code});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(countries.begin(), countries.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    for (const auto& country : qAsConst(countries)) {
        auto* item = new QListWidgetItem(country.first, mList);
        item->setData(Qt::UserRole, country.second);
        const QPixmap flag(pixmapFlag(country.second));
        if (!flag.isNull())
            item->setIcon(QIcon(flag));
    }

    connect(mFilter, &QLineEdit::textChanged, this, &CountryChooserDialog::applyFilter);
    connect(mList, &QListWidget::currentItemChanged, this, &CountryChooserDialog::onCurrentChanged);
    connect(mList, &QListWidget::itemDoubleClicked, this, &CountryChooserDialog::accept);
    onCurrentChanged();
    mFilter->setFocus();
}

QString CountryChooserDialog::countryName(const QString& countryCode)
{
    const QString name = MondialZoneDefinition::countryName(countryCode);
    return name.isEmpty() ? countryCode : name;
}

QString CountryChooserDialog::flagsFolder()
{
    return QString::fromLatin1(FLAGS_FOLDER);
}

QString CountryChooserDialog::pixmapFlag(const QString& countryCode)
{
    const QString code = countryCode.trimmed().toLower();
    // Only a plain code names a file of the folder.
    for (const QChar c : code) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return QString();
    }
    if (code.isEmpty())
        return QString();
    return flagsFolder() + QLatin1Char('/') + code + QStringLiteral(".png");
}

void CountryChooserDialog::applyFilter(const QString& text)
{
    const QString filter = text.trimmed();
    QListWidgetItem* firstShown = nullptr;
    for (int row = 0; row < mList->count(); ++row) {
        QListWidgetItem* item = mList->item(row);
        const bool shown = filter.isEmpty() || item->text().contains(filter, Qt::CaseInsensitive)
                || item->data(Qt::UserRole).toString().compare(filter, Qt::CaseInsensitive) == 0;
        item->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = item;
    }
    QListWidgetItem* current = mList->currentItem();
    if (!current || current->isHidden())
        mList->setCurrentItem(firstShown);
    onCurrentChanged();
}

void CountryChooserDialog::onCurrentChanged()
{
    QListWidgetItem* current = mList->currentItem();
    mOkButton->setEnabled(current && !current->isHidden());
}

void CountryChooserDialog::accept()
{
    QListWidgetItem* current = mList->currentItem();
    if (!current || current->isHidden())
        return;
    mSelectedCode = current->data(Qt::UserRole).toString();
    Dialog::accept();
}
