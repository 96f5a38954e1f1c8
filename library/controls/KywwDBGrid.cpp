/*
 * Sets the vertical scroll bar from the record count on row changes, showing and resizing: 100
 * pixels high, four records (84) hide it, five (105) show it.
 */
#include "KywwDBGrid.h"

TKywwDBGrid::TKywwDBGrid(QWidget* parent) : TDBGrid(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TKywwDBGrid::RowChanged()
{
    ::DataSet* ds = dataSet();
    const bool shown = ds && height() < ds->RecordCount() * 21;
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TKywwDBGrid::showEvent(QShowEvent* event)
{
    TDBGrid::showEvent(event);
    RowChanged();
}

void TKywwDBGrid::resizeEvent(QResizeEvent* event)
{
    TDBGrid::resizeEvent(event);
    RowChanged();
}
