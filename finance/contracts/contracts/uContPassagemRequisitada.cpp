/*
 * Maintains contracts for requisitioned tickets: their terms, the itineraries and agencies they
 * cover, and two reports. AssumeRegraDescto on the master row steers the screen: at 1 the
 * contract's own value controls and the itinerary page are disabled, at 0 they are available. It
 * is asked on insert and can be changed from the popup menu, and HabilitarValores and
 * HabilitarPaginas read it again whenever the master's data changes. Agency rows sit in a detail
 * dataset tied by Contrato_Id, while states and itineraries are left to the Itens helper.
 */
#include "uContPassagemRequisitada.h"

#include "Contratos.h"
#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyRadioDlg.h"
#include "KyStrUtils.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QMenu>

namespace contPassagemRequisitada {

const QString SEscolha = QStringLiteral("Escolha");
// The order is part of the data: the position chosen here is stored as is in AssumeRegraDescto, so
// swapping the two texts would reverse the meaning of the saved contracts.
const QStringList SRegras = {QStringLiteral("&Sem regras de desconto"), QStringLiteral("&Com regras de desconto")};
constexpr int RelatorioContratosAndamento = 85;
constexpr int RelatorioSaldoContrato = 98;

// A page of the contract's own put before its text.
WizardPage* paginaAntesDoTexto(TFBaseContModel& f, const char* nome)
{
    auto* pagina = new WizardPage;
    pagina->setObjectName(QLatin1String(nome));
    // Each call inserts right before pagContrato, so pages end up in the order of the calls.
    // Itinerary first and agency second gives itinerary, agency, text.
    f.Assistente->insertPage(f.Assistente->indexOf(f.pagContrato), pagina);
    return pagina;
}

} // namespace contPassagemRequisitada

