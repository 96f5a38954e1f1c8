#include "uConsProdutoSeqNaoUsada.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "RemessaEstoque.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uRegistros.h"

TFConsProdutoSeqNaoUsada::TFConsProdutoSeqNaoUsada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsProdutoSeqNaoUsada"));
    setWindowTitle(QStringLiteral("Consulta de produtos em estoque"));
    resize(860, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários e clique em avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                              .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                             "edtProduto_Nome", &edtProduto_Nome),
        })});
    // clang-format on
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Conexao = &DM->Connection});
    LigarCodigo(edtProduto_Codigo, {edtProduto_Nome}, ligacaoCodigo::Produto());

    dtsIntervalo = FontePagina(this, "Intervalo", cdsIntervalo, false);
    cdsIntervalo->Criar({{"Produto_Id", ftInteger, 0, nullptr, 0, true},
                         {"Produto_Codigo", ftString, 20, nullptr, 0, true},
                         {"Produto_Descricao", ftString, 100, "Produto", 38},
                         {"Empresa_Codigo", ftString, 10, "Empresa", 8},
                         {"Modelo_Codigo", ftString, 10, "Modelo", 8},
                         {"Serie_Codigo", ftString, 5, "Série", 8},
                         {"NumeroInicial", ftLargeint, 0, "Número inicial", 12},
                         {"NumeroFinal", ftLargeint, 0, "Número final", 12},
                         {"Indice", ftInteger, 0, nullptr, 0, true}});
    dtsPendente = FontePagina(this, "Pendente", cdsPendente, false);
    cdsPendente->Criar({{"Intervalo", ftString, 25, "Intervalo", 25},
                        {"Tipo", ftString, 10, "Tipo", 10},
                        {"Quantidade", ftLargeint, 0, "Quantidade", 10}});
    cdsRelatorio = new TKyClientDataSet(this);
    cdsRelatorio->setObjectName(QStringLiteral("cdsRelatorio"));
    cdsRelatorio->Criar({{"Seccionamento", ftString, 50},
                         {"Produto", ftString, 50},
                         {"Estoque", ftString, 20},
                         {"Intervalo", ftString, 20},
                         {"Tipo", ftString, 9},
                         {"Quantidade", ftString, 10}});
    TKywwDBNavigator* nav = nullptr;
    pagDados = MontarPagina(
        this, {.Name = "pagDados",
               .Title = "Dados",
               .Subtitle = "Dados da consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Rows = {{.Kind = ckLabel, .Name = "lblIntervalo", .Caption = "Intervalo em estoque"},
                        {.Kind = ckNavigator, .Name = "navIntervalo", .Source = dtsIntervalo, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdIntervalo", .Source = dtsIntervalo, .Into = &grdIntervalo},
                        {.Kind = ckGrid, .Name = "grdPendente", .Source = dtsPendente, .Into = &grdPendente}}});
    for (int i = 0; i < nav->ButtonCount(); ++i)
        nav->Buttons(i)->setVisible(false);
    navIntervaloAtualizar = BotaoNavegador(nav, {.Name = "navIntervaloAtualizar",
                                                 .Caption = "Atualizar",
                                                 .Icon = QStyle::SP_BrowserReload,
                                                 .Hint = "Atualizar dados",
                                                 .OnClick = [this] { Consultar(); }});
    navIntervaloImprimir =
        BotaoNavegador(nav, {.Name = "navIntervaloImprimir",
                             .Caption = "Imprimir intervalo",
                             .Icon = QStyle::SP_FileDialogDetailedView,
                             .OnClick = [this] { Imprimir(estoque::TImpressaoTrechos::Intervalo); }});
    navIntervaloUsados = BotaoNavegador(nav, {.Name = "navIntervaloUsados",
                                              .Caption = "Imprimir usados",
                                              .Icon = QStyle::SP_FileDialogListView,
                                              .OnClick = [this] { Imprimir(estoque::TImpressaoTrechos::Usados); }});
    navIntervaloForaSequencia =
        BotaoNavegador(nav, {.Name = "navIntervaloForaSequencia",
                             .Caption = "Fora de sequência",
                             .Icon = QStyle::SP_FileDialogInfoView,
                             .OnClick = [this] { Imprimir(estoque::TImpressaoTrechos::ForaDeSequencia); }});
    grdIntervalo->setReadOnly(true);
    grdPendente->setReadOnly(true);
    FEventos.Conectar(dtsIntervalo, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            MostrarTrechos();
    });
}

