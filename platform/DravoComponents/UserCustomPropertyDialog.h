#pragma once
// Settings of one window kept between runs by its DialogGeometryManager: the window's own
// geometry, and whatever a subclass adds (column layouts, sizes) by overriding sync() and the
// two geometry operations.

#include "Serializable.h"

#include <QByteArray>

class QWidget;

class UserCustomPropertyDialog : public Serializable
{
public:
    UserCustomPropertyDialog();
    ~UserCustomPropertyDialog() override;

    void sync() override;
    void copy(const Serializable* other) override;

    // Gives the widget the kept geometry (nothing when none was kept).
    virtual void restoreGeometry(QWidget* widget);
    // Keeps the widget's current geometry.
    virtual void saveGeometry(QWidget* widget);

    QByteArray geometry() const { return mGeometry; }

protected:
    QByteArray mGeometry;
};
