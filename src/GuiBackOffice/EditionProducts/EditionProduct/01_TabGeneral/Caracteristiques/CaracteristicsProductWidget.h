#pragma once
#include "Document.h"

#include <QList>
#include <QWidget>

class Button;
class CaracteristicLineWidget;
class CaracteristicsViewWidget;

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
    // One line per record, in list order, in the current editing language; returns the
    // number of lines.
    int retrieveDocuments(QList<Document>& docs);
    // Shows the lines again in the current editing language, as they are (unsaved edits and
    // lines included).
    void refreshLangs();
    // False after a warning when a line is incomplete or when two lines use the same
    // numeric or custom-text characteristic.
    bool validate();
    // Empties `docs`, then appends each line's record with its position and product key.
    void saveDocuments(QList<Document>& docs);

    QList<CaracteristicLineWidget*> lines() const;
    Button* addButton() const { return mButtonAdd; }
    CaracteristicsViewWidget* view() const { return mView; }

signals:
    void modified();

public slots:
    // Adds an empty line (only when the project has characteristics).
    void onNewLine();

private:
    CaracteristicLineWidget* appendLine();

    const LocalSqlDatabase* mDatabase = nullptr;
    long long mIdLang = -1;
    Document* mProduct = nullptr;
    Button* mButtonAdd;
    CaracteristicsViewWidget* mView;
};
