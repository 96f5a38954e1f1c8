#include "uBaseRemessaEstoqueAgente.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "RemessaEstoqueAgente.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaItensRemessa.h"
#include "uRSClientZeos.h"
#include "uRedeFormularios.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace remessaAgente {

constexpr int kGuia = 106;
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

const QAction* itemPrincipal(const char* nome)
{
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

int usuarioDaSessao()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

} // namespace remessaAgente

TFBaseRemessaEstoqueAgente::TFBaseRemessaEstoqueAgente(const TTipoRemessa& Tipo, QWidget* AOwner)
    : TFBaseAssDBMap(AOwner), FTipo(Tipo)
{
    setMinimumSize(760, 480);
    const auto agencia = [this](QObject*) {
        TSeccionamento s;
        if (GetBusca().SeccionamentoAgencia(s, true))
            PreencherDaBusca(*dsMestre, {{"Agencia_Id", Variant(s.Id)},
                                         {"Agencia_Codigo", Variant(s.Codigo)},
                                         {"Agencia_Nome", Variant(s.Nome)}});
    };
    const auto agente = [this](const char* prefixo, const char* filtro) {
        return [this, prefixo, filtro](QObject*) {
            TFuncionario f;
            if (!GetBusca().Funcionario(f, false, QString::fromLatin1(filtro)))
                return;
            const QString p = QString::fromLatin1(prefixo);
            PreencherDaBusca(*dsMestre, {{(p + QStringLiteral("_Id")).toLatin1().constData(), Variant(f.Id)},
                                         {(p + QStringLiteral("_Codigo")).toLatin1().constData(), Variant(f.Codigo)},
                                         {(p + QStringLiteral("_Nome")).toLatin1().constData(), Variant(f.NomeUsual)}});
        };
    };
    // clang-format off
    std::vector<TKyLayoutRow> linhas = {
        LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
        LinhaLeitura({.Name = "edtDataRemessa", .Field = "DataRemessa", .Caption = "Data da remessa", .Width = 11,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtHoraRemessa", .Field = "HoraRemessa", .Caption = "Hora da remessa", .Width = 9,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtDataRecebimento", .Field = "DataRecebimento", .Caption = "Data rec.", .Width = 11,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtHoraRecebimento", .Field = "HoraRecebimento", .Caption = "Hora rec.", .Width = 9,
                      .Beside = true}),
        {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Agencia_Codigo", .Caption = "Agência",
         .Width = 8, .OnButtonClick = agencia, .StrZero = 4, .Into = &edtAgencia_Codigo},
        LinhaLeitura({.Name = "edtAgencia_Nome", .Field = "Agencia_Nome", .Caption = "Nome da agência",
                      .Beside = true}),
    };
    if (FTipo.RotuloOrigem) {
        linhas.push_back({.Kind = ckComboEdit, .Name = "edtAgenteOrigem_Codigo", .Field = "AgenteOrigem_Codigo",
                          .Caption = FTipo.RotuloOrigem, .Width = 8, .OnButtonClick = agente("AgenteOrigem", ""),
                          .Into = &edtAgenteOrigem_Codigo});
        linhas.push_back(LinhaLeitura({.Name = "edtAgenteOrigem_Nome", .Field = "AgenteOrigem_Nome",
                                       .Caption = "Nome", .Beside = true}));
    }
    if (FTipo.RotuloDestino) {
        linhas.push_back({.Kind = ckComboEdit, .Name = "edtAgenteDestino_Codigo", .Field = "AgenteDestino_Codigo",
                          .Caption = FTipo.RotuloDestino, .Width = 8,
                          .OnButtonClick = agente("AgenteDestino", "PessoaFuncionario.Ativo"),
                          .Into = &edtAgenteDestino_Codigo});
        linhas.push_back(LinhaLeitura({.Name = "edtAgenteDestino_Nome", .Field = "AgenteDestino_Nome",
                                       .Caption = "Nome", .Beside = true}));
    }
    linhas.push_back({.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
        LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data", .Width = 11}),
        LinhaLeitura({.Name = "edtEstorno_Hora", .Field = "Estorno_Hora", .Caption = "Hora", .Width = 9,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario", .Caption = "Usuário",
                      .Beside = true}),
        LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo"}),
    }});
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa de estoque.",
                        .Rows = linhas});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        TRemessaEstoqueAgente r;
        if (Localizar(r))
            Filtrar(dsMestre, QStringLiteral("RemessaEstoqueAgente.Id = ") + QString::number(r.Id));
    };

    popMestre->insertSeparator(mniSepAjuda);
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniEstornar = AdicionarComandoMenu("mniEstornar", "Estornar", [this] { mniEstornarClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mniConsRemessa = InserirItemAbridor(popMestre, mniSepAjuda, "mniConsRemessa", QStringLiteral("Consultar remessas"),
                                        QStringLiteral("ExibirConsRemessaEstoqueAgente"));
    mniConsRemessa->setShortcut(QKeySequence(Qt::Key_F5));
    mniImprimir = AdicionarComandoMenu("mniImprimir", "&Imprimir", [this] { mniImprimirClick(); });
    FEventos.Conectar(popMestre, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });

    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("RemessaEstoqueAgente_Id"));
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Itens que compõem a remessa de estoque.",
                                  .Source = dtsItem,
                                  .Rows = {{.Kind = ckNavigator,
                                            .Name = "navItem",
                                            .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                            .Into = &navItem},
                                           {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    navItemConsProdutoIndividual = BotaoNavegador(this, navItem, "navItemConsProdutoIndividual", "Consultar produtos",
                                                  QStyle::SP_FileDialogContentsView);
    navItemConsProdutoIndividual->OnClick = [this](QObject*) { navItemConsProdutoIndividualClick(); };
    if (FTipo.Automatico) {
        navItemAutomatico =
            BotaoNavegador(this, navItem, "navItemAutomatico", "Automático", QStyle::SP_FileDialogDetailedView);
        navItemAutomatico->setToolTip(QStringLiteral("Inclusão automática\nde itens na remessa"));
        navItemAutomatico->OnClick = [this](QObject*) { navItemAutomaticoClick(); };
        navItemLimpar = BotaoNavegador(this, navItem, "navItemLimpar", "Limpar", QStyle::SP_DialogDiscardButton);
        navItemLimpar->setToolTip(QStringLiteral("Excluir todos os itens"));
        navItemLimpar->OnClick = [this](QObject*) { navItemLimparClick(); };
    }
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
            LinhaLeitura({.Name = "edtRecDataRecebimento", .Field = "DataRecebimento", .Caption = "Data",
                .Width = 11}),
            LinhaLeitura({.Name = "edtRecHoraRecebimento", .Field = "HoraRecebimento", .Caption = "Hora", .Width = 9,
                .Beside = true}),
            LinhaLeitura({.Name = "edtUsuarioRecebimento", .Field = "UsuarioRecebimento", .Caption = "Usuário",
                .Beside = true}),
            {.Kind = ckGrid, .Name = "grdRecItem", .Source = dtsRecItem, .Into = &grdRecItem},
        }});
    // clang-format on
    grdRecItem->setReadOnly(true);
    FEventos.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { HabilitarPaginas(); });
}

