/*
 * Searches requisitions through a wizard: one page gathers the filters, the next lists the rows
 * found with their invoiced and to-invoice totals. Moving forward from the first page runs
 * Consultar, which keeps the filter in FUltimo so that reabrir can repeat the same search after a
 * row is changed, without reading the boxes again. Both replace the query, its data source and the
 * totals together, then let AtualizarBotoesLista match the buttons to the current row. The row
 * actions take their id from requisicaoAtual, where 0 means that no row is current.
 */
#include "uConsRequisicao.h"

#include "Contratos.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uContratoDigitado.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace consRequisicao {

// Put on the list page by Consultar once a search has found rows; until then the page keeps the
// shorter subtitle given in criarLista.
const QString SSubtituloLista = QStringLiteral(
    "Lista de requisições selecionadas.\rATENÇÃO! somente as requisições marcadas como conferidas estarão "
    "disponíveis para a geração automatica de fatura.");
// The typed number and the contract search are both limited to these types, so the two ways of
// choosing a contract accept the same ones.
const QStringList STiposContrato = {STipoTerceiros, STipoPassagemRequisitada};

} // namespace consRequisicao

TFConsRequisicao::TFConsRequisicao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsRequisicao"));
    setWindowTitle(QStringLiteral("Consulta requisições"));
    resize(860, 580);
    // Created before criarLista, which hands it to the grid page as its source and connects to its
    // dataChange signal. It holds no data set until Consultar attaches one.
    dtsLista = new TKyDataSource(nullptr, this);
    dtsLista->setObjectName(QStringLiteral("dtsLista"));
    dtsLista->setAutoEdit(false);
    criarParametros();
    criarLista();
}

// Builds the parameters page, each control landing in its member through Into, and binds the two
// code boxes afterwards, since LigarCodigo needs controls that already exist. The ticket box
// starts read-only to agree with the type combo, whose default is item 0, "Todas";
// cbxTipoRequisicaoChange keeps the two in step from then on.
void TFConsRequisicao::criarParametros()
{
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros da consulta para ver os resultados", .Rows = JuntarLinhas({
            {{.Name = "edtNumero", .Caption = "Requisição nº", .Width = 14, .CharCase = ecUpperCase, .Into = &edtNumero},
             {.Name = "edtNumeroManual", .Caption = "Req. nº manual", .Width = 20, .Beside = true,
              .CharCase = ecUpperCase, .Into = &edtNumeroManual}},
            LinhasCodigoNome({.Name = "edtCliente_Id", .Caption = "Cliente",
                              .DataType = dtInteger,
                              .Into = &edtCliente_Id},
                             "edtCliente_Nome", &edtCliente_Nome),
            {{.Kind = ckGroup, .Name = "grpContrato", .Caption = "Contrato", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Caption = "Número", .Width = 10,
                 .DataType = dtInteger, .Into = &edtContrato_Numero},
                LinhaLeitura({.Name = "edtContrato_Id", .Caption = "Identificação", .Width = 8, .Beside = true,
                    .Into = &edtContrato_Id}),
                LinhaLeitura({.Name = "edtContrato_AprovadoEm", .Caption = "Aprovado em", .Width = 18,
                    .Beside = true, .Into = &edtContrato_AprovadoEm}),
                LinhaLeitura({.Name = "edtContrato_AprovadoPor", .Caption = "Aprovado por", .Beside = true,
                    .Into = &edtContrato_AprovadoPor}),
                LinhaLeitura({.Name = "edtContrato_Cliente_Id", .Caption = "Cliente", .Width = 8,
                    .Into = &edtContrato_Cliente_Id}),
                LinhaLeitura({.Name = "edtContrato_Cliente_Nome", .Beside = true, .Into = &edtContrato_Cliente_Nome}),
                LinhaLeitura({.Name = "edtContrato_Empresa_Id", .Caption = "Empresa", .Width = 8,
                    .Into = &edtContrato_Empresa_Id}),
                LinhaLeitura({.Name = "edtContrato_Empresa_Nome", .Beside = true, .Into = &edtContrato_Empresa_Nome}),
            }}},
            {{.Kind = ckComboBox, .Name = "cbxSituacao", .Caption = "Situação da requisição", .Width = 12,
              .Items = {"Normal", "Cancelada", "Todas"}, .Style = csDropDownList, .Default = 0, .Into = &cbxSituacao}},
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Inicial", .Width = 12,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Final", .Width = 12,
                           .Into = &edtDataFinal}),
            {{.Kind = ckComboBox, .Name = "cbxTipoRequisicao", .Caption = "Tipo requisição", .Width = 12,
              .Items = {"Todas", "Passagem", "Terceiros"}, .Style = csDropDownList, .Default = 0,
              .OnChange = [this](QObject*) { cbxTipoRequisicaoChange(); }, .Into = &cbxTipoRequisicao},
             {.Name = "edtBilhete", .Caption = "Nº da passagem", .Width = 12, .Beside = true, .ReadOnly = true,
              .CharCase = ecUpperCase, .Into = &edtBilhete},
             {.Kind = ckComboBox, .Name = "cbxFiltroExtra", .Caption = "Filtro extra", .Width = 12,
              .Items = {"Todas", "A faturar", "Faturadas"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxFiltroExtra}},
        })});
    // clang-format on
    LigarCodigo(edtCliente_Id, {edtCliente_Nome}, ligacaoCodigo::Cliente("Cliente não cadastrado ou indisponível: %s"));
    // The edits and Campos pair up by position, eight of each: the first edit takes Numero, the
    // second Id, the last Empresa_Nome. Adding or moving an entry in one list alone would put
    // columns in the wrong boxes, and Filtro depends on the contract's id being in edtContrato_Id.
    LigarCodigo(edtContrato_Numero,
                {edtContrato_Numero, edtContrato_Id, edtContrato_AprovadoEm, edtContrato_AprovadoPor,
                 edtContrato_Cliente_Id, edtContrato_Cliente_Nome, edtContrato_Empresa_Id, edtContrato_Empresa_Nome},
                LigacaoContratoDigitado({.Tipos = consRequisicao::STiposContrato,
                                         .Campos = {"Numero", "Id", "AprovadoEm", "AprovadoPor_Nome", "Cliente_Id",
                                                    "Cliente_Nome", "Empresa_Id", "Empresa_Nome"},
                                         .Buscar = []() -> std::optional<int> {
                                             TContrato c;
                                             // A search that returns false yields no id, and the
                                             // binding then reports no choice. Otherwise only the
                                             // id goes back; the columns shown are read again by
                                             // that id.
                                             if (!GetBusca().Contrato(c, consRequisicao::STiposContrato, QString()))
                                                 return std::nullopt;
                                             return c.Id;
                                         }}));
}

