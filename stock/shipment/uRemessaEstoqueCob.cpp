/*
 * Maintains shipments of stock to a collector, with a header, the trips on which the forms will be
 * used, the items and the receipt. TFBaseRemessa provides the common pages and commands, and this
 * class adds the collector and the trips. The constructor builds pages and datasets, then
 * FormCreate links datasets to pages and calls Preparar, which describes the fields, attaches the
 * handlers and opens the header last. A trip is entered as line, date, time and direction; each
 * change leads to ResolverViagem, and a row without a resolved Viagem_Id cannot be posted.
 */
#include "uRemessaEstoqueCob.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "RemessaEstoqueCob.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaItensRemessa.h"
#include "uLocalizarViagemDlg.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace remessaCob {

constexpr int kGuia = 107;
// Marks the id columns that are written on insert and on update and kept in the history. Several
// also carry ffReadOnly and ffHide: the user cannot touch them, but they are still what gets
// stored.
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

} // namespace remessaCob

TFRemessaEstoqueCob::TFRemessaEstoqueCob(QWidget* AOwner)
    : TFBaseRemessa({.Tabela = "RemessaEstoqueCob",
                     .Guia = remessaCob::kGuia,
                     .ParametroGuia = "RemessaEstoqueCob_Id",
                     .TituloEstorno = "Estornar remessa para cobrador",
                     .VerificarContrato = true},
                    AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueCob"));
    setWindowTitle(QStringLiteral("Remessa de estoque para cobrador"));
    // Search button of the collector. Id, code and name are filled together so they cannot
    // disagree, and only active employees are offered, the same condition that Preparar applies to
    // a typed code.
    const auto cobrador = [this](QObject*) {
        TFuncionario f;
        if (GetBusca().Funcionario(f, false, QStringLiteral("PessoaFuncionario.Ativo")))
            PreencherDaBusca(*dsMestre, {{"Cobrador_Id", Variant(f.Id)},
                                         {"Cobrador_Codigo", Variant(f.Codigo)},
                                         {"Cobrador_Nome", Variant(f.NomeUsual)}});
    };
    // clang-format off
    std::vector<TKyLayoutRow> linhas = LinhasSituacao();
    // The two flags given to BuscaSecao for origin and destination match those given to
    // SecaoSetText in Preparar. Change them together, or the search and the typed code will accept
    // different sections.
    linhas.insert(linhas.end(), {
        {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem",
         .Width = 8, .OnButtonClick = BuscaSecao("Origem", true, true), .StrZero = 4},
        LinhaLeitura({.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Nome da origem",
                      .Beside = true}),
        {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo",
         .Caption = "Destino (acerto)", .Width = 8, .OnButtonClick = BuscaSecao("Destino", true, false), .StrZero = 4},
        LinhaLeitura({.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Nome do destino",
                      .Beside = true}),
        {.Kind = ckComboEdit, .Name = "edtCobrador_Codigo", .Field = "Cobrador_Codigo", .Caption = "Cobrador",
         .Width = 8, .OnButtonClick = cobrador},
        LinhaLeitura({.Name = "edtCobrador_Nome", .Field = "Cobrador_Nome", .Caption = "Nome do cobrador",
                      .Beside = true}),
        GrupoEstorno(),
    });
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa para cobrador.",
                        .Rows = linhas});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        TRemessaEstoqueCob r;
        // Positions the screen by filter: a shipment with id 42 becomes "RemessaEstoqueCob.Id =
        // 42". A cancelled search keeps the current one.
        if (GetBusca().RemessaEstoqueCob(r))
            Filtrar(dsMestre, QStringLiteral("RemessaEstoqueCob.Id = ") + QString::number(r.Id));
    };

    AdicionarComandos("mniConsRemessa", "ExibirConsRemessaEstoqueCob", "mniConsRemessaEstoqueCob");
    mniConsDadosAntigos =
        AdicionarComandoMenu("mniConsDadosAntigos", "Dados antigos", [this] { mniConsDadosAntigosClick(); });
    AdicionarImprimir("&Imprimir", QKeySequence(QStringLiteral("Ctrl+P")));

    // The trips are a detail of the header, linked through RemessaEstoqueCob_Id. The dataset has
    // to exist before its page is built on dtsViagem.
    dsViagem = CriarDetalhe("Viagem", dtsViagem, QStringLiteral("RemessaEstoqueCob_Id"));
    // The navigator offers no insert button; a new trip starts from the "Nova" button added below,
    // which goes through the trip search.
    pagViagem = MontarPagina(this, {.Name = "pagViagem",
                                    .Title = "Viagens",
                                    .Subtitle = "Informe as viagens nas quais os impressos serão utilizados.",
                                    .Source = dtsViagem,
                                    .Rows = {{.Kind = ckNavigator,
                                              .Name = "navViagem",
                                              .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                              .Into = &navViagem},
                                             {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem}}});
    navViagemNova = BotaoNavegador(navViagem, {.Name = "navViagemNova",
                                               .Caption = "Nova",
                                               .Icon = QStyle::SP_FileDialogNewFolder,
                                               .Hint = "Incluir uma viagem",
                                               .OnClick = [this] { BuscarViagem(true); }});
    // Serves both columns with an ellipsis button. On the departure time it searches for a whole
    // trip to put in the current row; on the line code it searches for the line alone.
    grdViagem->OnEditButtonClick = [this](TDBGrid&) {
        if (BuscaNaColuna(*grdViagem, "Viagem_HoraSaida")) {
            BuscarViagem(false);
            return;
        }
        TLinha l;
        if (!BuscaNaColuna(*grdViagem, "Linha_Codigo") || !GetBusca().Linha(l, false))
            return;
        // The row must be in edit state before the field changes. The code is then set as text,
        // the way a typed one arrives, so that it goes through linhaSetText and the trip is
        // resolved again.
        dsViagem->EnsureEditing();
        dsViagem->FieldByName("Linha_Codigo").setText(l.Codigo);
    };

    MontarPaginaItens("Itens que compõem a remessa de estoque para cobrador.", true);
    MontarPaginaRecebimento("Dados do recebimento da remessa.", true);
}

