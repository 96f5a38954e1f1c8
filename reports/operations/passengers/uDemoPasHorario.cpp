#include "uDemoPasHorario.h"

#include "uDemoIAP.h"
#include "uDemoPasTrecho.h"

#include "DataModule.h"
#include "DemoPorHorario.h"
#include "Formats.h"
#include "Exception.h"
#include "ImpressaoDemoPasHorario.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "MenuGradeDemonstrativo.h"
#include "ReceitaTransportada.h"
#include "TextPrint.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uConsHorarioAlvos.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"
#include "uPaginaGrupoLinha.h"
#include "uPaginaTipoRmd.h"
#include "uServicos.h"
#include "uServicosViagem.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QLabel>
#include <QScreen>
#include <QStyle>

using namespace parametrosGestao;

TFDemoPasHorario::TFDemoPasHorario(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPasHorario"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens por horário"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("Imprimir"));
    cdsHorario = new TKyClientDataSet(this);
    cdsHorario->setObjectName(QStringLiteral("cdsHorario"));
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));

    const auto codigo = [](const char* nome, const char* rotulo, TKyComboEdit** into, int strZero,
                           TKyDataType tipo = dtString) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 8,
                            .StrZero = strZero,
                            .DataType = tipo,
                            .Into = into};
    };
    const auto caixa = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool beside = false) {
        return TKyLayoutRow{.Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao}),
            LinhasPeriodo({.Name = "edtViagem_DataSaidaInicial", .Caption = "Data saída inicial",
                           .Into = &edtViagem_DataSaidaInicial},
                          {.Name = "edtViagem_DataSaidaFinal", .Caption = "Data saída final",
                           .Into = &edtViagem_DataSaidaFinal}),
            {{.Kind = ckEdit, .Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6,
              .DataType = dtShortTime, .Into = &edtViagem_HoraSaida},
             {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8, .Beside = true,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
             {.Kind = ckComboBox, .Name = "cbxViagem_Tipo", .Caption = "Tipo de viagem", .Width = 12, .Beside = true,
              .Items = {"", "Normal", "Extra", "Deslocamento"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxViagem_Tipo}},
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtPoderConcedente_Id", "Poder concedente", &edtPoderConcedente_Id, 0, dtInteger),
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckGroup, .Name = "grpSituacao", .Caption = "  Filtrar por situação  ", .Stretch = 0, .Rows = {
                caixa("chkViagemBloqueada", "Bloqueada", &chkViagemBloqueada),
                caixa("chkViagemCancelada", "Cancelada", &chkViagemCancelada, true),
                caixa("chkViagemConcluida", "Concluída", &chkViagemConcluida, true),
                caixa("chkHorarioParalisado", "Paralisado", &chkHorarioParalisado, true)}},
             caixa("chkCalcularAproveitamento", "Calcular o aproveitamento", &chkCalcularAproveitamento),
             caixa("chkCalcularIAPHorario", "Calcular o IAP por horário", &chkCalcularIAPHorario, true),
             caixa("chkCalcularIAPViagem", "Calcular o IAP por viagem", &chkCalcularIAPViagem, true),
             caixa("chkCalcularKmVendidoRodado", "Calcular o km vendido x km rodado e coeficiente da tarifa",
                   &chkCalcularKmVendidoRodado),
             caixa("chkCalcularKmVendidaKmMaximoOferta",
                   "Calcular o km das passagens vendidas e o km máximo das passagens ofertadas",
                   &chkCalcularKmVendidaKmMaximoOferta),
             caixa("chkCalcularPoltronasLivre", "Calcular poltronas livres", &chkCalcularPoltronasLivre),
             caixa("chkCalcularTempoAntecedencia", "Calcular tempo de antecedência", &chkCalcularTempoAntecedencia,
                   true),
             caixa("chkAgruparPorMesLinha", "Agrupar o resultado do demonstrativo por mês e linha",
                   &chkAgruparPorMesLinha)},
        })});
    // clang-format on
    LigarEmpresa(edtEmpresa_Codigo, edtEmpresa_Nome);
    LigarLinha(edtLinha_Codigo, edtLinha_Descricao);
    // A typed line decides its company and authority.
    const TNotifyEvent validarLinha = edtLinha_Codigo->OnValidate;
    edtLinha_Codigo->OnValidate = [this, validarLinha](QObject* s) {
        if (validarLinha)
            validarLinha(s);
        if (!edtLinha_Codigo->Text().trimmed().isEmpty())
            LimparEmpresaPoderConcedente();
    };
    const TNotifyEvent buscarLinha = edtLinha_Codigo->OnButtonClick;
    edtLinha_Codigo->OnButtonClick = [this, buscarLinha](QObject* s) {
        if (buscarLinha)
            buscarLinha(s);
        if (!edtLinha_Codigo->Text().trimmed().isEmpty())
            LimparEmpresaPoderConcedente();
    };
    edtPoderConcedente_Id->OnButtonClick = [this](QObject*) {
        TPoderConcedente p;
        if (!GetBusca().PoderConcedente(p, false))
            return;
        edtPoderConcedente_Id->setAsInteger(p.Id);
        edtPoderConcedente_Descricao->setText(p.Descricao);
        edtPoderConcedente_Id->setValidated(true);
    };
    edtPoderConcedente_Id->OnValidate = [this](QObject*) {
        edtPoderConcedente_Descricao->setText(
            edtPoderConcedente_Id->IsNull()
                ? QString()
                : KyScalar(DM->ConnectionLeitura,
                           QStringLiteral("SELECT Descricao FROM PoderConcedente WHERE Id = :Id"),
                           {{"Id", edtPoderConcedente_Id->AsInteger()}})
                      .toString());
    };
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtEmpresa_Codigo),
                       static_cast<TKyEdit*>(edtPoderConcedente_Id)})
        FEventos.Conectar(e, &TKyEdit::changed, this, [this] { AtualizarBotoes(); });

    TiposRmd = new TPaginaTipoRmd(this);
    pagTipoRmd = TiposRmd->pagTipoRmd;
    Linhas = new TPaginaGrupoLinha(this, {.Avulsa = true, .Horarios = true});
    pagGrupoLinha = Linhas->pagGrupoLinha;
    Agencias = new TPaginaAgencias(this, VarianteDemoPasHorario);
    pagGrupoAgencia = Agencias->pagAgencias;

    dtsHorario = new TKyDataSource(cdsHorario, this);
    dtsHorario->setObjectName(QStringLiteral("dtsHorario"));
    dtsHorario->setAutoEdit(false);
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setObjectName(QStringLiteral("dtsViagem"));
    dtsViagem->setAutoEdit(false);
    TKyLabel* titulo = nullptr;
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Dados estatísticos de passagens por horário.",
        .Rows = {
            {.Kind = ckNavigator, .Name = "navHorario", .Buttons = {nbsCustom}, .Source = dtsHorario,
             .Into = &navHorario},
            {.Kind = ckGrid, .Name = "grdHorario", .Source = dtsHorario, .Into = &grdHorario},
            {.Kind = ckLabel, .Name = "lblViagens", .Caption = "Viagens", .Into = &titulo},
            {.Kind = ckNavigator, .Name = "navViagem", .Buttons = {nbsCustom}, .Source = dtsViagem,
             .Into = &navViagem},
            {.Kind = ckGrid, .Name = "grdViagem", .Source = dtsViagem, .Into = &grdViagem},
        }});
    // clang-format on
    lblViagens = titulo;
    lblViagens->setAutoFillBackground(true);
    lblViagens->setStyleSheet(QStringLiteral("QLabel { background: rgb(192, 220, 192); font-weight: bold; }"));
    navHorarioAtualizar = BotaoNavegador(navHorario, {.Name = "navHorarioAtualizar",
                                                      .Caption = "Atualizar",
                                                      .Icon = QStyle::SP_BrowserReload,
                                                      .Hint = "Atualizar dados",
                                                      .OnClick = [this] { CalcularDemonstrativo(); }});
    navHorarioTrecho = BotaoNavegador(navHorario, {.Name = "navHorarioTrecho",
                                                   .Caption = "Trecho",
                                                   .Icon = QStyle::SP_ArrowRight,
                                                   .Hint = "Passagens por trecho",
                                                   .OnClick = [this] { navHorarioTrechoClick(); }});
    navHorarioIAP = BotaoNavegador(navHorario, {.Name = "navHorarioIAP",
                                                .Caption = "IAP",
                                                .Icon = QStyle::SP_FileDialogInfoView,
                                                .Hint = "Demonstrativo IAP",
                                                .OnClick = [this] { navHorarioIAPClick(); }});
    navViagemTrecho = BotaoNavegador(navViagem, {.Name = "navViagemTrecho",
                                                 .Caption = "Trecho",
                                                 .Icon = QStyle::SP_ArrowRight,
                                                 .Hint = "Passagens por trecho",
                                                 .OnClick = [this] { navViagemTrechoClick(); }});
    navHorarioTipoPassagem = BotaoNavegador(navHorario, {.Name = "navHorarioTipoPassagem",
                                                         .Caption = "Tipo",
                                                         .Icon = QStyle::SP_FileDialogDetailedView,
                                                         .Hint = "Passagens por tipo",
                                                         .OnClick = [this] { navHorarioTipoPassagemClick(); }});
    navViagemTipoPassagem = BotaoNavegador(navViagem, {.Name = "navViagemTipoPassagem",
                                                       .Caption = "Tipo",
                                                       .Icon = QStyle::SP_FileDialogDetailedView,
                                                       .Hint = "Passagens por tipo",
                                                       .OnClick = [this] { navViagemTipoPassagemClick(); }});
    navViagemPassagens = BotaoNavegador(navViagem, {.Name = "navViagemPassagens",
                                                    .Caption = "Passagens",
                                                    .Icon = QStyle::SP_FileDialogListView,
                                                    .Hint = "Passagens da viagem",
                                                    .OnClick = [this] { navViagemPassagensClick(); }});
    navViagemDetalhes = BotaoNavegador(navViagem, {.Name = "navViagemDetalhes",
                                                   .Caption = "Detalhes",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .Hint = "Detalhes da viagem",
                                                   .OnClick = [this] { navViagemDetalhesClick(); }});
    for (TKyDBGrid* g : {grdHorario, grdViagem})
        g->setReadOnly(true);
    // A double click presses the grid's "Trecho" when it may be pressed.
    grdHorario->OnDblClick = [this](TDBGrid&) {
        if (navHorarioTrecho->isVisible() && navHorarioTrecho->isEnabled())
            KyGuarded([&] { navHorarioTrechoClick(); });
    };
    grdViagem->OnDblClick = [this](TDBGrid&) {
        if (navViagemTrecho->isVisible() && navViagemTrecho->isEnabled())
            KyGuarded([&] { navViagemTrechoClick(); });
    };
    popHorario = MenuGradeDemonstrativo(*grdHorario, "Horario");
    popViagem = MenuGradeDemonstrativo(*grdViagem, "Viagem");
    const auto corAproveitamento = [](const Variant& v, QColor& fonte) {
        const int c = CorAproveitamento(v);
        if (c < 0)
            fonte = Qt::red;
        else if (c > 0)
            fonte = Qt::blue;
    };
    grdHorario->OnGetColor = [this, corAproveitamento](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        const TCorLinhaHorario cor =
            CorLinhaHorario(cdsHorario->ViewValue(r, cdsHorario->FieldByName("Quebra")).toInt());
        if (cor.Fundo) {
            fundo = QColor(cor.R, cor.G, cor.B);
            fonte = cor.FonteBranca ? Qt::white : Qt::black;
        }
        if (TextoVermelhoHorario(f.FieldName(), cdsHorario->ViewValue(r, f).toString()))
            fonte = Qt::red;
        if (f.FieldName() == QLatin1String("Aproveitamento"))
            corAproveitamento(cdsHorario->ViewValue(r, f), fonte);
    };
    grdHorario->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && CorLinhaHorario(cdsHorario->ViewValue(r, cdsHorario->FieldByName("Quebra")).toInt()).Negrito)
            fonte.setBold(true);
    };
    grdViagem->OnGetColor = [this, corAproveitamento](TKyDBGrid& g, const Field& f, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        if (TextoVermelhoHorario(f.FieldName(), cdsViagem->ViewValue(r, f).toString()))
            fonte = Qt::red;
        if (f.FieldName() == QLatin1String("Aproveitamento"))
            corAproveitamento(cdsViagem->ViewValue(r, f), fonte);
    };
    pagDemo->onFinishButtonClick = [this](bool&) { Imprimir(); };

    using K = TKyJvWizardButtonKind;
    dtsReceitaTransportada = FontePagina(this, "ReceitaTransportada", cdsReceitaTransportada, false);
    // clang-format off
    pagReceitaTransportada = MontarPagina(this, {.Name = "pagReceitaTransportada", .Title = "Receita transportada",
        .Subtitle = "Dados de passagens transportadas.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Rows = {
            {.Kind = ckGrid, .Name = "grdReceitaTransportada", .Source = dtsReceitaTransportada,
             .Into = &grdReceitaTransportada}}});
    // clang-format on
    grdReceitaTransportada->setReadOnly(true);
    grdReceitaTransportadaRodape = new TKyDBGridFooter(grdReceitaTransportada, grdReceitaTransportada->parentWidget());
    if (auto* box = qobject_cast<QBoxLayout*>(grdReceitaTransportada->parentWidget()->layout()))
        box->insertWidget(box->indexOf(grdReceitaTransportada) + 1, grdReceitaTransportadaRodape);
    for (const char* f : CamposSomaReceitaTransportada())
        grdReceitaTransportadaRodape->SetSum(QString::fromLatin1(f), QStringLiteral("#,##0.00"));
    grdReceitaTransportadaRodape->SetCount(QStringLiteral("Venda_Id"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    popReceitaTransportada = MenuGradeDemonstrativo(*grdReceitaTransportada, "4");
    PrepararReceitaTransportada(*cdsReceitaTransportada);
    FEventos.Ligar(cdsHorario, &DataSet::AfterScroll, [this](DataSet&) {
        FiltrarViagensPasHorario(*cdsHorario, *cdsViagem);
        AtualizarBotoes();
    });
    FEventos.Conectar(dtsViagem, &DataSource::dataChange, this, [this](Field*) { AtualizarBotoes(); });
    PrepararDemoPasHorario(*cdsHorario, *cdsViagem);
}

TFDemoPasHorario::~TFDemoPasHorario() = default;

void TFDemoPasHorario::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagGrupoLinha, {Linhas->cdsGrupoLinha}, {paPost});
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        resize(qMin(area.width(), 1120), qMin(area.height(), 600));
        move(area.center() - rect().center());
    }
    edtViagem_DataSaidaInicial->setAsDate(TDateTime::today());
    edtViagem_DataSaidaFinal->setAsDate(TDateTime::today());
    pagReceitaTransportada->setEnabled(DM->ActionList.Permitido("actVisualizarReceitaTransportada"));
    AtualizarBotoes();
}