TFBaseRemessaEstoqueAgente::~TFBaseRemessaEstoqueAgente()
{
    dtsRecItem->setDataSet(nullptr);
}

void TFBaseRemessaEstoqueAgente::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFBaseRemessaEstoqueAgente::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const bool livre = DM->ActionList.Permitido("actNaoRestringirUsuario");
    FRestrito = FTipo.Restrito && !livre;
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    // The typed agency is kept to the user's sectors as its search is.
    const auto agencia = [this, livre](Field&, const QString& texto) {
        GetEvento().SeccionamentoAgenciaSetText(*dsMestre, QStringLiteral("Agencia_Id"),
                                                QStringLiteral("Agencia_Codigo"), QStringLiteral("Agencia_Nome"), texto,
                                                !livre);
    };
    const auto agente = [this](const char* prefixo, const char* filtro) {
        return [this, prefixo, filtro](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(prefixo);
            GetEvento().FuncionarioSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                           p + QStringLiteral("_Nome"), p + QStringLiteral("_Nome"), texto,
                                           QString::fromLatin1(filtro));
        };
    };
    const TKyMetaFieldFlags origem = FTipo.RotuloOrigem ? ffRequired : TKyMetaFieldFlags();
    const TKyMetaFieldFlags destino = FTipo.RotuloDestino ? ffRequired : TKyMetaFieldFlags();
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe(
        {.TableName = "RemessaEstoqueAgente",
         .Joins = "JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id"
                  " LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem"
                  " LEFT JOIN PessoaFuncionario AS FuncionarioOrigem"
                  " ON FuncionarioOrigem.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem"
                  " LEFT JOIN Pessoa AS AgenteDestino"
                  " ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino"
                  " LEFT JOIN PessoaFuncionario AS FuncionarioDestino"
                  " ON FuncionarioDestino.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino"
                  " LEFT JOIN EstornoRemessaEstoqueAgente AS Estorno"
                  " ON Estorno.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id"
                  " LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueAgente.Usuario_Id_Recebimento",
         .Filter = "RemessaEstoqueAgente.Id IS NULL", .Order = "RemessaEstoqueAgente.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueAgente.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Tipo", .Origin = "RemessaEstoqueAgente.Tipo", .DataType = ftString, .Size = 20,
             .DefaultValue = FTipo.Tipo, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Agencia_Id", .Origin = "RemessaEstoqueAgente.Seccionamento_Id", .DataType = ftInteger,
             .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Agencia_Codigo", .Origin = "Agencia.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Agência", .Flags = ffRequired, .OnSetText = agencia},
            {.FieldName = "Agencia_Nome", .Origin = "Agencia.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome da agência", .Flags = ffReadOnly},
            {.FieldName = "AgenteOrigem_Id", .Origin = "RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem",
             .DataType = ftInteger, .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "AgenteOrigem_Codigo", .Origin = "FuncionarioOrigem.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Agente origem", .Flags = origem,
             .OnSetText = agente("AgenteOrigem", "")},
            {.FieldName = "AgenteOrigem_Nome", .Origin = "AgenteOrigem.NomeUsual", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Nome agente origem", .Flags = ffReadOnly},
            {.FieldName = "AgenteDestino_Id", .Origin = "RemessaEstoqueAgente.Pessoa_Id_AgenteDestino",
             .DataType = ftInteger, .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "AgenteDestino_Codigo", .Origin = "FuncionarioDestino.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Agente destino", .Flags = destino,
             .OnSetText = agente("AgenteDestino", "PessoaFuncionario.Ativo")},
            {.FieldName = "AgenteDestino_Nome", .Origin = "AgenteDestino.NomeUsual", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Nome agente destino", .Flags = ffReadOnly},
            {.FieldName = "DataRemessa", .Origin = "RemessaEstoqueAgente.DataRemessa", .DataType = ftDate,
             .DisplayLabel = "Data da remessa", .DefaultValue = "{Date}", .Flags = remessaAgente::kGravado | ffReadOnly},
            {.FieldName = "HoraRemessa", .Origin = "RemessaEstoqueAgente.HoraRemessa", .DataType = ftTime,
             .DisplayLabel = "Hora da remessa", .DefaultValue = "{Time}", .Flags = remessaAgente::kGravado | ffReadOnly,
             .OnGetText = hora},
            {.FieldName = "Confirmada", .Origin = "RemessaEstoqueAgente.Confirmada", .DataType = ftInteger,
             .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = remessaAgente::kGravado | ffReadOnly, .OnGetText = simNao},
            {.FieldName = "DataRecebimento", .Origin = "RemessaEstoqueAgente.DataRecebimento", .DataType = ftDate,
             .DisplayLabel = "Data do recebimento", .Flags = ffReadOnly},
            {.FieldName = "HoraRecebimento", .Origin = "RemessaEstoqueAgente.HoraRecebimento", .DataType = ftTime,
             .DisplayLabel = "Hora do recebimento", .Flags = ffReadOnly, .OnGetText = hora},
            {.FieldName = "UsuarioRecebimento", .Origin = "UsuarioRec.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário que recebeu", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Data", .Origin = "Estorno.DataEstorno", .DataType = ftDate,
             .DisplayLabel = "Data do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Hora", .Origin = "Estorno.HoraEstorno", .DataType = ftTime,
             .DisplayLabel = "Hora do estorno", .Flags = ffReadOnly, .OnGetText = hora},
            {.FieldName = "Estorno_Obs", .Origin = "Estorno.Obs", .DataType = ftString, .Size = 50,
             .DisplayLabel = "Motivo do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Usuario", .Origin = "UsuarioEstorno.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário que estornou", .Flags = ffReadOnly},
        });
    // clang-format on
    QStringList filtro;
    if (const QString setor = DM->FiltroSetor(QStringLiteral("Agencia.Id")); !setor.isEmpty())
        filtro << setor;
    filtro << QStringLiteral("RemessaEstoqueAgente.Tipo = '%1'").arg(QString::fromUtf8(FTipo.Tipo));
    const estoque::TFuncionarioUsuario eu =
        estoque::FuncionarioDoUsuario(*dsMestre->Connection(), remessaAgente::usuarioDaSessao());
    // A restricted user sees and sends only what leaves his own hands (none without an employee).
    if (FRestrito)
        filtro << QStringLiteral("AgenteOrigem.Id = %1").arg(eu.Id);
    dsMestre->Metadata().setConstFilter(filtro.join(QStringLiteral(" AND ")));
    if (edtAgenteOrigem_Codigo && FRestrito) {
        edtAgenteOrigem_Codigo->setReadOnly(true);
        edtAgenteOrigem_Codigo->setFocusPolicy(Qt::NoFocus);
        edtAgenteOrigem_Codigo->setButtonVisible(false);
    }

    // clang-format off
    dsItem->Metadata().Describe(
        {.TableName = "RemessaEstoqueAgenteItem",
         .Joins = "JOIN Produto ON Produto.Id = RemessaEstoqueAgenteItem.Produto_Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .Order = "RemessaEstoqueAgenteItem.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueAgenteItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "RemessaEstoqueAgente_Id", .Origin = "RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Produto_Id", .Origin = "RemessaEstoqueAgenteItem.Produto_Id", .DataType = ftInteger,
             .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { ProdutoRemessaSetText(*dsItem, texto); }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 35, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "Modelo_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Modelo", .DisplayWidth = 10, .Flags = ffReadOnly},
            {.FieldName = "Serie_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "RemessaEstoqueAgenteItem.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = 8, .Flags = remessaAgente::kGravado | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "RemessaEstoqueAgenteItem.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 8, .Flags = remessaAgente::kGravado | ffRequired},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) { grdItem->SetButtonStyle(QStringLiteral("Produto_Codigo"), cbsEllipsis); };

    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { VerificarAlterar(); };
    FEventos.Ligar(dsMestre->BeforeEdit, guarda);
    FEventos.Ligar(dsMestre->BeforeUpdate, guardaNaGravacao);
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        VerificarAlterar();
        ExcluirTudo({dsItem});
    });
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { dsMestreBeforePost(); });
    FEventos.Ligar(dsMestre->AfterInsert, [this, eu](DataSet&) {
        const TKySession& s = GetSession();
        dsMestre->ForceValue(QStringLiteral("Agencia_Id"), Variant(s.GetAsInteger(QStringLiteral("Seccionamento_Id"))));
        dsMestre->ForceValue(QStringLiteral("Agencia_Codigo"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Codigo"))));
        dsMestre->ForceValue(QStringLiteral("Agencia_Nome"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Nome"))));
        // The kinds sent by an agent start from the user's own employee.
        if (FTipo.RotuloOrigem && eu.Id != 0) {
            dsMestre->ForceValue(QStringLiteral("AgenteOrigem_Id"), Variant(eu.Id));
            dsMestre->ForceValue(QStringLiteral("AgenteOrigem_Codigo"), Variant(eu.Codigo));
            dsMestre->ForceValue(QStringLiteral("AgenteOrigem_Nome"), Variant(eu.NomeUsual));
        }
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

int TFBaseRemessaEstoqueAgente::RemessaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TFBaseRemessaEstoqueAgente::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    pagRec->setPageEnabled(RemessaAtual() != 0 && !dsMestre->FieldByName("DataRecebimento").IsNull());
}

void TFBaseRemessaEstoqueAgente::VerificarAlterar()
{
    const int id = RemessaAtual();
    if (id == 0)
        return;
    SqlConnection& c = *dsMestre->Connection();
    try {
        estoque::VerificarPendente(c, "RemessaEstoqueAgente", id);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        if (dsMestre->State() == TDataSetState::dsBrowse && !c.InTransaction())
            dsMestre->RefreshRecord();
        throw;
    }
}

void TFBaseRemessaEstoqueAgente::dsItemBeforePost()
{
    TKyZDataSet& ds = *dsItem;
    const int item = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName("Id").AsInteger();
    try {
        TOperacoesRemessaAgente(*ds.Connection())
            .VerificarItem(dsMestre->FieldByName("Id").AsInteger(), item, ds.FieldByName("Produto_Id").AsInteger(),
                           ds.FieldByName("NumeroInicial").AsInt64(), ds.FieldByName("NumeroFinal").AsInt64());
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        RaiseFieldError(&ds.FieldByName("NumeroInicial"), e.message());
    }
}

void TFBaseRemessaEstoqueAgente::AtualizarMenu()
{
    const QAction* cons = remessaAgente::itemPrincipal("mniConsRemessaEstoqueAgente");
    mniConsRemessa->setVisible(cons && cons->isVisible());
    mniConsRemessa->setEnabled(cons && cons->isVisible() && cons->isEnabled());
    const QAction* individual = remessaAgente::itemPrincipal("mniConsProdutoIndividual");
    navItemConsProdutoIndividual->setVisible(individual && individual->isVisible());
    navItemConsProdutoIndividual->setEnabled(individual && individual->isVisible() && individual->isEnabled());
}

void TFBaseRemessaEstoqueAgente::mniConfirmarClick()
{
    SalvarTudo({dsMestre});
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    TOperacoesRemessaAgente r(*dsMestre->Connection());
    r.VerificarConfirmacao(id);
    if (MessageDlgDef(estoque::SConfirmarRegistro, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    r.VerificarConfirmacao(id);
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        if (const auto itens = r.ForaDePacotesInteiros(id); !itens.empty()) {
            espera.Close();
            ListarItensFora(itens);
            return;
        }
        if (const auto itens = r.Indisponiveis(id); !itens.empty()) {
            espera.Close();
            ListarItensIndisponiveis(itens);
            return;
        }
        try {
            r.Confirmar(id);
        } catch (...) {
            espera.Close();
            if (dsMestre->IsEditing())
                dsMestre->Cancel();
            dsMestre->RefreshRecord();
            throw;
        }
    }
    dsMestre->RefreshRecord();
}

void TFBaseRemessaEstoqueAgente::mniEstornarClick()
{
    VerificarRegistro();
    const int id = RemessaAtual();
    TOperacoesRemessaAgente r(*dsMestre->Connection());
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
    if (ListarItensFora(r.ForaDePacotesInteiros(id)))
        return;
    r.Estornar(id, motivo.Value());
}

void TFBaseRemessaEstoqueAgente::imprimirGuia(int Id)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(remessaAgente::kGuia);
    rs.ParamByName(QStringLiteral("Remessa_Id")).setAsInteger(Id);
    rs.Execute();
}

void TFBaseRemessaEstoqueAgente::mniImprimirClick()
{
    VerificarSalvar();
    if (RemessaAtual() == 0)
        RaiseError(estoque::SNenhumRegistro);
    if (dsMestre->FieldByName("Confirmada").AsInteger() == 0)
        RaiseError(estoque::SNaoConfirmado);
    imprimirGuia(RemessaAtual());
}

void TFBaseRemessaEstoqueAgente::navItemLimparClick()
{
    if (MessageDlgDef(QStringLiteral("Deseja excluir todos registros?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    TKyWaitDlg espera;
    espera.Show(estoque::SAguardeProcessando);
    ExcluirTudo({dsItem});
}

void TFBaseRemessaEstoqueAgente::PreencherAutomatico(TOpcaoImpressos Opcao, const QDate& DataInicial,
                                                     const QDate& DataFinal)
{
    SalvarTudo({dsMestre});
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        // Nothing found raises before an item is touched; the replacement is one transaction.
        TOperacoesRemessaAgente(*dsMestre->Connection()).PreencherAutomatico(id, Opcao, DataInicial, DataFinal);
    }
    if (dsItem->Active())
        dsItem->RefreshAll();
    dsItem->First();
}

void TFBaseRemessaEstoqueAgente::navItemConsProdutoIndividualClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ExibirConsProdutoIndividual(dsItem->FieldByName("Produto_Codigo").AsString(),
                                dsItem->FieldByName("NumeroInicial").AsInt64(),
                                dsItem->FieldByName("NumeroFinal").AsInt64());
}

void TFBaseRemessaEstoqueAgente::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItem)
        AtualizarMenu();
    if (ToPage == pagRec) {
        QRecItem = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT Produto.Codigo, Produto.Descricao, RemessaEstoqueAgenteItemRec.NumeroInicial,
                   RemessaEstoqueAgenteItemRec.NumeroFinal
              FROM RemessaEstoqueAgenteItemRec
              JOIN RemessaEstoqueAgenteItem
                ON RemessaEstoqueAgenteItem.Id = RemessaEstoqueAgenteItemRec.RemessaEstoqueAgenteItem_Id
              JOIN Produto ON Produto.Id = RemessaEstoqueAgenteItem.Produto_Id
             WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :RemessaEstoqueAgente_Id
             ORDER BY RemessaEstoqueAgenteItemRec.Id)"),
                               {{"RemessaEstoqueAgente_Id", RemessaAtual()}});
        const struct {
            const char* campo;
            const char* rotulo;
            int largura;
        } rotulos[] = {{"Codigo", "Código", 10},
                       {"Descricao", "Descrição", 60},
                       {"NumeroInicial", "Nº inicial", 12},
                       {"NumeroFinal", "Nº final", 12}};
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

void TFBaseRemessaEstoqueAgente::ClassDetalhesRemessaEstoqueAgente(int RemessaEstoqueAgente_Id, const QString& Titulo,
                                                                   const QString& SubTitulo)
{
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT RemessaEstoqueAgente.Id, RemessaEstoqueAgente.DataRemessa, RemessaEstoqueAgente.HoraRemessa,
               CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia,
               IF(FuncionarioOrigem.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioOrigem.Codigo, ' - ', AgenteOrigem.NomeUsual)) AS AgenteOrigem,
               IF(FuncionarioDestino.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioDestino.Codigo, ' - ', AgenteDestino.NomeUsual)) AS AgenteDestino,
               )") + estoque::SqlUsuarioConfirmacao("RemessaEstoqueAgente", QStringLiteral("RemessaEstoqueAgente.Id"))
                                   + QStringLiteral(R"( AS UsuarioRemessa,
               RemessaEstoqueAgente.DataRecebimento, RemessaEstoqueAgente.HoraRecebimento,
               UsuarioRec.Nome AS UsuarioRecebimento
          FROM RemessaEstoqueAgente
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id
          LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          LEFT JOIN PessoaFuncionario AS FuncionarioOrigem
            ON FuncionarioOrigem.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          LEFT JOIN Pessoa AS AgenteDestino ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          LEFT JOIN PessoaFuncionario AS FuncionarioDestino
            ON FuncionarioDestino.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueAgente.Usuario_Id_Recebimento
         WHERE RemessaEstoqueAgente.Id = :Id)"),
                               {{"Id", RemessaEstoqueAgente_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    const struct {
        const char* campo;
        const char* rotulo;
        int largura;
    } rotulos[] = {{"Id", "Id", 8},
                   {"DataRemessa", "Data remessa", 10},
                   {"HoraRemessa", "Hora remessa", 8},
                   {"Agencia", "Agência", 40},
                   {"AgenteOrigem", "Agente origem", 50},
                   {"AgenteDestino", "Agente destino", 50},
                   {"UsuarioRemessa", "Usuário remessa", 30},
                   {"DataRecebimento", "Data rec.", 10},
                   {"HoraRecebimento", "Hora rec.", 8},
                   {"UsuarioRecebimento", "Usuário rec.", 30}};
    for (const auto& r : rotulos) {
        Field& f = q->FieldByName(QLatin1String(r.campo));
        f.setDisplayLabel(QString::fromUtf8(r.rotulo));
        f.setDisplayWidth(r.largura);
    }
    ConsultaRegistroDlg(q.get(), 450, 360, Titulo, SubTitulo);
}
