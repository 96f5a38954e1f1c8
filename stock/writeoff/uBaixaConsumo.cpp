/*
 * Opens the shared write-off screen for the consumption reason, leaving range entry on as the base
 * FormCreate sets it.
 */
#include "uBaixaConsumo.h"

TFBaixaConsumo::TFBaixaConsumo(QWidget* AOwner) : TFBaseBaixaEstoque(AOwner, TMotivoBaixa::Consumo)
{
    setObjectName(QStringLiteral("FBaixaConsumo"));
    setWindowTitle(QStringLiteral("Consumo"));
}

void TFBaixaConsumo::FormCreate()
{
    TFBaseBaixaEstoque::FormCreate();
    AbrirMotivo();
}

TFBaixaConsumo* ExibirBaixaConsumo()
{
    return ShowForm<TFBaixaConsumo>(nullptr);
}
