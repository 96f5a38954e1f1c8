/*
 * Takes a stock write-off from entry to confirmation and reversal: a header with section, date and
 * remarks, and a detail list of products with number ranges. A derived form's FormCreate calls the
 * base one, may then change ItemPorIntervalo, and calls AbrirMotivo, which describes the fields
 * and opens the header for one reason. Handlers attached in Preparar guard edits and writes, while
 * the stock rules are run by a TOperacoesBaixa built on demand. The form turns its refusals into a
 * field error, a message or a list of tickets.
 */
#include "uBaseBaixaEstoque.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "RemessaEstoque.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uImpressoDlg.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uRegistros.h"

#include <QAction>
#include <QMenu>

namespace baseBaixaEstoque {

// Flags for the columns stored in the write-off's own tables. Fields that come from a join, such
// as the section's name, go without them.
constexpr TKyMetaFieldFlags kBaixaGravado = ffInsert | ffModify | ffHistory;

// The same right decides the date and time editors, the field flags, the check before posting and
// the option passed to the operations. Asking here keeps the four in agreement.
bool podeAlterarData()
{
    return DM->ActionList.Permitido("actAlterarDataBaixaEstoque");
}

} // namespace baseBaixaEstoque

using namespace baseBaixaEstoque;

// Builds only the layout and the commands. The fields are described later, in Preparar, because
// ItemPorIntervalo is not settled until FormCreate has run.
TFBaseBaixaEstoque::TFBaseBaixaEstoque(QWidget* AOwner, TMotivoBaixa Motivo) : TFBaseAssDBMap(AOwner), FMotivo(Motivo)
{
    setMinimumSize(760, 480);
    const bool data = podeAlterarData();
    const auto secao = [this](QObject*) {
        TSeccionamento s;
        // Destruction picks among depots, the other reasons among stock points. The last argument,
        // false or true, is the same one the matching typed-code lookup passes.
        const bool achou = FMotivo == TMotivoBaixa::Destruicao ? GetBusca().SeccionamentoDep(s, false)
                                                               : GetBusca().SeccionamentoEstoque(s, true);
        // Without a choice the header keeps the section it had.
        if (!achou)
            return;
        preencherSeccionamento(s);
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da baixa de estoque",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento", .Width = 8, .OnButtonClick = secao, .StrZero = 4},
            LinhaLeitura({.Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome",
                .Caption = "Nome do seccionamento", .Beside = true}),
            {.Kind = ckDatePicker, .Name = "edtDataBaixa", .Field = "DataBaixa", .Caption = "Data", .Width = 12,
             .ReadOnly = !data},
            {.Kind = ckEdit, .Name = "edtHoraBaixa", .Field = "HoraBaixa", .Caption = "Hora", .Width = 9,
             .Beside = true, .ReadOnly = !data},
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                .Beside = true}),
            {.Kind = ckMemo, .Name = "edtObs", .Field = "Obs", .Caption = "Observação", .Lines = 3},
            {.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
                LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data", .Width = 11}),
                LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo",
                    .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario", .Caption = "Usuário"}),
            }, .Into = &grpEstorno},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        // The search is limited to this screen's reason, so a write-off of another reason is not
        // offered. Choosing Id 42 then filters the header by BaixaEstoque.Id = 42.
        TBaixaEstoque b;
        if (GetBusca().BaixaEstoque(b, QStringLiteral("BaixaEstoque.Motivo = \"%1\"").arg(MotivoBaixaTexto(FMotivo))))
            Filtrar(dsMestre, QStringLiteral("BaixaEstoque.Id = ") + QString::number(b.Id));
    };

    popMestre->insertSeparator(mniSepAjuda);
    mniLocalizarBilhete =
        AdicionarComandoMenu("mniLocalizarBilhete", "Localizar bilhete", [this] { mniLocalizarBilheteClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniEstornar = AdicionarComandoMenu("mniEstornar", "Estornar", [this] { mniEstornarClick(); });

    // The items hang on the header through BaixaEstoque_Id. This comes before the page is built,
    // since the page takes dtsItem as its source.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("BaixaEstoque_Id"));
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Itens que compõem a baixa de estoque",
                                  .Source = dtsItem,
                                  .Rows = {{.Kind = ckNavigator,
                                            .Name = "navItem",
                                            .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                           {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    grdItem->OnEditButtonClick = [this](TDBGrid&) {
        TProduto p;
        // The column test is evaluated first: when it fails, the product search is not opened at
        // all.
        if (!BuscaNaColuna(*grdItem, "Produto_Codigo") || !GetBusca().Produto(p, QString()))
            return;
        dsItem->EnsureEditing();
        // Setting the text instead of the value goes through the field's OnSetText, so
        // produtoSetText loads the Id, the description and the other product columns as it does
        // for a typed code.
        dsItem->FieldByName("Produto_Codigo").setText(p.Codigo);
    };
}

void TFBaseBaixaEstoque::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // Preparar derives the label of the initial number and the flags of the final one from this. A
    // change made after AbrirMotivo would alter the check before posting but not the fields
    // already described.
    ItemPorIntervalo = true;
    // The header page only posts, because AbrirMotivo opens the header itself; the item page also
    // opens and closes its dataset.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
}

void TFBaseBaixaEstoque::AbrirMotivo()
{
    // Comes before the filter and the opening, since it is what describes the table and the
    // fields.
    Preparar();
    const QString motivo = QStringLiteral("BaixaEstoque.Motivo = \"%1\"").arg(MotivoBaixaTexto(FMotivo));
    const QString setor = DM->FiltroSetor(QStringLiteral("BaixaEstoque.Seccionamento_Id"));
    // With a sector condition S and a reason condition R the filter is "S AND R". An empty S
    // leaves R alone, because a condition starting with AND would not be valid SQL.
    dsMestre->Metadata().setConstFilter(setor.isEmpty() ? motivo : setor + QStringLiteral(" AND ") + motivo);
    dsMestre->Open();
}

void TFBaseBaixaEstoque::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // These small adapters fetch the shared formatter at each event, so the field descriptions
    // below can use them without keeping a reference to it.
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    const auto horaSet = [](Field& f, const QString& texto) { GetEvento().HoraSetText(f, texto); };
    // Without the right, the date and the hour are still stored columns but become read-only, so a
    // new write-off keeps the session's date and time given by the defaults.
    const TKyMetaFieldFlags dataHora = kBaixaGravado | (podeAlterarData() ? TKyMetaFieldFlags() : ffReadOnly);
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The starting filter asks for a null key, which no stored write-off has, so the screen opens
    // empty until a search. The LEFT JOINs keep write-offs that have no reversal, with the Estorno
    // fields null. Motivo has ffInsert without ffModify: the reason is set from FMotivo when the
    // record is created and is not rewritten by later edits.
    dsMestre->Metadata().Describe(
        {.TableName = "BaixaEstoque",
         .Joins = "JOIN Seccionamento ON Seccionamento.Id = BaixaEstoque.Seccionamento_Id"
                  " LEFT JOIN EstornoBaixaEstoque AS Estorno ON Estorno.BaixaEstoque_id = BaixaEstoque.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id",
         .Filter = "BaixaEstoque.Id IS NULL", .Order = "BaixaEstoque.Id"},
        {
            {.FieldName = "Id", .Origin = "BaixaEstoque.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Seccionamento_Id", .Origin = "BaixaEstoque.Seccionamento_Id", .DataType = ftInteger,
             .DefaultValue = "{KySession.Seccionamento_Id}", .Flags = kBaixaGravado | ffReadOnly | ffHide},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Seccionamento", .DefaultValue = "{KySession.Seccionamento_Codigo}",
             .Flags = ffRequired,
             .OnSetText = [this](Field& f, const QString& texto) { Seccionamento_CodigoSetText(f, texto); }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do seccionamento", .DefaultValue = "{KySession.Seccionamento_Nome}",
             .Flags = ffReadOnly},
            {.FieldName = "DataBaixa", .Origin = "BaixaEstoque.DataBaixa", .DataType = ftDate,
             .DisplayLabel = "Data da baixa", .DefaultValue = "{KySession.SQLDate}", .Flags = dataHora,
             .OnSetText = data},
            {.FieldName = "HoraBaixa", .Origin = "BaixaEstoque.HoraBaixa", .DataType = ftTime,
             .DisplayLabel = "Hora da baixa", .DefaultValue = "{KySession.SQLTime}", .Flags = dataHora,
             .OnGetText = hora, .OnSetText = horaSet},
            {.FieldName = "Confirmada", .Origin = "BaixaEstoque.Confirmada", .DataType = ftSmallint,
             .Alignment = faLeft, .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = kBaixaGravado | ffReadOnly | ffRequired,
             .OnGetText = simNao},
            {.FieldName = "Obs", .Origin = "BaixaEstoque.Obs", .DataType = ftString, .Size = 255,
             .DisplayLabel = "Observação", .Flags = kBaixaGravado | ffRequired},
            {.FieldName = "Estorno_Data", .Origin = "Estorno.DataEstorno", .DataType = ftDate,
             .DisplayLabel = "Data do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Hora", .Origin = "Estorno.HoraEstorno", .DataType = ftTime,
             .DisplayLabel = "Hora do estorno", .Flags = ffReadOnly, .OnGetText = hora},
            {.FieldName = "Estorno_Obs", .Origin = "Estorno.Obs", .DataType = ftString, .Size = 50,
             .DisplayLabel = "Motivo do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Usuario", .Origin = "UsuarioEstorno.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário que estornou", .Flags = ffReadOnly},
            {.FieldName = "Motivo", .Origin = "BaixaEstoque.Motivo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Motivo da baixa ", .DefaultValue = Variant(MotivoBaixaTexto(FMotivo)),
             .Flags = ffInsert | ffHide},
        });

    // By range, the final number is shown and required. For single numbers it is hidden and not
    // required but keeps the same storage flags, and the BeforePost handler below fills it.
    const TKyMetaFieldFlags final = ItemPorIntervalo ? kBaixaGravado | ffRequired : ffInsert | ffModify | ffHide | ffHistory;
    // The joins are all inner, so an item is listed only if its product has a company, a
    // printed-form record, a model and a series. The query in produtoSetText demands the same
    // joins, so a code accepted there can also be shown here.
    dsItem->Metadata().Describe(
        {.TableName = "BaixaEstoqueItem",
         .Joins = "JOIN Produto ON Produto.Id = BaixaEstoqueItem.Produto_Id"
                  " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .Order = "BaixaEstoqueItem.Id"},
        {
            {.FieldName = "Id", .Origin = "BaixaEstoqueItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "BaixaEstoque_Id", .Origin = "BaixaEstoqueItem.BaixaEstoque_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Produto_Id", .Origin = "BaixaEstoqueItem.Produto_Id", .DataType = ftInteger,
             .Flags = kBaixaGravado | ffReadOnly | ffHide | ffRequired},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { produtoSetText(texto); }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "ModeloImpresso_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Modelo", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "SerieImpresso_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "BaixaEstoqueItem.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = ItemPorIntervalo ? "Nº inicial" : "Número", .DisplayWidth = 12,
             .Flags = kBaixaGravado | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "BaixaEstoqueItem.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 12, .Flags = final},
            {.FieldName = "ProdutoImpresso_Tipo", .Origin = "ProdutoImpresso.Tipo", .DataType = ftString, .Size = 30,
             .Flags = ffReadOnly | ffHide},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) { grdItem->SetButtonStyle(QStringLiteral("Produto_Codigo"), cbsEllipsis); };

    // The pending state is read again before every change, and under the header's lock in the
    // write's own transaction.
    const auto guarda = [this](DataSet&) { AntesDeAlterar(); };
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { AntesDeAlterar(); };
    FEventos.Ligar(dsMestre->BeforeEdit, guarda);
    FEventos.Ligar(dsMestre->BeforeUpdate, guardaNaGravacao);
    // The guard runs before the items are removed, so a refusal leaves them in place. The items go
    // before the header because they refer to its Id.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        AntesDeAlterar();
        ExcluirTudo({dsItem});
    });
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) {
        // Without the right both fields are read-only, so there is no typed date to check.
        if (podeAlterarData())
            try {
                Operacoes().VerificarDataHora(dsMestre->FieldByName("DataBaixa").AsDateTime(),
                                              dsMestre->FieldByName("HoraBaixa").AsDateTime());
            } catch (const EAbort&) {
                // The order of the two handlers matters: EAbort passes through unchanged, while
                // other exceptions become an error on DataBaixa, even if the hour is what was
                // refused.
                throw;
            } catch (const Exception& e) {
                RaiseFieldError(&dsMestre->FieldByName("DataBaixa"), e.message());
            }
    });
    // Inserting is guarded for items but not for the header: an item changes a write-off that may
    // already be confirmed, while a new header has no stored state to check.
    FEventos.Ligar(dsItem->BeforeInsert, guarda);
    FEventos.Ligar(dsItem->BeforeEdit, guarda);
    FEventos.Ligar(dsItem->BeforeDelete, guarda);
    FEventos.Ligar(dsItem->BeforeUpdate, guardaNaGravacao);
    FEventos.Ligar(dsItem->BeforePost, [this](DataSet&) {
        TKyZDataSet& ds = *dsItem;
        // With single numbers the final one is hidden, so a new item typed as 120 becomes the
        // range 120 to 120. This has to come before ValidaItem, which reads both ends.
        if (!ItemPorIntervalo && ds.FieldByName("NumeroFinal").IsNull())
            ds.FieldByName("NumeroFinal").setAsInt64(ds.FieldByName("NumeroInicial").AsInt64());
        // An item being inserted has no Id yet and passes 0; an edited one passes its own, so the
        // check can tell the two cases apart.
        ValidaItem(ds.FieldByName("NumeroInicial"), ds.FieldByName("NumeroFinal"),
                   ds.FieldByName("Produto_Id").AsInteger(),
                   ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName("Id").AsInteger());
    });
}

