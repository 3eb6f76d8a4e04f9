#pragma once
#include <QWidget>

class QLabel;
class QListWidget;

// Panel of the framework's document tags. The framework keeps no tags yet: the panel lists
// them (none) and says so.
class TagManagerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TagManagerPanel(QWidget* parent = nullptr);

    QListWidget* tagList() const { return mList; }

private:
    QListWidget* mList;
    QLabel* mEmptyLabel;
};
