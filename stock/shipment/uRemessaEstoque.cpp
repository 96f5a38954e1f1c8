#include "uRemessaEstoque.h"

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
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uRSClientZeos.h"
#include "uRedeFormularios.h"
#include "uRemessaEstoqueAutoDlg.h"
#include "uRemessaEstoqueRec.h"

#include <QAction>
#include <QMenu>

namespace remessaEstoque {

constexpr int kGuia = 105;
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;
const QString SOfereceRecebimento =
    QStringLiteral("A agência de destino não é informatizada deseja realizar o\rrecebimento desta remessa agora?");

const QAction* itemPrincipal(const char* nome)
{
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

} // namespace remessaEstoque

using namespace remessaEstoque;

TFRemessaEstoque::TFRemessaEstoque(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoque"));
    setWindowTitle(QStringLiteral("Remessas de estoque"));
    setMinimumSize(760, 480);
    const auto origem = [this](QObject*) {
        TSeccionamento s;
        if (GetBusca().SeccionamentoEstoque(s, true))
            PreencherDaBusca(
                *dsMestre,
                {{"Origem_Id", Variant(s.Id)}, {"Origem_Codigo", Variant(s.Codigo)}, {"Origem_Nome", Variant(s.Nome)}});
    };
    const auto destino = [this](QObject*) {
        TSeccionamento s;
        if (GetBusca().SeccionamentoEstoque(s, false))
            PreencherDaBusca(*dsMestre, {{"Destino_Id", Variant(s.Id)},
                                         {"Destino_Codigo", Variant(s.Codigo)},
                                         {"Destino_Nome", Variant(s.Nome)}});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa de estoque.",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            {.Kind = ckEdit, .Name = "edtLote", .Field = "Lote", .Caption = "Nº do lote", .Width = 14, .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem",
             .Width = 8, .OnButtonClick = origem, .StrZero = 4},
            LinhaLeitura({.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Nome da origem",
                .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo", .Caption = "Destino",
             .Width = 8, .OnButtonClick = destino, .StrZero = 4},
            LinhaLeitura({.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Nome do destino",
                .Beside = true}),
            LinhaLeitura({.Name = "edtDataRemessa", .Field = "DataRemessa", .Caption = "Data da remessa",
                .Width = 11}),
            LinhaLeitura({.Name = "edtHoraRemessa", .Field = "HoraRemessa", .Caption = "Hora da remessa",
                .Width = 9, .Beside = true}),
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                .Beside = true}),
            {.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
                LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data do estorno",
                    .Width = 11}),
                LinhaLeitura({.Name = "edtEstorno_Hora", .Field = "Estorno_Hora", .Caption = "Hora do estorno",
                    .Width = 9, .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario",
                    .Caption = "Usuário que estornou", .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo do estorno"}),
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        TRemessaEstoque r;
        if (GetBusca().RemessaEstoque(r))
            Filtrar(dsMestre, QStringLiteral("RemessaEstoque.Id = ") + QString::number(r.Id));
    };

    popMestre->insertSeparator(mniSepAjuda);
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniEstornar = AdicionarComandoMenu("mniEstornar", "Estornar", [this] { mniEstornarClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mniConsRemessaEstoque =
        InserirItemAbridor(popMestre, mniSepAjuda, "mniConsRemessaEstoque", QStringLiteral("Consultar remessas"),
                           QStringLiteral("ExibirConsRemessaEstoque"));
    mniConsRemessaEstoque->setShortcut(QKeySequence(Qt::Key_F5));
    mniImprimir = AdicionarComandoMenu(
        "mniImprimir", "&Imprimir", [this] { mniImprimirClick(); }, QKeySequence(QStringLiteral("Ctrl+P")));
    popMestre->insertSeparator(mniSepAjuda);
    FEventos.Conectar(popMestre, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });

    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("RemessaEstoque_Id"));
    TKywwDBNavigator* navItem = nullptr;
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Itens que compõem a remessa de estoque.",
                                  .Source = dtsItem,
                                  .Rows = {{.Kind = ckNavigator,
                                            .Name = "navItem",
                                            .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                            .Into = &navItem},
                                           {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
                                           {.Name = "edtItemQtdTotal",
                                            .Caption = "Quantidade total",
                                            .Width = 12,
                                            .ReadOnly = true,
                                            .TabStop = false,
                                            .Into = &edtItemQtdTotal}}});
    navItemConsProdutoIndividual = BotaoNavegador(this, navItem, "navItemConsProdutoIndividual", "Consultar produtos",
                                                  QStyle::SP_FileDialogContentsView);
    navItemConsProdutoIndividual->OnClick = [this](QObject*) { navItemConsProdutoIndividualClick(); };
    navItemAutomatico =
        BotaoNavegador(this, navItem, "navItemAutomatico", "Automático", QStyle::SP_FileDialogDetailedView);
    navItemAutomatico->setToolTip(QStringLiteral("Inclusão automática\nde itens na remessa"));
    navItemAutomatico->OnClick = [this](QObject*) { navItemAutomaticoClick(); };
    navItemLimpar = BotaoNavegador(this, navItem, "navItemLimpar", "Limpar", QStyle::SP_DialogDiscardButton);
    navItemLimpar->setToolTip(QStringLiteral("Excluir todos os itens"));
    navItemLimpar->OnClick = [this](QObject*) { navItemLimparClick(); };
    grdItem->OnEditButtonClick = [this](TDBGrid&) {
        TProduto p;
        if (!BuscaNaColuna(*grdItem, "Produto_Codigo") || !GetBusca().Produto(p, QString()))
            return;
        dsItem->EnsureEditing();
        dsItem->FieldByName("Produto_Codigo").setText(p.Codigo);
    };

    dtsRecItem = new TKyDataSource(nullptr, this);
    dtsRecItem->setObjectName(QStringLiteral("dtsRecItem"));
    dtsRecItem->setAutoEdit(false);
    // clang-format off
    pagRec = MontarPagina(this, {.Name = "pagRec", .Title = "Recebimento", .Subtitle = "Dados do recebimento da remessa.",
        .Rows = {
            LinhaLeitura({.Name = "edtDataRecebimento", .Field = "DataRecebimento", .Caption = "Data", .Width = 11}),
            LinhaLeitura({.Name = "edtHoraRecebimento", .Field = "HoraRecebimento", .Caption = "Hora", .Width = 9,
                .Beside = true}),
            LinhaLeitura({.Name = "edtUsuarioRecebimento", .Field = "UsuarioRecebimento", .Caption = "Usuário",
                .Beside = true}),
            {.Kind = ckGrid, .Name = "grdRecItem", .Source = dtsRecItem, .Into = &grdRecItem},
        }});
    // clang-format on
    grdRecItem->setReadOnly(true);
    // The receipt page follows the shipment shown.
    FEventos.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { HabilitarPaginas(); });
}