// The object works on the header's own connection, so a check made while a record is being written
// runs in that write's transaction. The rights are read at each call and fixed in the object from
// then on.
TOperacoesBaixa TFBaseBaixaEstoque::Operacoes() const
{
    return TOperacoesBaixa(
        *dsMestre->Connection(), FMotivo,
        {.AlterarDataHora = podeAlterarData(),
         .CancelarComDataCaixa = DM->ActionList.Permitido("actPermitirCancelarPassagemComDataCaixa")});
}

// Gives 0 when there is no stored write-off: closed dataset, no record, or a header still being
// inserted. A header in edit still gives its Id. Callers take 0 either as nothing to check or as
// an error.
int TFBaseBaixaEstoque::BaixaAtual() const
{
    // Active is tested first, so neither the record nor its Id is read from a closed dataset.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TFBaseBaixaEstoque::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Items need a header to belong to, so the page stays disabled while no header record is
    // there. It is set after the base call so that this rule decides for the item page.
    pagItem->setPageEnabled(dsMestre->Active() && !dsMestre->IsEmpty());
}

// The section is not a parameter: it comes from the header's current record, so the count is for
// that stock point and changes with the record.
long long TFBaseBaixaEstoque::ContarIndisponiveis(long long NumeroInicial, long long NumeroFinal, int Produto_Id)
{
    return Operacoes().ContarIndisponiveis(dsMestre->FieldByName("Seccionamento_Id").AsInteger(), NumeroInicial,
                                           NumeroFinal, Produto_Id);
}

