/*
 * Shows the master dataset in a grid that fills the page below the navigator, where moving between
 * rows replaces the four movement buttons. After each insert the focus is sent to the first field
 * the user can fill in.
 */
#include "uBaseAssDBGrid.h"

#include "KyMessages.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"

#include <QVBoxLayout>

TFBaseAssDBGrid::TFBaseAssDBGrid(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    Assistente->setShowDivider(false);
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo})
        b->setVisible(false);
    Grid = new TKyDBGrid(pagMestre);
    Grid->setObjectName(QStringLiteral("Grid"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(11);
    Grid->setTitleFont(titleFont);
    Grid->setButtonShortCut(QKeyCombination(Qt::AltModifier, Qt::Key_Down));
    Grid->setDataSource(dtsMestre);
    layMestre->addWidget(Grid, 1);
    setActiveControl(Grid);
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) { dsMestreAfterInsert(); });
}

void TFBaseAssDBGrid::dsMestreAfterInsert()
{
    for (int i = 0; i < dsMestre->FieldCount(); ++i) {
        Field& f = dsMestre->FieldAt(i);
        if (!f.Visible() || f.ReadOnly() || f.FieldKind() != TFieldKind::Data)
            continue;
        if (FocusFieldControl(&f))
            return;
        // A field without a control of its own is reached through its grid column, if it has one.
        // The search ends at this first suitable field even when no column is found.
        if (TColumn* column = Grid->FindColumn(f.FieldName()); column && column->Index() >= 0) {
            Grid->setFocus(Qt::OtherFocusReason);
            Grid->setSelectedIndex(column->Index());
        }
        return;
    }
}
