#include "uDemoMovimentoFinanceiro.h"

#include "DataModule.h"
#include "Exception.h"
#include "FerramentasComum.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"
#include "uRedeFormularios.h"

#include <QHeaderView>
#include <QLayout>

using namespace demonstrativo;

namespace demoMovimento {

const char* const SAguarde = "Aguarde enquanto o sistema busca os dados ...";

// A result page: its navigator (with "Detalhes da passagem" when Detalhes names its member), its
// read-only grid with the footer and the commands, grouped on the columns dragged above it.
struct TPaginaResultado {
    const char* Nome;
    const char* Titulo;
    const char* Subtitulo;
    const char* Grade;
    const char* Menu;
};

} // namespace demoMovimento

namespace dm = demoMovimento;

TFDemoMovimentoFinanceiro::TFDemoMovimentoFinanceiro(QWidget* AOwner, TDateTime Hoje) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoMovimentoFinanceiro"));
    setWindowTitle(QStringLiteral("Demonstrativo de movimento financeiro"));
    setMinimumSize(765, 550);
    resize(765, 550);
    criarParametros(Hoje);
    FAgencias = new TPaginaAgencias(this);
    pagAgencias = FAgencias->pagAgencias;
    criarResultados();
    CriarCampos();
}

TFDemoMovimentoFinanceiro::~TFDemoMovimentoFinanceiro()
{
    dtsVoucher->setDataSet(nullptr);
    dtsReembolso->setDataSet(nullptr);
}

void TFDemoMovimentoFinanceiro::criarParametros(TDateTime Hoje)
{
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    const Variant hoje(Hoje.datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .OnButtonClick = evento([this] { edtEmpresa_CodigoButtonClick(); }), .StrZero = 5,
                              .OnValidate = evento([this] { edtEmpresa_CodigoValidate(); }),
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .OnButtonClick = evento([this] { edtAgencia_CodigoButtonClick(); }), .StrZero = 4,
                              .OnValidate = evento([this] { edtAgencia_CodigoValidate(); }),
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 8,
                              .OnButtonClick = evento([this] { edtUF_SiglaButtonClick(); }), .CharCase = ecUpperCase,
                              .OnValidate = evento([this] { edtUF_SiglaValidate(); }), .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                           .Into = &edtDataFinal}),
            {{.Kind = ckComboBox, .Name = "cbxTipoMovimento", .Caption = "Tipo de movimento", .Width = 14,
              .Items = {"Ambos", "Tramela", "Gateway"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxTipoMovimento}},
        })});
    // clang-format on
}