// Unlike the count above, this depends on the range and the product only, not on the header's
// section.
void TFBaseBaixaEstoque::VerificarEmbalagem(long long NumeroInicial, long long NumeroFinal, int Produto_Id)
{
    Operacoes().VerificarEmbalagem(NumeroInicial, NumeroFinal, Produto_Id);
}

void TFBaseBaixaEstoque::VerificarEstorno()
{
    // A missing or unsaved header is refused here, so the operation is not asked about Id 0. The
    // method reports by raising: when it returns, the caller may go on.
    if (BaixaAtual() == 0)
        RaiseError(estoque::SNenhumRegistro);
    Operacoes().VerificarEstorno(BaixaAtual());
}

// Makes no check of its own before passing on the Id, so VerificarEstorno has to be called just
// before it, as mniEstornarClick does.
void TFBaseBaixaEstoque::Estornar(const QString& Motivo)
{
    Operacoes().Estornar(BaixaAtual(), Motivo);
}

void TFBaseBaixaEstoque::VerificarCartao(int Seccionamento_Id)
{
    // Either call is enough to refuse: the one without an argument or the one for the given
    // section. The second is skipped when the first already holds.
    if (DM->VerificarAgenciaKyCard() || DM->VerificarAgenciaKyCard(Seccionamento_Id))
        RaiseError(estoque::SAgenciaCartao);
}

