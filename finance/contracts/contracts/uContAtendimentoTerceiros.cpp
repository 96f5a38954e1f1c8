/*
 * Maintains contracts of two types, for third parties and for partners, on one screen built over
 * the billing contract base. PrepararMestre narrows the master dataset to both types and defaults
 * a new row to the first; dsMestreAfterInsert then asks which one is wanted and writes it over
 * that default. A contract picked in the search becomes the dataset's filter.
 */
#include "uContAtendimentoTerceiros.h"

#include "Contratos.h"
#include "KyRadioDlg.h"
#include "KyStrUtils.h"
#include "uBusca.h"

TFContAtendimentoTerceiros::TFContAtendimentoTerceiros(QWidget* AOwner) : TFBaseContModelFat(AOwner)
{
    setObjectName(QStringLiteral("FContAtendimentoTerceiros"));
    setWindowTitle(QStringLiteral("Contrato de atendimento à terceiros e parceiros"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de contrato de atendimento à terceiros e parceiros."));
    pagContrato->setSubtitle(QStringLiteral("Edição do modelo de contrato."));
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFContAtendimentoTerceiros::FormCreate()
{
    TFBaseContModelFat::FormCreate();
    VincularAcoes("actAprovarContTerceiros", "actCancelarContTerceiros", "actFinalizarContTerceiros",
                  "actVoltarPendenteContTerceiros");
}

void TFContAtendimentoTerceiros::PrepararMestre()
{
    TFBaseContModelFat::PrepararMestre();
    TKyMetadata& m = dsMestre->Metadata();
    m.FieldByName(QStringLiteral("Tipo")).DefaultValue = Variant(STipoTerceiros);
    // The condition is joined to the filter the base already set, so both restrictions hold. A
    // type offered in the insert dialog has to be listed here as well, or its contracts would drop
    // out of this screen.
    m.setConstFilter(ConcatSep(m.ConstFilter(), QStringLiteral(" AND "),
                               QStringLiteral(R"(Contrato.TipoContrato IN ("Terceiros", "Vendas Parceiros"))")));
}

void TFContAtendimentoTerceiros::dsMestreAfterInsert()
{
    int escolha = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha um tipo"),
                                   {QStringLiteral("&Contrato de terceiros"), QStringLiteral("&Contrato de parceiros")},
                                   escolha)) {
        // Dismissing the dialog abandons the new row, so no contract keeps the default type
        // without the user having chosen it.
        dsMestre->Cancel();
        return;
    }
    // escolha is the position in the list above: 0 gives third parties, 1 gives partners.
    dsMestre->FieldByName(QStringLiteral("Tipo")).setAsString(escolha == 1 ? STipoVendasParceiros : STipoTerceiros);
    HabilitarPaginas();
}

void TFContAtendimentoTerceiros::navMestreLocalizarClick()
{
    TContrato c;
    if (GetBusca().Contrato(c, QStringList{STipoTerceiros, STipoVendasParceiros}, QString()))
        Filtrar(dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(c.Id));
}

TFContAtendimentoTerceiros* ExibirContAtendimentoTerceiros()
{
    return ShowForm<TFContAtendimentoTerceiros>(nullptr);
}