void TFDemoMovimentoFinanceiro::criarResultados()
{
    using K = TKyJvWizardButtonKind;
    dtsVoucher = new TKyDataSource(nullptr, this);
    dtsVoucher->setObjectName(QStringLiteral("dtsVoucher"));
    dtsVoucher->setAutoEdit(false);
    dtsReembolso = new TKyDataSource(nullptr, this);
    dtsReembolso->setObjectName(QStringLiteral("dtsReembolso"));
    dtsReembolso->setAutoEdit(false);

    const auto grade = [](TKyDBGrid* g) {
        g->setReadOnly(true);
        g->setExOptions(g->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
        g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    };
    const auto lista = [this](TKyDataSource* fonte, const char* pagina, const char* titulo, const char* subtitulo,
                              const char* navegador, TKywwDBNavigator** nav, const char* nomeGrade, TKyDBGrid** g) {
        return MontarPagina(this,
                            {.Name = pagina,
                             .Title = titulo,
                             .Subtitle = subtitulo,
                             .Source = fonte,
                             .Rows = {{.Kind = ckNavigator, .Name = navegador, .Buttons = {nbsCustom}, .Into = nav},
                                      {.Kind = ckGrid, .Name = nomeGrade, .Into = g}}});
    };
    const auto rodape = [](TKyDBGrid* g, const QStringList& somas) {
        auto* r = new TKyDBGridFooter(g, g->parentWidget());
        g->parentWidget()->layout()->addWidget(r);
        for (const QString& campo : somas)
            r->SetSum(campo, QStringLiteral("#,##0.00"));
        r->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
        return r;
    };

    pagVoucher = lista(dtsVoucher, "pagVoucher", "Voucher", "Total em vendas de voucher emitidos nas agências.",
                       "navVoucher", &navVoucher, "cxGridVoucher", &cxGridVoucher);
    navVoucherDetalhes = BotaoNavegador(this, navVoucher, "navVoucherDetalhes", "Detalhes da passagem",
                                        QStyle::SP_FileDialogContentsView);
    navVoucherDetalhes->setHint(QStringLiteral("Detalhes"));
    navVoucherDetalhes->OnClick = [this](QObject*) { navVoucherDetalhesClick(); };
    grade(cxGridVoucher);
    cxGridVoucherRodape = rodape(cxGridVoucher, CamposSomadosVoucher());
    popVoucher = KyComandosGrade(*cxGridVoucher, "popVoucher", cxGridVoucherRodape);

    pagReembolso =
        lista(dtsReembolso, "pagReembolso", "Reembolso", "Total em vendas com reembolso emitidos nas agências.",
              "navReembolso", &navReembolso, "cxGridReembolso", &cxGridReembolso);
    navReembolsoDetalhes = BotaoNavegador(this, navReembolso, "navReembolsoDetalhes", "Detalhes da passagem",
                                          QStyle::SP_FileDialogContentsView);
    navReembolsoDetalhes->setHint(QStringLiteral("Detalhes"));
    navReembolsoDetalhes->OnClick = [this](QObject*) { navReembolsoDetalhesClick(); };
    grade(cxGridReembolso);
    cxGridReembolsoRodape = rodape(cxGridReembolso, CamposSomadosReembolso());
    popReembolso = KyComandosGrade(*cxGridReembolso, "popReembolso", cxGridReembolsoRodape);
    // Ticket management opens the row's ticket; without it the buttons stay hidden.
    VincularServico<IDetalhePassagem>(navVoucherDetalhes);
    VincularServico<IDetalhePassagem>(navReembolsoDetalhes);

    for (TKyDBGrid* g : {cxGridVoucher, cxGridReembolso}) {
        TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*g);
        grupos->Grupos().SetSoma(QStringLiteral("ValorPassagem"), QStringLiteral("Total pago: #,##0.00"));
        (g == cxGridVoucher ? popVoucher : popReembolso)->SetAgrupamento(grupos);
    }

    // The pages whose lists the later loaders fill.
    const auto pagina = [this](const char* nome, const char* titulo, const char* subtitulo,
                               std::vector<TKyLayoutRow> linhas) {
        return MontarPagina(this, {.Name = nome, .Title = titulo, .Subtitle = subtitulo, .Rows = std::move(linhas)});
    };
    pagAgrupado = pagina("pagAgrupado", "Resumo Agrupado", "Total em vouchers e reembolsos emitidos nas agências.",
                         {{.Kind = ckGrid, .Name = "cxGridAgrupado", .Into = &cxGridAgrupado}});
    pagOcorrencia = pagina("pagOcorrencia", "Ocorrência", "Total em ocorrências emitidas nas agências.",
                           {{.Kind = ckGrid, .Name = "cxGridOcorrencia", .Into = &cxGridOcorrencia}});
    pagResumo = pagina("pagResumo", "Resumo", "Resumo total das vendas e reembolsos emitidos nas agências.",
                       {{.Kind = ckGrid, .Name = "cxGridResumo", .Into = &cxGridResumo}});
    // clang-format off
    pagFechamentoCaixa = MontarPagina(this, {.Name = "pagFechamentoCaixa", .Title = "Fechamento de caixa",
        .Subtitle = "Fechamento de caixa das vendas e reembolsos emitidos nas agências.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel},
        .Rows = {
            {.Kind = ckGrid, .Name = "cxGridFaturamento", .Lines = 6, .Into = &cxGridFaturamento},
            {.Kind = ckGrid, .Name = "cxGridFormaPagamento", .Lines = 6, .Into = &cxGridFormaPagamento},
            {.Kind = ckGrid, .Name = "cxGridComissao", .Lines = 6, .Into = &cxGridComissao},
            LinhaLeitura({.Name = "edtDiferenca", .Caption = "Diferença (Faturamento - Forma de pagamento)",
                          .Width = 15, .DataType = dtCurrency, .DisplayFormat = "#,##0.00", .Into = &edtDiferenca}),
            LinhaLeitura({.Name = "edtAcerto", .Caption = "Acerto", .Width = 15, .Beside = true,
                          .DataType = dtCurrency, .DisplayFormat = "#,##0.00", .Into = &edtAcerto}),
        }});
    // clang-format on
    for (TKyDBGrid* g :
         {cxGridAgrupado, cxGridOcorrencia, cxGridResumo, cxGridFaturamento, cxGridFormaPagamento, cxGridComissao})
        grade(g);
}

