/*
 * Drives the window where pouch shipments are registered, joining a page of header controls to the
 * master dataset and a grid to the item dataset. The constructor builds the controls, then
 * FormCreate calls Preparar, which describes both datasets, hooks their events and opens the
 * master last. A trip reaches the record by two paths: typing line, date, time or direction runs
 * field setters that end in ResolverViagem, while the search button runs BuscarViagem and copies
 * in the chosen trip. Both aim at Viagem_Id, the trip column stored with the shipment.
 * AplicarTipoEnvio keeps the trip controls in step with the kind of sending, and the base class
 * gets its business operations through Operacoes.
 */
#include "uRemessaMalote.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "RemessaMalote.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLocalizarViagemDlg.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace remessaMalote {

constexpr int kGuia = 125;
// Marks the columns that belong to the shipment's or the item's own table and are written on
// insert and on update. Fields taken from joined tables, such as Origem.Codigo, go without it, so
// that they are shown or typed but not written back.
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;
// An SQL condition shared by the product search and by the lookup of a typed code, so both accept
// the same products. It names the table in full, so it fits only queries where Produto appears
// under that name.
const QString SFiltroMalote = QStringLiteral("Produto.Tipo = 'Malote'");

// The comparison ignores case but not the accent: "ônibus" counts as by bus, "Onibus" does not.
// Empty text or another kind, such as "Correios", gives false.
bool porOnibus(const QString& TipoEnvio)
{
    return TipoEnvio.compare(QStringLiteral("Ônibus"), Qt::CaseInsensitive) == 0;
}

} // namespace remessaMalote

