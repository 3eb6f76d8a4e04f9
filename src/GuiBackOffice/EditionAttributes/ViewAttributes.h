#pragma once
// The attributes of one attribute group as tiles.

#include "ViewCaracteristiques.h"

class ViewAttributes : public ViewCaracteristiquesValues
{
    Q_OBJECT
public:
    ViewAttributes(QWidget* parent, MainIconItem* group);
};