TFContPassagemRequisitada::TFContPassagemRequisitada(QWidget* AOwner)
    : TFBaseContModelFat(AOwner), Itens(*this, STipoPassagemRequisitada, false)
{
    using namespace contPassagemRequisitada;
    setObjectName(QStringLiteral("FContPassagemRequisitada"));
    setWindowTitle(QStringLiteral("Contrato de passagens requisitadas"));
    setMinimumSize(900, 720);
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de contrato de passagens requisitadas."));
    pagContrato->setSubtitle(QStringLiteral("Edição do modelo de contrato."));
    edtComplemento->setLabelCaption(QStringLiteral("Complemento (Empenho)"));
    // dtsAgencia is null until this call sets it, so the call has to precede the agency page,
    // which takes it as its source.
    dsAgencia = CriarDetalhe("Agencia", dtsAgencia, QStringLiteral("Contrato_Id"));

    // clang-format off
    // The terms follow the values: the surcharge's and discount's kinds, the agency fee, the
    // commission and the withholding on one line, the flags on the next.
    MontarPagina(this, {.Name = "pagMestre", .Rows = {
        {.Kind = ckComboBox, .Name = "cbxTipoAcrescimo", .Field = "TipoAcrescimo", .Caption = "Tipo de acréscimo",
         .Width = 12, .Items = {"Passagem", "Fatura"}, .Style = csDropDownList, .Into = &cbxTipoAcrescimo},
        {.Kind = ckComboBox, .Name = "cbxTipoDesconto", .Field = "TipoDesconto", .Caption = "Tipo de desconto",
         .Width = 12, .Beside = true, .Items = {"Passagem", "Fatura"}, .Style = csDropDownList,
         .Into = &cbxTipoDesconto},
        {.Kind = ckEdit, .Name = "edtTaxaAgenciamento", .Field = "TaxaAgenciamento", .Caption = "Tx. agenciamento",
         .Width = 10, .Beside = true},
        {.Kind = ckEdit, .Name = "edtPercentualComissao", .Field = "PercentualComissao", .Caption = "% Comissão",
         .Width = 10, .Beside = true},
        {.Kind = ckEdit, .Name = "edtPercentualRetencao", .Field = "PercentualRetencao", .Caption = "% Retenção",
         .Width = 10, .Beside = true},
        {.Kind = ckComboBox, .Name = "cbxTipoCalculoRetencao", .Field = "TipoCalculoRetencao",
         .Caption = "Calcular retenção sobre:", .Width = 14, .Beside = true, .Items = {"Total bruto", "Total líquido"},
         .Style = csDropDownList},
        {.Kind = ckCheckBox, .Name = "chkDeduzirComissaoSobreRetencao", .Field = "DeduzirComissaoSobreRetencao",
         .Caption = "Deduzir comissão sobre base de calculo da retenção"},
        {.Kind = ckCheckBox, .Name = "chkAgTurismo", .Field = "AgTurismo", .Caption = "Este cliente é uma agência turismo",
         .Beside = true},
        {.Kind = ckEdit, .Name = "edtNumeroProcesso", .Field = "NumeroProcesso", .Caption = "Nº Processo",
         .Hint = "Número do processo utilizado por orgãos públicos", .Width = 20},
        {.Kind = ckCheckBox, .Name = "chkPublico", .Field = "Cliente_ePublico", .Caption = "Público", .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckCheckBox, .Name = "chkCupomDesctoUnico", .Field = "CupomDesctoUnico",
         .Caption = "Este cliente só poderá usar requisição com número único", .Beside = true},
    }});
    // The returned page is not needed here. The name is what this call and the MontarPagina call
    // after it have in common, so both strings must change together.
    paginaAntesDoTexto(*this, "pagItinerario");
    pagItinerario = MontarPagina(this, {.Name = "pagItinerario", .Title = "Itinerário",
        .Subtitle = "Define os itinerarios permitidos para o contrato de passagens requisitadas.",
        .Rows = Itens.Linhas()});
    // Inserted after the itinerary page and therefore shown between it and the contract's text.
    paginaAntesDoTexto(*this, "pagAgencia");
    pagAgencia = MontarPagina(this, {.Name = "pagAgencia", .Title = "Agência",
        .Subtitle = "Agências e seccionamentos com autorização exclusiva para atendimento de contrato.",
        .Source = dtsAgencia, .Rows = {
            {.Kind = ckNavigator, .Name = "navAgencia", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel}},
            {.Kind = ckGrid, .Name = "grdAgencia", .Into = &grdAgencia},
            {.Kind = ckLabel, .Name = "lblAgencia",
             .Caption = "Caso não seja informada nenhuma agência ou seccionamento, todos(as) terão permissão para "
                        "atendimento deste contrato"},
        }});
    // clang-format on
    Itens.Ligar();
    grdAgencia->setCharCase(ecUpperCase);
    // The button on the code column leads to grdAgenciaEditButtonClick, which offers a search as
    // the alternative to typing the code.
    grdAgencia->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    FEventosPR.Ligar(grdAgencia, &TDBGrid::OnEditButtonClick, [this](TDBGrid&) {
        // An error from the search or from filling the row is handled here, so it does not travel
        // out through the grid's event.
        try {
            grdAgenciaEditButtonClick();
        } catch (...) {
            HandleControlException();
        }
    });

    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniAlterarRegraDesconto = AdicionarComandoMenu("mniAlterarRegraDesconto", "Alterar opção de regra de desconto",
                                                   [this] { mniAlterarRegraDescontoClick(); });
    // popMestre is the parent, so it owns the submenu and deletes it along with itself.
    mnuRelatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    mnuRelatorios->setObjectName(QStringLiteral("mnuRelatorios"));
    // Inserted ahead of the separator, which keeps the help entries last in the menu.
    popMestre->insertMenu(mniSepAjuda, mnuRelatorios);
    mniContratosAndamento = mnuRelatorios->addAction(QStringLiteral("Contratos em andamento"));
    mniContratosAndamento->setObjectName(QStringLiteral("mniContratosAndamento"));
    mniSaldoContrato = mnuRelatorios->addAction(QStringLiteral("Saldo do contrato"));
    mniSaldoContrato->setObjectName(QStringLiteral("mniSaldoContrato"));
    FEventosPR.Conectar(mniContratosAndamento, &QAction::triggered, this, [this] { mniContratosAndamentoClick(); });
    FEventosPR.Conectar(mniSaldoContrato, &QAction::triggered, this, [this] { mniSaldoContratoClick(); });
    // AssumeRegraDescto can differ from one contract to the next, so moving to another row has to
    // set both the value controls and the pages again, just as a change to the field does.
    FEventosPR.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) {
        HabilitarValores();
        HabilitarPaginas();
    });
}