void TFDemoPasHorario::LimparEmpresaPoderConcedente()
{
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), edtEmpresa_Nome,
                       static_cast<TKyEdit*>(edtPoderConcedente_Id), edtPoderConcedente_Descricao})
        e->setText(QString());
}

void TFDemoPasHorario::AtualizarBotoes()
{
    TFBaseAssMap::AtualizarBotoes();
    if (!edtLinha_Codigo)
        return;
    const bool comLinha = !edtLinha_Codigo->Text().trimmed().isEmpty();
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(comLinha);
        e->Editor()->setFocusPolicy(comLinha ? Qt::ClickFocus : Qt::StrongFocus);
        e->setButtonVisible(!comLinha);
    }
    if (pagGrupoLinha)
        pagGrupoLinha->setEnabled(!comLinha && edtEmpresa_Codigo->Text().trimmed().isEmpty()
                                  && edtPoderConcedente_Id->Text().trimmed().isEmpty());
    if (!navViagemDetalhes)
        return;
    const bool viagem = cdsViagem->Active() && !cdsViagem->IsEmpty() && !cdsViagem->FieldByName("Viagem_Id").IsNull();
    const TEstadoBotoesPasHorario b =
        EstadoBotoesPasHorario({.ViagemAtual = viagem,
                                .PassagensVisivel = ItemPrincipalVisivel("mniConsPasHorario"),
                                .PassagensPermitido = ItemPrincipalPermitido("mniConsPasHorario"),
                                .PassagensRegistrado = TServico<TAbrirPassagensHorario>::Registrado(),
                                .CadViagemVisivel = ItemPrincipalVisivel("mniCadViagem"),
                                .CadViagemPermitido = ItemPrincipalPermitido("mniCadViagem")});
    // "Tipo" of a schedule row (a total has no line code), and of a current trip.
    const bool linha =
        cdsHorario->Active() && !cdsHorario->IsEmpty() && !cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty();
    navHorarioTipoPassagem->setVisible(linha);
    navHorarioIAP->setVisible(linha);
    // "Trecho" with the stretch statement's menu item and its right.
    const bool trechoVisivel = ItemPrincipalVisivel("mniDemoPasTrecho");
    const bool trechoPermitido = ItemPrincipalPermitido("mniDemoPasTrecho");
    navHorarioTrecho->setVisible(trechoVisivel);
    navHorarioTrecho->setEnabled(trechoVisivel && trechoPermitido && linha);
    navViagemTrecho->setVisible(trechoVisivel);
    navViagemTrecho->setEnabled(trechoVisivel && trechoPermitido && viagem);
    navViagemTipoPassagem->setEnabled(viagem);
    navViagemPassagens->setVisible(b.PassagensVisivel);
    navViagemPassagens->setEnabled(b.PassagensHabilitado);
    navViagemDetalhes->setVisible(b.DetalhesVisivel);
    navViagemDetalhes->setEnabled(b.DetalhesHabilitado);
}

