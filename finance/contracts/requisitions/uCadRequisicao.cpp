/*
 * Runs the requisition screen: a master record, its typed items, and a read-only list of the
 * tickets it issued. The constructor builds the pages and wires the dataset events, then
 * FormCreate links pages to datasets and calls Preparar, which describes the fields and opens the
 * master. The requisition's type decides whether the items page or the tickets page is available,
 * and a filled Numero blocks changes through the Before events. Confirming and reversing are left
 * to the functions of Requisicoes.h, which write to the database directly, so the record is read
 * again afterwards.
 */
#include "uCadRequisicao.h"

#include "Contratos.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uContratoDigitado.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>

namespace cadRequisicao {

const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema busca os dados ...");

// The contract's boxes of the record, cleared with its number.
const char* const SCamposContrato[] = {"Contrato_Id",           "Contrato_Total",          "Contrato_Cliente_Id",
                                       "Contrato_Cliente_Nome", "Contrato_Empresa_Id",     "Contrato_Empresa_Nome",
                                       "Contrato_AprovadoEm",   "Contrato_AprovadoPor_Id", "Contrato_AprovadoPor_Nome"};

} // namespace cadRequisicao

// Builds controls and event links without opening data; the field descriptions and the first Open
// come later, in Preparar.
TFCadRequisicao::TFCadRequisicao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadRequisicao"));
    setWindowTitle(QStringLiteral("Requisições"));
    setMinimumSize(760, 540);
    // The items follow the master through Requisicao_Id, the field that ties each item row to its
    // requisition.
    dsItens = CriarDetalhe("Itens", dtsItens, QStringLiteral("Requisicao_Id"));
    // An in-memory list rather than a live query: CarregarPassagens empties and refills it, and
    // nothing typed on the page goes back to the database.
    cdsPassagens = new TKyClientDataSet(this);
    cdsPassagens->setObjectName(QStringLiteral("cdsPassagens"));
    dtsPassagens = new TKyDataSource(cdsPassagens, this);
    dtsPassagens->setObjectName(QStringLiteral("dtsPassagens"));
    // Without this, typing in a linked control could put the list into edit mode.
    dtsPassagens->setAutoEdit(false);
    CriarListaPassagensRequisicao(*cdsPassagens);

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de requisições.",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8}),
            {.Kind = ckEdit, .Name = "edtNumeroManual", .Field = "NumeroManual", .Caption = "Número manual",
             .Width = 20, .Beside = true, .CharCase = ecUpperCase},
            LinhaLeitura({.Name = "edtDataEmissao", .Field = "DataEmissao", .Caption = "Data emissão", .Width = 11,
                .Beside = true}),
            LinhaLeitura({.Name = "edtTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 10, .Beside = true}),
            LinhaLeitura({.Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 10,
                .Beside = true}),
            LinhaLeitura({.Name = "edtConferida", .Field = "Conferida", .Caption = "Conferida", .Width = 6,
                .Beside = true}),
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada", .Width = 6,
                .Beside = true}),
            {.Kind = ckGroup, .Name = "grpContrato", .Caption = "Contrato", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Field = "Contrato_Numero", .Caption = "Número",
                 .Width = 10, .OnButtonClick = [this](QObject*) { edtContrato_NumeroButtonClick(); },
                 .Into = &edtContrato_Numero},
                LinhaLeitura({.Name = "edtContrato_Id", .Field = "Contrato_Id", .Caption = "Identificação",
                    .Width = 8, .Beside = true}),
                LinhaLeitura({.Name = "edtContrato_Cliente_Id", .Field = "Contrato_Cliente_Id",
                    .Caption = "Cliente", .Width = 8}),
                LinhaLeitura({.Name = "edtContrato_Cliente_Nome", .Field = "Contrato_Cliente_Nome", .Beside = true}),
                LinhaLeitura({.Name = "edtContrato_Empresa_Id", .Field = "Contrato_Empresa_Id",
                    .Caption = "Empresa", .Width = 8}),
                LinhaLeitura({.Name = "edtContrato_Empresa_Nome", .Field = "Contrato_Empresa_Nome", .Beside = true}),
                LinhaLeitura({.Name = "edtContrato_AprovadoEm", .Field = "Contrato_AprovadoEm",
                    .Caption = "Aprovado em", .Width = 18}),
                LinhaLeitura({.Name = "edtContrato_AprovadoPor_Nome", .Field = "Contrato_AprovadoPor_Nome",
                    .Caption = "Aprovado por", .Beside = true}),
            }},
        }});
    // The page pointer is kept because HabilitarPaginas and AssistenteActivePageChanging both work
    // by comparing or enabling this page. edtTotal has no Field: its value is set by
    // AtualizarTotal.
    pagItens = MontarPagina(this, {.Name = "pagItens", .Title = "Itens",
        .Subtitle = "Cadastro e manutenção dos itens da requisição.", .Source = dtsItens, .Rows = {
            {.Kind = ckNavigator, .Name = "navItens", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel,
                                                                  nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdItens", .Into = &grdItens},
            {.Kind = ckEdit, .Name = "edtTotal", .Caption = "Total", .Width = 14, .ReadOnly = true, .TabStop = false,
             .DataType = dtCurrency, .DisplayFormat = "#,##0.00", .Into = &edtTotal},
        }});
    pagPassagens = MontarPagina(this, {.Name = "pagPassagens", .Title = "Passagens",
        .Subtitle = "Listagem das passagens emitidas pela requisição.", .Source = dtsPassagens, .Rows = {
            {.Kind = ckGrid, .Name = "grdPassagens", .Into = &grdPassagens},
        }});
    // clang-format on
    grdItens->setCharCase(ecUpperCase);
    grdPassagens->setReadOnly(true);
    grdPassagens->setCharCase(ecUpperCase);
    // Read-only covers the cells; these two options are removed as well so that the grid does not
    // offer to insert or delete rows.
    grdPassagens->setExOptions(grdPassagens->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    edtTotal->setAlignment(TAlignment::Right);

    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniConfirmar = AdicionarComandoMenu("mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); });
    mniEstornar = AdicionarComandoMenu("mniEstornar", "Estornar", [this] { mniEstornarClick(); });
    mniCancelar = AdicionarComandoMenu("mniCancelar", "Cancelar", [] {});

    // A generated requisition and its items stay as generated.
    FEventosReq.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { verificarCongelada(SMsgNaoPermitidoAlterar); });
    // verificarCongelada raises from inside the Before event, which stops the operation before the
    // dataset changes state. The handlers differ just in the message, so a new way of changing the
    // record or its items needs its own link here.
    FEventosReq.Ligar(dsMestre->BeforeDelete, [this](DataSet&) { verificarCongelada(SMsgNaoPermitidoExcluir); });
    FEventosReq.Ligar(dsItens, &DataSet::BeforeInsert,
                      [this](DataSet&) { verificarCongelada(SMsgNaoPermitidoIncluir); });
    FEventosReq.Ligar(dsItens, &DataSet::BeforeEdit, [this](DataSet&) { verificarCongelada(SMsgNaoPermitidoAlterar); });
    FEventosReq.Ligar(dsItens, &DataSet::BeforeDelete,
                      [this](DataSet&) { verificarCongelada(SMsgNaoPermitidoExcluir); });
    // A typed requisition goes with its items.
    FEventosReq.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // Inserts and edits pass straight through. For a deletion the items are removed by SQL
        // before the requisition's own row goes, so none is left pointing to a missing
        // requisition; the item dataset's own delete events do not run for these rows.
        if (kind == ukDelete)
            KyExecSQL(*dsMestre->Connection(), QStringLiteral("DELETE FROM RequisicaoItem WHERE Requisicao_Id = :Id"),
                      {{"Id", dsMestre->FieldByName(QStringLiteral("Id")).AsInteger()}});
    });
    FEventosReq.Ligar(dsItens, &DataSet::BeforePost, [this](DataSet&) { UpperCaseFields(*dsItens); });
    // The total is recomputed from the rows after each post and delete instead of being adjusted
    // by the difference, so an edited quantity or value needs no special case.
    FEventosReq.Ligar(dsItens, &DataSet::AfterPost, [this](DataSet&) { AtualizarTotal(); });
    FEventosReq.Ligar(dsItens, &DataSet::AfterDelete, [this](DataSet&) { AtualizarTotal(); });
    // SubTotal has no column in the table and is worked out for each row from the two typed
    // fields: a quantity of 3 at 12.50 gives 37.50. AtualizarTotal sums this field, so a change to
    // the formula changes the page's total too.
    FEventosReq.Ligar(dsItens, &DataSet::OnCalcFields, [this](DataSet&) {
        dsItens->FieldByName(QStringLiteral("SubTotal"))
            .setAsCurrency(dsItens->FieldByName(QStringLiteral("Valor")).AsCurrency()
                           * dsItens->FieldByName(QStringLiteral("Quantidade")).AsInteger());
    });
    // Moving to another record or changing Tipo can change which page applies, so the pages are
    // reviewed on the master's data changes.
    FEventosReq.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { HabilitarPaginas(); });
}