TFRemessaEstoque::~TFRemessaEstoque()
{
    dtsRecItem->setDataSet(nullptr);
}

void TFRemessaEstoque::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFRemessaEstoque::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    const auto secao = [this](const char* prefixo, bool restringir) {
        return [this, prefixo, restringir](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(prefixo);
            GetEvento().SeccionamentoSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                             p + QStringLiteral("_Nome"), texto, restringir);
        };
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe(
        {.TableName = "RemessaEstoque",
         .Joins = "JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem"
                  " JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino"
                  " LEFT JOIN EstornoRemessaEstoque AS Estorno ON Estorno.RemessaEstoque_Id = RemessaEstoque.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id"
                  " LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoque.Usuario_Id_Recebimento",
         .Filter = "RemessaEstoque.Id IS NULL", .Order = "RemessaEstoque.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoque.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Lote", .Origin = "RemessaEstoque.Lote", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Nº do lote", .Flags = kGravado},
            {.FieldName = "DataRemessa", .Origin = "RemessaEstoque.DataRemessa", .DataType = ftDate,
             .DisplayLabel = "Data da remessa", .DefaultValue = "{Date}", .Flags = kGravado | ffReadOnly},
            {.FieldName = "HoraRemessa", .Origin = "RemessaEstoque.HoraRemessa", .DataType = ftTime,
             .DisplayLabel = "Hora da remessa", .DefaultValue = "{Time}", .Flags = kGravado | ffReadOnly,
             .OnGetText = hora},
            {.FieldName = "Confirmada", .Origin = "RemessaEstoque.Confirmada", .DataType = ftInteger,
             .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = kGravado | ffReadOnly, .OnGetText = simNao},
            {.FieldName = "DataRecebimento", .Origin = "RemessaEstoque.DataRecebimento", .DataType = ftDate,
             .DisplayLabel = "Data do recebimento", .Flags = ffReadOnly},
            {.FieldName = "HoraRecebimento", .Origin = "RemessaEstoque.HoraRecebimento", .DataType = ftTime,
             .DisplayLabel = "Hora do recebimento", .Flags = ffReadOnly, .OnGetText = hora},
            {.FieldName = "UsuarioRecebimento", .Origin = "UsuarioRec.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário que recebeu", .Flags = ffReadOnly},
            {.FieldName = "Origem_Id", .Origin = "RemessaEstoque.Seccionamento_Id_Origem", .DataType = ftInteger,
             .Flags = kGravado | ffHide},
            {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Origem", .Flags = ffRequired, .OnSetText = secao("Origem", true)},
            {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome da origem", .Flags = ffReadOnly},
            {.FieldName = "Destino_Id", .Origin = "RemessaEstoque.Seccionamento_Id_Destino", .DataType = ftInteger,
             .Flags = kGravado | ffHide},
            {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Destino", .Flags = ffRequired, .OnSetText = secao("Destino", false)},
            {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Data", .Origin = "Estorno.DataEstorno", .DataType = ftDate,
             .DisplayLabel = "Data do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Hora", .Origin = "Estorno.HoraEstorno", .DataType = ftTime,
             .DisplayLabel = "Hora do estorno", .Flags = ffReadOnly, .OnGetText = hora},
            {.FieldName = "Estorno_Obs", .Origin = "Estorno.Obs", .DataType = ftString, .Size = 50,
             .DisplayLabel = "Motivo do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Usuario", .Origin = "UsuarioEstorno.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário que estornou", .Flags = ffReadOnly},
        });
    QString filtro = DM->FiltroSetor(QStringLiteral("Origem.Id"));
    if (!DM->ActionList.Permitido("actRemessaEstoqueDeposito"))
        filtro += (filtro.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("Destino.Tipo <> 'Depósito'");
    dsMestre->Metadata().setConstFilter(filtro);

    dsItem->Metadata().Describe(
        {.TableName = "RemessaEstoqueItem",
         .Joins = "JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .Order = "RemessaEstoqueItem.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "RemessaEstoque_Id", .Origin = "RemessaEstoqueItem.RemessaEstoque_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Produto_Id", .Origin = "RemessaEstoqueItem.Produto_Id", .DataType = ftInteger,
             .Flags = kGravado | ffReadOnly | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { produtoSetText(texto); }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "ModeloImpresso_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Modelo", .DisplayWidth = 10, .Flags = ffReadOnly},
            {.FieldName = "SerieImpresso_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "RemessaEstoqueItem.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = 10, .Flags = kGravado | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "RemessaEstoqueItem.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 10, .Flags = kGravado | ffRequired},
            {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayFormat = "#,##0", .DisplayLabel = "Quantidade",
             .DisplayWidth = 7, .Flags = ffCalc | ffReadOnly},
            {.FieldName = "DataValidade", .Origin = "RemessaEstoqueItem.DataValidade", .DataType = ftDate,
             .DisplayLabel = "Validade", .DisplayWidth = 10, .Flags = kGravado | ffHide, .OnSetText = data},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) {
        grdItem->SetButtonStyle(QStringLiteral("Produto_Codigo"), cbsEllipsis);
        AtualizarQtdTotal();
    };
    FEventos.Ligar(dsItem->OnCalcFields, [this](DataSet&) {
        const Field& i = dsItem->FieldByName("NumeroInicial");
        const Field& f = dsItem->FieldByName("NumeroFinal");
        Field& q = dsItem->FieldByName("Quantidade");
        if (i.IsNull() || f.IsNull())
            q.Clear();
        else
            q.setAsInt64(f.AsInt64() - i.AsInt64() + 1);
    });
    FEventos.Ligar(dsItem->AfterPost, [this](DataSet&) { AtualizarQtdTotal(); });
    FEventos.Ligar(dsItem->AfterDelete, [this](DataSet&) { AtualizarQtdTotal(); });

    // The pending state is read again before every change, and under the shipment's lock in the
    // write's own transaction.
    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { VerificarAlterar(); };
    FEventos.Ligar(dsMestre->BeforeEdit, guarda);
    FEventos.Ligar(dsMestre->BeforeUpdate, guardaNaGravacao);
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        VerificarAlterar();
        ExcluirTudo({dsItem});
    });
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { dsMestreBeforePost(); });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        const TKySession& s = GetSession();
        dsMestre->ForceValue(QStringLiteral("Origem_Id"), Variant(s.GetAsInteger(QStringLiteral("Seccionamento_Id"))));
        dsMestre->ForceValue(QStringLiteral("Origem_Codigo"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Codigo"))));
        dsMestre->ForceValue(QStringLiteral("Origem_Nome"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Nome"))));
    });
    for (TKyZDataSet* ds : {dsItem}) {
        FEventos.Ligar(ds->BeforeInsert, guarda);
        FEventos.Ligar(ds->BeforeEdit, guarda);
        FEventos.Ligar(ds->BeforeDelete, guarda);
        FEventos.Ligar(ds->BeforeUpdate, guardaNaGravacao);
    }
    FEventos.Ligar(dsItem->BeforePost, [this](DataSet&) { dsItemBeforePost(); });
    dsMestre->Open();
}

int TFRemessaEstoque::RemessaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TFRemessaEstoque::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    pagRec->setPageEnabled(RemessaAtual() != 0 && !dsMestre->FieldByName("DataRecebimento").IsNull());
}

void TFRemessaEstoque::VerificarAlterar()
{
    const int id = RemessaAtual();
    if (id == 0)
        return;
    SqlConnection& c = *dsMestre->Connection();
    const QString trava = c.InTransaction() ? QStringLiteral(" FOR UPDATE") : QString();
    if (KyScalar(c, QStringLiteral("SELECT Confirmada FROM RemessaEstoque WHERE Id = :Id") + trava, {{"Id", id}})
            .toInt()
        == 0)
        return;
    if (dsMestre->State() == TDataSetState::dsBrowse && !c.InTransaction())
        dsMestre->RefreshRecord();
    RaiseError(estoque::SJaConfirmado);
}

void TFRemessaEstoque::dsMestreBeforePost()
{
    TOperacoesRemessa r(*dsMestre->Connection());
    const auto falha = r.VerificarCabecalho(
        dsMestre->FieldByName("Origem_Codigo").AsString(), dsMestre->FieldByName("Destino_Codigo").AsString(),
        dsMestre->FieldByName("Lote").AsString(), DM->ActionList.Permitido("actRemessaEstoqueDeposito"));
    if (falha)
        RaiseFieldError(&dsMestre->FieldByName(falha->Campo), falha->Mensagem);
}

void TFRemessaEstoque::dsItemBeforePost()
{
    TKyZDataSet& ds = *dsItem;
    const int item = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName("Id").AsInteger();
    try {
        TOperacoesRemessa(*ds.Connection())
            .VerificarItem(dsMestre->FieldByName("Id").AsInteger(), item, ds.FieldByName("Produto_Id").AsInteger(),
                           ds.FieldByName("NumeroInicial").AsInt64(), ds.FieldByName("NumeroFinal").AsInt64());
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        RaiseFieldError(&ds.FieldByName("NumeroInicial"), e.message());
    }
}

void TFRemessaEstoque::produtoSetText(const QString& Texto)
{
    TKyZDataSet& ds = *dsItem;
    static const char* const campos[] = {"Produto_Id",     "Produto_Codigo",        "Produto_Descricao",
                                         "Empresa_Codigo", "ModeloImpresso_Codigo", "SerieImpresso_Codigo"};
    const QString codigo = Texto.trimmed();
    if (codigo.isEmpty()) {
        for (const char* c : campos)
            ds.ForceValue(QLatin1String(c), Variant::null());
        return;
    }
    const auto q = KyOpenQuery(*ds.Connection(), QStringLiteral(R"(
        SELECT Produto.Id AS Produto_Id, Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS ModeloImpresso_Codigo,
               SerieImpresso.Codigo AS SerieImpresso_Codigo
          FROM Produto
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Produto.Codigo = :Codigo
         ORDER BY Produto.Id
         LIMIT 1)"),
                               {{"Codigo", codigo}});
    if (q->IsEmpty())
        RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
    for (const char* c : campos)
        ds.ForceValue(QLatin1String(c), q->FieldByName(QLatin1String(c)).Value());
}

void TFRemessaEstoque::AtualizarQtdTotal()
{
    const int id = RemessaAtual();
    const long long total = id == 0 ? 0
                                    : KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT COALESCE(SUM(NumeroFinal - NumeroInicial + 1), 0) FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = :Id)"),
                                               {{"Id", id}})
                                          .toInt64();
    edtItemQtdTotal->setText(FormatFloat(QStringLiteral("#,##0"), double(total)));
}