void TFBaseBaixaEstoque::preencherSeccionamento(const TSeccionamento& s)
{
    PreencherDaBusca(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                                 {"Seccionamento_Codigo", Variant(s.Codigo)},
                                 {"Seccionamento_Nome", Variant(s.Nome)}});
    // Destruction is left out here just as in its own Seccionamento_CodigoSetText, so picking a
    // depot and typing its code follow the same rule.
    if (FMotivo != TMotivoBaixa::Destruicao)
        VerificarCartao(s.Id);
}

void TFBaseBaixaEstoque::Seccionamento_CodigoSetText(Field&, const QString& Text)
{
    GetEvento().SeccionamentoEstoqueSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                            QStringLiteral("Seccionamento_Codigo"),
                                            QStringLiteral("Seccionamento_Nome"), Text, true);
    // A null Id after the lookup means there is no section to check.
    if (!dsMestre->FieldByName("Seccionamento_Id").IsNull())
        VerificarCartao(dsMestre->FieldByName("Seccionamento_Id").AsInteger());
}

void TFBaseBaixaEstoque::produtoSetText(const QString& Texto)
{
    TKyZDataSet& ds = *dsItem;
    // The names serve both as fields of the item and as aliases of the query below. A column added
    // here has to be added to the SELECT too, or FieldByName will not find it.
    static const char* const campos[] = {"Produto_Id",          "Produto_Codigo",        "Produto_Descricao",
                                         "Empresa_Codigo",      "ModeloImpresso_Codigo", "SerieImpresso_Codigo",
                                         "ProdutoImpresso_Tipo"};
    const QString codigo = Texto.trimmed();
    // Text made only of blanks is empty after trimming. It clears all the product columns
    // together, so no old description stays beside an empty code.
    if (codigo.isEmpty()) {
        for (const char* c : campos)
            ds.ForceValue(QLatin1String(c), Variant::null());
        return;
    }
    // If several products share the code, the lowest Id is taken, so the result is the same each
    // time. The inner joins also require a package and the printed-form data: a product lacking
    // one of them yields no row and is reported as not registered.
    const auto q = KyOpenQuery(*ds.Connection(), QStringLiteral(R"(
        SELECT Produto.Id AS Produto_Id, Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS ModeloImpresso_Codigo,
               SerieImpresso.Codigo AS SerieImpresso_Codigo, ProdutoImpresso.Tipo AS ProdutoImpresso_Tipo
          FROM Produto
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Produto.Codigo = :Codigo
         ORDER BY Produto.Id
         LIMIT 1)"),
                               {{"Codigo", codigo}});
    // Raised before any field is touched, so the item keeps the product it had.
    if (q->IsEmpty())
        RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
    for (const char* c : campos)
        ds.ForceValue(QLatin1String(c), q->FieldByName(QLatin1String(c)).Value());
    // Puts the trimmed typed code over the stored one just copied by the loop. The two can differ,
    // for instance in letter case when the database compares without regard to it.
    ds.ForceValue(QStringLiteral("Produto_Codigo"), Variant(codigo));
}

