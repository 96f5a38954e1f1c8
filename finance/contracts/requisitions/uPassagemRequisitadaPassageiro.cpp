/*
 * Maintains the passengers of the itineraries of approved requisitioned-ticket contracts. Three
 * datasets form a chain: the contract, its itineraries and the passengers of the current
 * itinerary, each following the one before. The contract is chosen only by search; a new itinerary
 * comes from a dialog and is posted in one go, while passengers are edited in the grid of the
 * second page. Checks hang on dataset events, so they run whichever control starts the change, and
 * they refuse it by throwing.
 */
#include "uPassagemRequisitadaPassageiro.h"

#include "Contratos.h"
#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "PassageirosRequisitados.h"
#include "PassagemRequisitada.h"
#include "uBusca.h"
#include "uControlesRotulados.h"
#include "uItinerarioDlg.h"
#include "uLayoutPagina.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace passageiroRequisitado {

// Used both by the legend and by the cell drawing, so the two stay in step.
const QColor CorParcial(Qt::blue);
const QColor CorFixo(Qt::darkGray);

} // namespace passageiroRequisitado

// Creates the datasets first, then the pages that show them, then the events that use both.
TFPassagemRequisitadaPassageiro::TFPassagemRequisitadaPassageiro(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FPassagemRequisitadaPassageiro"));
    setWindowTitle(QStringLiteral("Passageiros de passagens requisitadas"));
    setMinimumSize(760, 540);
    // The contract is only consulted here, so its controls must not start an edit.
    dtsMestre->setAutoEdit(false);
    dsItinerario = CriarDetalhe("Itinerario", dtsItinerario, QStringLiteral("Contrato_Id"));
    // The third level is linked to the itinerary rather than the contract: its
    // PassagemRequisitadaItinerario_Id follows the Id of the current row of dtsItinerario. It
    // shares the connection of dsMestre.
    dsPassageiro = new TKyZDataSet(this);
    dsPassageiro->setObjectName(QStringLiteral("dsPassageiro"));
    dsPassageiro->setConnection(dsMestre->Connection());
    dsPassageiro->setIdField(QStringLiteral("Id"));
    dsPassageiro->setMasterSource(dtsItinerario);
    dsPassageiro->setMasterFields(QStringLiteral("Id"));
    dsPassageiro->setDetailFields(QStringLiteral("PassagemRequisitadaItinerario_Id"));
    dtsPassageiro = new TKyDataSource(dsPassageiro, this);
    dtsPassageiro->setObjectName(QStringLiteral("dtsPassageiro"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Contrato",
        .Subtitle = "Localize o contrato e selecione o itinerário para informar os passageiros", .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Identificação", .Width = 8}),
            LinhaLeitura({.Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 10, .Beside = true}),
            LinhaLeitura({.Name = "edtTipoDocumento", .Field = "TipoDocumento_Descricao",
                .Caption = "Tipo de documento", .Width = 20, .Beside = true}),
            LinhaLeitura({.Name = "edtEmissao", .Field = "Emissao", .Caption = "Emissão", .Width = 11, .Beside = true}),
            LinhaLeitura({.Name = "edtAprovadoEm", .Field = "AprovadoEm", .Caption = "Aprovado em", .Width = 18,
                .Beside = true}),
            LinhaLeitura({.Name = "edtTotal", .Field = "Total", .Caption = "Total", .Width = 12, .Beside = true}),
            LinhaLeitura({.Name = "edtEmpresa", .Field = "Empresa_Nome", .Caption = "Empresa"}),
            LinhaLeitura({.Name = "edtResponsavel", .Field = "Responsavel_Nome", .Caption = "Responsável",
                .Beside = true}),
            LinhaLeitura({.Name = "edtCliente", .Field = "Cliente_Nome", .Caption = "Cliente", .Beside = true}),
            {.Kind = ckNavigator, .Name = "navItinerario", .Buttons = {nbsInsert, nbsDelete, nbsRefresh},
             .Source = dtsItinerario, .Into = &navItinerario},
            {.Kind = ckGrid, .Name = "grdItinerario", .Source = dtsItinerario, .Into = &grdItinerario},
        }});
    // The page works on the passengers, but its three header fields name dtsItinerario as their
    // own source to show which itinerary is being filled.
    pagPassageiros = MontarPagina(this, {.Name = "pagPassageiros", .Title = "Passageiros",
        .Subtitle = "Relação de passageiros para o itinerário escolhido", .Source = dtsPassageiro, .Rows = {
            {.Kind = ckEdit, .Name = "edtItinerario_Origem", .Field = "SeccInicial_Nome", .Caption = "Origem",
             .ReadOnly = true, .TabStop = false, .Source = dtsItinerario},
            {.Kind = ckEdit, .Name = "edtItinerario_Destino", .Field = "SeccFinal_Nome", .Caption = "Destino",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Source = dtsItinerario},
            {.Kind = ckEdit, .Name = "edtItinerario_Quantidade", .Field = "Quantidade", .Caption = "Quantidade",
             .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false, .Source = dtsItinerario},
            {.Kind = ckNavigator, .Name = "navPassageiro",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdPassageiro", .Into = &grdPassageiro},
        }});
    // clang-format on
    auto* legenda = new QHBoxLayout;
    legenda->addWidget(LegendaQuadro(pagMestre, QStringLiteral("Itinerário Fixo Contrato"),
                                     passageiroRequisitado::CorFixo, Qt::white));
    legenda->addWidget(
        LegendaQuadro(pagMestre, QStringLiteral("Itinerário Parcial"), passageiroRequisitado::CorParcial, Qt::white));
    legenda->addStretch(1);
    layMestre->addLayout(legenda);

    // Only the search of the master's navigator.
    for (TKywwNavButton* b :
         {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo, navMestreNovo, navMestreAlterar,
          navMestreCancelar, navMestreExcluir, navMestreSalvar, navMestreAtualizar, navMestreMenu})
        b->setVisible(false);
    // Replaces the navigator's search with one limited to the contracts this screen handles.
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Itineraries are not typed into the grid: the navigator's insert button leads to the dialog
    // instead, and so row insertion is taken out of the grid too.
    grdItinerario->setReadOnly(true);
    grdItinerario->setExOptions(grdItinerario->ExOptions() >> dgAllowInsert);
    // Passenger data is entered in capitals.
    grdPassageiro->setCharCase(ecUpperCase);

    // Takes over the insert button; the other buttons keep their normal action.
    FEventosPas.Ligar(navItinerario, &TKywwDBNavigator::BeforeAction, [this](TKywwNavButtonStyle estilo) {
        if (estilo != nbsInsert)
            return;
        NovoItinerario();
        // NovoItinerario has already appended and posted the row, or the user gave up. The silent
        // abort stops the navigator from going on to insert a blank row of its own.
        throw EAbort();
    });
    // A shortcut to the passengers of the clicked itinerary, ignored while there is none.
    FEventosPas.Ligar(grdItinerario, &TDBGrid::OnDblClick, [this](TDBGrid&) {
        if (dsItinerario->Active() && !dsItinerario->IsEmpty())
            Assistente->setActivePage(pagPassageiros);
    });
    FEventosPas.Ligar(
        grdItinerario, &TDBGrid::OnDrawColumnCell,
        [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
            // Cells outside the records are left alone, and selected ones keep the selection
            // colours so that they stay readable.
            if (cel.row < 0 || grade.ShowSelection(estado))
                return;
            // Reads the value of the row being painted; the field's own value would be that of the
            // current record and would colour all rows alike. A value of 1 gives CorParcial, any
            // other gives CorFixo.
            const bool parcial =
                dsItinerario->ViewValue(cel.row, dsItinerario->FieldByName(QStringLiteral("Parcial"))).toInt() == 1;
            cel.fontColor = parcial ? passageiroRequisitado::CorParcial : passageiroRequisitado::CorFixo;
            grade.DefaultDrawColumnCell(cel, coluna, estado);
        });
    // Runs before the row is removed, so an exception from the check keeps the itinerary.
    FEventosPas.Ligar(dsItinerario, &DataSet::BeforeDelete, [this](DataSet&) {
        VerificarExclusaoItinerario(*dsItinerario->Connection(),
                                    dsItinerario->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    // The partial itinerary's balance checked again inside its insert, under the contract's lock.
    FEventosPas.Ligar(dsItinerario, &TKyZDataSet::BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // Itinerary fields carry no ffModify, so an insert is the one write that brings in a new
        // value and quantity.
        if (kind != ukInsert)
            return;
        // Unit value and quantity are passed separately, along with the contract's Id.
        const Field& valor = dsItinerario->FieldByName(QStringLiteral("Valor"));
        VerificarSaldoItinerario(*dsItinerario->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                 valor.AsCurrency(),
                                 dsItinerario->FieldByName(QStringLiteral("Quantidade")).AsInteger(), true);
    });
    // Total is not a stored column: it is the unit value times the quantity, rounded to cents. A
    // Valor of 45.50 and a Quantidade of 3 give 136.50.
    FEventosPas.Ligar(dsItinerario, &DataSet::OnCalcFields, [this](DataSet&) {
        dsItinerario->FieldByName(QStringLiteral("Total"))
            .setAsCurrency((dsItinerario->FieldByName(QStringLiteral("Valor")).AsCurrency()
                            * dsItinerario->FieldByName(QStringLiteral("Quantidade")).AsInteger())
                               .rounded(2));
    });
    // Ties the passenger to the itinerary on display. The column is hidden and read-only, so the
    // user cannot fill it and ForceValue is needed.
    FEventosPas.Ligar(dsPassageiro, &DataSet::BeforePost, [this](DataSet&) {
        dsPassageiro->ForceValue(QStringLiteral("PassagemRequisitadaItinerario_Id"),
                                 Variant(dsItinerario->FieldByName(QStringLiteral("Id")).AsInteger()));
    });
    // Inserts and changes are checked against the new values; a deletion has none and is covered
    // by BeforeDelete.
    FEventosPas.Ligar(dsPassageiro, &TKyZDataSet::BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind != ukDelete)
            verificarPassageiro();
    });
    // An exception here keeps the passenger row.
    FEventosPas.Ligar(dsPassageiro, &DataSet::BeforeDelete, [this](DataSet&) {
        VerificarExclusaoPassageiro(*dsPassageiro->Connection(),
                                    dsPassageiro->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    // The state of the second page depends on the itinerary, so it is worked out again at each
    // change there.
    FEventosPas.Conectar(dtsItinerario, &DataSource::dataChange, this, [this](Field*) { HabilitarPaginas(); });
    // A new itinerary needs a contract to belong to, so the button is off until one is loaded.
    FEventosPas.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) {
        navItinerario->Button(nbsInsert)->setEnabled(dsMestre->Active() && !dsMestre->IsEmpty());
    });
}

// Links the datasets to their pages and then calls Preparar, which describes and opens them.
void TFPassagemRequisitadaPassageiro::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsItinerario}, {paOpen});
    // The passengers are opened, posted and closed along with their page, which is why Preparar
    // does not open them.
    FPageLinks->Add(pagPassageiros, {dsPassageiro}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the columns, joins and filters of the three datasets and opens the first two. The
// descriptions must be in place before the opens, which depend on them.
void TFPassagemRequisitadaPassageiro::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags leitura = ffReadOnly;
    // For itinerary columns that are saved on insert but neither shown nor typed: NovoItinerario
    // fills them with ForceValue.
    const TKyMetaFieldFlags doMestre = ffInsert | ffReadOnly | ffHide;
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter on a null Id matches no contract, as Id is the key, so the screen opens empty
    // until navMestreLocalizarClick supplies a contract. The LEFT JOINs keep a contract visible
    // even when a related record is absent.
    dsMestre->Metadata().Describe({.TableName = "Contrato",
        .Joins = "LEFT JOIN TipoDocumento ON TipoDocumento.Id = Contrato.TipoDocumento_Id"
                 " LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa"
                 " LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel"
                 " LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente",
        .Filter = "Contrato.Id IS NULL", .Order = "Contrato.Id"}, {
        {.FieldName = "Id", .Origin = "Contrato.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Numero", .Origin = "Contrato.Numero", .DataType = ftInteger, .Flags = leitura},
        {.FieldName = "TipoDocumento_Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .Flags = leitura},
        {.FieldName = "Emissao", .Origin = "Contrato.Emissao", .DataType = ftDate, .Flags = leitura},
        {.FieldName = "AprovadoEm", .Origin = "Contrato.AprovadoEm", .DataType = ftDateTime, .Flags = leitura},
        {.FieldName = "Total", .Origin = "Contrato.TotalContrato", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .Flags = leitura},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString, .Flags = leitura},
        {.FieldName = "Responsavel_Nome", .Origin = "Responsavel.Nome", .DataType = ftString, .Flags = leitura},
        {.FieldName = "Cliente_Nome", .Origin = "Cliente.Nome", .DataType = ftString, .Flags = leitura},
    });
    // Kept apart from the contract filter: the sector restriction, the contract type and the
    // approved status. Type and status are the same ones given to the search, so a contract found
    // there is not excluded here on those grounds.
    dsMestre->Metadata().setConstFilter(ConcatSep(
        DM->FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel")), QStringLiteral(" AND "),
        QStringLiteral("Contrato.TipoContrato = ") + QuotedSQL(STipoPassagemRequisitada)
            + QStringLiteral(" AND Contrato.StatusContrato = ") + QuotedSQL(SContratoAprovado)));
    // The table is read under the alias Itinerario, which the origins use, so UpdateTable gives
    // the plain name for writing. Seccionamento is joined twice, for origin and destination. With
    // no ffModify on its columns, an itinerary can be added or deleted but not altered.
    dsItinerario->Metadata().Describe({.TableName = "PassagemRequisitadaItinerario Itinerario",
        .UpdateTable = "PassagemRequisitadaItinerario",
        .Joins = "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = Itinerario.Seccionamento_Id_Origem"
                 " LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = Itinerario.Seccionamento_Id_Destino",
        .Order = "Itinerario.Id"}, {
        {.FieldName = "Id", .Origin = "Itinerario.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "Itinerario.Contrato_Id", .DataType = ftInteger, .Flags = doMestre},
        {.FieldName = "TipoVeiculo_Id", .Origin = "Itinerario.TipoVeiculo_Id", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccInicial_Id", .Origin = "Itinerario.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccEmbarque_Id", .Origin = "Itinerario.Seccionamento_Id_Embarque", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccFinal_Id", .Origin = "Itinerario.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccDesembarque_Id", .Origin = "Itinerario.Seccionamento_Id_Desembarque", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Quantidade", .Origin = "Itinerario.Quantidade", .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 8, .Flags = ffInsert | ffReadOnly},
        {.FieldName = "Valor", .Origin = "Itinerario.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 10, .Flags = ffInsert | ffReadOnly},
        {.FieldName = "Total", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Total",
         .DisplayWidth = 12, .Flags = ffReadOnly | ffCalc},
        {.FieldName = "Parcial", .Origin = "Itinerario.Parcial", .DataType = ftInteger, .Flags = doMestre},
    });
    // Only the name and the quantity are open to the user, both required. The link to the
    // itinerary is written on insert and not changed afterwards.
    dsPassageiro->Metadata().Describe({.TableName = "PassagemRequisitadaPassageiro",
                                       .Order = "PassagemRequisitadaPassageiro.Id"}, {
        {.FieldName = "Id", .Origin = "PassagemRequisitadaPassageiro.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PassagemRequisitadaItinerario_Id",
         .Origin = "PassagemRequisitadaPassageiro.PassagemRequisitadaItinerario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "NomePassageiro", .Origin = "PassagemRequisitadaPassageiro.NomePassageiro", .DataType = ftString,
         .DisplayLabel = "Nome do passageiro", .DisplayWidth = 50,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired},
        {.FieldName = "Quantidade", .Origin = "PassagemRequisitadaPassageiro.Quantidade", .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory | ffRequired},
    });
    // clang-format on
    dsMestre->Open();
    // Opened after the contract it depends on.
    dsItinerario->Open();
}

// Adds the rule for the passenger page to those of the base class.
void TFPassagemRequisitadaPassageiro::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // The pointer is null until the constructor has built the page, and this guards a call made
    // before then. An itinerary still being inserted keeps the page closed, because its passengers
    // need a saved row to refer to.
    if (pagPassageiros)
        pagPassageiros->setPageEnabled(dsItinerario->Active() && !dsItinerario->IsEmpty()
                                       && dsItinerario->State() != TDataSetState::dsInsert);
}

// Loads the contract picked in the search; giving up leaves the current one on screen.
void TFPassagemRequisitadaPassageiro::navMestreLocalizarClick()
{
    TContrato c;
    if (GetBusca().Contrato(c, STipoPassagemRequisitada, SContratoAprovado))
        Filtrar(dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(c.Id));
}

// Collects an itinerary in the dialog and posts it as a complete row of the current contract.
// Nothing is appended until the dialog is confirmed, so cancelling it leaves no trace in the
// dataset.
void TFPassagemRequisitadaPassageiro::NovoItinerario()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    const int contrato = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    TItinerario it;
    // The quantity the dialog starts from, overwritten with the user's answer.
    int quantidade = 1;
    if (!ExecutarItinerarioContratoDlg(contrato, it, quantidade))
        return;
    if (!dsItinerario->Active())
        dsItinerario->Open();
    dsItinerario->Append();
    // From Append to Post the dataset is in insert state, so a failure at any step has to be
    // undone below.
    try {
        // Most of these columns are read-only to the user, and ForceValue writes them all the
        // same.
        const auto forcar = [this](const char* campo, const Variant& valor) {
            dsItinerario->ForceValue(QLatin1String(campo), valor);
        };
        // A section that was not chosen has no positive Id and is stored as null instead of 0,
        // which would point to no section: Id 37 is stored as 37, Id 0 as null.
        const auto secao = [](const TSeccionamento& s) { return s.Id > 0 ? Variant(s.Id) : Variant::null(); };
        forcar("Contrato_Id", Variant(contrato));
        forcar("TipoVeiculo_Id", Variant(it.TipoVeiculo_Id));
        forcar("SeccInicial_Id", secao(it.SeccInicial));
        forcar("SeccEmbarque_Id", secao(it.SeccEmbarque));
        forcar("SeccFinal_Id", secao(it.SeccFinal));
        forcar("SeccDesembarque_Id", secao(it.SeccDesembarque));
        // The two names belong to the joined tables and have no ffInsert; setting them lets the
        // new row show its origin and destination in the grid.
        forcar("SeccInicial_Nome", Variant(it.SeccInicial.Nome));
        forcar("SeccFinal_Nome", Variant(it.SeccFinal.Nome));
        forcar("Quantidade", Variant(quantidade));
        // The fare is the unit value; OnCalcFields multiplies it by the quantity for the Total.
        forcar("Valor", Variant(it.Tarifa));
        // An itinerary created here is marked partial, which gives it the CorParcial colour in the
        // grid.
        forcar("Parcial", Variant(1));
        // Saving triggers the BeforeUpdate handler, whose balance check may refuse the row by
        // throwing.
        dsItinerario->Post();
    } catch (...) {
        // Discards the half-made row and leaves the insert state, which would otherwise keep the
        // passenger page disabled; the exception then goes on so that the user sees the reason.
        dsItinerario->Cancel();
        throw;
    }
}

// Called from the BeforeUpdate of dsPassageiro for inserts and changes. It hands the old and new
// values to VerificarPassageiro and turns a refusal into an exception, which stops the write.
void TFPassagemRequisitadaPassageiro::verificarPassageiro()
{
    Field& quantidade = dsPassageiro->FieldByName(QStringLiteral("Quantidade"));
    // A new passenger has no earlier values, so its id and old quantity go as 0 and its old name
    // as an empty string.
    const bool novo = dsPassageiro->State() == TDataSetState::dsInsert;
    TPassageiroGravado p;
    p.Itinerario_Id = dsItinerario->FieldByName(QStringLiteral("Id")).AsInteger();
    p.Passageiro_Id = novo ? 0 : dsPassageiro->FieldByName(QStringLiteral("Id")).AsInteger();
    p.NomeAnterior = novo ? QString() : dsPassageiro->OldValue(QStringLiteral("NomePassageiro")).toString();
    p.Nome = dsPassageiro->FieldByName(QStringLiteral("NomePassageiro")).AsString();
    // Old and new quantities travel together so that the check can tell a change from a new entry:
    // raising 3 to 5 passes 3 and 5, while a new passenger with 5 passes 0 and 5.
    p.QuantidadeAnterior = novo ? 0 : dsPassageiro->OldValue(QStringLiteral("Quantidade")).toInt();
    p.Quantidade = quantidade.AsInteger();
    const TVerificacaoPassageiro v = VerificarPassageiro(*dsPassageiro->Connection(), p);
    if (v.Recusa == TRecusaPassageiro::Nenhuma)
        return;
    // The field's display label is handed over so that the message can name the column as the grid
    // does.
    const QString mensagem = MensagemRecusaPassageiro(v, quantidade.DisplayLabel());
    // These two refusals concern the quantity, so the error is raised on that field; the others
    // are raised without a field.
    if (v.Recusa == TRecusaPassageiro::QuantidadeInvalida || v.Recusa == TRecusaPassageiro::SaldoInsuficiente)
        RaiseFieldError(&quantidade, mensagem);
    RaiseError(mensagem);
}

// Closes the open screen before creating the next, so a contract loaded earlier does not carry
// over.
TFPassagemRequisitadaPassageiro* AbrirPassagemRequisitadaPassageiro()
{
    // A new screen each time, with no contract loaded: the one open goes.
    CloseForms<TFPassagemRequisitadaPassageiro>();
    auto* f = CreateForm<TFPassagemRequisitadaPassageiro>(nullptr);
    f->show();
    BringFormToFront(f);
    return f;
}