void TFDemoPasHorario::ValidarParametros()
{
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtViagem_DataSaidaInicial);
    ExigirPreenchido(edtViagem_DataSaidaFinal);
    const TDateTime de = Data(edtViagem_DataSaidaInicial), ate = Data(edtViagem_DataSaidaFinal);
    const QString periodo = VerificarPeriodoPasHorario(de, ate);
    if (periodo == QLatin1String("Período inválido."))
        RaiseControlError(edtViagem_DataSaidaInicial->Editor(), periodo);
    if (!periodo.isEmpty())
        throw Exception(periodo);
    edtViagem_HoraSaida->Validate();
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    edtPoderConcedente_Id->Validate();
    ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                     QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
}

void TFDemoPasHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!de || !ToPage || Assistente->indexOf(de) >= Assistente->indexOf(ToPage))
        return;
    if (de == pagMestre)
        ValidarParametros();
    if (ToPage == pagDemo)
        CalcularDemonstrativo();
    if (ToPage == pagReceitaTransportada)
        CarregarReceitaTransportada();
}

void TFDemoPasHorario::CarregarReceitaTransportada()
{
    const TParametrosDemoPasHorario p = Parametros();
    dtsReceitaTransportada->setDataSet(nullptr);
    auto religar = qScopeGuard([this] { dtsReceitaTransportada->setDataSet(cdsReceitaTransportada); });
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados das receitas transportadas..."));
    ::CarregarReceitaTransportada(DM->ConnectionLeitura, p, *cdsReceitaTransportada);
}