// The pages are linked before Preparar opens the master, so the links are already in place when
// the first data arrives.
void TFCadRequisicao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The items dataset is opened, closed and posted by way of its page, whereas the master is
    // linked for posting alone because Preparar opens it.
    FPageLinks->Add(pagItens, {dsItens}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes both datasets and opens the master. Its initial filter, "Requisicao.Id IS NULL",
// matches no row because Id is the key, so the screen starts empty until the user inserts a
// requisition or finds one through navMestreLocalizarClick. The contract, client, company and
// approver columns come from left joins and serve for display; of the contract, the requisition
// itself stores Contrato_Id.
void TFCadRequisicao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the fields that may be inserted and modified with history kept. DataEmissao spells
    // out its flags without ffModify, since the issue date is set on insertion and not changed
    // later.
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    // Changes just the text shown: Confirmada and Conferida remain integers in the record, with 0
    // as the default.
    const auto simNao = [](Field& f, QString& texto, bool exibicao) { GetEvento().BooleanGetText(f, texto, exibicao); };
    // A typed contract number goes through the lookup instead of straight into the field, so that
    // the number and Contrato_Id change together.
    const auto contrato = [this](Field&, const QString& texto) { ContratoSetText(texto); };
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Requisicao",
        .Joins = "LEFT JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id"
                 " LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                 " LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa"
                 " LEFT JOIN Usuarios ON Usuarios.IdUser = Contrato.Usuario_Id_AprovadoPor",
        .Filter = "Requisicao.Id IS NULL", .Order = "Requisicao.NumeroManual"}, {
        {.FieldName = "Id", .Origin = "Requisicao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "NumeroManual", .Origin = "Requisicao.NumeroManual", .DataType = ftString,
         .DisplayLabel = "Número manual", .Flags = auditado | ffRequired},
        {.FieldName = "Numero", .Origin = "Requisicao.Numero", .DataType = ftString, .DisplayLabel = "Número",
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataEmissao", .Origin = "Requisicao.DataEmissao", .DataType = ftDate,
         .DisplayLabel = "Data emissão", .DefaultValue = "{Date}", .Flags = ffInsert | ffHistory | ffRequired},
        {.FieldName = "Situacao", .Origin = "Requisicao.Situacao", .DataType = ftString, .DisplayLabel = "Situação",
         .DefaultValue = "Normal", .Flags = auditado | ffRequired},
        {.FieldName = "Tipo", .Origin = "Requisicao.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
         .DefaultValue = "Outros", .Flags = auditado | ffRequired},
        {.FieldName = "Confirmada", .Origin = "Requisicao.Confirmada", .DataType = ftInteger,
         .DisplayLabel = "Confirmada", .DefaultValue = 0, .Flags = auditado | ffRequired, .OnGetText = simNao},
        {.FieldName = "Conferida", .Origin = "Requisicao.Conferida", .DataType = ftInteger,
         .DisplayLabel = "Conferida", .DefaultValue = 0, .Flags = auditado | ffRequired, .OnGetText = simNao},
        {.FieldName = "Contrato_Numero", .Origin = "Contrato.Numero", .DataType = ftString,
         .DisplayLabel = "Número do contrato", .Flags = ffRequired, .OnSetText = contrato},
        {.FieldName = "Contrato_Total", .Origin = "Contrato.TotalContrato", .DataType = ftCurrency,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "Requisicao.Contrato_Id", .DataType = ftInteger,
         .DisplayLabel = "Contrato", .Flags = auditado | ffRequired},
        {.FieldName = "Contrato_Cliente_Id", .Origin = "Cliente.Id", .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Cliente_Nome", .Origin = "Cliente.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Empresa_Id", .Origin = "Empresa.Id", .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Contrato_AprovadoEm", .Origin = "Contrato.AprovadoEm", .DataType = ftDateTime,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_AprovadoPor_Id", .Origin = "Contrato.Usuario_Id_AprovadoPor", .DataType = ftInteger,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_AprovadoPor_Nome", .Origin = "Usuarios.Nome", .DataType = ftString,
         .Flags = ffReadOnly},
    });
    // Requisicao_Id carries ffInsert but not ffModify, so an item stays with the requisition it
    // was created for. SubTotal has no Origin because OnCalcFields fills it. Tipo is hidden but
    // required, and its default value satisfies that without the user seeing it.
    dsItens->Metadata().Describe({.TableName = "RequisicaoItem", .Order = "RequisicaoItem.Id"}, {
        {.FieldName = "Id", .Origin = "RequisicaoItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Requisicao_Id", .Origin = "RequisicaoItem.Requisicao_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Quantidade", .Origin = "RequisicaoItem.Quantidade", .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 10, .Flags = auditado | ffRequired},
        {.FieldName = "Descricao", .Origin = "RequisicaoItem.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = auditado | ffRequired},
        {.FieldName = "Tipo", .Origin = "RequisicaoItem.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
         .DefaultValue = "Serviços", .Flags = auditado | ffRequired | ffHide},
        {.FieldName = "Valor", .Origin = "RequisicaoItem.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 10, .Flags = auditado | ffRequired},
        {.FieldName = "SubTotal", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "SubTotal",
         .DisplayWidth = 10, .Flags = ffReadOnly | ffCalc},
    });
    // clang-format on
    dsMestre->Open();
}

// Gives 0 when the master is closed, empty or inserting, as a record being inserted has no stored
// id yet. Callers can therefore treat 0 as "no saved requisition".
int TFCadRequisicao::RequisicaoAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Reads the hidden Numero field of the loaded record, which is why that field must stay in the
// master's description although no box shows it. A blank or space-only number counts as not
// generated, and with no record loaded nothing is refused, so a first insertion can go ahead.
void TFCadRequisicao::verificarCongelada(const QString& Mensagem)
{
    if (dsMestre->Active() && !dsMestre->IsEmpty()
        && !dsMestre->FieldByName(QStringLiteral("Numero")).AsString().trimmed().isEmpty())
        RaiseError(Mensagem);
}

void TFCadRequisicao::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Nothing can be enabled until both pages exist, as this method may be reached before they are
    // built.
    if (!pagItens || !pagPassagens)
        return;
    const bool atual = dsMestre->Active() && !dsMestre->IsEmpty();
    const bool passagens =
        atual && dsMestre->FieldByName(QStringLiteral("Tipo")).AsString() == STipoRequisicaoPassagens;
    // With a record loaded exactly one of the two pages is enabled: "Passagens" opens the tickets
    // page, and another type, such as "Outros", opens the items page. Without a record both are
    // disabled.
    pagPassagens->setPageEnabled(passagens);
    pagItens->setPageEnabled(atual && !passagens);
}