void TFConsProdutoSeqNaoUsada::Consultar()
{
    estoque::TFiltroIntervalo f;
    f.Seccionamento_Codigo = edtSeccionamento_Codigo->Text().trimmed();
    f.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { FIntervalos = estoque::EstoqueIntervalo(DM->Connection, f, false); });
    if (FIntervalos.empty())
        RaiseError(estoque::SProdutoIndisponivelSecc);
    dtsIntervalo->setDataSet(nullptr);
    cdsIntervalo->EmptyDataSet();
    for (std::size_t n = 0; n < FIntervalos.size(); ++n) {
        const estoque::TIntervaloEstoque& i = FIntervalos[n];
        cdsIntervalo->Append();
        cdsIntervalo->FieldByName("Produto_Id").setAsInteger(i.Produto_Id);
        cdsIntervalo->FieldByName("Produto_Codigo").setAsString(i.Produto_Codigo);
        cdsIntervalo->FieldByName("Produto_Descricao").setAsString(i.Produto_Descricao);
        cdsIntervalo->FieldByName("Empresa_Codigo").setAsString(i.Empresa_Codigo);
        cdsIntervalo->FieldByName("Modelo_Codigo").setAsString(i.Modelo_Codigo);
        cdsIntervalo->FieldByName("Serie_Codigo").setAsString(i.Serie_Codigo);
        cdsIntervalo->FieldByName("NumeroInicial").setAsInt64(i.NumeroInicial);
        cdsIntervalo->FieldByName("NumeroFinal").setAsInt64(i.NumeroFinal);
        cdsIntervalo->FieldByName("Indice").setAsInteger(int(n));
        cdsIntervalo->Post();
    }
    cdsIntervalo->First();
    dtsIntervalo->setDataSet(cdsIntervalo);
    MostrarTrechos();
}

void TFConsProdutoSeqNaoUsada::MostrarTrechos()
{
    dtsPendente->setDataSet(nullptr);
    cdsPendente->EmptyDataSet();
    if (cdsIntervalo->Active() && !cdsIntervalo->IsEmpty())
        for (const estoque::TTrecho& t :
             estoque::Trechos(DM->Connection, cdsIntervalo->FieldByName("Produto_Codigo").AsString(),
                              cdsIntervalo->FieldByName("NumeroInicial").AsInt64(),
                              cdsIntervalo->FieldByName("NumeroFinal").AsInt64())) {
            cdsPendente->Append();
            cdsPendente->FieldByName("Intervalo").setAsString(t.Intervalo());
            cdsPendente->FieldByName("Tipo").setAsString(t.Tipo());
            cdsPendente->FieldByName("Quantidade").setAsInt64(t.Quantidade());
            cdsPendente->Post();
        }
    cdsPendente->First();
    dtsPendente->setDataSet(cdsPendente);
}

void TFConsProdutoSeqNaoUsada::Imprimir(estoque::TImpressaoTrechos Tipo)
{
    std::vector<estoque::TLinhaTrecho> linhas;
    AguardarDemonstrativo({.Texto = estoque::SAguardeProcessando, .Cancelar = false}, [&](TKyWaitDlg&) {
        linhas = estoque::RelatorioTrechos(DM->Connection,
                                           edtSeccionamento_Codigo->Text().trimmed() + QLatin1Char('-')
                                               + edtSeccionamento_Nome->Text(),
                                           FIntervalos, Tipo);
    });
    cdsRelatorio->EmptyDataSet();
    for (const estoque::TLinhaTrecho& l : linhas) {
        cdsRelatorio->Append();
        cdsRelatorio->FieldByName("Seccionamento").setAsString(l.Seccionamento);
        cdsRelatorio->FieldByName("Produto").setAsString(l.Produto);
        cdsRelatorio->FieldByName("Estoque").setAsString(l.Estoque);
        cdsRelatorio->FieldByName("Intervalo").setAsString(l.Intervalo);
        cdsRelatorio->FieldByName("Tipo").setAsString(l.Tipo);
        cdsRelatorio->FieldByName("Quantidade").setAsString(l.Quantidade);
        cdsRelatorio->Post();
    }
    if (cdsRelatorio->IsEmpty())
        RaiseError(estoque::SNenhumDisponivel);
    cdsRelatorio->First();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Tipo == estoque::TImpressaoTrechos::Intervalo ? 141 : 143);
    rs.setDataSet(cdsRelatorio);
    rs.Execute();
}

void TFConsProdutoSeqNaoUsada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagDados) {
        edtSeccionamento_Codigo->Validate();
        if (edtSeccionamento_Codigo->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(), estoque::SCampoEmBranco,
                                 {QStringLiteral("Seccionamento")});
        edtProduto_Codigo->Validate();
        Consultar();
    }
}

TFConsProdutoSeqNaoUsada* ExibirConsProdutoSeqNaoUsada()
{
    return ShowForm<TFConsProdutoSeqNaoUsada>(nullptr);
}