void TFRemessaEstoque::AtualizarMenu()
{
    const QAction* cons = remessaEstoque::itemPrincipal("mniConsRemessaEstoque");
    mniConsRemessaEstoque->setVisible(cons && cons->isVisible());
    mniConsRemessaEstoque->setEnabled(cons && cons->isVisible() && cons->isEnabled());
    const QAction* individual = remessaEstoque::itemPrincipal("mniConsProdutoIndividual");
    navItemConsProdutoIndividual->setVisible(individual && individual->isVisible());
    navItemConsProdutoIndividual->setEnabled(individual && individual->isVisible() && individual->isEnabled());
}

bool TFRemessaEstoque::listar(const TItensRemessa& Itens, const QString& Motivo, const char* Contagem)
{
    if (Itens.empty())
        return false;
    TKyClientDataSet lista;
    if (!Contagem)
        lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                     {"Descricao", ftString, 100, "Descrição", 40},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8}});
    else
        lista.Criar({{"Codigo", ftString, 20, "Código", 6},
                     {"Descricao", ftString, 100, "Descrição", 25},
                     {"Empresa", ftString, 10, "Empresa", 6},
                     {"Modelo", ftString, 10, "Modelo", 8},
                     {"Serie", ftString, 5, "Série", 5},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8},
                     {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 9},
                     {"QtdOutra", ftLargeint, 0, Contagem, 10}});
    for (const TItemRemessa& i : Itens) {
        lista.Append();
        lista.FieldByName("Codigo").setAsString(i.Codigo);
        lista.FieldByName("Descricao").setAsString(i.Descricao);
        lista.FieldByName("NumeroInicial").setAsInt64(i.NumeroInicial);
        lista.FieldByName("NumeroFinal").setAsInt64(i.NumeroFinal);
        if (Contagem) {
            lista.FieldByName("Empresa").setAsString(i.Empresa);
            lista.FieldByName("Modelo").setAsString(i.Modelo);
            lista.FieldByName("Serie").setAsString(i.Serie);
            lista.FieldByName("QtdRemessa").setAsInt64(i.QtdRemessa);
            lista.FieldByName("QtdOutra").setAsInt64(i.QtdOutra);
        }
        lista.Post();
    }
    if (Contagem) {
        lista.FieldByName("QtdRemessa").setDisplayFormat(QStringLiteral("#,##0"));
        lista.FieldByName("QtdOutra").setDisplayFormat(QStringLiteral("#,##0"));
    }
    lista.First();
    MsgDadosErro(&lista, Contagem ? 700 : 500, 300, Motivo);
    return true;
}

