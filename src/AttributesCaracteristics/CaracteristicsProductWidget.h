#pragma once
#include "Document.h"

#include <QList>
#include <QMap>
#include <QWidget>

class CaracteristicLineWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The characteristics block of a product: one line per product-characteristic record.
// It never writes to the database: the owner loads the records into it and saves what
// saveDocuments() gives back.
class CaracteristicsProductWidget : public QWidget
{
    Q_OBJECT
public:
    // Works on the database active in the GUI thread when it is built.
    explicit CaracteristicsProductWidget(QWidget* parent = nullptr);

    // The product whose characteristics are edited (not owned).
    void initDocument(Document* product);
    // One line per record, in list order, in the current edition language; returns the
    // number of lines.
    int retrieveDocuments(QList<Document>& documents);
    // False after a warning when a line is incomplete or when two lines use the same
    // numeric or custom-text characteristic.
    bool validate();
    // Empties `documents`, then appends each line's record with its position and product key.
    void saveDocuments(QList<Document>& documents);

    QList<CaracteristicLineWidget*> lines() const { return mLines; }
    QPushButton* addButton() const { return mButtonAdd; }

    // The project's characteristics and their values, read by the last load.
    const QList<Document>& caracteristics() const { return mCaracteristics; }
    const Document* caracteristic(long long id) const;
    QList<Document> caracteristicValues(long long id) const { return mValues.value(id); }

signals:
    void modified();

public slots:
    // Adds an empty line (only when the project has characteristics).
    void onNewLine();
    void onRemoveLine(CaracteristicLineWidget* line);

private:
    void refreshCatalogue();
    CaracteristicLineWidget* appendLine();

    const LocalSqlDatabase* mDatabase = nullptr;
    long long mIdLang = -1;
    Document* mProduct = nullptr;
    QList<Document> mCaracteristics;
    QMap<long long, QList<Document>> mValues;
    QList<CaracteristicLineWidget*> mLines;
    QVBoxLayout* mLayoutLines = nullptr;
    QPushButton* mButtonAdd = nullptr;
    QLabel* mLabelEmpty = nullptr;
};