// The .Field names given to the controls must match the FieldName entries that Preparar describes
// later; the two lists are tied by text alone, so a renaming has to be made in both.
TFRemessaMalote::TFRemessaMalote(QWidget* AOwner)
    : TFBaseRemessa({.Tabela = "RemessaMalote",
                     .Guia = remessaMalote::kGuia,
                     .ParametroGuia = "RemessaMalote_Id",
                     .TituloEstorno = "Estornar remessa de malote"},
                    AOwner)
{
    setObjectName(QStringLiteral("FRemessaMalote"));
    setWindowTitle(QStringLiteral("Remessas de malote"));
    // A cancelled search leaves the record as it was. Only the code is set here; the field's own
    // setter in Preparar then looks it up and fills Produto_Id and the description.
    const auto produto = [this](QObject*) {
        TProduto p;
        if (!GetBusca().Produto(p, remessaMalote::SFiltroMalote))
            return;
        dsMestre->EnsureEditing();
        dsMestre->FieldByName("Produto_Codigo").setText(p.Codigo);
    };
    const auto linha = [this](QObject*) {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return;
        dsMestre->EnsureEditing();
        dsMestre->FieldByName("Linha_Codigo").setText(l.Codigo);
        // Direction is the next thing needed: BuscarViagem refuses to search until both the line
        // and the direction are filled.
        cbxHorario_Sentido->setFocus();
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa de malote",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            {.Kind = ckComboBox, .Name = "cbxTipoEnvio", .Field = "TipoEnvio", .Caption = "Tipo de envio", .Width = 12,
             .Beside = true, .Items = {"Ônibus", "Correios"}, .Style = csDropDownList},
            LinhaLeitura({.Name = "edtDataRemessa", .Field = "DataRemessa", .Caption = "Data", .Width = 11,
                          .Beside = true}),
            LinhaLeitura({.Name = "edtHoraRemessa", .Field = "HoraRemessa", .Caption = "Hora", .Width = 9,
                          .Beside = true}),
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                          .Beside = true}),
            LinhaLeitura({.Name = "edtDataRecebimento", .Field = "DataRecebimento", .Caption = "Data rec.",
                          .Width = 11, .Beside = true}),
            LinhaLeitura({.Name = "edtHoraRecebimento", .Field = "HoraRecebimento", .Caption = "Hora rec.", .Width = 9,
                          .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem",
             .Width = 8, .OnButtonClick = BuscaSecao("Origem", false, true), .StrZero = 4},
            LinhaLeitura({.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Nome da origem",
                          .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo", .Caption = "Destino",
             .Width = 8, .OnButtonClick = BuscaSecao("Destino", false, false), .StrZero = 4},
            LinhaLeitura({.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Nome do destino",
                          .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtProduto_Codigo", .Field = "Produto_Codigo", .Caption = "Produto",
             .Width = 10, .OnButtonClick = produto, .CharCase = ecUpperCase},
            LinhaLeitura({.Name = "edtProduto_Descricao", .Field = "Produto_Descricao", .Caption = "Descrição",
                          .Beside = true}),
            {.Kind = ckEdit, .Name = "edtNumeroMalote", .Field = "NumeroMalote", .Caption = "Número do malote",
             .Width = 12, .Beside = true},
            {.Kind = ckEdit, .Name = "edtObs", .Field = "Obs", .Caption = "Observação"},
            {.Kind = ckGroup, .Name = "grpViagem", .Caption = " Viagem ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Field = "Linha_Codigo", .Caption = "Linha",
                 .Width = 8, .OnButtonClick = linha, .StrZero = 5, .Into = &edtLinha_Codigo},
                {.Kind = ckEdit, .Name = "edtDataSaida", .Field = "DataSaida", .Caption = "Data de saída", .Width = 11,
                 .Beside = true, .Into = &edtDataSaida},
                {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Field = "Horario_Sentido", .Caption = "Sentido",
                 .Width = 8, .Beside = true, .Items = {"Ida", "Volta"}, .Style = csDropDownList,
                 .Into = &cbxHorario_Sentido},
                {.Kind = ckComboEdit, .Name = "edtHoraSaida", .Field = "HoraSaida", .Caption = "Hora saída",
                 .Width = 8, .OnButtonClick = [this](QObject*) { BuscarViagem(); }, .Beside = true,
                 .Into = &edtHoraSaida},
                LinhaLeitura({.Name = "edtViagem_Descricao", .Field = "Viagem_Descricao", .Caption = "Descrição"}),
            }},
            GrupoEstorno(),
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        TRemessaMalote r;
        if (!GetBusca().RemessaMalote(r))
            return;
        // Narrows the master to the one shipment found, by key: an Id of 12 gives the condition
        // "RemessaMalote.Id = 12". Until a filter like this is set, the form shows no stored
        // shipment, because of the filter it opens with.
        Filtrar(dsMestre, QStringLiteral("RemessaMalote.Id = ") + QString::number(r.Id));
        AplicarTipoEnvio();
    };

    AdicionarComandos();
    AdicionarImprimir("Imprimir", QKeySequence(QStringLiteral("Ctrl+P")));
    // QMenu inserts the new separator before the action given, so it lands ahead of mniSepAjuda
    // and not after it.
    popMestre->insertSeparator(mniSepAjuda);

    // The page is kept in pagItem because FormCreate links it to the item dataset. The total has
    // no .Field: it is bound to no column, and its text changes only when AtualizarQtdTotal writes
    // it.
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Itens que compõem a remessa de malote",
                                  .Source = dtsItem,
                                  .Rows = {{.Kind = ckNavigator,
                                            .Name = "navItem",
                                            .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                            .Into = &navItem},
                                           {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
                                           {.Name = "edtQtdTotal",
                                            .Caption = "Quantidade total",
                                            .Width = 12,
                                            .ReadOnly = true,
                                            .TabStop = false,
                                            .Into = &edtQtdTotal}}});
    // The column is tested first, so the packaging search opens only from Embalagem_Id; a button
    // pressed in another column ends here. Cancelling the search also leaves the item untouched.
    grdItem->OnEditButtonClick = [this](TDBGrid&) {
        TEmbalagem e;
        if (!BuscaNaColuna(*grdItem, "Embalagem_Id") || !GetBusca().Embalagem(e, false))
            return;
        dsItem->EnsureEditing();
        dsItem->FieldByName("Embalagem_Id").setText(QString::number(e.Id));
    };
    MontarPaginaRecebimento("Dados do recebimento do malote", false);
}