// Builds the list page, the totals strip below the grid and the handlers. All this happens before
// the first search, so whatever the handlers call has to cope with a null FLista.
void TFConsRequisicao::criarLista()
{
    using K = TKyJvWizardButtonKind;
    // clang-format off
    pagLista = MontarPagina(this, {.Name = "pagLista", .Title = "Lista", .Subtitle = "Lista de requisições selecionadas.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsLista, .Rows = {
            {.Kind = ckGrid, .Name = "grdLista", .Into = &grdLista},
            {.Kind = ckButton, .Name = "btnItens", .Caption = "Itens", .Width = 14,
             .OnChange = [this](QObject*) { btnItensClick(); }, .Into = &btnItens},
            {.Kind = ckButton, .Name = "btnConferir", .Caption = "Conferir", .Width = 14, .Beside = true,
             .OnChange = [this](QObject*) { btnConferirClick(); }, .Into = &btnConferir},
            {.Kind = ckButton, .Name = "btnFaturas", .Caption = "Faturas", .Width = 14, .Beside = true,
             .OnChange = [this](QObject*) { btnFaturasClick(); }, .Into = &btnFaturas},
            {.Kind = ckButton, .Name = "btnAlterarEmissao", .Caption = "Alterar emissão", .Width = 16, .Beside = true,
             .OnChange = [this](QObject*) { btnAlterarEmissaoClick(); }, .Into = &btnAlterarEmissao},
        }});
    // clang-format on
    grdLista->setReadOnly(true);
    // The >> operator takes options out of the set, so the grid itself neither deletes nor inserts
    // rows.
    grdLista->setExOptions(grdLista->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    auto* totais = new QFrame(pagLista);
    totais->setObjectName(QStringLiteral("pnlTotais"));
    totais->setFrameShape(QFrame::StyledPanel);
    auto* linha = new QHBoxLayout(totais);
    lblFaturadas = new QLabel(totais);
    lblFaturadas->setObjectName(QStringLiteral("lblFaturadas"));
    lblAFaturar = new QLabel(totais);
    lblAFaturar->setObjectName(QStringLiteral("lblAFaturar"));
    linha->addWidget(lblFaturadas);
    linha->addSpacing(24);
    linha->addWidget(lblAFaturar);
    linha->addStretch(1);
    // The cast gives null when the page's layout is not a box layout, and the strip is then not
    // added to it.
    if (auto* caixa = qobject_cast<QBoxLayout*>(pagLista->layout()))
        caixa->addWidget(totais);
    // Invoiced requisitions in red.
    FEventos.Ligar(grdLista, &TDBGrid::OnDrawColumnCell,
                   [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
                       // Selected cells are left alone so that they keep the selection colours,
                       // even on an invoiced row.
                       if (!FLista || cel.row < 0 || grade.ShowSelection(estado))
                           return;
                       // The value is read for the row being painted, not for the current record:
                       // the grid paints many rows while the data set stands on one.
                       if (FLista->ViewValue(cel.row, FLista->FieldByName(QStringLiteral("Faturada"))).toInt() != 1)
                           return;
                       // The colour has to be set before the drawing call, which takes it from the
                       // cell.
                       cel.fontColor = Qt::red;
                       grade.DefaultDrawColumnCell(cel, coluna, estado);
                   });
    // The shortcuts go through the buttons, so they run the same handlers as a mouse click. Key
    // comes by reference and is set to 0 to mark the keystroke as used, in the VCL manner.
    FEventos.Ligar(grdLista, &TDBGrid::OnKeyDown, [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F9) {
            Key = 0;
            btnConferir->click();
        } else if (Key == Qt::Key_F5) {
            Key = 0;
            btnItens->click();
        }
    });
    // Moving to another row can change what is allowed, for instance from an invoiced row to an
    // open one, so the buttons are judged again at each change.
    FEventos.Conectar(dtsLista, &DataSource::dataChange, this, [this](Field*) { AtualizarBotoesLista(); });
    // Without the permission the button is hidden, not just disabled. AtualizarBotoesLista also
    // needs the permission to enable it, and the click handler verifies it once more.
    const bool alterarEmissao = DM->ActionList.Permitido("actAlterarDataEmissaoRequisicao");
    btnAlterarEmissao->setVisible(alterarEmissao);
}

