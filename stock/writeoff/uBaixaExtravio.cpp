/*
 * Opens the shared write-off screen for the loss reason, with range entry left on and no further
 * rules added.
 */
#include "uBaixaExtravio.h"

TFBaixaExtravio::TFBaixaExtravio(QWidget* AOwner) : TFBaseBaixaEstoque(AOwner, TMotivoBaixa::Extravio)
{
    setObjectName(QStringLiteral("FBaixaExtravio"));
    setWindowTitle(QStringLiteral("Extravio"));
}

void TFBaixaExtravio::FormCreate()
{
    TFBaseBaixaEstoque::FormCreate();
    AbrirMotivo();
}

TFBaixaExtravio* ExibirBaixaExtravio()
{
    return ShowForm<TFBaixaExtravio>(nullptr);
}
