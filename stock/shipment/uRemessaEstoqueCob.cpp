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
#include "uRedeFormularios.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace remessaCob {

constexpr int kGuia = 107;
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

const QAction* itemPrincipal(const char* nome)
{
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

void rotular(DataSet& q, std::initializer_list<std::tuple<const char*, const char*, int>> Rotulos)
{
    for (const auto& [campo, rotulo, largura] : Rotulos) {
        Field& f = q.FieldByName(QLatin1String(campo));
        f.setDisplayLabel(QString::fromUtf8(rotulo));
        f.setDisplayWidth(largura);
    }
}

} // namespace remessaCob

TFRemessaEstoqueCob::TFRemessaEstoqueCob(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueCob"));
    setWindowTitle(QStringLiteral("Remessa de estoque para cobrador"));
    setMinimumSize(760, 480);
    const auto secao = [this](const char* prefixo, bool restringir) {
        return [this, prefixo, restringir](QObject*) {
            TSeccionamento s;
            if (!GetBusca().SeccionamentoAgencia(s, restringir))
                return;
            const QString p = QString::fromLatin1(prefixo);
            dsMestre->EnsureEditing();
            dsMestre->ForceValue(p + QStringLiteral("_Id"), Variant(s.Id));
            dsMestre->ForceValue(p + QStringLiteral("_Codigo"), Variant(s.Codigo));
            dsMestre->ForceValue(p + QStringLiteral("_Nome"), Variant(s.Nome));
        };
    };
    const auto cobrador = [this](QObject*) {
        TFuncionario f;
        if (GetBusca().Funcionario(f, false, QStringLiteral("PessoaFuncionario.Ativo")))
            PreencherDaBusca(*dsMestre, {{"Cobrador_Id", Variant(f.Id)},
                                         {"Cobrador_Codigo", Variant(f.Codigo)},
                                         {"Cobrador_Nome", Variant(f.NomeUsual)}});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa para cobrador.",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            LinhaLeitura({.Name = "edtDataRemessa", .Field = "DataRemessa", .Caption = "Data da remessa", .Width = 11,
                          .Beside = true}),
            LinhaLeitura({.Name = "edtHoraRemessa", .Field = "HoraRemessa", .Caption = "Hora da remessa", .Width = 9,
                          .Beside = true}),
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                          .Beside = true}),
            LinhaLeitura({.Name = "edtDataRecebimento", .Field = "DataRecebimento", .Caption = "Data rec.",
                          .Width = 11, .Beside = true}),
            LinhaLeitura({.Name = "edtHoraRecebimento", .Field = "HoraRecebimento", .Caption = "Hora rec.", .Width = 9,
                          .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem",
             .Width = 8, .OnButtonClick = secao("Origem", true), .StrZero = 4},
            LinhaLeitura({.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Nome da origem",
                          .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo",
             .Caption = "Destino (acerto)", .Width = 8, .OnButtonClick = secao("Destino", false), .StrZero = 4},
            LinhaLeitura({.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Nome do destino",
                          .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtCobrador_Codigo", .Field = "Cobrador_Codigo", .Caption = "Cobrador",
             .Width = 8, .OnButtonClick = cobrador},
            LinhaLeitura({.Name = "edtCobrador_Nome", .Field = "Cobrador_Nome", .Caption = "Nome do cobrador",
                          .Beside = true}),
            {.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
                LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data", .Width = 11}),
                LinhaLeitura({.Name = "edtEstorno_Hora", .Field = "Estorno_Hora", .Caption = "Hora", .Width = 9,
                              .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario", .Caption = "Usuário",
                              .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo"}),
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        TRemessaEstoqueCob r;
        if (GetBusca().RemessaEstoqueCob(r))
            Filtrar(dsMestre, QStringLiteral("RemessaEstoqueCob.Id = ") + QString::number(r.Id));
    };

    popMestre->insertSeparator(mniSepAjuda);
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniEstornar = AdicionarComandoMenu("mniEstornar", "Estornar", [this] { mniEstornarClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mniConsRemessa = InserirItemAbridor(popMestre, mniSepAjuda, "mniConsRemessa", QStringLiteral("Consultar remessas"),
                                        QStringLiteral("ExibirConsRemessaEstoqueCob"));
    mniConsRemessa->setShortcut(QKeySequence(Qt::Key_F5));
    mniConsDadosAntigos =
        AdicionarComandoMenu("mniConsDadosAntigos", "Dados antigos", [this] { mniConsDadosAntigosClick(); });
    mniImprimir = AdicionarComandoMenu(
        "mniImprimir", "&Imprimir", [this] { mniImprimirClick(); }, QKeySequence(QStringLiteral("Ctrl+P")));
    FEventos.Conectar(popMestre, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });

    dsViagem = CriarDetalhe("Viagem", dtsViagem, QStringLiteral("RemessaEstoqueCob_Id"));
    pagViagem = MontarPagina(this, {.Name = "pagViagem",
                                    .Title = "Viagens",
                                    .Subtitle = "Informe as viagens nas quais os impressos serão utilizados.",
                                    .Source = dtsViagem,
                                    .Rows = {{.Kind = ckNavigator,
                                              .Name = "navViagem",
                                              .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                              .Into = &navViagem},
                                             {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem}}});
    navViagemNova = BotaoNavegador(this, navViagem, "navViagemNova", "Nova", QStyle::SP_FileDialogNewFolder);
    navViagemNova->setToolTip(QStringLiteral("Incluir uma viagem"));
    navViagemNova->OnClick = [this](QObject*) { BuscarViagem(true); };
    grdViagem->OnEditButtonClick = [this](TDBGrid&) {
        if (BuscaNaColuna(*grdViagem, "Viagem_HoraSaida")) {
            BuscarViagem(false);
            return;
        }
        TLinha l;
        if (!BuscaNaColuna(*grdViagem, "Linha_Codigo") || !GetBusca().Linha(l, false))
            return;
        dsViagem->EnsureEditing();
        dsViagem->FieldByName("Linha_Codigo").setText(l.Codigo);
    };

    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("RemessaEstoqueCob_Id"));
    TKywwDBNavigator* navItem = nullptr;
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Itens que compõem a remessa de estoque para cobrador.",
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

TFRemessaEstoqueCob::~TFRemessaEstoqueCob()
{
    dtsRecItem->setDataSet(nullptr);
}

void TFRemessaEstoqueCob::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagViagem, {dsViagem}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFRemessaEstoqueCob::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    const auto secao = [this](const char* prefixo, bool restringir) {
        return [this, prefixo, restringir](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(prefixo);
            GetEvento().SeccionamentoAgenciaSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                                    p + QStringLiteral("_Nome"), texto, restringir);
        };
    };
    const auto cobrador = [this](Field&, const QString& texto) {
        GetEvento().FuncionarioSetText(*dsMestre, QStringLiteral("Cobrador_Id"), QStringLiteral("Cobrador_Codigo"),
                                       QStringLiteral("Cobrador_Nome"), QStringLiteral("Cobrador_Nome"), texto,
                                       QStringLiteral("PessoaFuncionario.Ativo"));
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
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
             .DisplayLabel = "Origem", .Flags = ffRequired, .OnSetText = secao("Origem", true)},
            {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome da origem", .Flags = ffReadOnly},
            {.FieldName = "Destino_Id", .Origin = "RemessaEstoqueCob.Seccionamento_Id_Destino", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Destino", .Flags = ffRequired, .OnSetText = secao("Destino", false)},
            {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
            {.FieldName = "Cobrador_Id", .Origin = "RemessaEstoqueCob.Pessoa_Id_Cobrador", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Cobrador_Codigo", .Origin = "FuncionarioCobrador.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Cobrador", .Flags = 0, .OnSetText = cobrador},
            {.FieldName = "Cobrador_Nome", .Origin = "Cobrador.NomeUsual", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do cobrador", .Flags = ffReadOnly},
            {.FieldName = "DataRemessa", .Origin = "RemessaEstoqueCob.DataRemessa", .DataType = ftDate,
             .DisplayLabel = "Data da remessa", .DefaultValue = "{Date}", .Flags = remessaCob::kGravado | ffReadOnly},
            {.FieldName = "HoraRemessa", .Origin = "RemessaEstoqueCob.HoraRemessa", .DataType = ftTime,
             .DisplayLabel = "Hora da remessa", .DefaultValue = "{Time}", .Flags = remessaCob::kGravado | ffReadOnly,
             .OnGetText = hora},
            {.FieldName = "Confirmada", .Origin = "RemessaEstoqueCob.Confirmada", .DataType = ftInteger,
             .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = remessaCob::kGravado | ffReadOnly,
             .OnGetText = simNao},
            {.FieldName = "DataRecebimento", .Origin = "RemessaEstoqueCob.DataRecebimento", .DataType = ftDate,
             .DisplayLabel = "Data do recebimento", .Flags = ffReadOnly},
            {.FieldName = "HoraRecebimento", .Origin = "RemessaEstoqueCob.HoraRecebimento", .DataType = ftTime,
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
    dsMestre->Metadata().setConstFilter(DM->FiltroSetor(QStringLiteral("Origem.Id")));

    const auto resolver = [this](void (TEvento::*tratar)(Field&, const QString&)) {
        return [this, tratar](Field& f, const QString& texto) {
            (GetEvento().*tratar)(f, texto);
            ResolverViagem();
        };
    };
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
                 GetEvento().EnumSetText(f, texto, {QStringLiteral("Ida"), QStringLiteral("Volta")});
                 ResolverViagem();
             }},
            {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(Viagem.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        });

    dsItem->Metadata().Describe(
        {.TableName = "RemessaEstoqueCobItem",
         .Joins = "JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .Order = "RemessaEstoqueCobItem.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueCobItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "RemessaEstoqueCob_Id", .Origin = "RemessaEstoqueCobItem.RemessaEstoqueCob_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Produto_Id", .Origin = "RemessaEstoqueCobItem.Produto_Id", .DataType = ftInteger,
             .Flags = remessaCob::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { ProdutoRemessaSetText(*dsItem, texto); }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 35, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "Modelo_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Modelo", .DisplayWidth = 10, .Flags = ffReadOnly},
            {.FieldName = "Serie_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "RemessaEstoqueCobItem.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = 8, .Flags = remessaCob::kGravado | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "RemessaEstoqueCobItem.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 8, .Flags = remessaCob::kGravado | ffRequired},
            {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayFormat = "#,##0", .DisplayLabel = "Quantidade",
             .DisplayWidth = 7, .Flags = ffCalc | ffReadOnly},
        });
    // clang-format on
    dsViagem->AfterOpen = [this](DataSet&) {
        grdViagem->SetButtonStyle(QStringLiteral("Linha_Codigo"), cbsEllipsis);
        grdViagem->SetButtonStyle(QStringLiteral("Viagem_HoraSaida"), cbsEllipsis);
    };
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

    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { VerificarAlterar(); };
    FEventos.Ligar(dsMestre->BeforeEdit, guarda);
    FEventos.Ligar(dsMestre->BeforeUpdate, guardaNaGravacao);
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        VerificarAlterar();
        ExcluirTudo({dsViagem, dsItem});
    });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        const TKySession& s = GetSession();
        dsMestre->ForceValue(QStringLiteral("Origem_Id"), Variant(s.GetAsInteger(QStringLiteral("Seccionamento_Id"))));
        dsMestre->ForceValue(QStringLiteral("Origem_Codigo"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Codigo"))));
        dsMestre->ForceValue(QStringLiteral("Origem_Nome"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Nome"))));
    });
    for (TKyZDataSet* ds : {dsViagem, dsItem}) {
        FEventos.Ligar(ds->BeforeInsert, guarda);
        FEventos.Ligar(ds->BeforeEdit, guarda);
        FEventos.Ligar(ds->BeforeDelete, guarda);
        FEventos.Ligar(ds->BeforeUpdate, guardaNaGravacao);
    }
    FEventos.Ligar(dsViagem->BeforePost, [this](DataSet&) {
        if (dsViagem->FieldByName("Viagem_Id").IsNull())
            RaiseFieldError(&dsViagem->FieldByName("Linha_Codigo"),
                            QStringLiteral("Viagem não cadastrada ou indisponível."));
    });
    FEventos.Ligar(dsItem->BeforePost, [this](DataSet&) {
        TKyZDataSet& ds = *dsItem;
        const int item = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName("Id").AsInteger();
        try {
            TOperacoesRemessaCob(*ds.Connection())
                .VerificarItem(dsMestre->FieldByName("Id").AsInteger(), item, ds.FieldByName("Produto_Id").AsInteger(),
                               ds.FieldByName("NumeroInicial").AsInt64(), ds.FieldByName("NumeroFinal").AsInt64());
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            RaiseFieldError(&ds.FieldByName("NumeroInicial"), e.message());
        }
    });
    dsMestre->Open();
}

int TFRemessaEstoqueCob::RemessaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TFRemessaEstoqueCob::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    pagRec->setPageEnabled(RemessaAtual() != 0 && !dsMestre->FieldByName("DataRecebimento").IsNull());
}

void TFRemessaEstoqueCob::VerificarAlterar()
{
    const int id = RemessaAtual();
    if (id == 0)
        return;
    SqlConnection& c = *dsMestre->Connection();
    try {
        estoque::VerificarPendente(c, "RemessaEstoqueCob", id);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        if (dsMestre->State() == TDataSetState::dsBrowse && !c.InTransaction())
            dsMestre->RefreshRecord();
        throw;
    }
}

void TFRemessaEstoqueCob::linhaSetText(const QString& Texto)
{
    Field& linha = dsViagem->FieldByName("Linha_Codigo");
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        linha.Clear();
        ResolverViagem();
        return;
    }
    const QString codigo = StrZero(t, 5);
    if (KyScalar(*dsViagem->Connection(), QStringLiteral("SELECT 1 FROM Linha WHERE Codigo = :Codigo LIMIT 1"),
                 {{"Codigo", codigo}})
            .isNull())
        RaiseErrorFmt(QStringLiteral("Linha não cadastrada ou indisponível: %s"), {codigo});
    dsViagem->ForceValue(QStringLiteral("Linha_Codigo"), Variant(codigo));
    ResolverViagem();
}

void TFRemessaEstoqueCob::ResolverViagem()
{
    TKyZDataSet& v = *dsViagem;
    v.ForceValue(QStringLiteral("Viagem_Id"), Variant::null());
    v.ForceValue(QStringLiteral("Viagem_Descricao"), Variant::null());
    const Field& linha = v.FieldByName("Linha_Codigo");
    const Field& data = v.FieldByName("Viagem_DataSaida");
    const Field& hora = v.FieldByName("Viagem_HoraSaida");
    const Field& sentido = v.FieldByName("Horario_Sentido");
    if (linha.IsNull() || hora.IsNull() || sentido.IsNull() || data.IsNull())
        return;
    const auto q = KyOpenQuery(*v.Connection(), QStringLiteral(R"(
        SELECT Viagem.Id, Func_ViagemDescricao(Viagem.Id) AS Descricao
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Viagem.Intermediaria <> 0 AND Linha.Codigo = :Linha AND Horario.Sentido = :Sentido
           AND Viagem.DataSaida = :Data AND Viagem.HoraSaida = :Hora
         ORDER BY Viagem.Id
         LIMIT 1)"),
                               {{"Linha", linha.AsString()},
                                {"Sentido", sentido.AsString()},
                                {"Data", data.Value(), ftDate},
                                {"Hora", hora.Value(), ftTime}});
    if (q->IsEmpty())
        return;
    v.ForceValue(QStringLiteral("Viagem_Id"), q->FieldByName("Id").Value());
    v.ForceValue(QStringLiteral("Viagem_Descricao"), q->FieldByName("Descricao").Value());
}

void TFRemessaEstoqueCob::BuscarViagem(bool Nova)
{
    TViagem viagem;
    if (!Nova && dsViagem->Active() && !dsViagem->IsEmpty()) {
        viagem.Linha.Codigo = dsViagem->FieldByName("Linha_Codigo").AsString();
        viagem.Horario_Sentido = dsViagem->FieldByName("Horario_Sentido").AsString();
        viagem.DataSaida = dsViagem->FieldByName("Viagem_DataSaida").AsDateTime();
    }
    if (!LocalizarViagem(viagem, QStringLiteral("View_Viagem.Viagem_Intermediaria")))
        return;
    if (!dsViagem->Active())
        dsViagem->Open();
    if (Nova || dsViagem->IsEmpty())
        dsViagem->Append();
    else
        dsViagem->EnsureEditing();
    TKyZDataSet& v = *dsViagem;
    v.ForceValue(QStringLiteral("Linha_Codigo"), Variant(viagem.Linha.Codigo));
    v.ForceValue(QStringLiteral("Viagem_DataSaida"), Variant(viagem.DataSaida.datePart()));
    v.ForceValue(QStringLiteral("Viagem_HoraSaida"), Variant(viagem.HoraSaida.timePart()));
    v.ForceValue(QStringLiteral("Horario_Sentido"), Variant(viagem.Horario_Sentido));
    ResolverViagem();
}

void TFRemessaEstoqueCob::AtualizarQtdTotal()
{
    const int id = RemessaAtual();
    const long long total = id == 0 ? 0
                                    : KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT COALESCE(SUM(NumeroFinal - NumeroInicial + 1), 0) FROM RemessaEstoqueCobItem WHERE RemessaEstoqueCob_Id = :Id)"),
                                               {{"Id", id}})
                                          .toInt64();
    edtItemQtdTotal->setText(FormatFloat(QStringLiteral("#,##0"), double(total)));
}

void TFRemessaEstoqueCob::AtualizarMenu()
{
    const QAction* cons = remessaCob::itemPrincipal("mniConsRemessaEstoqueCob");
    mniConsRemessa->setVisible(cons && cons->isVisible());
    mniConsRemessa->setEnabled(cons && cons->isVisible() && cons->isEnabled());
    const QAction* individual = remessaCob::itemPrincipal("mniConsProdutoIndividual");
    navItemConsProdutoIndividual->setVisible(individual && individual->isVisible());
    navItemConsProdutoIndividual->setEnabled(individual && individual->isVisible() && individual->isEnabled());
}

void TFRemessaEstoqueCob::mniConfirmarClick()
{
    SalvarTudo({dsMestre});
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    TOperacoesRemessaCob r(*dsMestre->Connection());
    r.VerificarConfirmacao(id);
    if (MessageDlgDef(estoque::SConfirmarRegistro, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    r.VerificarConfirmacao(id);
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        // The destination's contract at the date the header shows, before the server's moment
        // replaces it.
        DM->VerificarSeccionamentoContrato(dsMestre->FieldByName("Destino_Codigo").AsString(),
                                           dsMestre->FieldByName("DataRemessa").AsDateTime());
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
    if (MessageDlgDef(QStringLiteral("Confirma a impressão da guia de remessa?"), mtConfirmation, {mbYes, mbNo}, mbYes)
        == mrYes)
        imprimirGuia(id);
}

void TFRemessaEstoqueCob::mniEstornarClick()
{
    VerificarRegistro();
    const int id = RemessaAtual();
    TOperacoesRemessaCob r(*dsMestre->Connection());
    const auto reler = qScopeGuard([this] {
        dsMestre->RefreshRecord();
        HabilitarPaginas();
    });
    r.VerificarEstorno(id);
    TKyEditDlg motivo;
    motivo.setTitle(QStringLiteral("Estornar remessa para cobrador"));
    motivo.setCaption(QStringLiteral("Informe o motivo"));
    motivo.setMaxLength(50);
    motivo.setEditWidth(300);
    motivo.setRequired(true);
    if (!motivo.Execute() || !ExecutarConfSenhaDlg())
        return;
    r.VerificarEstorno(id);
    r.Estornar(id, motivo.Value());
}

void TFRemessaEstoqueCob::imprimirGuia(int Id)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(remessaCob::kGuia);
    rs.ParamByName(QStringLiteral("RemessaEstoqueCob_Id")).setAsInteger(Id);
    rs.Execute();
}

void TFRemessaEstoqueCob::mniImprimirClick()
{
    VerificarSalvar();
    if (RemessaAtual() == 0)
        RaiseError(estoque::SNenhumRegistro);
    if (dsMestre->FieldByName("Confirmada").AsInteger() == 0)
        RaiseError(estoque::SNaoConfirmado);
    imprimirGuia(RemessaAtual());
}

void TFRemessaEstoqueCob::mniConsDadosAntigosClick()
{
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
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
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    remessaCob::rotular(*q, {{"OrigemViagem", "Origem da viagem", 40},
                             {"DestinoViagem", "Destino da viagem", 40},
                             {"Linha", "Linha", 50},
                             {"DataSaida", "Data da saída", 10},
                             {"HoraSaida", "Hora da saída", 5},
                             {"Sentido", "Sentido", 5}});
    q->FieldByName("HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    ConsultaRegistroDlg(q.get(), 500, 300, QStringLiteral("Dados antigos"),
                        QStringLiteral("Dados antigos da remessa de estoque para cobrador."));
}

void TFRemessaEstoqueCob::navItemConsProdutoIndividualClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ExibirConsProdutoIndividual(dsItem->FieldByName("Produto_Codigo").AsString(),
                                dsItem->FieldByName("NumeroInicial").AsInt64(),
                                dsItem->FieldByName("NumeroFinal").AsInt64());
}

void TFRemessaEstoqueCob::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItem)
        AtualizarMenu();
    if (ToPage == pagRec) {
        QRecItem = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT Produto.Codigo, Produto.Descricao, RemessaEstoqueCobItemRec.NumeroInicial,
                   RemessaEstoqueCobItemRec.NumeroFinal
              FROM RemessaEstoqueCobItemRec
              JOIN RemessaEstoqueCobItem ON RemessaEstoqueCobItem.Id = RemessaEstoqueCobItemRec.RemessaEstoqueCobItem_Id
              JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id
             WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :RemessaEstoqueCob_Id
             ORDER BY RemessaEstoqueCobItemRec.Id)"),
                               {{"RemessaEstoqueCob_Id", RemessaAtual()}});
        remessaCob::rotular(*QRecItem, {{"Codigo", "Código", 10},
                                        {"Descricao", "Descrição", 60},
                                        {"NumeroInicial", "Nº inicial", 10},
                                        {"NumeroFinal", "Nº final", 10}});
        dtsRecItem->setDataSet(QRecItem.get());
    } else if (QRecItem) {
        dtsRecItem->setDataSet(nullptr);
        QRecItem.reset();
    }
}