void TFRemessaMalote::FormCreate()
{
    TFBaseRemessa::FormCreate();
    // Ties the item dataset to its page for opening, closing and posting. This is registered
    // before Preparar opens the master, so the link is already in place when the first data
    // arrives.
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFRemessaMalote::Preparar()
{
    // Names TFBaseAssDBMap explicitly, so a Preparar override in a class between it and this one
    // would not run from here.
    TFBaseAssDBMap::Preparar();
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    // Turns a typed product code into three values: id, code and description. Blank text clears
    // all three together, so that no id is left behind without its code. An unknown code raises
    // before anything is written, and the previous product stays in the record.
    const auto produto = [this](Field&, const QString& texto) {
        const QString codigo = texto.trimmed();
        TKyZDataSet& m = *dsMestre;
        if (codigo.isEmpty()) {
            for (const char* c : {"Produto_Id", "Produto_Codigo", "Produto_Descricao"})
                m.ForceValue(QLatin1String(c), Variant::null());
            return;
        }
        // The malote condition is part of the lookup, so a code that exists for another type of
        // product is refused as not registered. Should several products share a code, the one with
        // the lowest Id is taken.
        const auto q = KyOpenQuery(*m.Connection(),
                                   QStringLiteral(R"(
            SELECT Id, Codigo, Descricao FROM Produto WHERE Codigo = :Codigo AND )")
                                       + remessaMalote::SFiltroMalote + QStringLiteral(" ORDER BY Id LIMIT 1"),
                                   {{"Codigo", codigo}});
        if (q->IsEmpty())
            RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
        // ForceValue writes without going through OnSetText; otherwise setting Produto_Codigo here
        // would call this same setter again. The code stored is the one read from the table, not
        // the text as typed.
        m.ForceValue(QStringLiteral("Produto_Id"), q->FieldByName("Id").Value());
        m.ForceValue(QStringLiteral("Produto_Codigo"), q->FieldByName("Codigo").Value());
        m.ForceValue(QStringLiteral("Produto_Descricao"), q->FieldByName("Descricao").Value());
    };
    // Builds a setter for a trip field: it stores the text, then looks for the trip again. The
    // argument is the TEvento method that parses the text, as for the date and the time; with
    // nullptr, as for Horario_Sentido, the text is stored as it is.
    const auto viagem = [this](void (TEvento::*tratar)(Field&, const QString&)) {
        return [this, tratar](Field& f, const QString& texto) {
            if (tratar)
                (GetEvento().*tratar)(f, texto);
            else
                f.setAsString(texto);
            ResolverViagem();
        };
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Origin and destination are inner joins, so a shipment lacking either would not be listed.
    // The others are LEFT JOINs, because a shipment by post has no trip and one that was not
    // reversed has no Estorno row. The filter asks for a null key, which matches no row, so the
    // form opens empty.
    dsMestre->Metadata().Describe(
        {.TableName = "RemessaMalote",
         .Joins = "JOIN Seccionamento AS Origem ON Origem.Id = RemessaMalote.Seccionamento_Id_Origem"
                  " JOIN Seccionamento AS Destino ON Destino.Id = RemessaMalote.Seccionamento_Id_Destino"
                  " LEFT JOIN EstornoRemessaMalote AS Estorno ON Estorno.RemessaMalote_Id = RemessaMalote.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id"
                  " LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaMalote.Usuario_Id_Recebimento"
                  " LEFT JOIN Viagem ON Viagem.Id = RemessaMalote.Viagem_Id"
                  " LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                  " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id"
                  " LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id"
                  " LEFT JOIN Produto ON Produto.Id = RemessaMalote.Produto_Id",
         .Filter = "RemessaMalote.Id IS NULL", .Order = "RemessaMalote.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaMalote.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "TipoEnvio", .Origin = "RemessaMalote.TipoEnvio", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Tipo de envio", .DefaultValue = "Ônibus", .Flags = remessaMalote::kGravado},
        });
    AdicionarCamposSituacao();
    // Origin, destination and product come in pairs: a hidden _Id that is stored, and a code from
    // the joined table that is typed and whose setter finds the _Id. The line, date, time and
    // direction likewise belong to the joined trip tables and carry no write flags; what is saved
    // of them is Viagem_Id alone, so a typed trip counts only once it has been resolved.
    dsMestre->Metadata().AddFields({
        {.FieldName = "Origem_Id", .Origin = "RemessaMalote.Seccionamento_Id_Origem", .DataType = ftInteger,
         .DisplayLabel = "Origem", .Flags = remessaMalote::kGravado | ffHide},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Origem", .Flags = ffRequired, .OnSetText = SecaoSetText("Origem", false, true)},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da origem", .Flags = ffReadOnly},
        {.FieldName = "Destino_Id", .Origin = "RemessaMalote.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = remessaMalote::kGravado | ffHide},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Destino", .Flags = ffRequired, .OnSetText = SecaoSetText("Destino", false, false)},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
        {.FieldName = "Produto_Id", .Origin = "RemessaMalote.Produto_Id", .DataType = ftInteger,
         .Flags = remessaMalote::kGravado | ffReadOnly | ffHide},
        {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Produto", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = produto},
        {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "NumeroMalote", .Origin = "RemessaMalote.NumeroMalote", .DataType = ftInteger,
         .DisplayLabel = "Número do malote", .Flags = remessaMalote::kGravado | ffRequired},
        {.FieldName = "Obs", .Origin = "RemessaMalote.Obs", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Observação", .Flags = remessaMalote::kGravado},
        {.FieldName = "Viagem_Id", .Origin = "RemessaMalote.Viagem_Id", .DataType = ftInteger,
         .DisplayLabel = "Viagem", .Flags = remessaMalote::kGravado | ffHide},
        {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Código da linha", .Flags = 0,
         .OnSetText = [this](Field& f, const QString& texto) {
             // A blank code clears the line. Any other is padded with zeros to five characters, so
             // 12 is looked up as 00012, and must exist in Linha; if not, the error is raised
             // before the field changes.
             const QString t = texto.trimmed();
             if (t.isEmpty())
                 f.Clear();
             else {
                 const QString codigo = StrZero(t, 5);
                 // The query returns 1 for a known line; with no row the scalar is null, and that
                 // is the test for an unknown code.
                 if (KyScalar(*dsMestre->Connection(),
                              QStringLiteral("SELECT 1 FROM Linha WHERE Codigo = :Codigo LIMIT 1"),
                              {{"Codigo", codigo}})
                         .isNull())
                     RaiseErrorFmt(QStringLiteral("Linha não cadastrada ou indisponível: %s"), {codigo});
                 f.setAsString(codigo);
             }
             // Runs after clearing as well as after setting, since either change can make the trip
             // found earlier no longer the right one.
             ResolverViagem();
         }},
        {.FieldName = "TipoVeiculo_Id", .Origin = "TipoVeiculo.Id", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Tipo de veículo", .Flags = ffReadOnly},
        {.FieldName = "DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate,
         .DisplayLabel = "Data da saída", .Flags = 0, .OnSetText = viagem(&TEvento::DataSetText)},
        {.FieldName = "HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime, .DisplayLabel = "Horário",
         .Flags = 0, .OnGetText = hora, .OnSetText = viagem(&TEvento::HoraSetText)},
        {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Sentido", .Flags = 0, .OnSetText = viagem(nullptr)},
        {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(Viagem.Id)", .DataType = ftString,
         .Size = 255, .DisplayLabel = "Descrição da viagem", .Flags = ffReadOnly},
    });
    AdicionarCamposEstorno();
    // The condition is built by DM on Origem.Id, so the shipments listed are restricted by where
    // they leave from, not by where they go. It relies on the alias Origem declared in the joins
    // above.
    dsMestre->Metadata().setConstFilter(DM->FiltroSetor(QStringLiteral("Origem.Id")));

    // RemessaMalote_Id is written on insert but not on update, so an item stays with the shipment
    // it was created for. The LEFT JOIN keeps an item in the grid even when its packaging is not
    // found.
    dsItem->Metadata().Describe(
        {.TableName = "RemessaMaloteItem",
         .Joins = "LEFT JOIN Embalagem ON Embalagem.Id = RemessaMaloteItem.Embalagem_Id",
         .Order = "RemessaMaloteItem.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaMaloteItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "RemessaMalote_Id", .Origin = "RemessaMaloteItem.RemessaMalote_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Embalagem_Id", .Origin = "RemessaMaloteItem.Embalagem_Id", .DataType = ftInteger,
             .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = remessaMalote::kGravado | ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 GetEvento().EmbalagemSetText(*dsItem, QStringLiteral("Embalagem_Id"),
                                              QStringLiteral("Embalagem_Descricao"), texto);
             }},
            {.FieldName = "Embalagem_Descricao", .Origin = "Embalagem.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 23, .Flags = ffReadOnly},
            {.FieldName = "NomeRemetente", .Origin = "RemessaMaloteItem.NomeRemetente", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Remetente", .DisplayWidth = 30,
             .Flags = remessaMalote::kGravado | ffRequired},
            {.FieldName = "NomeDestinatario", .Origin = "RemessaMaloteItem.NomeDestinatario", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Destinatário", .DisplayWidth = 30,
             .Flags = remessaMalote::kGravado | ffRequired},
            {.FieldName = "Numero", .Origin = "RemessaMaloteItem.Numero", .DataType = ftString, .Size = 50,
             .DisplayLabel = "Número", .DisplayWidth = 10, .Flags = ffInsert | ffModify},
            {.FieldName = "Quantidade", .Origin = "RemessaMaloteItem.Quantidade", .DataType = ftInteger,
             .DisplayLabel = "Quant.", .DisplayWidth = 6, .Flags = remessaMalote::kGravado | ffRequired},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) {
        // The ellipsis button is what triggers the grid's OnEditButtonClick set in the
        // constructor. The total is recomputed here too, because opening the dataset may have
        // brought in another shipment's items.
        grdItem->SetButtonStyle(QStringLiteral("Embalagem_Id"), cbsEllipsis);
        AtualizarQtdTotal();
    };
    // The total is summed in the database, so it is read after the post or the delete has gone
    // through; asked for earlier, it would still give the old quantity.
    FEventos.Ligar(dsItem->AfterPost, [this](DataSet&) { AtualizarQtdTotal(); });
    FEventos.Ligar(dsItem->AfterDelete, [this](DataSet&) { AtualizarQtdTotal(); });

    // A confirmed shipment refuses every change, an added item as much as an edited one.
    LigarGuardas({dsItem});
    // The kind of sending is applied first, so that Viagem_Id is required or not according to the
    // value being saved. A null trip is passed to the check as 0. If the check reports a failure,
    // it names the field and the message, and the exception raised from this event stops the post.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) {
        AplicarTipoEnvio();
        const Field& viagem = dsMestre->FieldByName("Viagem_Id");
        if (const auto falha = TOperacoesRemessaMalote::VerificarCabecalho(
                dsMestre->FieldByName("TipoEnvio").AsString(), viagem.IsNull() ? 0 : viagem.AsInteger()))
            RaiseFieldError(&dsMestre->FieldByName(falha->Campo), falha->Mensagem);
    });
    // Moving to another record may change the kind of sending without anyone editing it, so the
    // controls are adjusted here too.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { AplicarTipoEnvio(); });
    FEventos.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field* f) {
        // The signal can come with a null field, which has to be tested before its name is read.
        // Of the edits to single fields, only one to TipoEnvio affects the trip controls.
        if (f && f->FieldName() == QLatin1String("TipoEnvio"))
            AplicarTipoEnvio();
    });
    // Opening comes last because the fields, the constant filter and the events must be in place
    // before the first records load.
    dsMestre->Open();
}