void TFRemessaEstoque::mniConfirmarClick()
{
    SalvarTudo({dsMestre});
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    TOperacoesRemessa r(*dsMestre->Connection());
    r.VerificarConfirmacao(id);
    if (MessageDlgDef(estoque::SConfirmarRegistro, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    r.VerificarConfirmacao(id);
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        DM->VerificarSeccionamentoContrato(dsMestre->FieldByName("Destino_Codigo").AsString(),
                                           dsMestre->FieldByName("DataRemessa").AsDateTime());
        const auto fechar = [&espera] { espera.Close(); };
        if (const auto itens = r.ForaDePacotesInteiros(id); !itens.empty()) {
            fechar();
            listar(itens, estoque::SForaDaEmbalagem, nullptr);
            return;
        }
        if (const auto itens = r.Indisponiveis(id); !itens.empty()) {
            fechar();
            listar(itens, estoque::SIntervaloIndisponivel, "Qtd. disponível");
            return;
        }
        if (const auto itens = r.ComUtilizados(id); !itens.empty()) {
            fechar();
            listar(itens, estoque::SUtilizadosOutraAgencia, "Qtd. indisponível");
            return;
        }
        try {
            r.Confirmar(id);
        } catch (...) {
            fechar();
            if (dsMestre->IsEditing())
                dsMestre->Cancel();
            dsMestre->RefreshRecord();
            throw;
        }
    }
    dsMestre->RefreshRecord();
    if (r.DestinoNaoInformatizado(id)
        && MessageDlgDef(SOfereceRecebimento, mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes) {
        ReceberRemessaEstoqueAgora(id, dsMestre->FieldByName("Destino_Codigo").AsString(),
                                   dsMestre->FieldByName("Destino_Nome").AsString());
        dsMestre->RefreshRecord();
        HabilitarPaginas();
    }
    if (MessageDlgDef(QStringLiteral("Confirma a impressão da guia de remessa?"), mtConfirmation, {mbYes, mbNo}, mbYes)
        == mrYes)
        imprimirGuia(id);
}

void TFRemessaEstoque::mniEstornarClick()
{
    VerificarRegistro();
    const int id = RemessaAtual();
    TOperacoesRemessa r(*dsMestre->Connection());
    const auto reler = qScopeGuard([this] {
        dsMestre->RefreshRecord();
        HabilitarPaginas();
    });
    r.VerificarEstorno(id);
    TKyEditDlg motivo;
    motivo.setTitle(QStringLiteral("Estornar remessa de estoque"));
    motivo.setCaption(QStringLiteral("Informe o motivo"));
    motivo.setMaxLength(50);
    motivo.setEditWidth(300);
    motivo.setRequired(true);
    if (!motivo.Execute() || !ExecutarConfSenhaDlg())
        return;
    r.VerificarEstorno(id);
    r.Estornar(id, motivo.Value());
}

void TFRemessaEstoque::imprimirGuia(int Id)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(kGuia);
    rs.ParamByName(QStringLiteral("Remessa_Id")).setAsInteger(Id);
    rs.Execute();
}

void TFRemessaEstoque::mniImprimirClick()
{
    VerificarSalvar();
    if (RemessaAtual() == 0)
        RaiseError(estoque::SNenhumRegistro);
    if (dsMestre->FieldByName("Confirmada").AsInteger() == 0)
        RaiseError(estoque::SNaoConfirmado);
    imprimirGuia(RemessaAtual());
}

void TFRemessaEstoque::navItemLimparClick()
{
    if (MessageDlgDef(QStringLiteral("Deseja excluir todos registros?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    TKyWaitDlg espera;
    espera.Show(estoque::SAguardeProcessando);
    ExcluirTudo({dsItem});
}

void TFRemessaEstoque::navItemAutomaticoClick()
{
    VerificarRegistro();
    VerificarAlterar();
    ExecutarRemessaEstoqueAutoDlg(this);
    if (dsItem->Active())
        dsItem->RefreshAll();
    AtualizarQtdTotal();
}

void TFRemessaEstoque::navItemConsProdutoIndividualClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ExibirConsProdutoIndividual(dsItem->FieldByName("Produto_Codigo").AsString(),
                                dsItem->FieldByName("NumeroInicial").AsInt64(),
                                dsItem->FieldByName("NumeroFinal").AsInt64());
}

void TFRemessaEstoque::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItem)
        AtualizarMenu();
    if (ToPage == pagRec) {
        QRecItem = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
                   PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS ModeloImpresso_Codigo,
                   SerieImpresso.Codigo AS SerieImpresso_Codigo, RemessaEstoqueItemRec.NumeroInicial,
                   RemessaEstoqueItemRec.NumeroFinal
              FROM RemessaEstoqueItemRec
              JOIN RemessaEstoqueItem ON RemessaEstoqueItem.Id = RemessaEstoqueItemRec.RemessaEstoqueItem_Id
              JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
              LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
              LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
              LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
              LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
             WHERE RemessaEstoqueItem.RemessaEstoque_Id = :RemessaEstoque_Id
             ORDER BY RemessaEstoqueItemRec.Id)"),
                               {{"RemessaEstoque_Id", RemessaAtual()}});
        const struct {
            const char* campo;
            const char* rotulo;
            int largura;
        } rotulos[] = {{"Produto_Codigo", "Código", 10},     {"Produto_Descricao", "Descrição", 30},
                       {"Empresa_Codigo", "Empresa", 8},     {"ModeloImpresso_Codigo", "Modelo", 8},
                       {"SerieImpresso_Codigo", "Série", 5}, {"NumeroInicial", "Nº inicial", 10},
                       {"NumeroFinal", "Nº final", 10}};
        for (const auto& r : rotulos) {
            Field& f = QRecItem->FieldByName(QLatin1String(r.campo));
            f.setDisplayLabel(QString::fromUtf8(r.rotulo));
            f.setDisplayWidth(r.largura);
        }
        dtsRecItem->setDataSet(QRecItem.get());
    } else if (QRecItem) {
        dtsRecItem->setDataSet(nullptr);
        QRecItem.reset();
    }
}