void TFContPassagemRequisitada::FormCreate()
{
    TFBaseContModelFat::FormCreate();
    // The links name pages and datasets made in the constructor, so they can only be added once it
    // has finished.
    FPageLinks->Add(pagItinerario, {Itens.dsUF, Itens.dsItinerario}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagAgencia, {dsAgencia}, {paOpen, paClose, paPost});
    VincularAcoes("actAprovarContPassagemRequisitada", "actCancelarContPassagemRequisitada",
                  "actFinalizarContPassagemRequisitada", "actVoltarPendenteContPassagemRequisitada");
    // Gives the value controls their first state. If the master is not open yet the call returns
    // without doing anything, and the dataChange handler covers the later opening.
    HabilitarValores();
}

void TFContPassagemRequisitada::PrepararMestre()
{
    TFBaseContModelFat::PrepararMestre();
    // The two sets differ by ffHistory alone. The surcharge and discount kinds carry it; the other
    // terms added below do not.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    const TKyMetaFieldFlags escrito = ffInsert | ffModify;
    // Builds the definition shared by the fee, commission and withholding fields: currency, 0 by
    // default, and shown with a thousands separator and two decimals, so 1234.5 appears with its
    // cents filled in.
    const auto numero = [](const char* f, const char* o, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = f,
                               .Origin = o,
                               .DataType = ftCurrency,
                               .DisplayFormat = "#,##0.00",
                               .DisplayLabel = rotulo,
                               .DefaultValue = 0,
                               .Flags = ffInsert | ffModify};
    };
    TKyMetadata& m = dsMestre->Metadata();
    // clang-format off
    m.AddFields({
        {.FieldName = "TipoAcrescimo", .Origin = "Contrato.TipoAcrescimo", .DataType = ftString,
         .DisplayLabel = "Tipo de acréscimo", .DefaultValue = "Fatura", .Flags = editado | ffRequired},
        {.FieldName = "TipoDesconto", .Origin = "Contrato.TipoDesconto", .DataType = ftString,
         .DisplayLabel = "Tipo de desconto", .DefaultValue = "Fatura", .Flags = editado | ffRequired},
        {.FieldName = "AgTurismo", .Origin = "Contrato.eAgenciaTurismo", .DataType = ftInteger,
         .DisplayLabel = "Agência de turismo", .DefaultValue = 0, .Flags = escrito},
        {.FieldName = "AssumeRegraDescto", .Origin = "Contrato.AssumeRegraDescto", .DataType = ftInteger,
         .DisplayLabel = "Regras de desconto", .DefaultValue = 0, .Flags = escrito},
        {.FieldName = "CupomDesctoUnico", .Origin = "Contrato.CupomDesctoUnico", .DataType = ftInteger,
         .DisplayLabel = "Requisição com número único", .DefaultValue = 0, .Flags = escrito},
        numero("TaxaAgenciamento", "Contrato.TaxaAgenciamento", "Tx. agenciamento"),
        numero("PercentualComissao", "Contrato.PercentualComissao", "% Comissão"),
        numero("PercentualRetencao", "Contrato.PercentualRetencao", "% Retenção"),
        {.FieldName = "TipoCalculoRetencao", .Origin = "Contrato.TipoCalculoRetencao", .DataType = ftString,
         .DisplayLabel = "Calcular retenção sobre:", .DefaultValue = "Total bruto", .Flags = escrito},
        {.FieldName = "DeduzirComissaoSobreRetencao", .Origin = "Contrato.DeduzirComissaoSobreRetencao",
         .DataType = ftInteger, .DisplayLabel = "Deduzir comissão sobre base de calculo da retenção",
         .DefaultValue = 0, .Flags = escrito},
    });
    // clang-format on
    m.FieldByName(QStringLiteral("Tipo")).DefaultValue = Variant(STipoPassagemRequisitada);
    // Extends the base's filter instead of replacing it. The default type set just above matches
    // this condition, so a contract created here stays visible on this screen after a reload.
    m.setConstFilter(ConcatSep(m.ConstFilter(), QStringLiteral(" AND "),
                               QStringLiteral("Contrato.TipoContrato = ") + QuotedSQL(STipoPassagemRequisitada)));
}