void TFBaseBaixaEstoque::AntesDeAlterar()
{
    const int id = BaixaAtual();
    // A header not yet stored has no earlier state that could forbid the change.
    if (id == 0)
        return;
    try {
        Operacoes().AntesDeAlterar(id);
    } catch (const EAbort&) {
        // EAbort goes on without the refresh below.
        throw;
    } catch (const Exception&) {
        // A refusal suggests that the record on screen is out of date, so it is read again. This
        // is done only while browsing and outside a transaction: in an edit it would disturb what
        // the user is typing, and in a transaction the guard is running inside a write.
        if (dsMestre->State() == TDataSetState::dsBrowse && !dsMestre->Connection()->InTransaction())
            dsMestre->RefreshRecord();
        // The exception has to go on, because it is what stops the edit, the deletion or the write
        // that called the guard.
        throw;
    }
}

void TFBaseBaixaEstoque::ValidaItem(Field& NumeroInicial, Field& NumeroFinal, int Produto_id, int Item_id)
{
    // The result is empty when the item is accepted; otherwise it carries the message and where to
    // show it.
    const auto recusa = Operacoes().VerificarItem(dsMestre->FieldByName("Id").AsInteger(),
                                                  dsMestre->FieldByName("Seccionamento_Id").AsInteger(),
                                                  NumeroInicial.AsInt64(), NumeroFinal.AsInt64(), Produto_id, Item_id);
    if (!recusa)
        return;
    // A refusal about the range is placed on the initial number; the rest are general messages.
    // Both ways raise, so the BeforePost that called this does not complete and the item is not
    // posted.
    if (recusa->DoIntervalo)
        RaiseFieldError(&NumeroInicial, recusa->Mensagem);
    RaiseError(recusa->Mensagem);
}