TParametrosDemoPasHorario TFDemoPasHorario::Parametros() const
{
    TParametrosDemoPasHorario p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    p.DataInicial = Data(edtViagem_DataSaidaInicial);
    p.DataFinal = Data(edtViagem_DataSaidaFinal);
    p.HoraSaida = Hora(edtViagem_HoraSaida);
    p.Viagem_Tipo = cbxViagem_Tipo->Text();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Concluida = chkViagemConcluida->isChecked();
    p.Paralisado = chkHorarioParalisado->isChecked();
    p.CalcularAproveitamento = chkCalcularAproveitamento->isChecked();
    p.CalcularIAPHorario = chkCalcularIAPHorario->isChecked();
    p.CalcularIAPViagem = chkCalcularIAPViagem->isChecked();
    p.CalcularKmVendidoRodado = chkCalcularKmVendidoRodado->isChecked();
    p.CalcularKmVendidaKmMaximoOferta = chkCalcularKmVendidaKmMaximoOferta->isChecked();
    p.CalcularPoltronasLivre = chkCalcularPoltronasLivre->isChecked();
    p.CalcularTempoAntecedencia = chkCalcularTempoAntecedencia->isChecked();
    p.AgruparPorMesLinha = chkAgruparPorMesLinha->isChecked();
    TKyClientDataSet& rmd = *TiposRmd->cdsTipoRmd;
    if (rmd.Active()) {
        rmd.CheckBrowseMode();
        for (rmd.First(); !rmd.Eof(); rmd.Next())
            p.TiposRmd << rmd.FieldByName("Codigo").Value();
        rmd.First();
    }
    p.Linhas = Linhas->Ids();
    if (Linhas->cdsHorarioPorLinha)
        p.Horarios = HorariosLista(*Linhas->cdsHorarioPorLinha);
    p.Agencias = Agencias->Ids();
    return p;
}