void TFRemessaEstoque::ClassDetalhesRemessaEstoque(int RemessaEstoque_Id, const QString& Titulo,
                                                   const QString& SubTitulo)
{
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT RemessaEstoque.Id, RemessaEstoque.Lote, RemessaEstoque.DataRemessa, RemessaEstoque.HoraRemessa,
               CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,
               CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS SeccDestino,
               )") + estoque::SqlUsuarioConfirmacao("RemessaEstoque", QStringLiteral("RemessaEstoque.Id"))
                                   + QStringLiteral(R"( AS UsuarioRemessa,
               RemessaEstoque.DataRecebimento, RemessaEstoque.HoraRecebimento, UsuarioRec.Nome AS UsuarioRecebimento
          FROM RemessaEstoque
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino
          LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoque.Usuario_Id_Recebimento
         WHERE RemessaEstoque.Id = :Id)"),
                               {{"Id", RemessaEstoque_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"Id", "Id"},
                   {"Lote", "Lote"},
                   {"DataRemessa", "Data remessa"},
                   {"HoraRemessa", "Hora remessa"},
                   {"SeccOrigem", "Secc. origem"},
                   {"SeccDestino", "Secc. destino"},
                   {"UsuarioRemessa", "Usuário remessa"},
                   {"DataRecebimento", "Data rec."},
                   {"HoraRecebimento", "Hora rec."},
                   {"UsuarioRecebimento", "Usuário rec."}};
    for (const auto& r : rotulos)
        q->FieldByName(QLatin1String(r.campo)).setDisplayLabel(QString::fromUtf8(r.rotulo));
    ConsultaRegistroDlg(q.get(), 400, 350, Titulo, SubTitulo);
}

TFRemessaEstoque* AbrirRemessaEstoque(int RemessaEstoque_Id)
{
    if (RemessaEstoque_Id <= 0)
        return ShowForm<TFRemessaEstoque>(nullptr);
    return TFBaseAssDB::ClassExibir<TFRemessaEstoque>(QStringLiteral("RemessaEstoque.Id = ")
                                                      + QString::number(RemessaEstoque_Id));
}