// The direction is worked out before the base method runs, while ToPage still holds the page asked
// for; ToPage is a reference, so the base may change it, and the tests afterwards use whatever
// page results. Going from index 0 to 2 is an advance, from 2 to 0 is not.
void TFCadRequisicao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    const bool avancando = Assistente->indexOf(ToPage) > Assistente->indexOf(Assistente->activePage());
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    // Recomputed on entry from either direction, because the requisition may have changed since
    // the page was last shown.
    if (ToPage == pagItens)
        AtualizarTotal();
    // Loaded just when advancing, as the query over the ticket sources is slow enough to need a
    // wait dialog.
    if (ToPage == pagPassagens && avancando)
        CarregarPassagens();
}

void TFCadRequisicao::ContratoSetText(const QString& Texto)
{
    // A cleared number must also clear Contrato_Id and the boxes derived from the contract;
    // otherwise the record would keep a link to a contract whose number is no longer shown.
    if (Texto.trimmed().isEmpty()) {
        dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).Clear();
        // ForceValue is needed because several of these fields are described as read-only.
        for (const char* campo : cadRequisicao::SCamposContrato)
            dsMestre->ForceValue(QLatin1String(campo), Variant::null());
        return;
    }
    // The empty type list means no filter by type, so a typed number accepts approved or finalized
    // contracts of whatever type within the user's sectors. The search button is narrower:
    // approved contracts of three types.
    const auto contratos = ContratosPorNumero(DM->Connection, Texto, {}, {SContratoAprovado, SContratoFinalizado},
                                              DM->FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel")));
    // preencherContrato copies the row the query stands on, so the choice among contracts sharing
    // a number has to be settled first.
    EscolherContratoDigitado(*contratos, Texto);
    preencherContrato(*contratos);
}