void TFDemoPasHorario::CalcularDemonstrativo()
{
    const TParametrosDemoPasHorario p = Parametros();
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        FInformacao = ::CalcularDemonstrativo(DM->ConnectionLeitura, p, DiasPorConsulta(DM->ConnectionLeitura),
                                              *cdsHorario, *cdsViagem, [&](const QString& t) { espera.setMsg(t); });
    }
    AtualizarBotoes();
    InfoMsg(FInformacao);
}

void TFDemoPasHorario::Imprimir()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        return;
    const TParametrosDemoPasHorario p = Parametros();
    const TDateTime agora = DM->Seccionamento_DataHora();
    TextJob job;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        cdsHorario->DisableControls();
        auto liberar = qScopeGuard([this] { cdsHorario->EnableControls(); });
        MontarImpressaoDemoPasHorario(
            job, *cdsHorario,
            {.DataInicial = p.DataInicial,
             .DataFinal = p.DataFinal,
             .Linha_Codigo = p.Linha_Codigo,
             .Linha_Descricao = edtLinha_Descricao->Text(),
             .NomeEmpresaSistema = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema")),
             .Agora = (agora.isZero() ? TDateTime::now() : agora).toQDateTime()});
    }
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

void TFDemoPasHorario::ExibirPassagensPorTipo(const QString& Linha_Codigo, const QString& Sentido, TDateTime HoraSaida,
                                              TDateTime DataInicial, TDateTime DataFinal)
{
    auto q = AbrirPassagensPorTipo(DM->ConnectionLeitura, Linha_Codigo, Sentido, HoraSaida, DataInicial, DataFinal);
    ConsultaDlg(q.get(), 700, 400, QStringLiteral("Demonstrativo"),
                QStringLiteral("Aproveitamento por tipo de passagem."));
}

