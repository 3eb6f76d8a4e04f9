#pragma once
#include <QObject>

class TestDeveloperMenu : public QObject
{
    Q_OBJECT

private slots:
    void reduceImageSizeRewritesStoredImages();
};