void TFBaseBaixaEstoque::MostrarRecusa(const TRecusaBaixa& Recusa)
{
    using B = TBilheteBaixa;
    // The columns follow the kind of refusal: the seat is put first, or the cash date last. Coluna
    // holds one value, so the two never appear together. Each entry names the member of
    // TBilheteBaixa that supplies its value.
    std::vector<TKyColunaLista<B>> colunas;
    if (Recusa.Coluna == TRecusaBaixa::Poltrona)
        colunas.push_back({"Poltrona", ftString, 5, "Poltrona", 5, &B::Poltrona});
    colunas.insert(colunas.end(), {{"Codigo", ftString, 20, "Código", 8, &B::Codigo},
                                   {"Descricao", ftString, 100, "Descrição", 40, &B::Descricao},
                                   {"Empresa", ftString, 10, "Empresa", 5, &B::Empresa},
                                   {"Modelo", ftString, 10, "Modelo", 10, &B::Modelo},
                                   {"Serie", ftString, 5, "Série", 5, &B::Serie},
                                   {"Numero", ftLargeint, 0, "Número", 10, &B::Numero}});
    if (Recusa.Coluna == TRecusaBaixa::DataCaixa)
        colunas.push_back({"DataCaixa", ftDate, 0, "Data caixa", 10, &B::DataCaixa});
    // The list is held in memory and local to this method, and the dialog receives only a pointer
    // to it, so the pointer must not be kept after the return.
    TKyClientDataSet lista;
    TKyColunasLista<B>(colunas).Carregar(lista, Recusa.Bilhetes);
    MsgDadosErro(&lista, Recusa.Largura, Recusa.Altura, Recusa.Mensagem);
}

void TFBaseBaixaEstoque::mniConfirmarClick()
{
    // Unsaved changes are settled first, because the checks below receive only the Id and not what
    // is being typed.
    VerificarSalvar();
    AntesDeAlterar();
    const int id = BaixaAtual();
    // AntesDeAlterar returns quietly when there is no stored write-off, so that case needs its own
    // test here.
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    // One object serves both the check and the confirmation, so both work with the same rights.
    TOperacoesBaixa b = Operacoes();
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeAtualizando);
        // This first pass runs before the question, so the user is not asked to confirm something
        // already known to be refused. The wait window is closed by hand because it would
        // otherwise last until the end of the block, behind the list.
        if (const auto recusa = b.Verificar(id)) {
            espera.Close();
            MostrarRecusa(*recusa);
            return;
        }
    }
    // No is the default button, and anything but Yes leaves the write-off pending.
    if (MessageDlgDef(estoque::SConfirmaAprovacao, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Declared outside the block so that it outlives the wait window, which is gone before the
    // list opens. Confirming can still be refused after the first check passed, since the stock
    // may have changed while the question was open.
    std::optional<TRecusaBaixa> recusa;
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeAtualizando);
        // Rereads the header on leaving the block, also when Confirmar raises, so the screen shows
        // the stored state. Being declared after the wait window, it runs before that window is
        // destroyed.
        const auto reler = qScopeGuard([this] { dsMestre->RefreshRecord(); });
        recusa = b.Confirmar(id);
    }
    if (recusa)
        MostrarRecusa(*recusa);
}

void TFBaseBaixaEstoque::mniEstornarClick()
{
    VerificarRegistro();
    // Set before the first check, so the record is read again on every way out from here: refusal,
    // cancelled dialog, error or success. The test on BaixaAtual avoids a refresh when there is no
    // stored record.
    const auto reler = qScopeGuard([this] {
        if (BaixaAtual() != 0)
            dsMestre->RefreshRecord();
    });
    // Asked before the dialogs, so nobody types a reason and a password for a reversal that is
    // refused anyway.
    VerificarEstorno();
    TKyEditDlg motivo;
    motivo.setTitle(QStringLiteral("Estornar baixa de estoque"));
    motivo.setCaption(QStringLiteral("Informe o motivo"));
    // Equal to the size of the Estorno_Obs field, which shows this text.
    motivo.setMaxLength(50);
    motivo.setEditWidth(300);
    motivo.setRequired(true);
    // The password is requested only after a reason has been given. Giving up at either step ends
    // without a reversal.
    if (!motivo.Execute() || !ExecutarConfSenhaDlg())
        return;
    // Checked again because the write-off may have changed while the two dialogs were open.
    VerificarEstorno();
    Estornar(motivo.Value());
}