void TFDemoPasHorario::navHorarioTrechoClick()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty() || cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    const TParametrosDemoPasHorario p = Parametros();
    TDateTime de = p.DataInicial, ate = p.DataFinal;
    if (p.AgruparPorMesLinha && cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger() > 0)
        AjustarPeriodoMes(cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger(), de, ate);
    AbrirDemoPasTrecho(cdsHorario->FieldByName("Linha_Codigo").AsString(),
                       cdsHorario->FieldByName("Horario_Sentido").AsString(),
                       cdsHorario->FieldByName("Viagem_HoraSaida").AsDateTime(), de, ate, TiposRmd->cdsTipoRmd);
}

void TFDemoPasHorario::navHorarioIAPClick()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty() || cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    const TParametrosDemoPasHorario p = Parametros();
    TLinhaHorarioIAP l;
    TParametrosDemoIAP& i = l.Parametros;
    i.Linha_Codigo = cdsHorario->FieldByName("Linha_Codigo").AsString();
    i.Sentido = cdsHorario->FieldByName("Horario_Sentido").AsString();
    i.DataInicial = p.DataInicial;
    i.DataFinal = p.DataFinal;
    if (p.AgruparPorMesLinha && cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger() > 0)
        AjustarPeriodoMes(cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger(), i.DataInicial, i.DataFinal);
    if (!cdsHorario->FieldByName("Viagem_HoraSaida").IsNull())
        i.HoraSaida = cdsHorario->FieldByName("Viagem_HoraSaida").AsDateTime().timePart();
    i.Horario_Id = cdsHorario->FieldByName("Horario_Id").AsInteger();
    i.Bloqueada = chkViagemBloqueada->isChecked();
    i.Cancelada = chkViagemCancelada->isChecked();
    i.Concluida = chkViagemConcluida->isChecked();
    i.KmPercurso = cdsHorario->FieldByName("KmPercurso").AsFloat();
    i.QtdViagem = cdsHorario->FieldByName("QtdViagem").AsInteger();
    i.QtdPoltrona = cdsHorario->FieldByName("QtdPoltrona").AsInteger();
    l.Linha_Descricao = DM->Linha_Descricao(i.Linha_Codigo);
    const auto texto = [this](const char* f) { return cdsHorario->FieldByName(f).AsString(); };
    const auto valor = [this](const char* f) { return cdsHorario->FieldByName(f).AsFloat(); };
    l.Resumo = {QStringLiteral("Linha.........: ") + i.Linha_Codigo,
                QStringLiteral("Horário.......: ")
                    + (i.HoraSaida ? i.HoraSaida->toQTime().toString(QStringLiteral("hh:mm")) : QString()),
                QStringLiteral("Sentido.......: ") + i.Sentido,
                QStringLiteral("Tipo..........: ") + texto("Viagem_Tipo"),
                QStringLiteral("Passagens.....: ") + texto("QtdPassagem"),
                QStringLiteral("Receita.......: ") + FormatValue2(valor("Receita")),
                QStringLiteral("Viagens.......: ") + texto("QtdViagem"),
                QStringLiteral("Receita/Viagem: ") + FormatValue2(valor("ReceitaPorViagem")),
                QStringLiteral("Km percurso...: ") + FormatValue1(valor("KmPercurso")),
                QStringLiteral("Receita/Km....: ") + FormatValue2(valor("ReceitaPorKm")),
                QStringLiteral("Lugares.......: ") + texto("QtdPoltrona"),
                QStringLiteral("Receita máxima: ") + FormatValue2(valor("ReceitaMaxima")),
                QStringLiteral("Aproveitamento: ") + FormatPercent2(valor("Aproveitamento"))};
    AbrirDemoIAP(l);
}