void TFDemoMovimentoFinanceiro::CriarCampos()
{
    cdsAgenciaEmitente = FAgencias->cdsAgenciaEmitente;
    const auto criar = [this](TKyClientDataSet*& l, const char* nome) {
        l = new TKyClientDataSet(this);
        l->setObjectName(QLatin1String(nome));
    };
    criar(cdsVoucher, "cdsVoucher");
    criar(cdsReembolso, "cdsReembolso");
    criar(cdsAgrupado, "cdsAgrupado");
    criar(cdsOcorrencia, "cdsOcorrencia");
    criar(cdsResumo, "cdsResumo");
    criar(cdsFaturamento, "cdsFaturamento");
    criar(cdsFormaPagamento, "cdsFormaPagamento");
    criar(cdsComissao, "cdsComissao");
    CriarCamposVoucher(*cdsVoucher);
    CriarCamposReembolso(*cdsReembolso);
}

TParametrosDemonstrativo TFDemoMovimentoFinanceiro::Parametros()
{
    TParametrosDemonstrativo p;
    p.Empresa = KyPrepareText(edtEmpresa_Codigo->Text(), true, 5);
    p.Tipo = static_cast<TTipoMovimento>(std::max(0, cbxTipoMovimento->ItemIndex()));
    TParametrosMovimento& f = p.Filtro;
    f.Agencia = CodigoSeccionamento(edtAgencia_Codigo->Text());
    if (f.Agencia.isEmpty())
        f.Agencias = FAgencias->Ids();
    f.UF = edtUF_Sigla->Text().trimmed().toUpper();
    if (!edtDataInicial->Date().isZero())
        f.DataInicial = edtDataInicial->Date().toQDate();
    if (!edtDataFinal->Date().isZero())
        f.DataFinal = edtDataFinal->Date().toQDate();
    // A restricted user's statement keeps to his sectors when nothing names the agencies.
    if (f.Agencia.isEmpty() && f.Agencias.isEmpty() && DM->RestringirSetor())
        f.FiltroSetor = DM->FiltroSetor(QStringLiteral("<agency column>"));
    return p;
}

const TParametrosDemonstrativo* TFDemoMovimentoFinanceiro::ParametrosCarga(const TKyClientDataSet* Lista) const
{
    const auto i = FCargas.find(Lista);
    return i == FCargas.end() ? nullptr : &i->second;
}

void TFDemoMovimentoFinanceiro::GuardarParametros(const TKyClientDataSet* Lista, const TParametrosDemonstrativo& P)
{
    FCargas[Lista] = P;
}

void TFDemoMovimentoFinanceiro::DefinirCarga(WizardPage* Pagina, std::function<void()> Carga)
{
    FCargasPaginas[Pagina] = std::move(Carga);
}

void TFDemoMovimentoFinanceiro::ValidarParametros()
{
    for (TKywwDBDateTimePicker* d : {edtDataInicial, edtDataFinal})
        if (d->Date().isZero())
            RaiseControlError(d, QStringLiteral("O campo '%1' não pode ficar em branco.").arg(d->LabelCaption()));
    // An agency typed and not found, or outside the user's sectors, names nothing the user may see.
    const QString agencia = CodigoSeccionamento(edtAgencia_Codigo->Text());
    if (!agencia.isEmpty() && DM->Seccionamento_Nome(agencia, DM->RestringirSetor()).isEmpty())
        RaiseControlError(edtAgencia_Codigo, QStringLiteral("Agência não cadastrada ou indisponível: %1").arg(agencia));
}

void TFDemoMovimentoFinanceiro::CarregarVoucher()
{
    const TParametrosDemonstrativo p = Parametros();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados de voucher vendidos..."));
    GuardarParametros(cdsVoucher, p);
    demonstrativo::CarregarVoucher(DM->ConnectionLeitura, p, *cdsVoucher, [&espera] { espera.Update(true); });
}

void TFDemoMovimentoFinanceiro::CarregarReembolso()
{
    const TParametrosDemonstrativo p = Parametros();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca as devoluções de voucher..."));
    GuardarParametros(cdsReembolso, p);
    demonstrativo::CarregarReembolso(DM->ConnectionLeitura, p, *cdsReembolso, [&espera] { espera.Update(true); });
}

void TFDemoMovimentoFinanceiro::recarregar(TKyClientDataSet* Lista, TKyDataSource* Fonte,
                                           const std::function<void()>& Carga)
{
    if (Fonte)
        Fonte->setDataSet(nullptr);
    Lista->EmptyDataSet();
    Carga();
    // A load without rows leaves the grid unbound; the columns of an earlier load stay.
    if (Fonte && !Lista->IsEmpty())
        Fonte->setDataSet(Lista);
    Lista->First();
}

void TFDemoMovimentoFinanceiro::carregarSeVazia(TKyClientDataSet* Lista, TKyDataSource* Fonte,
                                                void (TFDemoMovimentoFinanceiro::*Carga)())
{
    if (Lista->IsEmpty())
        recarregar(Lista, Fonte, [this, Carga] { (this->*Carga)(); });
}