void TFBaseBaixaEstoque::mniLocalizarBilheteClick()
{
    TImpresso impresso;
    if (!SelecionarImpresso(impresso))
        return;
    // Items store a product and a range, not single forms, so the chosen form is first turned into
    // its product and number. The filter then looks for the range holding it: product 7, number
    // 150 matches an item of product 7 from 101 to 200. BETWEEN includes both ends, so 101 and 200
    // match too.
    const auto q = KyOpenQuery(*dsMestre->Connection(),
                               QStringLiteral("SELECT Produto_Id, Numero FROM ProdutoIndividual WHERE Id = :Id"),
                               {{"Id", impresso.ProdutoIndividual_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    // Both values are the database's own integers.
    Filtrar(dsMestre, QStringLiteral("BaixaEstoque.Id IN (SELECT BaixaEstoque_Id FROM BaixaEstoqueItem"
                                     " WHERE Produto_Id = %1 AND %2 BETWEEN NumeroInicial AND NumeroFinal)")
                          .arg(q->FieldByName("Produto_Id").AsInteger())
                          .arg(q->FieldByName("Numero").AsInt64()));
}

// Shows one write-off by its Id, whatever the reason. It reads through DM->Connection and uses
// none of the form's datasets, so it does not depend on the record open on a screen.
void TFBaseBaixaEstoque::ClassDetalhesBaixaEstoque(int BaixaEstoque_Id, const QString& Titulo, const QString& SubTitulo)
{
    // The LEFT JOINs keep the write-off in the result when it has no reversal; those columns are
    // then null. The confirming user comes from an SQL fragment shared through the estoque
    // namespace and placed in the column list under the alias Usuario.
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT BaixaEstoque.Id, BaixaEstoque.DataBaixa, BaixaEstoque.HoraBaixa,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               )") + estoque::SqlUsuarioConfirmacao("BaixaEstoque", QStringLiteral("BaixaEstoque.Id"))
                                   + QStringLiteral(R"( AS Usuario,
               BaixaEstoque.Obs, Estorno.DataEstorno, Estorno.HoraEstorno, UsuarioEstorno.Nome AS UsuarioEstorno,
               Estorno.Obs AS ObsEstorno
          FROM BaixaEstoque
          LEFT JOIN Seccionamento ON Seccionamento.Id = BaixaEstoque.Seccionamento_Id
          LEFT JOIN EstornoBaixaEstoque AS Estorno ON Estorno.BaixaEstoque_Id = BaixaEstoque.Id
          LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id
         WHERE BaixaEstoque.Id = :Id)"),
                               {{"Id", BaixaEstoque_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    // Each campo has to equal a column name or alias of the query above, since the loop finds the
    // field by it. A change of alias has to be made in both places.
    const struct {
        const char* campo;
        const char* rotulo;
        int largura;
    } rotulos[] = {{"Id", "Id", 8},
                   {"DataBaixa", "Data da baixa", 10},
                   {"HoraBaixa", "Hora da baixa", 8},
                   {"Seccionamento", "Seccionamento", 40},
                   {"Usuario", "Usuário", 40},
                   {"Obs", "Observação", 60},
                   {"DataEstorno", "Data estorno", 10},
                   {"HoraEstorno", "Hora estorno", 8},
                   {"UsuarioEstorno", "Usuário estorno", 40},
                   {"ObsEstorno", "Obs. estorno", 60}};
    for (const auto& r : rotulos) {
        Field& f = q->FieldByName(QLatin1String(r.campo));
        // The labels contain accented letters and are decoded as UTF-8, while the field names are
        // plain ASCII, for which QLatin1String is enough.
        f.setDisplayLabel(QString::fromUtf8(r.rotulo));
        f.setDisplayWidth(r.largura);
    }
    // The dialog gets a plain pointer; q keeps ownership and frees the result when this method
    // ends.
    ConsultaRegistroDlg(q.get(), 500, 370, Titulo, SubTitulo);
}