void TFDemoPasHorario::navViagemTrechoClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    const TDateTime data = cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime();
    AbrirDemoPasTrecho(cdsViagem->FieldByName("Linha_Codigo").AsString(),
                       cdsViagem->FieldByName("Horario_Sentido").AsString(),
                       cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime(), data, data, TiposRmd->cdsTipoRmd);
}

void TFDemoPasHorario::navHorarioTipoPassagemClick()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty() || cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    // The form's period, narrowed to the row's month when grouping by month.
    const TParametrosDemoPasHorario p = Parametros();
    TDateTime de = p.DataInicial, ate = p.DataFinal;
    if (p.AgruparPorMesLinha && cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger() > 0)
        AjustarPeriodoMes(cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger(), de, ate);
    ExibirPassagensPorTipo(cdsHorario->FieldByName("Linha_Codigo").AsString(),
                           cdsHorario->FieldByName("Horario_Sentido").AsString(),
                           cdsHorario->FieldByName("Viagem_HoraSaida").AsDateTime(), de, ate);
}

void TFDemoPasHorario::navViagemTipoPassagemClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    const TDateTime data = cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime();
    ExibirPassagensPorTipo(cdsViagem->FieldByName("Linha_Codigo").AsString(),
                           cdsViagem->FieldByName("Horario_Sentido").AsString(),
                           cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime(), data, data);
}

