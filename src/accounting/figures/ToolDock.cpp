/*
 * Builds a row of two tool bars inside one container widget and hands back plain pointers to the
 * parts. Qt's parent chain from the owner down owns the widgets, so the struct may be copied or
 * dropped freely.
 */
#include "accounting/figures/ToolDock.h"
#include "core/forms/WindowParts.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

ToolDock makeToolDock(QWidget* owner)
{
    ToolDock d;
    d.Dock = new QWidget(owner);
    d.Dock->setObjectName("ToolDock1");
    auto* zeile = new QHBoxLayout(d.Dock);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(8);
    for (QToolBar** bar : {&d.ToolBar1, &d.ToolBar2}) {
        *bar = new QToolBar(d.Dock);
        (*bar)->setToolButtonStyle(Qt::ToolButtonIconOnly);
        (*bar)->setMovable(false);
        zeile->addWidget(*bar);
    }
    d.ToolBar1->setObjectName("ToolBar1");
    d.ToolBar2->setObjectName("ToolBar2");
    // The stretch takes the spare width and keeps both bars at the left.
    zeile->addStretch(1);
    d.BtnKundenFilter2 = WindowParts::action(d.ToolBar2, "BtnKundenFilter2", QStyle::SP_DirHomeIcon, "Kundenfilter");
    return d;
}