void TFDemoMovimentoFinanceiro::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    TKyWaitDlg espera;
    espera.Show(QString::fromUtf8(dm::SAguarde));
    if (!daPagina || !ToPage || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    if (daPagina == pagMestre) {
        espera.Close();
        for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), static_cast<TKyEdit*>(edtAgencia_Codigo),
                           static_cast<TKyEdit*>(edtUF_Sigla)})
            if (!e->Validated())
                e->Validate();
        ValidarParametros();
        espera.Show(QString::fromUtf8(dm::SAguarde));
    }
    const auto carga = FCargasPaginas.find(ToPage);
    if (ToPage == pagVoucher) {
        recarregar(cdsVoucher, dtsVoucher, [this] { CarregarVoucher(); });
    } else if (ToPage == pagReembolso) {
        recarregar(cdsReembolso, dtsReembolso, [this] { CarregarReembolso(); });
    } else if (ToPage == pagAgrupado || ToPage == pagResumo) {
        carregarSeVazia(cdsVoucher, dtsVoucher, &TFDemoMovimentoFinanceiro::CarregarVoucher);
        carregarSeVazia(cdsReembolso, dtsReembolso, &TFDemoMovimentoFinanceiro::CarregarReembolso);
        if (carga != FCargasPaginas.end())
            carga->second();
    } else if (carga != FCargasPaginas.end()) {
        carga->second();
    }
    if (ToPage == pagFechamentoCaixa)
        showNormal();
    else if (ToPage != pagAgencias)
        showMaximized();
}

// ---- The parameters' look-ups

void TFDemoMovimentoFinanceiro::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    edtEmpresa_Codigo->setText(e.Codigo);
    edtEmpresa_Nome->setText(e.NomeUsual);
    edtEmpresa_Codigo->setValidated(true);
}

void TFDemoMovimentoFinanceiro::edtEmpresa_CodigoValidate()
{
    const QString codigo = edtEmpresa_Codigo->Text().trimmed();
    edtEmpresa_Nome->setText(codigo.isEmpty() ? QString() : DM->Empresa_NomeUsual(codigo));
}

void TFDemoMovimentoFinanceiro::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    edtAgencia_Codigo->setText(s.Codigo);
    edtAgencia_Nome->setText(s.Nome);
    edtAgencia_Codigo->setValidated(true);
}

void TFDemoMovimentoFinanceiro::edtAgencia_CodigoValidate()
{
    edtAgencia_Nome->setText(DM->Seccionamento_Nome(CodigoSeccionamento(edtAgencia_Codigo->Text()), true));
}

void TFDemoMovimentoFinanceiro::edtUF_SiglaButtonClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    edtUF_Sigla->setText(uf.Sigla);
    edtUF_Nome->setText(uf.Nome);
    edtUF_Sigla->setValidated(true);
}

void TFDemoMovimentoFinanceiro::edtUF_SiglaValidate()
{
    const QString sigla = edtUF_Sigla->Text().trimmed();
    edtUF_Nome->setText(sigla.isEmpty() ? QString()
                                        : KyScalar(DM->Connection,
                                                   QStringLiteral("SELECT Nome FROM UF WHERE Sigla = :S"
                                                                  " ORDER BY Id LIMIT 1"),
                                                   {{"S", sigla}})
                                              .toString());
}

void TFDemoMovimentoFinanceiro::navVoucherDetalhesClick()
{
    AbrirDetalhePassagemDaLinha(*cdsVoucher);
}

void TFDemoMovimentoFinanceiro::navReembolsoDetalhesClick()
{
    AbrirDetalhePassagemDaLinha(*cdsReembolso);
}

TFDemoMovimentoFinanceiro* ExibirDemoMovimentoFinanceiro()
{
    return ShowForm<TFDemoMovimentoFinanceiro>(nullptr);
}

void ExibirFechamentoCaixa(const QString& Empresa, const QString& Agencia, TDateTime Data)
{
    std::unique_ptr<TFDemoMovimentoFinanceiro> f(CreateForm<TFDemoMovimentoFinanceiro>());
    f->Assistente->setActivePage(f->pagMestre);
    f->edtEmpresa_Codigo->setText(Empresa);
    f->edtEmpresa_Codigo->Validate();
    f->edtAgencia_Codigo->setText(Agencia);
    f->edtAgencia_Codigo->Validate();
    f->edtDataInicial->setDate(Data.datePart());
    f->edtDataFinal->setDate(Data.datePart());
    if (!Empresa.trimmed().isEmpty() && !Agencia.trimmed().isEmpty())
        while (f->Assistente->activePage() != f->pagFechamentoCaixa)
            if (!f->Assistente->selectNextPage())
                throw EAbort();
    f->ShowModal();
}