// Shared by the typed number and the search button. Both pass queries with the same columns, which
// lets one mapping serve them.
void TFCadRequisicao::preencherContrato(TKyZReadOnlyQuery& Contrato)
{
    const auto valor = [&Contrato](const char* campo) { return Contrato.FieldByName(QLatin1String(campo)).Value(); };
    // Edit fires BeforeEdit, so a generated requisition is refused here, before a single contract
    // field has been touched.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->ForceValue(QStringLiteral("Contrato_Numero"),
                         Variant(Contrato.FieldByName(QStringLiteral("Numero")).AsString()));
    // Pairs of record field and query column. The record fields are the same nine as in
    // SCamposContrato; a contract box added to one list must be added to the other, or it would be
    // filled and not cleared, or the reverse.
    const std::pair<const char*, const char*> campos[] = {{"Contrato_Id", "Id"},
                                                          {"Contrato_Total", "TotalContrato"},
                                                          {"Contrato_Cliente_Id", "Cliente_Id"},
                                                          {"Contrato_Cliente_Nome", "Cliente_Nome"},
                                                          {"Contrato_Empresa_Id", "Empresa_Id"},
                                                          {"Contrato_Empresa_Nome", "Empresa_Nome"},
                                                          {"Contrato_AprovadoEm", "AprovadoEm"},
                                                          {"Contrato_AprovadoPor_Id", "AprovadoPor_Id"},
                                                          {"Contrato_AprovadoPor_Nome", "AprovadoPor_Nome"}};
    for (const auto& [destino, origem] : campos)
        dsMestre->ForceValue(QLatin1String(destino), valor(origem));
}