void TFContPassagemRequisitada::PrepararItem()
{
    TFBaseContModelFat::PrepararItem();
    // The helper describes its own datasets. Only the agency dataset is described in this method.
    Itens.Preparar();
    // Runs when a code is typed in the grid. Of the three fields it names, Seccionamento_Id alone
    // has insert and modify flags, while code and name come through the join, so the typed text
    // has to be resolved to an id before the row can record its agency.
    const auto secao = [this](Field&, const QString& texto) {
        GetEvento().SeccionamentoSetText(*dsAgencia, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         texto, false);
    };
    // clang-format off
    dsAgencia->Metadata().Describe({.TableName = "ContratoSeccionamento",
                                    .Joins = "JOIN Seccionamento ON Seccionamento.Id = ContratoSeccionamento.Seccionamento_Id",
                                    .Order = "ContratoSeccionamento.Seccionamento_Id"}, {
        {.FieldName = "Id", .Origin = "ContratoSeccionamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "ContratoSeccionamento.Contrato_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Seccionamento_Id", .Origin = "ContratoSeccionamento.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired, .OnSetText = secao},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 80, .Flags = ffReadOnly},
    });
    // clang-format on
}

void TFContPassagemRequisitada::HabilitarPaginas()
{
    // The base decides on its own pages first; the itinerary page is then settled by the rule
    // below.
    TFBaseContModelFat::HabilitarPaginas();
    // The pointer stays null until the constructor has built the page, so a call that comes
    // earlier stops here.
    if (!pagItinerario)
        return;
    // An open dataset with at least one row is required. The && in the next statement relies on
    // this to avoid reading the field when there is no current contract.
    const bool comContrato = dsMestre->Active() && !dsMestre->IsEmpty();
    // The page is open only for a contract with its own conditions. A contract with
    // AssumeRegraDescto at 1 takes the discount rules, so its itineraries are not edited here.
    pagItinerario->setPageEnabled(comContrato
                                  && dsMestre->FieldByName(QStringLiteral("AssumeRegraDescto")).AsInteger() == 0);
}

void TFContPassagemRequisitada::HabilitarValores()
{
    // Notifications can arrive before the controls are built or while the master is closed.
    // cbxTipoDesconto comes after cbxTipoAcrescimo in the layout, so testing it covers both.
    if (!cbxTipoDesconto || !dsMestre->Active())
        return;
    const bool regras = dsMestre->FieldByName(QStringLiteral("AssumeRegraDescto")).AsInteger() == 1;
    // Both branches are needed because the controls keep their state between rows: going from a
    // contract with rules to one without must enable all six again. Keep the two lists identical,
    // or a control would stay stuck in its last state.
    if (regras)
        DesabilitaEdits({edtSubTotal, edtAcrescimo, cbxTipoAcrescimo, edtTotal, edtDesconto, cbxTipoDesconto});
    else
        HabilitaEdits({edtSubTotal, edtAcrescimo, cbxTipoAcrescimo, edtTotal, edtDesconto, cbxTipoDesconto});
}

void TFContPassagemRequisitada::dtsMestreStateChange()
{
    TFBaseContModelFat::dtsMestreStateChange();
    // Comes after the base so that the discount rule has the last word on these controls, whatever
    // the base did to them on the change of state.
    HabilitarValores();
}

