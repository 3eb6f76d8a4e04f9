#pragma once
// The saved geometry of one dialog, an entry of the application settings.

#include "Serializable.h"

#include <QByteArray>
#include <QString>

class DialogGeometry : public Serializable
{
public:
    DialogGeometry();
    DialogGeometry(const QString& key, const QByteArray& geometry);

    void sync() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString mKey;          // the dialog's class name, then "/" and a key of its own if any
    QByteArray mGeometry;  // QWidget::saveGeometry()
};