void TFRemessaMalote::AplicarTipoEnvio()
{
    // Active is tested before the field is read. A closed dataset counts as not by bus, which
    // leaves the trip controls locked.
    const bool onibus = dsMestre->Active() && remessaMalote::porOnibus(dsMestre->FieldByName("TipoEnvio").AsString());
    // The requirement is set in both directions, since the field object serves one record after
    // another: a bus shipment followed by one by post must not leave the trip required.
    dsMestre->FieldByName("Viagem_Id").setRequired(onibus);
    for (TKyDBEdit* e : std::initializer_list<TKyDBEdit*>{edtLinha_Codigo, edtDataSaida, edtHoraSaida}) {
        e->setReadOnly(!onibus);
        // NoFocus takes the locked controls out of both the Tab order and mouse focus, so by post
        // the keyboard passes over the trip group.
        e->setFocusPolicy(onibus ? Qt::StrongFocus : Qt::NoFocus);
    }
    cbxHorario_Sentido->setReadOnly(!onibus);
    cbxHorario_Sentido->setFocusPolicy(onibus ? Qt::StrongFocus : Qt::NoFocus);
    // Read-only stops typing, but the searches behind these buttons write to the record from code,
    // so the buttons are hidden as well.
    edtLinha_Codigo->setButtonVisible(onibus);
    edtHoraSaida->setButtonVisible(onibus);
}

