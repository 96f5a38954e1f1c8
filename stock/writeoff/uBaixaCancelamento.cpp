/*
 * Specialises the shared write-off screen for cancellations, with a right for ranges and a block
 * at card agencies.
 */
#include "uBaixaCancelamento.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyStdCtrls.h"
#include "TeleVenda.h"

TFBaixaCancelamento::TFBaixaCancelamento(QWidget* AOwner) : TFBaseBaixaEstoque(AOwner, TMotivoBaixa::Cancelamento)
{
    setObjectName(QStringLiteral("FBaixaCancelamento"));
    setWindowTitle(QStringLiteral("Cancelamento"));
}

void TFBaixaCancelamento::FormCreate()
{
    TFBaseBaixaEstoque::FormCreate();
    // Has to stand between the base FormCreate, which sets it to true, and AbrirMotivo, which
    // builds the item fields from it.
    ItemPorIntervalo = DM->ActionList.Permitido("actPermitirBaixaCancelamentoPorIntervalo");
    AbrirMotivo();
    grpEstorno->setVisible(false);
}

void TFBaixaCancelamento::FormShow()
{
    TFBaseBaixaEstoque::FormShow();
    if (DM->VerificarAgenciaKyCard())
        RaiseError(televenda::SBloqueadoPDV);
}

TFBaixaCancelamento* ExibirBaixaCancelamento()
{
    return ShowForm<TFBaixaCancelamento>(nullptr);
}