void TFContPassagemRequisitada::ExcluirItens(int Contrato_Id)
{
    TFBaseContModelFat::ExcluirItens(Contrato_Id);
    Itens.ExcluirDoContrato(Contrato_Id);
}

int TFContPassagemRequisitada::escolherRegra(int Atual)
{
    // The variable carries the preselected option in and the chosen one out. A current value other
    // than 1 opens the dialog on the first option.
    int escolha = Atual == 1 ? 1 : 0;
    // Cancelling must stay distinct from option 0, which is a real answer, so callers test for a
    // negative result.
    if (!TKyRadioDlg::ClassExecute(contPassagemRequisitada::SEscolha, contPassagemRequisitada::SRegras, escolha))
        return -1;
    return escolha;
}

void TFContPassagemRequisitada::dsMestreAfterInsert()
{
    // A new contract is offered "Sem regras de desconto" as the starting option.
    const int escolha = escolherRegra(0);
    if (escolha < 0) {
        // Without an answer the insert is undone, so no contract begins with a rule nobody picked.
        dsMestre->Cancel();
        return;
    }
    // The row is already in insert state, so no Edit is needed here, unlike in
    // mniAlterarRegraDescontoClick. Nothing is posted either; the user goes on filling in the
    // contract.
    dsMestre->FieldByName(QStringLiteral("AssumeRegraDescto")).setAsInteger(escolha);
    HabilitarValores();
    HabilitarPaginas();
}

void TFContPassagemRequisitada::mniAlterarRegraDescontoClick()
{
    VerificarRegistro();
    // The dialog opens on the contract's present rule, so confirming without a change keeps it.
    const int escolha = escolherRegra(dsMestre->FieldByName(QStringLiteral("AssumeRegraDescto")).AsInteger());
    if (escolha < 0) {
        if (dsMestre->IsEditing())
            dsMestre->Cancel();
        return;
    }
    // The field can only be written in an editing state. If the user was already editing, that
    // edit is continued, and the Post below saves its other changes together with the rule.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->FieldByName(QStringLiteral("AssumeRegraDescto")).setAsInteger(escolha);
    dsMestre->Post();
    // Applied after the Post so that the controls and the itinerary page follow the rule that was
    // saved.
    HabilitarValores();
    HabilitarPaginas();
}

void TFContPassagemRequisitada::navMestreLocalizarClick()
{
    TContrato c;
    // The search is limited to this screen's type, in line with the constant filter, so the
    // contract found can be shown. Without a choice the list stays as it was.
    if (GetBusca().Contrato(c, STipoPassagemRequisitada, QString()))
        Filtrar(dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(c.Id));
}

void TFContPassagemRequisitada::mniContratosAndamentoClick()
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    // This report takes no parameter from the screen, so it needs no current contract, unlike the
    // balance report below.
    rs.setRelatorio(contPassagemRequisitada::RelatorioContratosAndamento);
    rs.Execute();
}

void TFContPassagemRequisitada::mniSaldoContratoClick()
{
    // The balance is for one contract, whose id is passed as a parameter, so a current record is
    // required first.
    VerificarRegistro();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(contPassagemRequisitada::RelatorioSaldoContrato);
    rs.ParamByName("Contrato_Id").setAsInteger(ContratoAtual());
    rs.Execute();
}

void TFContPassagemRequisitada::grdAgenciaEditButtonClick()
{
    TSeccionamento s;
    // The id, code and name from the search are written together, so the agency row never pairs
    // the code of one agency with the id of another. Leaving the search without a choice changes
    // nothing.
    if (GetBusca().Seccionamento(s, false))
        PreencherDaBusca(*dsAgencia, {{"Seccionamento_Id", Variant(s.Id)},
                                      {"Seccionamento_Codigo", Variant(s.Codigo)},
                                      {"Seccionamento_Nome", Variant(s.Nome)}});
}

TFContPassagemRequisitada* ExibirContPassagemRequisitada()
{
    return ShowForm<TFContPassagemRequisitada>(nullptr);
}
