#pragma once

// The grid of the statements that came with the other grid package: its vertical scroll bar shows
// only when the records do not fit, at 21 pixels a record.

#include "DBGrid.h"

class TKywwDBGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TKywwDBGrid(QWidget* parent = nullptr);

protected:
    void RowChanged() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