// The combos are passed on as their displayed text, so rewording an item in criarParametros also
// changes the value that the query receives.
TFiltroConsultaRequisicao TFConsRequisicao::Filtro() const
{
    TFiltroConsultaRequisicao f;
    f.Numero = edtNumero->Text();
    f.NumeroManual = edtNumeroManual->Text();
    // The client's code counts only when its name is filled in: with 12 typed and the name box
    // empty, the filter gets 0.
    f.Cliente_Id = edtCliente_Nome->Text().isEmpty() ? 0 : edtCliente_Id->AsInteger();
    // The contract is filtered by its id, not by the number typed, because one number can belong
    // to several contracts. A blank id box gives 0.
    f.Contrato_Id = edtContrato_Id->Text().trimmed().isEmpty() ? 0 : edtContrato_Id->AsInteger();
    f.Situacao = cbxSituacao->Text();
    f.EmissaoInicial = edtDataInicial->Date();
    f.EmissaoFinal = edtDataFinal->Date();
    f.TipoRequisicao = cbxTipoRequisicao->Text();
    f.Bilhete = edtBilhete->Text();
    f.FiltroExtra = cbxFiltroExtra->Text();
    return f;
}

void TFConsRequisicao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base handler runs, because ToPage is a reference and may come back
    // changed. Only the step from the parameters to the list searches; other page changes leave
    // the current list as it is.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagLista;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Consultar();
}

