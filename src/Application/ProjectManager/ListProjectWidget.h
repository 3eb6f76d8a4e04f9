#pragma once
// The recent projects of the application settings, one entry per project folder.

#include "ListWithRemovableItemWidget.h"

class ListProjectWidget : public ListWithRemovableItemWidget
{
    Q_OBJECT
public:
    // True when the project's information file could be read.
    static const int ROLE_INFO_AVAILABLE = Qt::UserRole + 2;
    // The shop's web address read from that file.
    static const int ROLE_URL = Qt::UserRole + 3;

    explicit ListProjectWidget(QWidget* parent = nullptr);

    // Appends an entry for each recent project.
    void refreshProjects();

public slots:
    void onProjectOpen(const QString& path);
    // Takes the project out of the recent projects; its folder stays on disk.
    void onProjectRemoved(const QString& path);
};