void TFRemessaMalote::ResolverViagem()
{
    // This runs after each trip field typed, often while the others are still blank, so just the
    // NaoEncontrada result is told and any other passes in silence. It is a message and not an
    // exception, so the text typed stays in the field and can be corrected.
    if (ResolverViagemHorario(*dsMestre, "DataSaida", "HoraSaida", false) == TViagemResolvida::NaoEncontrada)
        InfoMsg(QStringLiteral("Viagem não cadastrada ou indisponível."));
}

void TFRemessaMalote::BuscarViagem()
{
    // Needs a line and a direction, the two criteria handed to the dialog; date and time are not
    // asked for, since they come from the trip chosen. Either one missing raises before the dialog
    // opens.
    TKyZDataSet& m = *dsMestre;
    const QString linha = m.FieldByName("Linha_Codigo").AsString();
    if (linha.isEmpty())
        RaiseErrorFmt(QStringLiteral("Linha não cadastrada ou indisponível: %s"), {linha});
    const QString sentido = m.FieldByName("Horario_Sentido").AsString();
    if (sentido.isEmpty())
        RaiseError(QStringLiteral("Sentido não foi informado."));
    // The same object carries the criteria in and the chosen trip out. If the dialog is cancelled,
    // the record is not even put into edit mode.
    TViagem v;
    v.Linha.Codigo = linha;
    v.Horario_Sentido = sentido;
    if (!LocalizarViagem(v, QString()))
        return;
    // The values are written with ForceValue, which bypasses the field setters. Through the
    // setters, each assignment would call ResolverViagem with a mix of old and new values, such as
    // the new line with the previous date.
    m.EnsureEditing();
    m.ForceValue(QStringLiteral("Linha_Codigo"), Variant(v.Linha.Codigo));
    // Each field keeps only its half of a date and time: a departure value of 3 May 14:30 gives 3
    // May here, and the time field below takes its 14:30 from HoraSaida.
    m.ForceValue(QStringLiteral("DataSaida"), Variant(v.DataSaida.datePart()));
    m.ForceValue(QStringLiteral("HoraSaida"), Variant(v.HoraSaida.timePart()));
    m.ForceValue(QStringLiteral("Horario_Sentido"), Variant(v.Horario_Sentido));
    m.ForceValue(QStringLiteral("Viagem_Descricao"), Variant(v.Descricao));
    m.ForceValue(QStringLiteral("Viagem_Id"), Variant(v.Id));
    // TipoVeiculo_Id is described as a string field, so the number is turned into text first.
    m.ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant(QString::number(v.TipoVeiculo.Id)));
}