void TFDemoPasHorario::navViagemPassagensClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    TServico<TAbrirPassagensHorario>::Obter().Abrir(
        cdsViagem->FieldByName("Linha_Codigo").AsString(),
        cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime().toQDate().toString(QStringLiteral("dd/MM/yyyy")),
        cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")),
        cdsViagem->FieldByName("Horario_Sentido").AsString());
}

void TFDemoPasHorario::navViagemDetalhesClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty() || cdsViagem->FieldByName("Viagem_Id").IsNull())
        return;
    TFBaseAssDB::ClassExibir<TFCadViagem>(QStringLiteral("Viagem.Id = ")
                                          + QString::number(cdsViagem->FieldByName("Viagem_Id").AsInteger()));
}

TFDemoPasHorario* ExibirDemoPasHorario()
{
    return ShowForm<TFDemoPasHorario>(nullptr);
}

void AbrirDemoPasHorario(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
                         TDateTime DataSaidaFinal, TDateTime HoraSaida)
{
    std::unique_ptr<TFDemoPasHorario> f(CreateForm<TFDemoPasHorario>());
    f->Assistente->setActivePage(f->pagMestre);
    f->edtLinha_Codigo->setText(Linha_Codigo);
    f->edtLinha_Codigo->Validate();
    SelecionarItem(f->cbxHorario_Sentido, Sentido);
    f->edtViagem_DataSaidaInicial->setAsDate(DataSaidaInicial.datePart());
    f->edtViagem_DataSaidaFinal->setAsDate(DataSaidaFinal.datePart());
    f->edtViagem_HoraSaida->setText(HoraSaida.timePart().toQTime().toString(QStringLiteral("hh:mm")));
    f->Assistente->setActivePage(f->pagDemo);
    if (f->Assistente->activePage() == f->pagDemo)
        f->ShowModal();
}

namespace {

class TAbrirDemoPasHorarioTS : public TAbrirDemoPassagens {
public:
    void Abrir(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
               TDateTime DataSaidaFinal, TDateTime HoraSaida) override
    {
        AbrirDemoPasHorario(Linha_Codigo, Sentido, DataSaidaInicial, DataSaidaFinal, HoraSaida);
    }
};

} // namespace

void RegistrarDemoPasHorario()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasHorario"), [] { ExibirDemoPasHorario(); });
    TServico<TAbrirDemoPassagens>::Registrar(QStringLiteral("TFDemoPasHorario"),
                                             std::make_unique<TAbrirDemoPasHorarioTS>());
}