void TFConsRequisicao::Consultar()
{
    FUltimo = Filtro();
    // The new query stays in a local until it is known to have rows, so an empty result raises
    // while the grid, the totals and FLista still hold the previous search.
    auto lista = AbrirConsultaRequisicao(DM->Connection, FUltimo);
    if (lista->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    SetFieldsDisplay(*lista, {{"Contrato", "Contrato", 8},
                              {"Cliente_Nome", "Cliente", 33},
                              {"Id", "ID", 8},
                              {"Numero", "Número", 10},
                              {"DataEmissao", "Emissão", 10},
                              {"Valor", "Valor", 10},
                              {"Situacao", "Situação", 8},
                              {"Conferida", "Conferida", 8}});
    lista->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Hidden but still needed: the red rows, the button states and the issue date change all read
    // Faturada from this query.
    lista->FieldByName(QStringLiteral("Faturada")).setVisible(false);
    FTotais = TotalizarConsultaRequisicao(*lista);
    // The source moves to the new query before FLista is reassigned, as that assignment destroys
    // the previous query. In the opposite order the source would point for a moment at a destroyed
    // object.
    dtsLista->setDataSet(lista.get());
    FLista = std::move(lista);
    // Starts the user at the top, whatever row the totalling left current.
    FLista->First();
    lblFaturadas->setText(FTotais.TextoFaturadas());
    lblAFaturar->setText(FTotais.TextoAFaturar());
    pagLista->setSubtitle(consRequisicao::SSubtituloLista);
    // Called explicitly because a change signal sent during setDataSet would have been judged
    // against the previous FLista.
    AtualizarBotoesLista();
}

// Gives 0 alike for no search yet, a closed query and an empty list, so callers need just one test
// before using the id.
int TFConsRequisicao::requisicaoAtual() const
{
    if (!FLista || !FLista->Active() || FLista->IsEmpty())
        return 0;
    return FLista->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Runs the search of FUltimo again after a change to a row. Unlike Consultar it accepts an empty
// result, since the change itself may take the requisition out of the filter.
void TFConsRequisicao::reabrir(int Requisicao_Id)
{
    auto lista = AbrirConsultaRequisicao(DM->Connection, FUltimo);
    lista->FieldByName(QStringLiteral("Faturada")).setVisible(false);
    lista->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
    FTotais = TotalizarConsultaRequisicao(*lista);
    // Same order as in Consultar: the source leaves the old query before the assignment destroys
    // it.
    dtsLista->setDataSet(lista.get());
    FLista = std::move(lista);
    // If the requisition is no longer among the rows, the first one becomes current instead.
    if (!FLista->Locate(QStringLiteral("Id"), Variant(Requisicao_Id)))
        FLista->First();
    lblFaturadas->setText(FTotais.TextoFaturadas());
    lblAFaturar->setText(FTotais.TextoAFaturar());
    AtualizarBotoesLista();
}

void TFConsRequisicao::AtualizarBotoesLista()
{
    const bool linha = requisicaoAtual() > 0;
    // The test of linha comes first on purpose: without a current row FLista may be null, and the
    // && stops before it is used.
    const bool faturada = linha && FLista->FieldByName(QStringLiteral("Faturada")).AsInteger() == 1;
    btnFaturas->setEnabled(faturada);
    btnAlterarEmissao->setEnabled(linha && !faturada && DM->ActionList.Permitido("actAlterarDataEmissaoRequisicao"));
    btnItens->setEnabled(linha);
    btnConferir->setEnabled(linha);
}

// Leaving "Passagem" empties the ticket box as well as locking it; otherwise Filtro would still
// send a ticket number that the user could no longer erase. With 123 typed and the type changed to
// "Terceiros", the filter gets an empty ticket.
void TFConsRequisicao::cbxTipoRequisicaoChange()
{
    const bool passagem = cbxTipoRequisicao->Text() == SConsultaTipoPassagem;
    if (!passagem)
        edtBilhete->setText(QString());
    edtBilhete->setReadOnly(!passagem);
    // Focus is given only to a visible box, as the type can change while the page is not showing.
    if (passagem && edtBilhete->isVisible())
        edtBilhete->setFocus();
}

void TFConsRequisicao::btnItensClick()
{
    // No test here: an id of 0 goes through and ExibirItensRequisicao raises the no-record
    // message.
    ExibirItensRequisicao(requisicaoAtual());
}

void TFConsRequisicao::btnConferirClick()
{
    // Kept in a local because reabrir replaces the list and needs the id to find the same row in
    // the new one.
    const int id = requisicaoAtual();
    if (id <= 0)
        RaiseError(SMsgNenhumRegistro);
    if (!ConfirmMsg(QStringLiteral("Altera a conferência da requisição?")))
        return;
    // Only the id is passed, not a wanted state, which is why the question above speaks of
    // altering the check and not of setting or clearing it.
    ConferirRequisicao(DM->Connection, id);
    reabrir(id);
}

void TFConsRequisicao::btnFaturasClick()
{
    const int id = requisicaoAtual();
    if (id <= 0)
        RaiseError(SMsgNenhumRegistro);
    // The query belongs to this function and the dialog only borrows its pointer, so it has to
    // stay alive until ConsultaDlg returns.
    auto faturas = AbrirFaturasRequisicao(DM->Connection, id);
    SetFieldsDisplay(*faturas, {{"Id", "Ident.", 10},
                                {"Fatura", "Fatura", 10},
                                {"Data", "Data", 10},
                                {"Contrato", "Contrato", 6},
                                {"Empresa", "Empresa", 25},
                                {"Cliente", "Cliente", 20},
                                {"Valor", "Valor", 10},
                                {"Status", "Status", 10},
                                {"Aprovacao", "Aprovação", 10},
                                {"AprovadoPor", "Aprovado por", 15}});
    // Two decimals at least and four at most: 12.5 shows two, 12.3456 keeps all four.
    faturas->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00##"));
    ConsultaDlg(faturas.get(), 590, 300, QStringLiteral("Faturas"),
                QStringLiteral("Faturas em que se localiza esta requisicao"));
}

void TFConsRequisicao::btnAlterarEmissaoClick()
{
    const int id = requisicaoAtual();
    if (id <= 0)
        RaiseError(SMsgNenhumRegistro);
    // Verified at the click too, so that the rule does not rest on the button's state alone.
    DM->ActionList.VerificarPermissao("actAlterarDataEmissaoRequisicao");
    // An invoiced requisition keeps its date; the handler leaves before asking for one.
    if (FLista->FieldByName(QStringLiteral("Faturada")).AsInteger() == 1)
        return;
    TDateTime data = FLista->FieldByName(QStringLiteral("DataEmissao")).AsDateTime();
    // The variable goes in with the current issue date and comes back with the one chosen. Nothing
    // is written until both this dialog and the question below are accepted.
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Data de emissão"), QStringLiteral("Data:"), data))
        return;
    if (!ConfirmMsg(QStringLiteral("Confirmar a alteração da data de emissão?")))
        return;
    AlterarEmissaoRequisicao(DM->Connection, id, data);
    reabrir(id);
}

TFConsRequisicao* ExibirConsRequisicao()
{
    return ShowForm<TFConsRequisicao>(nullptr);
}

// Works without the consultation form, from an id alone. The contract's type is looked up first
// because it decides the query, the dialog's title and its width: 570 for STipoTerceiros, 770
// otherwise.
void ExibirItensRequisicao(int id)
{
    if (id <= 0)
        RaiseError(SMsgNenhumRegistro);
    const QString tipo = TipoContratoRequisicao(DM->Connection, id);
    auto itens = AbrirItensRequisicao(DM->Connection, id, tipo);
    SetFieldsDisplay(*itens, {{"Quantidade", "Quantidade", 10},
                              {"Qtd", "Qtd", 5},
                              {"Descricao", "Descrição", 55},
                              {"Tarifa", "Tarifa", 8},
                              {"Seguro", "Seguro", 8},
                              {"Adicionais", "Adicionais", 8},
                              {"Embarque", "Embarque", 8},
                              {"Unitario", "Unitário", 8},
                              {"Desconto", "Desconto", 8},
                              {"Acrescimo", "Acréscimo", 8},
                              {"Valor", "Valor", 8},
                              {"Tipo", "Tipo", 10}});
    for (const char* campo :
         {"Tarifa", "Seguro", "Adicionais", "Embarque", "Unitario", "Desconto", "Acrescimo", "Valor"})
        if (Field* f = itens->FindField(QLatin1String(campo)))
            f->setDisplayFormat(QStringLiteral("#,##0.00##"));
    ConsultaDlg(itens.get(), tipo == STipoTerceiros ? 570 : 770, 400,
                QStringLiteral("Requisição de ") + tipo + QStringLiteral(" - Itens da requisição"),
                QStringLiteral("Produtos que compõem a requisicao."));
}