void TFRemessaEstoqueCob::ClassDetalhesRemessaEstoqueCob(int RemessaEstoqueCob_Id, const QString& Titulo,
                                                         const QString& SubTitulo)
{
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT RemessaEstoqueCob.Id, RemessaEstoqueCob.DataRemessa, RemessaEstoqueCob.HoraRemessa,
               CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,
               CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS SeccDestino,
               IF(FuncionarioCobrador.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioCobrador.Codigo, ' - ', Cobrador.NomeUsual)) AS Cobrador,
               )") + estoque::SqlUsuarioConfirmacao("RemessaEstoqueCob", QStringLiteral("RemessaEstoqueCob.Id"))
                                   + QStringLiteral(R"( AS UsuarioRemessa,
               RemessaEstoqueCob.DataRecebimento, RemessaEstoqueCob.HoraRecebimento,
               UsuarioRec.Nome AS UsuarioRecebimento
          FROM RemessaEstoqueCob
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino
          LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN PessoaFuncionario AS FuncionarioCobrador
            ON FuncionarioCobrador.Pessoa_Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueCob.Usuario_Id_Recebimento
         WHERE RemessaEstoqueCob.Id = :Id)"),
                               {{"Id", RemessaEstoqueCob_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    remessaCob::rotular(*q, {{"Id", "Id", 8},
                             {"DataRemessa", "Data remessa", 10},
                             {"HoraRemessa", "Hora remessa", 8},
                             {"SeccOrigem", "Secc. origem", 40},
                             {"SeccDestino", "Secc. destino", 40},
                             {"Cobrador", "Cobrador", 50},
                             {"UsuarioRemessa", "Usuário remessa", 30},
                             {"DataRecebimento", "Data rec.", 10},
                             {"HoraRecebimento", "Hora rec.", 8},
                             {"UsuarioRecebimento", "Usuário rec.", 30}});
    ConsultaRegistroDlg(q.get(), 450, 380, Titulo, SubTitulo);
}

TFRemessaEstoqueCob* AbrirRemessaEstoqueCob(int RemessaEstoqueCob_Id)
{
    if (RemessaEstoqueCob_Id <= 0)
        return ShowForm<TFRemessaEstoqueCob>(nullptr);
    return TFBaseAssDB::ClassExibir<TFRemessaEstoqueCob>(QStringLiteral("RemessaEstoqueCob.Id = ")
                                                         + QString::number(RemessaEstoqueCob_Id));
}