void TFRemessaMalote::AtualizarQtdTotal()
{
    // With no current shipment the id is 0 and the total is 0 without a query. Otherwise the
    // database adds up the items already saved: quantities 5 and 7 give 12. SUM over no rows is
    // NULL, which COALESCE turns into 0.
    const int id = RemessaAtual();
    const long long total = id == 0 ? 0
                                    : KyScalar(*dsMestre->Connection(),
                                               QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM "
                                                              "RemessaMaloteItem WHERE RemessaMalote_Id = :Id"),
                                               {{"Id", id}})
                                          .toInt64();
    // The format groups thousands and keeps at least one digit, so an empty pouch shows 0 and not
    // a blank.
    edtQtdTotal->setText(FormatFloat(QStringLiteral("#,##0"), double(total)));
}

std::unique_ptr<TBaseOperacoesRemessa> TFRemessaMalote::Operacoes()
{
    // Each call creates a new object that belongs to the caller. It works on the master's
    // connection, the same one the form reads its data through.
    return std::make_unique<TOperacoesRemessaMalote>(*dsMestre->Connection());
}

void TFRemessaMalote::ClassDetalhesRemessaMalote(int RemessaMalote_Id, const QString& Titulo, const QString& SubTitulo)
{
    // Being static, this needs no open form, so other windows can show a shipment's details by its
    // id. The LEFT JOINs keep the shipment in the result even if a section is missing, unlike the
    // inner joins of the form's own query.
    MostrarDetalhesRemessa(
        {.Tabela = "RemessaMalote",
         .Colunas = SColunasSecoes,
         .Juncoes = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaMalote.Seccionamento_Id_Origem"
                    " LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaMalote.Seccionamento_Id_Destino",
         .Rotulos = {{"Id", "Id", 8},
                     {"DataRemessa", "Data remessa", 10},
                     {"HoraRemessa", "Hora remessa", 8},
                     {"SeccOrigem", "Secc. origem", 40},
                     {"SeccDestino", "Secc. destino", 40},
                     {"UsuarioRemessa", "Usuário remessa", 30},
                     {"DataRecebimento", "Data rec.", 10},
                     {"HoraRecebimento", "Hora rec.", 8},
                     {"UsuarioRecebimento", "Usuário rec.", 30}}},
        RemessaMalote_Id, Titulo, SubTitulo);
}

TFRemessaMalote* ExibirRemessaMalote()
{
    return ShowForm<TFRemessaMalote>(nullptr);
}