void TFCadRequisicao::edtContrato_NumeroButtonClick()
{
    TContrato c;
    if (!GetBusca().Contrato(c, QStringList{STipoPassagemRequisitada, STipoTerceiros, STipoVendasParceiros},
                             SContratoAprovado))
        return;
    // The search supplies the id, and the contract is read again by it to obtain the columns
    // preencherContrato expects. If the contract is gone by then, the record is left as it was.
    const auto contrato = ContratoPorId(DM->Connection, c.Id);
    if (!contrato->IsEmpty())
        preencherContrato(*contrato);
}

void TFCadRequisicao::navMestreLocalizarClick()
{
    TRequisicao r;
    // The chosen requisition replaces the filter, so the master holds that one record: id 57 gives
    // "Requisicao.Id = 57".
    if (GetBusca().Requisicao(r, QString(), true))
        Filtrar(dsMestre, QStringLiteral("Requisicao.Id = ") + QString::number(r.Id));
}

void TFCadRequisicao::mniConfirmarClick()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    VerificarRegistro();
    // False means the balance fell short and nothing was written. With 1000.00 remaining, items of
    // 1000.00 are confirmed, since 0 is left, while 1000.01 brings the warning.
    if (!ConfirmarRequisicao(DM->Connection, RequisicaoAtual())) {
        WarningMsg(SMsgSaldoInsuficienteContrato);
        return;
    }
    // The confirmation was written by SQL, behind the dataset's back; without the refresh the
    // boxes would still show the old Confirmada and Conferida.
    dsMestre->RefreshRecord();
}

void TFCadRequisicao::mniEstornarClick()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    VerificarRegistro();
    // An approved invoice makes this raise, in which case the refresh is skipped and the record on
    // screen, still accurate, stays as it is.
    EstornarRequisicao(DM->Connection, RequisicaoAtual());
    dsMestre->RefreshRecord();
}

void TFCadRequisicao::AtualizarTotal()
{
    // Stays at zero when the items are closed, so the box shows 0 rather than the total of an
    // earlier requisition.
    Currency total;
    if (dsItens->Active()) {
        // The loop moves the dataset's own cursor. This guard keeps the grid still meanwhile and
        // puts the cursor back on the user's row at the end, which matters because the method also
        // runs after each post.
        const DisabledControls quieto(*dsItens, DisabledControls::RestoreCursor);
        // Sums the calculated SubTotal of the loaded rows, so 37.50 and 10.00 show 47.50.
        for (dsItens->First(); !dsItens->Eof(); dsItens->Next())
            total += dsItens->FieldByName(QStringLiteral("SubTotal")).AsCurrency();
    }
    edtTotal->setAsCurrency(total);
}

void TFCadRequisicao::CarregarPassagens()
{
    const DisabledControls quieto(*cdsPassagens);
    // Emptied before the early return, so that the tickets of the previous requisition do not
    // remain for one that has none to show.
    cdsPassagens->EmptyDataSet();
    // The id is tested first: with the master closed or empty it is 0, and the Tipo field is then
    // not read.
    if (RequisicaoAtual() <= 0 || dsMestre->FieldByName(QStringLiteral("Tipo")).AsString() != STipoRequisicaoPassagens)
        return;
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(cadRequisicao::SAguarde);
    // Uses the reading connection, unlike the confirmation and the reversal, which write through
    // DM->Connection.
    const auto passagens = AbrirPassagensRequisicao(DM->ConnectionLeitura, RequisicaoAtual());
    // The callback runs between rows, keeping the wait dialog responsive and letting its cancel
    // button interrupt a long copy.
    CopiarPassagensRequisicao(*passagens, *cdsPassagens, [&espera] { espera.Update(true); });
}

TFCadRequisicao* ExibirCadRequisicao()
{
    return ShowForm<TFCadRequisicao>(nullptr);
}
