/*
 * Maintains client discount contracts, adding to the base contract screen a page of states and
 * itineraries run by the Itens helper. The constructor builds that page from the helper's rows,
 * PrepararMestre and PrepararItem describe the data, and FormCreate links the page to the helper's
 * two datasets. Deleting a contract's items is passed to the same helper.
 */
#include "uContClienteDesconto.h"

#include "Contratos.h"
#include "KyDBCtrls.h"
#include "KyStrUtils.h"
#include "uBusca.h"

TFContClienteDesconto::TFContClienteDesconto(QWidget* AOwner)
    : TFBaseContModel(AOwner), Itens(*this, STipoClienteDesconto, true)
{
    setObjectName(QStringLiteral("FContClienteDesconto"));
    setWindowTitle(QStringLiteral("Contrato de clientes com descontos"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de contrato de clientes com descontos."));
    pagContrato->setSubtitle(QStringLiteral("Edição do modelo de contrato."));
    edtComplemento->setLabelCaption(QStringLiteral("Complemento"));
    // The page goes before the text's: "Principal", "Itinerários", "Contrato".
    auto* pagina = new WizardPage;
    // Keep this name equal to the .Name given to MontarPagina below: the new page is not passed to
    // that call, and the name is all the two share.
    pagina->setObjectName(QStringLiteral("pagItinerarios"));
    // The page takes the index of pagContrato and pushes it one further: with the text at 1, the
    // new page becomes 1 and the text 2.
    Assistente->insertPage(Assistente->indexOf(pagContrato), pagina);
    // The rule label is appended to this local list, so it comes after the helper's own rows.
    std::vector<TKyLayoutRow> linhas = Itens.Linhas();
    linhas.push_back({.Kind = ckLabel,
                      .Name = "lblRegra",
                      .Caption = "REGRA: Itinerário com quantidade e/ou valor assumira-se o que estiver aqui definido. "
                                 "Valor zerado será a tarifa vigente."});
    pagItinerarios = MontarPagina(this, {.Name = "pagItinerarios",
                                         .Title = "Itinerários",
                                         .Subtitle = "Define os estados e itinerários permitidos para o contrato de "
                                                     "cliente com descontos.",
                                         .Rows = linhas});
    Itens.Ligar();
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFContClienteDesconto::FormCreate()
{
    TFBaseContModel::FormCreate();
    FPageLinks->Add(pagItinerarios, {Itens.dsUF, Itens.dsItinerario}, {paOpen, paClose, paPost});
    VincularAcoes("actAprovarContClienteDesconto", "actCancelarContClienteDesconto", "actFinalizarContClienteDesconto",
                  "actVoltarPendenteContClienteDesconto");
}

void TFContClienteDesconto::PrepararMestre()
{
    TFBaseContModel::PrepararMestre();
    TKyMetadata& m = dsMestre->Metadata();
    // A new contract starts with both kinds at "Passagem", whereas the requisitioned ticket screen
    // starts the same two columns at "Fatura".
    m.AddFields({
        {.FieldName = "TipoAcrescimo",
         .Origin = "Contrato.TipoAcrescimo",
         .DataType = ftString,
         .DisplayLabel = "Tipo de acréscimo",
         .DefaultValue = "Passagem",
         .Flags = ffInsert | ffModify},
        {.FieldName = "TipoDesconto",
         .Origin = "Contrato.TipoDesconto",
         .DataType = ftString,
         .DisplayLabel = "Tipo de desconto",
         .DefaultValue = "Passagem",
         .Flags = ffInsert | ffModify},
    });
    m.FieldByName(QStringLiteral("Tipo")).DefaultValue = Variant(STipoClienteDesconto);
    // Joined to the base's filter with AND, so the base's own condition still applies.
    m.setConstFilter(ConcatSep(m.ConstFilter(), QStringLiteral(" AND "),
                               QStringLiteral("Contrato.TipoContrato = ") + QuotedSQL(STipoClienteDesconto)));
}

void TFContClienteDesconto::PrepararItem()
{
    Itens.Preparar();
}

void TFContClienteDesconto::ExcluirItens(int Contrato_Id)
{
    Itens.ExcluirDoContrato(Contrato_Id);
}

void TFContClienteDesconto::navMestreLocalizarClick()
{
    TContrato c;
    // The search takes the same type as the constant filter, so the id it returns belongs to a
    // contract this screen can show. Without a choice the current filter stays.
    if (GetBusca().Contrato(c, STipoClienteDesconto, QString()))
        Filtrar(dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(c.Id));
}

TFContClienteDesconto* ExibirContClienteDesconto()
{
    return ShowForm<TFContClienteDesconto>(nullptr);
}