// The base runs first because FPageLinks is used right after it. Both detail pages get the same
// three actions, and Preparar comes last since it ends by opening the header.
void TFRemessaEstoqueCob::FormCreate()
{
    TFBaseRemessa::FormCreate();
    FPageLinks->Add(pagViagem, {dsViagem}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes header and trips, then attaches the guards, and opens the header only when everything
// is in place. The trips are not opened here: their page link does that.
void TFRemessaEstoqueCob::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    // Handles a typed collector code and fills the same three fields as the search button. The
    // collector is optional, as his code has no ffRequired flag and his tables are LEFT JOINs.
    const auto cobrador = [this](Field&, const QString& texto) {
        GetEvento().FuncionarioSetText(*dsMestre, QStringLiteral("Cobrador_Id"), QStringLiteral("Cobrador_Codigo"),
                                       QStringLiteral("Cobrador_Nome"), QStringLiteral("Cobrador_Nome"), texto,
                                       QStringLiteral("PessoaFuncionario.Ativo"));
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Codes and names come from the joined tables for display, while the Id fields hold what
    // RemessaEstoqueCob stores. The starting filter, Id IS NULL, matches no saved shipment, so the
    // screen opens empty until a search or an opening id replaces it.
    dsMestre->Metadata().Describe(
        {.TableName = "RemessaEstoqueCob",
         .Joins = "JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem"
                  " JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino"
                  " LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador"
                  " LEFT JOIN PessoaFuncionario AS FuncionarioCobrador"
                  " ON FuncionarioCobrador.Pessoa_Id = RemessaEstoqueCob.Pessoa_Id_Cobrador"
                  " LEFT JOIN EstornoRemessaEstoqueCob AS Estorno ON Estorno.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id"
                  " LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueCob.Usuario_Id_Recebimento",
         .Filter = "RemessaEstoqueCob.Id IS NULL", .Order = "RemessaEstoqueCob.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueCob.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Origem_Id", .Origin = "RemessaEstoqueCob.Seccionamento_Id_Origem", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Origem", .Flags = ffRequired, .OnSetText = SecaoSetText("Origem", true, true)},
            {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome da origem", .Flags = ffReadOnly},
            {.FieldName = "Destino_Id", .Origin = "RemessaEstoqueCob.Seccionamento_Id_Destino", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Destino", .Flags = ffRequired, .OnSetText = SecaoSetText("Destino", true, false)},
            {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
            {.FieldName = "Cobrador_Id", .Origin = "RemessaEstoqueCob.Pessoa_Id_Cobrador", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Cobrador_Codigo", .Origin = "FuncionarioCobrador.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Cobrador", .Flags = 0, .OnSetText = cobrador},
            {.FieldName = "Cobrador_Nome", .Origin = "Cobrador.NomeUsual", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do cobrador", .Flags = ffReadOnly},
        });
    AdicionarCamposSituacao();
    AdicionarCamposEstorno();
    // The sector filter is applied to the origin section, not to the destination, and is kept
    // apart from the filter that picks a shipment.
    dsMestre->Metadata().setConstFilter(DM->FiltroSetor(QStringLiteral("Origem.Id")));

    // Builds a handler that first lets the given TEvento method convert the text and then resolves
    // the trip. If the text is refused with an error, the trip is not resolved from it.
    const auto resolver = [this](void (TEvento::*tratar)(Field&, const QString&)) {
        return [this, tratar](Field& f, const QString& texto) {
            (GetEvento().*tratar)(f, texto);
            ResolverViagem();
        };
    };
    // Of the trip's data only Viagem_Id is stored. Line, date, time and direction are read through
    // the joins and serve as the key by which the user finds the trip. RemessaEstoqueCob_Id is
    // written on insert but lacks ffModify, so a trip does not move to another shipment.
    dsViagem->Metadata().Describe(
        {.TableName = "RemessaEstoqueCobViagem",
         .Joins = "LEFT JOIN Viagem ON Viagem.Id = RemessaEstoqueCobViagem.Viagem_Id"
                  " LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                  " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id",
         .Order = "Viagem.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueCobViagem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "RemessaEstoqueCob_Id", .Origin = "RemessaEstoqueCobViagem.RemessaEstoqueCob_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Viagem_Id", .Origin = "RemessaEstoqueCobViagem.Viagem_Id", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { linhaSetText(texto); }},
            {.FieldName = "Viagem_DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate,
             .DisplayLabel = "Data saída", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = resolver(&TEvento::DataSetText)},
            {.FieldName = "Viagem_HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 8, .Flags = ffRequired, .OnGetText = hora,
             .OnSetText = resolver(&TEvento::HoraSetText)},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field& f, const QString& texto) {
                 // The direction is limited to the two texts "Ida" and "Volta", and as part of the
                 // trip's key it also triggers a new resolution.
                 GetEvento().EnumSetText(f, texto, {QStringLiteral("Ida"), QStringLiteral("Volta")});
                 ResolverViagem();
             }},
            {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(Viagem.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        });

    // clang-format on
    dsViagem->AfterOpen = [this](DataSet&) {
        // Set after each opening, for the two columns that OnEditButtonClick knows how to serve.
        grdViagem->SetButtonStyle(QStringLiteral("Linha_Codigo"), cbsEllipsis);
        grdViagem->SetButtonStyle(QStringLiteral("Viagem_HoraSaida"), cbsEllipsis);
    };
    PrepararItens({});
    LigarGuardas({dsViagem, dsItem});
    FEventos.Ligar(dsViagem->BeforePost, [this](DataSet&) {
        // Viagem_Id is hidden, so the error is placed on Linha_Codigo, where the user can act.
        // Without this stop a row could be saved with line, date and time on screen but no trip
        // behind them.
        if (dsViagem->FieldByName("Viagem_Id").IsNull())
            RaiseFieldError(&dsViagem->FieldByName("Linha_Codigo"),
                            QStringLiteral("Viagem não cadastrada ou indisponível."));
    });
    // Stays last, so that the first opening already finds the fields, filters and handlers.
    dsMestre->Open();
}

// Checks a typed line code before it reaches the row. Surrounding blanks are dropped, and every
// accepted outcome, clearing included, ends in ResolverViagem so that the trip follows the new
// line.
void TFRemessaEstoqueCob::linhaSetText(const QString& Texto)
{
    Field& linha = dsViagem->FieldByName("Linha_Codigo");
    const QString t = Texto.trimmed();
    // Clearing the line is allowed while editing; the trip is resolved again so the old one does
    // not stay behind unnoticed.
    if (t.isEmpty()) {
        linha.Clear();
        ResolverViagem();
        return;
    }
    const QString codigo = StrZero(t, 5);
    // A null scalar means no such line. The error is raised before the field is changed, so the
    // row keeps its former line.
    if (KyScalar(*dsViagem->Connection(), QStringLiteral("SELECT 1 FROM Linha WHERE Codigo = :Codigo LIMIT 1"),
                 {{"Codigo", codigo}})
            .isNull())
        RaiseErrorFmt(QStringLiteral("Linha não cadastrada ou indisponível: %s"), {codigo});
    // Writes the value directly, as this method is itself the handler for text set in the field.
    dsViagem->ForceValue(QStringLiteral("Linha_Codigo"), Variant(codigo));
    ResolverViagem();
}

// The single place that names the date and time fields for the shared resolver, called after any
// change to the trip's key.
void TFRemessaEstoqueCob::ResolverViagem()
{
    ResolverViagemHorario(*dsViagem, "Viagem_DataSaida", "Viagem_HoraSaida", true);
}

// Adds a trip when Nova is true, otherwise changes the current one. The search result is copied
// into the row as line, date, time and direction, and the trip is then resolved from them.
void TFRemessaEstoqueCob::BuscarViagem(bool Nova)
{
    TViagem viagem;
    // When changing a trip, the search starts from the row's line, direction and date. The time is
    // not passed on, so it does not narrow the search to the departure already chosen.
    if (!Nova && dsViagem->Active() && !dsViagem->IsEmpty()) {
        viagem.Linha.Codigo = dsViagem->FieldByName("Linha_Codigo").AsString();
        viagem.Horario_Sentido = dsViagem->FieldByName("Horario_Sentido").AsString();
        viagem.DataSaida = dsViagem->FieldByName("Viagem_DataSaida").AsDateTime();
    }
    // A cancelled search returns before the dataset is touched, so no blank row is left behind.
    if (!LocalizarViagem(viagem, QStringLiteral("View_Viagem.Viagem_Intermediaria")))
        return;
    if (!dsViagem->Active())
        dsViagem->Open();
    // With no trip yet there is nothing to edit, so a row is appended even when Nova is false.
    if (Nova || dsViagem->IsEmpty())
        dsViagem->Append();
    else
        dsViagem->EnsureEditing();
    TKyZDataSet& v = *dsViagem;
    v.ForceValue(QStringLiteral("Linha_Codigo"), Variant(viagem.Linha.Codigo));
    // Only the date part goes to the date field and only the time part to the time field: a
    // departure on the 10th at 14:30 is split into the 10th and 14:30.
    v.ForceValue(QStringLiteral("Viagem_DataSaida"), Variant(viagem.DataSaida.datePart()));
    v.ForceValue(QStringLiteral("Viagem_HoraSaida"), Variant(viagem.HoraSaida.timePart()));
    v.ForceValue(QStringLiteral("Horario_Sentido"), Variant(viagem.Horario_Sentido));
    // The four values are forced in first and the trip is resolved once, instead of after each one
    // with the row half filled.
    ResolverViagem();
}

// Shows trip details held in columns of the shipment itself, which this screen otherwise does not
// display. It only reads.
void TFRemessaEstoqueCob::mniConsDadosAntigosClick()
{
    const int id = RemessaAtual();
    // RemessaAtual gives 0 when no shipment is current, and there is then nothing to look up.
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    // All the joins are LEFT JOINs, so the shipment still returns its row when it has no line or
    // trip sections in these columns.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT CONCAT(OrigemViagem.Codigo, ' - ', OrigemViagem.Nome) AS OrigemViagem,
               CONCAT(DestinoViagem.Codigo, ' - ', DestinoViagem.Nome) AS DestinoViagem,
               CONCAT(Linha.Codigo, ' - ', OrigemLinha.Nome, ' x ', DestinoLinha.Nome) AS Linha,
               RemessaEstoqueCob.DataSaida, RemessaEstoqueCob.HoraSaida, RemessaEstoqueCob.Sentido
          FROM RemessaEstoqueCob
          LEFT JOIN Seccionamento AS OrigemViagem ON OrigemViagem.Id = RemessaEstoqueCob.Seccionamento_Id_OrigemViagem
          LEFT JOIN Seccionamento AS DestinoViagem
            ON DestinoViagem.Id = RemessaEstoqueCob.Seccionamento_Id_DestinoViagem
          LEFT JOIN Linha ON Linha.Id = RemessaEstoqueCob.Linha_Id
          LEFT JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
         WHERE RemessaEstoqueCob.Id = :Id)"),
                               {{"Id", id}});
    // In this format nn stands for the minutes, so 14:05:00 appears as 14:05.
    q->FieldByName("HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    // The first text of each entry has to equal a column alias of the query above; the second is
    // the caption and the number the width.
    MostrarDetalhesRemessa(*q,
                           {{"OrigemViagem", "Origem da viagem", 40},
                            {"DestinoViagem", "Destino da viagem", 40},
                            {"Linha", "Linha", 50},
                            {"DataSaida", "Data da saída", 10},
                            {"HoraSaida", "Hora da saída", 5},
                            {"Sentido", "Sentido", 5}},
                           500, 300, QStringLiteral("Dados antigos"),
                           QStringLiteral("Dados antigos da remessa de estoque para cobrador."));
}

// The operations object works on the header's own connection. The caller owns it.
std::unique_ptr<TBaseOperacoesRemessa> TFRemessaEstoqueCob::Operacoes()
{
    return std::make_unique<TOperacoesRemessaCob>(*dsMestre->Connection());
}

// Gives one row for each range received, not for each item sent: an item received in two pieces
// appears twice with the same product. The shipment is reached through the item, as the receipt
// rows hold only the item's id.
QString TFRemessaEstoqueCob::SqlRecItem() const
{
    return QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, RemessaEstoqueCobItemRec.NumeroInicial,
               RemessaEstoqueCobItemRec.NumeroFinal
          FROM RemessaEstoqueCobItemRec
          JOIN RemessaEstoqueCobItem ON RemessaEstoqueCobItem.Id = RemessaEstoqueCobItemRec.RemessaEstoqueCobItem_Id
          JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id
         WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :Remessa_Id
         ORDER BY RemessaEstoqueCobItemRec.Id)");
}

// These names must match the columns selected in SqlRecItem.
std::vector<TFBaseRemessa::TRotulo> TFRemessaEstoqueCob::RotulosRecItem() const
{
    return {{"Codigo", "Código", 10},
            {"Descricao", "Descrição", 60},
            {"NumeroInicial", "Nº inicial", 10},
            {"NumeroFinal", "Nº final", 10}};
}

void TFRemessaEstoqueCob::ClassDetalhesRemessaEstoqueCob(int RemessaEstoqueCob_Id, const QString& Titulo,
                                                         const QString& SubTitulo)
{
    // Colunas adds the two sections and the collector; the remaining names in Rotulos, such as
    // DataRemessa, have to come from the query that MostrarDetalhesRemessa builds around them. The
    // collector stays NULL when no employee record is found for him, and the LEFT JOINs keep the
    // shipment in the result even if a section is not found.
    MostrarDetalhesRemessa(
        {.Tabela = "RemessaEstoqueCob",
         .Colunas = "CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,"
                    " CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS SeccDestino,"
                    " IF(FuncionarioCobrador.Pessoa_Id IS NULL, NULL,"
                    " CONCAT(FuncionarioCobrador.Codigo, ' - ', Cobrador.NomeUsual)) AS Cobrador",
         .Juncoes = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem"
                    " LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino"
                    " LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador"
                    " LEFT JOIN PessoaFuncionario AS FuncionarioCobrador"
                    " ON FuncionarioCobrador.Pessoa_Id = RemessaEstoqueCob.Pessoa_Id_Cobrador",
         .Rotulos = {{"Id", "Id", 8},
                     {"DataRemessa", "Data remessa", 10},
                     {"HoraRemessa", "Hora remessa", 8},
                     {"SeccOrigem", "Secc. origem", 40},
                     {"SeccDestino", "Secc. destino", 40},
                     {"Cobrador", "Cobrador", 50},
                     {"UsuarioRemessa", "Usuário remessa", 30},
                     {"DataRecebimento", "Data rec.", 10},
                     {"HoraRecebimento", "Hora rec.", 8},
                     {"UsuarioRecebimento", "Usuário rec.", 30}},
         .Largura = 450,
         .Altura = 380},
        RemessaEstoqueCob_Id, Titulo, SubTitulo);
}

TFRemessaEstoqueCob* AbrirRemessaEstoqueCob(int RemessaEstoqueCob_Id)
{
    // Zero or a negative id opens the screen without choosing a shipment; an id such as 42 is
    // passed as a filter on the key.
    if (RemessaEstoqueCob_Id <= 0)
        return ShowForm<TFRemessaEstoqueCob>(nullptr);
    return TFBaseAssDB::ClassExibir<TFRemessaEstoqueCob>(QStringLiteral("RemessaEstoqueCob.Id = ")
                                                         + QString::number(RemessaEstoqueCob_Id));
}
