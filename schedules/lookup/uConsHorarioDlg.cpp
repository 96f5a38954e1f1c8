/*
 * Runs the departure search as a wizard: the parameters page is validated, ConsultarHorarios fills
 * an in-memory dataset with departures and fares, and carregarLinha hands the current row to the
 * seat frame. FMudandoData is the shared switch: while it is true the dataset's scroll handlers
 * leave the frame alone, so code that rebuilds or sorts the rows sets it and loads the row itself.
 * Leaving the results, changing the day or moving to another row first releases the marked seats.
 * A connection's seats are marked in the legs' dialog, which while open answers for PegaDado and
 * the seat counts.
 */
#include "uConsHorarioDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyHorarioTS.h"
#include "KyMemoDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "TarifaAPagar.h"
#include "uConsHorarioConexaoDlg.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uFrameVizoPoltrona.h"
#include "uParametro.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSplitter>

namespace {

const QString SMsgEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SMsgSeccionamento = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
const QString SMsgIguais = QStringLiteral("'%s' e '%s' não podem ser iguais.");
const QString SFormatoDataHora = QStringLiteral("dd/mm  hh:nn  ddd");

// Yes/no parameters read yes when they hold an upper-case S.
bool ParametroSim(const char* nome)
{
    TParametro p(&DM->Connection);
    // A capital S anywhere in the text is enough, so SIM counts as yes; sim and an empty value
    // count as no.
    return p.AsString(QLatin1String(nome)).contains(QLatin1Char('S'));
}

QString Parametro(const char* nome)
{
    TParametro p(&DM->Connection);
    return p.AsString(QLatin1String(nome));
}

TDateTime Juntar(TDateTime data, TDateTime hora)
{
    // Takes the day from one value and the time from the other. A date is a count of days and a
    // time a fraction of one, so 18:00 is added as 0.75 of a day.
    return data.datePart().addDays(hora.timePart().value());
}

TKyPanel* Painel(QWidget* pai, const char* nome)
{
    auto* p = new TKyPanel(pai);
    p->setObjectName(QLatin1String(nome));
    return p;
}

// The one window the menu functions share. QPointer turns null when the window is destroyed, which
// is how AbrirMenu knows it must create another.
QPointer<TFConsHorarioDlg> GMenu;

} // namespace

// The order of the steps is fixed: criarResultados makes the dataset and seat frame that the frame
// settings below and Preparar rely on, and the checkbox used near the end comes from
// criarParametros. Preparar closes the sequence, since it defines the dataset's fields and links
// the markings.
TFConsHorarioDlg::TFConsHorarioDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsHorarioDlg"));
    setWindowTitle(QStringLiteral("Consulta de horários"));
    resize(900, 600);
    criarParametros();
    criarResultados();
    criarMenus();

    // Creation defaults: the session's section everywhere, today.
    TKySession& s = GetSession();
    const QString codigo = s.GetAsString(QStringLiteral("Seccionamento_Codigo"));
    const QString nome = s.GetAsString(QStringLiteral("Seccionamento_Nome"));
    // Destino and Desembarque are left out and stay blank for the user. Code and name are set
    // together, both from the session, so no lookup is needed here.
    for (auto [c, n] : {std::pair{edtOrigem_Codigo, edtOrigem_Nome}, std::pair{edtEmbarque_Codigo, edtEmbarque_Nome},
                        std::pair{edtAgencia_Codigo, edtAgencia_Nome}}) {
        c->setText(codigo);
        n->setText(nome);
    }
    edtDataViagem->setAsDate(TDateTime::today());
    edtLegendaTarifaPromocional->setVisible(false);

    // Starting values for the frame. AntesMarcarPoltrona copies the dialog's own limits and flags
    // over them, Passagem_Id apart, before a seat is taken, so a caller that changes the dialog
    // later still has effect.
    FrameVizoPoltrona->Passagem_Id = 0;
    FrameVizoPoltrona->PodeSobreporReserva = true;
    FrameVizoPoltrona->PodeSobreporReservaIdoso = FrameVizoPoltrona->PodeSobreporReservaJovem =
        FrameVizoPoltrona->PodeSobreporReservaDeficiente = FrameVizoPoltrona->PodeSobreporReservaAcaoPromocional =
            false;
    FrameVizoPoltrona->MinMarcacaoPoltrona = MinMarcacaoPoltrona;
    FrameVizoPoltrona->MaxMarcacaoPoltrona = MaxMarcacaoPoltrona;
    FrameVizoPoltrona->OnAntesMarcarPoltrona = [this](QObject*) { AntesMarcarPoltrona(); };
    FrameVizoPoltrona->OnMarcarPoltrona = [this](QObject* Sender) {
        if (OnMarcarPoltrona)
            OnMarcarPoltrona(Sender);
    };
    if (tarifaBloqueada())
        ckbMostrarTarifa->setChecked(false);
    ckbMostrarTarifa->setEnabled(!tarifaBloqueada());
    Preparar();
}

TFConsHorarioDlg::~TFConsHorarioDlg() = default;

bool TFConsHorarioDlg::tarifaBloqueada() const
{
    // The permission works in reverse: a user who is granted it does not see the fares.
    return DM->ActionList.Permitido("actBloquearVisualizarTarifa");
}

// Builds the parameters page. The lambdas run long after this method and read the edit pointers
// through the dialog, which is why they can name controls that the same call is still creating.
void TFConsHorarioDlg::criarParametros()
{
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para a consulta e clique em Avançar."));
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtOrigem_Codigo", .Caption = "Origem", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(edtOrigem_Codigo, true); },
                          .StrZero = 4, .OnValidate = [this](QObject*) {
                              // The origin leads the boarding place: a valid code entered here is
                              // copied with its name to Embarque, where it can then be changed.
                              edtSeccionamentoValidate(edtOrigem_Codigo, edtOrigem_Nome, edtEmbarque_Codigo,
                                                       edtEmbarque_Nome);
                          },
                          .Into = &edtOrigem_Codigo},
                         "edtOrigem_Nome", &edtOrigem_Nome),
        LinhasCodigoNome({.Name = "edtDestino_Codigo", .Caption = "Destino", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(edtDestino_Codigo, true); },
                          .StrZero = 4, .OnValidate = [this](QObject*) {
                              edtSeccionamentoValidate(edtDestino_Codigo, edtDestino_Nome, edtDesembarque_Codigo,
                                                       edtDesembarque_Nome);
                          },
                          .Into = &edtDestino_Codigo},
                         "edtDestino_Nome", &edtDestino_Nome),
        LinhasCodigoNome({.Name = "edtEmbarque_Codigo", .Caption = "Embarque", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(edtEmbarque_Codigo, true); },
                          .StrZero = 4, .OnValidate = [this](QObject*) {
                              edtSeccionamentoValidate(edtEmbarque_Codigo, edtEmbarque_Nome, nullptr, nullptr);
                          },
                          .Into = &edtEmbarque_Codigo},
                         "edtEmbarque_Nome", &edtEmbarque_Nome),
        LinhasCodigoNome({.Name = "edtDesembarque_Codigo", .Caption = "Desembarque", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(edtDesembarque_Codigo, true); },
                          .StrZero = 4, .OnValidate = [this](QObject*) {
                              edtSeccionamentoValidate(edtDesembarque_Codigo, edtDesembarque_Nome, nullptr, nullptr);
                          },
                          .Into = &edtDesembarque_Codigo},
                         "edtDesembarque_Nome", &edtDesembarque_Nome),
        LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(edtAgencia_Codigo, false); },
                          .StrZero = 4, .OnValidate = [this](QObject*) {
                              edtSeccionamentoValidate(edtAgencia_Codigo, edtAgencia_Nome, nullptr, nullptr);
                          },
                          .Into = &edtAgencia_Codigo},
                         "edtAgencia_Nome", &edtAgencia_Nome),
        {{.Name = "edtDataViagem", .Caption = "Data da viagem", .Width = 12, .Into = &edtDataViagem},
         {.Kind = ckGroup, .Caption = "  Filtros opcionais  ", .Rows = JuntarLinhas({
             LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
                 .Codigo = {.OnValidate = [this](QObject*) {
                     edtLinha_Descricao->setText(edtLinha_Codigo->Text().isEmpty()
                                                     ? QString() : DM->Linha_Descricao(edtLinha_Codigo->Text()));
                 }}}),
             {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 10,
               .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxHorario_Sentido},
              {.Name = "edtViagem_HoraSaida", .Caption = "Hora de saída", .Width = 7, .Beside = true,
               .Into = &edtViagem_HoraSaida}},
         })},
         {.Kind = ckCheckBox, .Name = "ckbMostrarTarifa", .Caption = "Mostrar o valor da tarifa a pagar",
          .Default = true, .Into = &ckbMostrarTarifa},
         {.Kind = ckCheckBox, .Name = "ckbMostrarSomenteHorarioFretamento",
          .Caption = "Mostrar somente horários de fretamentos", .ReadOnly = true,
          .Into = &ckbMostrarSomenteHorarioFretamento}},
    }));
    // clang-format on
    setActiveControl(edtOrigem_Codigo->Editor());
}

// Builds the results page and wires its events. cdsHorario gets its fields later, in Preparar, so
// nothing here may read one outside a handler.
void TFConsHorarioDlg::criarResultados()
{
    pagHorario = new WizardPage(Assistente);
    pagHorario->setObjectName(QStringLiteral("pagHorario"));
    pagHorario->setTitle(QStringLiteral("Horários"));
    pagHorario->setSubtitle(QStringLiteral("Horários disponíveis conforme os parâmetros informados."));
    // clang-format off
    auto* cabecalho = new QWidget(pagHorario);
    // Two lines, so that each place shows its code and whole name and the date its weekday.
    MontarControles(cabecalho, {
        {.Name = "edtHorarioOrigem", .Caption = "Origem", .ReadOnly = true, .TabStop = false,
         .Into = &edtHorarioOrigem},
        {.Name = "edtHorarioDestino", .Caption = "Destino", .Beside = true, .ReadOnly = true, .TabStop = false,
         .Into = &edtHorarioDestino},
        {.Kind = ckButton, .Name = "btnDiaAnterior", .Caption = "<", .Beside = true, .Into = &btnDiaAnterior},
        // Changed only through the two buttons.
        {.Name = "edtHorarioDataViagem", .Caption = "Data da viagem", .Width = 20, .Beside = true, .ReadOnly = true,
         .Into = &edtHorarioDataViagem},
        {.Kind = ckButton, .Name = "btnProximoDia", .Caption = ">", .Beside = true, .Into = &btnProximoDia},
        {.Name = "edtHorarioEmbarque", .Caption = "Embarque", .ReadOnly = true, .TabStop = false,
         .Into = &edtHorarioEmbarque},
        {.Name = "edtHorarioDesembarque", .Caption = "Desembarque", .Beside = true, .ReadOnly = true,
         .TabStop = false, .Into = &edtHorarioDesembarque},
        {.Kind = ckButton, .Name = "btnPoltronasEspeciais", .Caption = "F3 - Exibir poltronas especiais",
         .Beside = true, .Into = &btnPoltronasEspeciais},
        {.Name = "edtLegendaTarifaPromocional", .Width = 20, .Beside = true, .ReadOnly = true,
         .Default = "Tarifa promocional", .Into = &edtLegendaTarifaPromocional},
    })->layout()->setContentsMargins(0, 0, 0, 0);
    // clang-format on
    edtHorarioDataViagem->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    connect(btnDiaAnterior, &QPushButton::clicked, this,
            [this] { Assistente->runGuarded([this] { btnDiaAnteriorClick(); }); });
    connect(btnProximoDia, &QPushButton::clicked, this,
            [this] { Assistente->runGuarded([this] { btnProximoDiaClick(); }); });
    // Two switches are kept apart: AssistenteActivePageChanging shows or hides the button with the
    // page, and carregarLinha enables it when the row has special seats to list.
    btnPoltronasEspeciais->setVisible(false);
    btnPoltronasEspeciais->setEnabled(false);
    connect(btnPoltronasEspeciais, &QPushButton::clicked, this, [this] { btnPoltronasEspeciaisClick(); });
    edtLegendaTarifaPromocional->setStyleSheet(QStringLiteral("color: white; background: blue;"));

    cdsHorario = new TKyClientDataSet(this);
    cdsHorario->setObjectName(QStringLiteral("cdsHorario"));
    dtsHorario = new TKyDataSource(cdsHorario, this);
    dtsHorario->setObjectName(QStringLiteral("dtsHorario"));
    dtsHorario->setAutoEdit(false);
    grdHorario = new TKyDBGrid(pagHorario);
    grdHorario->setObjectName(QStringLiteral("grdHorario"));
    grdHorario->setReadOnly(true);
    grdHorario->setToolTip(QStringLiteral("Pressione SHIFT+F3 para localizar"));
    grdHorario->setDataSource(dtsHorario);
    // Colours are worked out for the row being painted, read with ViewValue, so painting does not
    // move the current record and set off the scroll handlers. A negative row is not a departure
    // and keeps the grid's colours.
    grdHorario->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        const auto valor = [&](const char* f) { return cdsHorario->ViewValue(r, cdsHorario->FieldByName(f)); };
        const QString tipo = valor("Tipo").toString();
        // The tests run from weakest to strongest, later ones painting over earlier ones. A
        // connection turns blue on light blue, but if its trip is blocked it ends red on grey; a
        // block of the Internet type does not count, so that row stays blue.
        if (tipo.compare(QStringLiteral("Extra"), Qt::CaseInsensitive) == 0
            || tipo.compare(QStringLiteral("Deslocamento"), Qt::CaseInsensitive) == 0)
            fonte = Qt::red;
        else if (valor("Conexao_Id").toInt() != 0) {
            fonte = Qt::blue;
            fundo = QColor(0xA6, 0xCA, 0xF0);
        }
        if (valor("Viagem_Situacao").toString() == QStringLiteral("Bloqueada")
            && valor("Viagem_TipoBloqueio").toString() != QStringLiteral("Internet")) {
            fonte = Qt::red;
            fundo = QColor(0xC0, 0xC0, 0xC0);
        }
        if (valor("Horario_Paralisado").toBool()) {
            fonte = Qt::red;
            fundo = QColor(0xC0, 0xC0, 0xC0);
        }
    };
    cdsHorario->BeforeScroll = [this](DataSet&) { cdsHorarioBeforeScroll(); };
    cdsHorario->AfterScroll = [this](DataSet&) { cdsHorarioAfterScroll(); };

    pnlVizo = new QWidget(pagHorario);
    pnlVizo->setObjectName(QStringLiteral("pnlVizo"));
    FrameVizoPoltrona = new TFrameVizoPoltrona(pnlVizo);
    FrameVizoPoltrona->setObjectName(QStringLiteral("FrameVizoPoltrona"));
    pnlPoltronasEspeciais = Painel(pnlVizo, "pnlPoltronasEspeciais");
    pnlGratuitaMarcada = Painel(pnlVizo, "pnlGratuitaMarcada");
    pnlGratuitaMarcada->setToolTip(QStringLiteral("Poltrona gratuitas marcadas de idoso e militar"));
    pnlTempoAtrasoETelemetria = Painel(pnlVizo, "pnlTempoAtrasoETelemetria");
    auto* vizo = new QVBoxLayout(pnlVizo);
    vizo->setContentsMargins(0, 0, 0, 0);
    vizo->addWidget(FrameVizoPoltrona, 1);
    vizo->addWidget(pnlPoltronasEspeciais);
    vizo->addWidget(pnlGratuitaMarcada);
    vizo->addWidget(pnlTempoAtrasoETelemetria);

    // Created without a dataset because the markings belong to the seat frame; Preparar links them
    // once the frame has been prepared.
    dtsMarcacao = new TKyDataSource(nullptr, this);
    dtsMarcacao->setObjectName(QStringLiteral("dtsMarcacao"));
    grdMarcacao = new TKyDBGrid(pagHorario);
    grdMarcacao->setObjectName(QStringLiteral("grdMarcacao"));
    grdMarcacao->setReadOnly(true);
    grdMarcacao->setDataSource(dtsMarcacao);
    grdMarcacao->OnGetColor = [this](TKyDBGrid&, const Field&, QColor& fundo, QColor& fonte) {
        grdMarcacaoGetColor(fundo, fonte);
    };

    pnlRodape = new QWidget(pagHorario);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    pnlHorarioTempo = Painel(pnlRodape, "pnlHorarioTempo");
    pnlReceitaTotal = Painel(pnlRodape, "pnlReceitaTotal");
    pnlReceitaTotal->setToolTip(QStringLiteral("Receita total"));
    pnlKmTotal = Painel(pnlRodape, "pnlKmTotal");
    pnlKmTotal->setToolTip(QStringLiteral("Km total"));
    pnlReceitaKm = Painel(pnlRodape, "pnlReceitaKm");
    pnlReceitaKm->setToolTip(QStringLiteral("Receita por km"));
    auto* rodape = new QHBoxLayout(pnlRodape);
    rodape->setContentsMargins(0, 0, 0, 0);
    rodape->addWidget(pnlReceitaTotal);
    rodape->addWidget(pnlKmTotal);
    rodape->addWidget(pnlReceitaKm);
    rodape->addStretch(1);
    rodape->addWidget(pnlHorarioTempo);

    auto* esquerda = new QWidget(pagHorario);
    auto* ve = new QVBoxLayout(esquerda);
    ve->setContentsMargins(0, 0, 0, 0);
    ve->addWidget(grdHorario, 1);
    ve->addWidget(pnlRodape);
    splPassagens = new QSplitter(Qt::Vertical, pagHorario);
    splPassagens->setObjectName(QStringLiteral("splPassagens"));
    splPassagens->addWidget(esquerda);
    splPassagens->addWidget(grdMarcacao);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(splPassagens, 1);
    corpo->addWidget(pnlVizo);

    auto* pagina = new QVBoxLayout(pagHorario);
    pagina->setContentsMargins(8, 8, 8, 8);
    pagina->addWidget(cabecalho);
    pagina->addLayout(corpo, 1);
    // Runs on entry to the page: the revenue panels follow the user's permission, and the header
    // takes a copy of the parameters, each place as code and name, such as 0012 - Centro.
    pagHorario->onEnterPage = [this](WizardPage*) {
        const bool receita = DM->ActionList.Permitido("actVisualizarReceitaCarroTransito");
        for (TKyPanel* p : {pnlReceitaTotal, pnlKmTotal, pnlReceitaKm})
            p->setVisible(receita);
        const auto mostrar = [](TKyEdit* e, TKyComboEdit* c, TKyEdit* n) {
            e->setText(c->Text() + QStringLiteral(" - ") + n->Text());
        };
        mostrar(edtHorarioOrigem, edtOrigem_Codigo, edtOrigem_Nome);
        mostrar(edtHorarioDestino, edtDestino_Codigo, edtDestino_Nome);
        mostrar(edtHorarioEmbarque, edtEmbarque_Codigo, edtEmbarque_Nome);
        mostrar(edtHorarioDesembarque, edtDesembarque_Codigo, edtDesembarque_Nome);
    };
    pagHorario->onFinishButtonClick = [this](bool&) { pagHorarioFinishButtonClick(); };
}

// Defines the result dataset and can be called again, since it closes the dataset before Criar.
// Formats, the text handler and the hidden fare column are set afterwards because they belong to
// the fields that Criar has just made.
void TFConsHorarioDlg::Preparar()
{
    TFBaseAssMap::Preparar();
    cdsHorario->Close();
    // Columns with a caption show in the grid unless marked coOculto as well. The hidden ones
    // carry data for the row colours, the seat frame, the checks on confirmation and PegaDado, so
    // removing a field here breaks readers that find it by name.
    cdsHorario->Criar({
        {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Conexao_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"DataHoraSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"DataHoraInicial", ftDateTime, 0, "Saída", 15},
        {"DataHoraViagem", ftDateTime, 0, "Viagem", 5},
        {"Tipo", ftString, 12, nullptr, 0, coOculto},
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 65, nullptr, 0, coOculto},
        {"Descricao", ftString, 65, "Descrição", 30},
        {"Sentido", ftString, 5, nullptr, 0, coOculto},
        {"Tarifa", ftCurrency, 0, nullptr, 0, coOculto},
        {"TarifaMax", ftCurrency, 0, nullptr, 0, coOculto},
        {"TarifaPromocional", ftInteger, 0, nullptr, 0, coOculto},
        {"TarifaPromocionalMsgVigencia", ftString, 170, nullptr, 0, coOculto},
        {"ListaDescontoPoltrona", ftString, 2000, nullptr, 0, coOculto},
        {"Empresa_Codigo", ftString, 5, "Empresa", 5},
        {"Empresa_Nome", ftString, 50, nullptr, 0, coOculto},
        {"TarifaVisualizar", ftString, 100, "Valor", 15},
        {"CategoriaZVD_Lista", ftString, 100, nullptr, 0, coOculto},
        {"Categoria_DescricaoReduzida_Lista", ftString, 100, nullptr, 0, coOculto},
        {"CategVisualizar", ftString, 100, "Cat.", 7},
        {"Categoria_Codigo", ftString, 2, nullptr, 0, coOculto},
        {"Categoria_Descricao", ftString, 15, nullptr, 0, coOculto},
        {"Categoria_DescricaoReduzida", ftString, 5, nullptr, 0, coOculto},
        {"DataHoraChegada", ftDateTime, 0, "Chegada", 15},
        {"TempoViagem", ftInteger, 0, "Tempo", 5},
        {"ReceitaTotal", ftCurrency, 0, "Receita total", 10, coOculto},
        {"ReceitaEncomendas", ftCurrency, 0, "Receita encomendas", 10, coOculto},
        {"KmTotal", ftCurrency, 0, "Km total", 10, coOculto},
        {"ReceitaKm", ftCurrency, 0, "Receita km", 10, coOculto},
        {"TipoVeiculo_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialIdoso", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialIdosoIdent", ftString, 100, nullptr, 0, coOculto},
        {"PoltronaEspecialJovem", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialJovemIdent", ftString, 100, nullptr, 0, coOculto},
        {"PoltronaEspecialDeficiente", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialDeficienteIdent", ftString, 100, nullptr, 0, coOculto},
        {"PoltronaEspecialAcaoPromo", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialAcaoPromoIdent", ftString, 100, nullptr, 0, coOculto},
        {"Viagem_Situacao", ftString, 10, nullptr, 0, coOculto},
        {"Viagem_TipoBloqueio", ftString, 10, nullptr, 0, coOculto},
        {"Horario_Paralisado", ftBoolean, 0, nullptr, 0, coOculto},
    });
    for (const char* f : {"DataHoraInicial", "DataHoraChegada"})
        cdsHorario->FieldByName(f).setDisplayFormat(SFormatoDataHora);
    // Shown as a time alone, yet it holds the full date and time, which the sorting and the search
    // for the next departure rely on.
    cdsHorario->FieldByName(QStringLiteral("DataHoraViagem")).setDisplayFormat(QStringLiteral("hh:nn"));
    for (const char* f : {"Tarifa", "ReceitaTotal", "ReceitaEncomendas", "ReceitaKm"})
        cdsHorario->FieldByName(f).setDisplayFormat(QStringLiteral("#,##0.00"));
    cdsHorario->FieldByName(QStringLiteral("KmTotal")).setDisplayFormat(QStringLiteral("#,##0.0"));
    cdsHorario->FieldByName(QStringLiteral("TempoViagem")).OnGetText = [](Field& f, QString& t, bool d) {
        GetEvento().MinutoGetText(f, t, d);
    };
    if (tarifaBloqueada()) {
        cdsHorario->FieldByName(QStringLiteral("TarifaVisualizar")).setVisible(false);
        ckbMostrarTarifa->setChecked(false);
        ckbMostrarTarifa->setEnabled(false);
    }
    // A null cdsMarcacao means the frame has not been prepared. This has to come before the data
    // source is linked, or the markings grid would get a null dataset.
    if (!FrameVizoPoltrona->cdsMarcacao)
        FrameVizoPoltrona->PrepararFrame();
    dtsMarcacao->setDataSet(FrameVizoPoltrona->cdsMarcacao);
}

void TFConsHorarioDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    const bool marcacao = DM->ActionList.Permitido("actVerConsHorarioMarcacao");
    // Seen with the permission and outside parcel mode; ConsultarHorarios applies the same rule
    // again, as the mode can be switched on with the window already shown.
    grdMarcacao->setVisible(marcacao && !FMostrarSomenteHorarioEncomenda);
    configurarExibicao();
}

// Parcel mode shows no fares, so the box is unticked and locked. Columns, panels and the seat
// frame take the mode from the flag at the next search.
void TFConsHorarioDlg::setModoEncomenda(bool Encomenda)
{
    FMostrarSomenteHorarioEncomenda = Encomenda;
    if (Encomenda) {
        ckbMostrarTarifa->setChecked(false);
        ckbMostrarTarifa->setEnabled(false);
    }
}

// Fills the name from the code; an empty name is how the rest of the dialog recognises a code that
// was not found. seguidor may be null, for a field that leads no other.
void TFConsHorarioDlg::edtSeccionamentoValidate(TKyComboEdit* codigo, TKyEdit* nome, TKyComboEdit* seguidor,
                                                TKyEdit* nomeSeguidor)
{
    const QString c = codigo->Text().trimmed();
    nome->setText(c.isEmpty() ? QString() : DM->Seccionamento_Nome(c, false));
    // The follower is overwritten when the code was found and the follower is not read-only. With
    // 0012 found, both places become 0012; with an unknown code the follower keeps what it had.
    if (seguidor && !nome->Text().isEmpty() && !seguidor->ReadOnly()) {
        seguidor->setText(c);
        nomeSeguidor->setText(nome->Text());
    }
}

void TFConsHorarioDlg::edtSeccionamentoButtonClick(TKyComboEdit* codigo, bool rodoviaria)
{
    TSeccionamento s;
    // Places of the journey are limited to sections with eRodoviaria = 1; the agency's button
    // passes false and searches without that filter.
    const bool ok = rodoviaria ? GetBusca().Seccionamento(s, QStringLiteral("Seccionamento.eRodoviaria = 1"), false)
                               : GetBusca().Seccionamento(s, false);
    if (!ok)
        return;
    codigo->setText(s.Codigo);
    // Setting the text does not bring the name along, so Validate is called to fill it and pass
    // the code on to the follower.
    codigo->Validate();
}

void TFConsHorarioDlg::validarSeccionamento(TKyComboEdit* codigo, TKyEdit* nome, const QString& rotulo)
{
    // The name is refreshed first, because the test further down judges the code by it: a blank
    // code gives one message, a code without a name the other.
    codigo->Validate();
    if (codigo->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(codigo->Editor(), SMsgEmBranco, {rotulo});
    if (nome->Text().isEmpty())
        RaiseControlErrorFmt(codigo->Editor(), SMsgSeccionamento, {codigo->Text().trimmed()});
}

// Stops at the first problem by raising an error on the control concerned. Origem is checked
// before Embarque and Destino before Desembarque, because validating the first of a pair may write
// into the second. The comparisons follow the checks for blanks, so two empty fields are reported
// as empty, not as equal.
void TFConsHorarioDlg::ValidarParametros()
{
    validarSeccionamento(edtOrigem_Codigo, edtOrigem_Nome, QStringLiteral("Origem"));
    validarSeccionamento(edtDestino_Codigo, edtDestino_Nome, QStringLiteral("Destino"));
    validarSeccionamento(edtEmbarque_Codigo, edtEmbarque_Nome, QStringLiteral("Embarque"));
    if (edtOrigem_Codigo->Text().trimmed() == edtDestino_Codigo->Text().trimmed())
        RaiseControlErrorFmt(edtDestino_Codigo->Editor(), SMsgIguais,
                             {QStringLiteral("Origem"), QStringLiteral("Destino")});
    validarSeccionamento(edtDesembarque_Codigo, edtDesembarque_Nome, QStringLiteral("Desembarque"));
    validarSeccionamento(edtAgencia_Codigo, edtAgencia_Nome, QStringLiteral("Agência"));
    if (edtEmbarque_Codigo->Text().trimmed() == edtDesembarque_Codigo->Text().trimmed())
        RaiseControlErrorFmt(edtDesembarque_Codigo->Editor(), SMsgIguais,
                             {QStringLiteral("Embarque"), QStringLiteral("Desembarque")});
    if (edtDataViagem->IsNull())
        RaiseControlErrorFmt(edtDataViagem->Editor(), SMsgEmBranco, {QStringLiteral("Data da viagem")});
    // Military marking needs boarding and landing in the same state: SP to SP passes, SP to RJ is
    // refused. Both codes have been found by now.
    if (MarcacaoMilitar
        && DM->SeccionamentoUF(edtEmbarque_Codigo->Text().trimmed())
               != DM->SeccionamentoUF(edtDesembarque_Codigo->Text().trimmed()))
        RaiseControlError(edtEmbarque_Codigo->Editor(),
                          QStringLiteral("Não é permitido atendimento militar em trecho federal!"));
}

// Handles both directions of the page change. Seats are released on leaving before the base class
// acts, and the search runs on entry after it. An exception from the validation or the search
// leaves the method before the seat buttons are shown.
void TFConsHorarioDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* atual = Assistente->activePage();
    if (atual == pagHorario && ToPage != pagHorario) {
        FrameVizoPoltrona->ConfDesmarcarPoltronas();
        FrameVizoPoltrona->DesmarcarPoltronas();
        btnPoltronasEspeciais->setVisible(false);
        edtLegendaTarifaPromocional->setVisible(false);
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // ToPage is passed by reference and the base class may have changed it, so it is tested anew.
    if (ToPage == pagHorario && atual != pagHorario) {
        ValidarParametros();
        {
            // The results date follows the parameters' without a second search.
            QScopedValueRollback<bool> guarda(FMudandoData, true);
            edtHorarioDataViagem->setAsDate(edtDataViagem->AsDate());
        }
        ConsultarHorarios();
        if (!FMostrarSomenteHorarioEncomenda) {
            btnPoltronasEspeciais->setVisible(true);
            edtLegendaTarifaPromocional->setVisible(true);
        }
    }
}

// Confirming needs a departure. It is called when a search ends, even by an exception, and when a
// row is loaded.
void TFConsHorarioDlg::atualizarFinish()
{
    pagHorario->setButtonEnabled(WizardButtonKind::Finish, cdsHorario->Active() && !cdsHorario->IsEmpty());
}

// Works in stages: clear the rows, run the search, choose the departures and collect their fare
// requests, price them in one batch, append the rows, then sort, position and load one row. The
// parameters must have been validated before, since they are read here as they stand.
void TFConsHorarioDlg::ConsultarHorarios()
{
    const bool encomenda = FMostrarSomenteHorarioEncomenda;
    cdsHorario->FieldByName(QStringLiteral("TarifaVisualizar")).setVisible(!encomenda && !tarifaBloqueada());
    cdsHorario->FieldByName(QStringLiteral("CategVisualizar")).setVisible(!encomenda);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlVizo, pnlRodape})
        w->setVisible(!encomenda);
    grdMarcacao->setVisible(!encomenda && DM->ActionList.Permitido("actVerConsHorarioMarcacao"));

    QElapsedTimer relogio;
    relogio.start();
    pnlHorarioTempo->setCaption(QString());
    cdsHorario->DisableControls();
    TKyWaitDlg espera;
    QFont fonte(QStringLiteral("Tahoma"), 9);
    fonte.setBold(true);
    espera.setFont(fonte);
    // Runs on success and on an exception alike, so DisableControls is matched by EnableControls
    // and the wait dialog closes. It is declared after espera and therefore runs before espera is
    // destroyed.
    auto fim = qScopeGuard([&] {
        espera.Close();
        cdsHorario->EnableControls();
        atualizarFinish();
    });
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados!\rPreparando a busca..."));
    {
        // The rows are rebuilt with the seat frame left alone until the search positions.
        QScopedValueRollback<bool> guarda(FMudandoData, true);
        cdsHorario->EmptyDataSet();
    }

    const bool receitas = DM->ActionList.Permitido("actVisualizarReceitaCarroTransito");
    TKyHorarioBusca busca;
    busca.Connection = &DM->ConnectionLeitura;
    busca.Origem = edtOrigem_Codigo->Text().trimmed();
    busca.Destino = edtDestino_Codigo->Text().trimmed();
    busca.Embarque = edtEmbarque_Codigo->Text().trimmed();
    busca.Desembarque = edtDesembarque_Codigo->Text().trimmed();
    busca.DataViagem = edtDataViagem->AsDate().datePart();
    busca.Linha = edtLinha_Codigo->Text().trimmed();
    busca.setSentido(cbxHorario_Sentido->Text());
    if (!edtViagem_HoraSaida->Text().trimmed().isEmpty())
        busca.HoraSaida = edtViagem_HoraSaida->AsTime();
    busca.IncluirCarroDigitado = IncluirCarroDigitado;
    busca.MostrarSomenteHorarioFretamento = ckbMostrarSomenteHorarioFretamento->isChecked();
    busca.MostrarSomenteHorarioEncomenda = encomenda;
    busca.LerReceitas = receitas;
    busca.Executar();

    // The fares of all the departures at once; the resources the rows' stretches share are looked
    // up once by the same engine.
    TTarifaAPagar tarifa(DM->ConnectionLeitura);
    TTarifaAPagarParametros p;
    p.Origem = busca.Origem;
    p.Destino = busca.Destino;
    p.Embarque = busca.Embarque;
    p.Desembarque = busca.Desembarque;
    p.Agencia = edtAgencia_Codigo->Text().trimmed();
    p.DataViagem = busca.DataViagem;
    const bool comTarifa = ckbMostrarTarifa->isChecked();
    // Fares are prepared and calculated only with the box ticked, but the engine itself is needed
    // either way: LinhaDaTarifa asks it for the line's resource.
    if (comTarifa)
        tarifa.Preparar(p);
    const bool semRecurso = ParametroSim("DesabilitarHorarioDeLinhaSemRecursoCadastrado");
    // itens and pedidos run in parallel, and tarifas follows the same order. A refused departure
    // goes into neither: of A, B and C with B refused, index 1 is C in both lists. The pointers
    // refer to objects held by busca, which must stay alive and unchanged until the rows have been
    // added.
    std::vector<const TKyHorario*> itens;
    std::vector<TTarifaAPagarPedido> pedidos;
    for (int i = 0; i < busca.Horarios().Count(); ++i) {
        const TKyHorario& item = *busca.Horarios().GetItem(i);
        TTarifaAPagarPedido pedido;
        if (!LinhaDaTarifa(item, tarifa, semRecurso, pedido))
            continue;
        itens.push_back(&item);
        pedidos.push_back(pedido);
    }
    std::vector<TTarifaAPagarResultado> tarifas;
    if (comTarifa)
        tarifas = tarifa.CalcularLista(pedidos);
    {
        QScopedValueRollback<bool> guarda(FMudandoData, true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados!"));
        // Redrawn a few times a second, not per row.
        QElapsedTimer redesenho;
        redesenho.start();
        for (std::size_t k = 0; k < itens.size(); ++k) {
            if (redesenho.elapsed() >= 100) {
                espera.Update(false);
                redesenho.restart();
            }
            // Without fares tarifas is empty and must not be indexed, hence the null pointer.
            AdicionarHorario(*itens[k], comTarifa ? &tarifas[k] : nullptr, receitas);
        }
    }
    // Measured up to here, so the positioning and the seat map are not counted; 2300 ms shows as
    // 2.3 seconds.
    pnlHorarioTempo->setCaption(FormatFloat(QStringLiteral("0.0"), relogio.elapsed() / 1000.0) + QLatin1Char('s'));

    const TDateTime agora = DM->Seccionamento_DataHora(busca.Embarque);
    {
        // Positioned with the seat frame left alone, which then loads the row the search stops on
        // once: the order's and the first row's moves each loaded a seat map of their own (three
        // maps a search, seventeen statements each). The callers released the markings before.
        QScopedValueRollback<bool> guarda(FMudandoData, true);
        cdsHorario->setIndexFieldNames(QStringLiteral("DataHoraViagem"));
        cdsHorario->First();
        // Only a search for today skips what has left. At 14:10, with departures at 13:00, 14:00
        // and 15:30, it stops on 15:30; one leaving at that very moment is kept. If the whole day
        // has passed, the last departure is chosen.
        if (agora.datePart() == busca.DataViagem) {
            while (!cdsHorario->Eof() && cdsHorario->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime() < agora)
                cdsHorario->Next();
            if (cdsHorario->Eof())
                cdsHorario->Last();
        }
    }
    // The moves above were silent, so the row is loaded here by hand, once; this also covers a
    // search with no results.
    carregarLinha();
}

// Fills the fare request of one departure; false means the departure is to be left out of the
// list. Connections skip the resource test and are therefore kept in the list.
bool TFConsHorarioDlg::LinhaDaTarifa(const TKyHorario& Item, TTarifaAPagar& Tarifa, bool desabilitarSemRecurso,
                                     TTarifaAPagarPedido& Pedido)
{
    TTrechoTarifa trecho{edtOrigem_Codigo->Text().trimmed(), edtDestino_Codigo->Text().trimmed(),
                         edtEmbarque_Codigo->Text().trimmed(), edtDesembarque_Codigo->Text().trimmed()};
    bool recurso = false;
    if (Item.Conexao_Id == 0) {
        if (Item.Linha().Recurso == 1)
            recurso = Tarifa.VerificarRecursoLinha(Item.Linha().Codigo, Item.Sentido(), trecho);
        // This applies when boarding or landing differs from origin or destination. The stretch
        // goes back to the typed codes, and without a resource the parameter decides: for 0001 to
        // 0009 landing at 0005, the departure is dropped when it is on and kept with
        // RecursoEncontrado false when it is off.
        if (trecho.Embarque != trecho.Origem || trecho.Desembarque != trecho.Destino) {
            trecho = {edtOrigem_Codigo->Text().trimmed(), edtDestino_Codigo->Text().trimmed(),
                      edtEmbarque_Codigo->Text().trimmed(), edtDesembarque_Codigo->Text().trimmed()};
            if (!recurso && desabilitarSemRecurso)
                return false;
        }
    }
    const TKyHorarioTipoVeiculo& tv = Item.TipoVeiculo();
    TTarifaAPagarLinha& linha = Pedido.Linha;
    linha.Horario_Id = Item.Id;
    linha.Viagem_Id = Item.Viagem_Id;
    linha.Conexao_Id = Item.Conexao_Id;
    linha.Linha_Codigo = Item.Linha().Codigo;
    linha.Sentido = Item.Sentido();
    linha.DataHoraSaida = Juntar(Item.DataSaidaRef, Item.HoraSaidaRef);
    linha.Categoria_Codigo = tv.CategoriaZVD;
    linha.Categoria_DescricaoReduzida = tv.Categoria_DescricaoReduzida;
    linha.CategoriaZVD_Lista = tv.CategoriaZVD_Lista;
    linha.Categoria_DescricaoReduzida_Lista = tv.Categoria_DescricaoReduzida_Lista;
    Pedido.Trecho = trecho;
    Pedido.RecursoEncontrado = recurso;
    return true;
}

// Adds one row from a search result. FMudandoData must be true, or the append would make the
// scroll handlers reload the seat map for the row. A null Tarifa means fares were not asked for.
void TFConsHorarioDlg::AdicionarHorario(const TKyHorario& Item, const TTarifaAPagarResultado* Tarifa, bool Receitas)
{
    const auto campo = [this](const char* f) -> Field& { return cdsHorario->FieldByName(f); };
    const TDateTime dataViagem = edtDataViagem->AsDate().datePart();
    cdsHorario->Append();
    campo("Horario_Id").setAsInteger(Item.Id);
    campo("Viagem_Id").setAsInteger(Item.Viagem_Id);
    campo("Conexao_Id").setAsInteger(Item.Conexao_Id);
    campo("DataHoraSaida").setAsDateTime(Juntar(Item.DataSaidaRef, Item.HoraSaidaRef));
    campo("DataHoraInicial").setAsDateTime(Juntar(Item.DataSaidaInicial, Item.HoraSaidaInicial));
    // This date joins the searched day with the item's time, so the rows can be sorted and
    // compared with the present time; the departure dates above come from the item and may lie on
    // another day.
    campo("DataHoraViagem").setAsDateTime(Juntar(dataViagem, Item.HoraViagem));
    campo("Tipo").setAsString(Item.Tipo);
    campo("Linha_Id").setAsInteger(Item.Linha().Id);
    campo("Linha_Codigo").setAsString(Item.Linha().Codigo);
    campo("Linha_Descricao").setAsString(Item.Linha().Descricao);
    campo("Descricao").setAsString(Item.Descricao);
    campo("Sentido").setAsString(Item.Sentido());
    campo("Tarifa").setAsCurrency(Currency());
    campo("TarifaMax").setAsCurrency(Currency());
    campo("TarifaPromocional").setAsInteger(0);
    campo("Empresa_Codigo").setAsString(Item.Empresa().Codigo);
    campo("Empresa_Nome").setAsString(Item.Empresa().Nome);
    const TKyHorarioTipoVeiculo& tv = Item.TipoVeiculo();
    campo("CategoriaZVD_Lista").setAsString(tv.CategoriaZVD_Lista);
    campo("Categoria_DescricaoReduzida_Lista").setAsString(tv.Categoria_DescricaoReduzida_Lista);
    campo("Categoria_Codigo").setAsString(tv.CategoriaZVD);
    campo("Categoria_Descricao").setAsString(tv.DescricaoReduzida);
    campo("Categoria_DescricaoReduzida").setAsString(tv.Categoria_DescricaoReduzida);
    campo("TipoVeiculo_Id").setAsInteger(tv.Id);
    campo("DataHoraChegada").setAsDateTime(Juntar(Item.DataChegada, Item.HoraChegada));
    campo("TempoViagem").setAsInteger(Item.TempoViagem);

    if (Tarifa) {
        const TTarifaAPagarResultado& r = *Tarifa;
        campo("Tarifa").setAsCurrency(r.Tarifa);
        campo("TarifaMax").setAsCurrency(r.TarifaMax);
        campo("TarifaPromocional").setAsInteger(r.TarifaPromocional);
        campo("TarifaPromocionalMsgVigencia").setAsString(r.TarifaPromocionalMsgVigencia);
        campo("ListaDescontoPoltrona").setAsString(r.ListaDescontoPoltrona);
        campo("TarifaVisualizar").setAsString(r.TarifaVisualizar);
        campo("CategVisualizar").setAsString(r.CategVisualizar);
    }

    if (Receitas && Item.Viagem_Id != 0) {
        campo("ReceitaTotal").setAsCurrency(Item.ReceitaTotal);
        campo("ReceitaEncomendas").setAsCurrency(Item.ReceitaEncomendas);
        campo("KmTotal").setAsCurrency(Item.KmTotal);
        // Revenue per km is filled when there are kilometres to divide by: 1500.00 over 300.0 km
        // gives 5.00, and with 0 km the field stays empty.
        if (Item.KmTotal > Currency())
            campo("ReceitaKm").setAsCurrency(Item.ReceitaTotal / Item.KmTotal);
    }

    const TKyHorarioPoltronaEspecialLista& pe = Item.PoltronaEspecialLista();
    campo("PoltronaEspecialIdoso").setAsInteger(pe.BuscarQuantidade(QStringLiteral("Idoso")));
    campo("PoltronaEspecialJovem").setAsInteger(pe.BuscarQuantidade(QStringLiteral("Jovem")));
    campo("PoltronaEspecialDeficiente").setAsInteger(pe.BuscarQuantidade(QStringLiteral("Deficiente")));
    campo("PoltronaEspecialAcaoPromo")
        .setAsInteger(pe.BuscarQuantidadeAcaoPromocional(QStringLiteral("Ação promocional")));
    campo("PoltronaEspecialIdosoIdent").setAsString(Item.PoltronaEspecialIdoso.join(QLatin1Char('\n')));
    campo("PoltronaEspecialJovemIdent").setAsString(Item.PoltronaEspecialJovem.join(QLatin1Char('\n')));
    campo("PoltronaEspecialDeficienteIdent").setAsString(Item.PoltronaEspecialDeficiente.join(QLatin1Char('\n')));
    campo("PoltronaEspecialAcaoPromoIdent").setAsString(Item.PoltronaEspecialAcaoPromocional.join(QLatin1Char('\n')));
    campo("Viagem_Situacao").setAsString(Item.Viagem_Situacao);
    campo("Viagem_TipoBloqueio").setAsString(Item.Viagem_TipoBloqueio);
    campo("Horario_Paralisado").setAsBoolean(Item.Horario_Paralisado);
    cdsHorario->Post();
}

void TFConsHorarioDlg::btnDiaAnteriorClick()
{
    mudarData(edtHorarioDataViagem->AsDate().addDays(-1));
}

void TFConsHorarioDlg::btnProximoDiaClick()
{
    mudarData(edtHorarioDataViagem->AsDate().addDays(1));
}

// Moves the search to another day from the results page. A choice of the day already shown ends at
// once, before marked seats are released.
void TFConsHorarioDlg::mudarData(TDateTime Nova)
{
    const TDateTime antiga = edtDataViagem->AsDate();
    if (Nova.datePart() == antiga.datePart())
        return;
    FrameVizoPoltrona->ConfDesmarcarPoltronas();
    FrameVizoPoltrona->DesmarcarPoltronas();
    // The flag mutes the scroll handlers while dates and rows change. The seat map is still
    // loaded, because ConsultarHorarios calls carregarLinha directly.
    QScopedValueRollback<bool> guarda(FMudandoData, true);
    try {
        edtHorarioDataViagem->setAsDate(Nova);
        // The search reads this box, while the day buttons count from the one in the header, so
        // both have to change together.
        edtDataViagem->setAsDate(Nova);
        // The inner block covers the search alone: if it fails, the wizard returns to the
        // parameters. The outer one then puts the old day back in both date boxes and throws on,
        // so going from 10/03 to 11/03 and failing leaves 10/03 in place.
        try {
            ConsultarHorarios();
        } catch (...) {
            Assistente->setActivePage(pagMestre);
            throw;
        }
    } catch (...) {
        edtHorarioDataViagem->setAsDate(antiga);
        edtDataViagem->setAsDate(antiga);
        throw;
    }
    grdHorario->setFocus();
}

void TFConsHorarioDlg::cdsHorarioBeforeScroll()
{
    if (FMudandoData)
        return;
    FrameVizoPoltrona->ConfDesmarcarPoltronas();
    FrameVizoPoltrona->DesmarcarPoltronas();
}

void TFConsHorarioDlg::cdsHorarioAfterScroll()
{
    if (!FMudandoData)
        carregarLinha();
}

// Passes the current departure to the seat frame and refreshes what depends on it. It clears the
// former row's special seat data first, because there are ways out further down that would
// otherwise leave it showing.
void TFConsHorarioDlg::carregarLinha()
{
    FPoltronasEspeciais = {};
    pnlPoltronasEspeciais->setCaption(QString());
    QtdPoltronaIdosoIdentDisp = QtdPoltronaJovemIdentDisp = QtdPoltronaDeficienteIdentDisp =
        QtdPoltronaAcaoPromocionalIdentDisp = 0;
    const bool linha = cdsHorario->Active() && !cdsHorario->IsEmpty();
    atualizarFinish();
    btnPoltronasEspeciais->setEnabled(false);
    if (!linha) {
        // No departure on the day: nothing of the one shown before may stay to be sold.
        pnlGratuitaMarcada->setCaption(QString());
        pnlTempoAtrasoETelemetria->setCaption(QString());
        if (!FMostrarSomenteHorarioEncomenda)
            FrameVizoPoltrona->LimparVizoPoltrona(
                Format(QStringLiteral("Nenhum horário em %s para os parâmetros informados."),
                       {FormatDateTime(QStringLiteral("dd/mm/yyyy"), edtDataViagem->AsDate())}));
        return;
    }
    const auto campo = [this](const char* f) -> Field& { return cdsHorario->FieldByName(f); };
    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    f->TipoVendaBilhete = TipoVendaBilhete;
    f->Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    f->Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    f->Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    f->Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    f->Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    // The seats belong to the row's own trip, so the map is asked up to the end of that trip's
    // leg: from 0001 to 0009 with a change at 0005, Destino and Desembarque become 0005.
    if (campo("Conexao_Id").AsInteger() != 0) {
        // The end of the row's first leg.
        const Variant fim =
            KyScalar(DM->ConnectionLeitura, QStringLiteral(R"(
            SELECT Seccionamento.Codigo FROM HorarioConexaoTrecho
              JOIN Seccionamento ON Seccionamento.Id = HorarioConexaoTrecho.Seccionamento_Id_Final
             WHERE HorarioConexaoTrecho.HorarioConexao_Id = :Conexao_Id AND HorarioConexaoTrecho.Viagem_Id = :Viagem_Id
             LIMIT 1)"),
                     {{"Conexao_Id", campo("Conexao_Id").AsInteger()}, {"Viagem_Id", campo("Viagem_Id").AsInteger()}});
        f->Destino_Codigo = f->Desembarque_Codigo = fim.toString();
    }
    if (FMostrarSomenteHorarioEncomenda)
        return;
    f->Horario_Id = campo("Horario_Id").AsInteger();
    f->Viagem_Id = campo("Viagem_Id").AsInteger();
    f->DataHoraSaida = campo("DataHoraSaida").AsDateTime();
    f->DataHoraViagem = campo("DataHoraViagem").AsDateTime();
    f->Empresa_Codigo = campo("Empresa_Codigo").AsString();
    f->Linha_Codigo = campo("Linha_Codigo").AsString();
    f->Sentido = campo("Sentido").AsString();
    f->Categoria_Codigo = campo("Categoria_Codigo").AsString();
    f->ListaDescontoPoltrona = campo("ListaDescontoPoltrona").AsString();
    f->CarregarVizoPoltrona();
    f->ExibirDetalhePoltrona();

    // isHidden tells whether the panel itself was hidden. isVisible would not do, as it is also
    // false while the results page has not been shown yet, which is the case when the wizard's
    // page change triggers the search.
    if (f->pnlPrincipal && !f->pnlPrincipal->isHidden()) {
        // The three arrays share one order, Idoso, Jovem, AcaoPromo, Deficiente, which the word
        // lists in MontarPoltronasEspeciais and the Disponiveis indexes below depend on. The
        // marked counts are read after the map has been loaded.
        const int quantidade[4] = {
            campo("PoltronaEspecialIdoso").AsInteger(), campo("PoltronaEspecialJovem").AsInteger(),
            campo("PoltronaEspecialAcaoPromo").AsInteger(), campo("PoltronaEspecialDeficiente").AsInteger()};
        const QString ident[4] = {
            campo("PoltronaEspecialIdosoIdent").AsString(), campo("PoltronaEspecialJovemIdent").AsString(),
            campo("PoltronaEspecialAcaoPromoIdent").AsString(), campo("PoltronaEspecialDeficienteIdent").AsString()};
        const int marcadas[4] = {f->QtdPoltronaMarcadaIdoso, f->QtdPoltronaMarcadaJovem,
                                 f->QtdPoltronaMarcadaAcaoPromocional, f->QtdPoltronaMarcadaDeficiente};
        FPoltronasEspeciais = MontarPoltronasEspeciais(quantidade, ident, marcadas);
        QtdPoltronaIdosoIdentDisp = FPoltronasEspeciais.Disponiveis[0];
        QtdPoltronaJovemIdentDisp = FPoltronasEspeciais.Disponiveis[1];
        QtdPoltronaAcaoPromocionalIdentDisp = FPoltronasEspeciais.Disponiveis[2];
        QtdPoltronaDeficienteIdentDisp = FPoltronasEspeciais.Disponiveis[3];
        btnPoltronasEspeciais->setEnabled(!FPoltronasEspeciais.Texto.isEmpty());
        pnlPoltronasEspeciais->setCaption(FPoltronasEspeciais.Painel);
        QString gratuita;
        if (!f->PoltronaEspecialIdoso.isEmpty() || !f->PoltronaEspecialMilitar.isEmpty()) {
            // Each list loses its last two characters, the separator after the final seat. Lists
            // of 3, 4 and of 7 give P.Gratuitas idoso: 3, 4 e militar: 7; with one list empty, its
            // part and the joining e are left out.
            gratuita = QStringLiteral(" P.Gratuitas");
            if (!f->PoltronaEspecialIdoso.isEmpty()) {
                gratuita += QStringLiteral(" idoso: ") + f->PoltronaEspecialIdoso.chopped(2);
                if (!f->PoltronaEspecialMilitar.isEmpty())
                    gratuita += QStringLiteral(" e");
            }
            if (!f->PoltronaEspecialMilitar.isEmpty())
                gratuita += QStringLiteral(" militar: ") + f->PoltronaEspecialMilitar.chopped(2);
        }
        pnlGratuitaMarcada->setCaption(gratuita);
    }
    ExibirTempoAtraso();
}

// Builds the panel caption, the memo text and the free counts for four kinds of seat. With 3 idoso
// seats, the identifiers 12 and 13 and one marked, the panel reads P.Especiais: 3 Idoso, the text
// lists 12, 13 as Obrigatórias plus one of free choice, and Disponiveis[0] is 2 - 1 = 1.
TPoltronasEspeciaisTexto TFConsHorarioDlg::MontarPoltronasEspeciais(const int Quantidade[4], const QString Ident[4],
                                                                    const int Marcadas[4])
{
    static const char* const palavras[4] = {" Idoso", " Jovem", " Especial", " Deficiente"};
    static const char* const textos[4] = {" POLTRONAS IDOSO", " POLTRONAS JOVEM",
                                          " POLTRONAS AÇÃO PROMOCIONAL ( Especial )", " POLTRONAS DEFICIENTE"};
    TPoltronasEspeciaisTexto r;
    for (int i = 0; i < 4; ++i) {
        const int q = Quantidade[i];
        if (q <= 0)
            continue;
        r.Texto += QString::number(q) + QString::fromUtf8(textos[i]);
        if (!r.Painel.isEmpty())
            r.Painel += QStringLiteral(", ");
        r.Painel += QString::number(q) + QString::fromUtf8(palavras[i]);
        // The pair \r\n is replaced before the single \n; the other way round a stray \r would
        // stay in the text.
        const QString lista = Ident[i]
                                  .trimmed()
                                  .replace(QStringLiteral("\r\n"), QStringLiteral(", "))
                                  .replace(QLatin1Char('\n'), QStringLiteral(", "));
        if (!lista.isEmpty()) {
            // The identifiers are counted by their commas, so an identifier must not contain one.
            // No comma means a single seat and the singular word.
            const int virgulas = int(lista.count(QLatin1Char(',')));
            r.Texto += QStringLiteral("\r\n  ") + lista
                       + (virgulas > 0 ? QStringLiteral(" Obrigatórias") : QStringLiteral(" Obrigatória"));
            const int n = virgulas + 1;
            // Free seats are counted against the listed identifiers, not against the quantity; a
            // kind without a list keeps the initial value.
            r.Disponiveis[i] = n - Marcadas[i];
            if (n != q)
                r.Texto += QStringLiteral("\r\n")
                           + (q == n + 1 ? QStringLiteral("  e outra de livre escolha")
                                         : QStringLiteral("  e outras de livre escolha"));
        }
        r.Texto += QStringLiteral("\r\n----------------------------------------------------------");
    }
    if (!r.Painel.isEmpty())
        r.Painel = QStringLiteral(" P.Especiais: ") + r.Painel;
    return r;
}

QString TFConsHorarioDlg::FormatarMinutos(int Minutos)
{
    // Hours and minutes are padded to two digits: 135 gives 02h:15m. Two is a minimum width, so
    // 6000 gives 100h:00m.
    return QStringLiteral("%1h:%2m")
        .arg(Minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(Minutos % 60, 2, 10, QLatin1Char('0'));
}

// Runs before the frame takes the clicked seat; an exception thrown here stops the marking.
void TFConsHorarioDlg::AntesMarcarPoltrona()
{
    if (EhConexao()) {
        // The legs take the marking: the frame's own pick of the clicked seat always ends here.
        if (AbrirConexao(true))
            setModalResult(mrOk);
        throw EAbort();
    }
    // The caller's handler goes first, so limits and flags it changes on the dialog are still
    // copied to the frame for this very click.
    if (OnAntesMarcarPoltrona)
        OnAntesMarcarPoltrona(this);
    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    f->PodeSobreporReserva = true;
    f->PodeSobreporReservaIdoso = PodeSobreporReservaIdoso;
    f->PodeSobreporReservaJovem = PodeSobreporReservaJovem;
    f->PodeSobreporReservaDeficiente = PodeSobreporReservaDeficiente;
    f->PodeSobreporReservaAcaoPromocional = PodeSobreporReservaAcaoPromocional;
    f->MinMarcacaoPoltrona = MinMarcacaoPoltrona;
    f->MaxMarcacaoPoltrona = MaxMarcacaoPoltrona;
    // Refusal needs three things: a permitted line is set, the departure runs on another, and the
    // parameter names the permitted line. With A10 permitted and a departure on B20, marking is
    // refused if the parameter contains A10. The row's code is put in upper case, so
    // LinhaPermitida must be given that way. The parameter is read last, when the lines differ.
    if (!LinhaPermitida.isEmpty() && f->Linha_Codigo.toUpper() != LinhaPermitida
        && Parametro("LinhaBloqueioMarcacao").contains(LinhaPermitida))
        RaiseErrorFmt(QStringLiteral("Só é possível marcar poltrona em horário que possua a linha %s."),
                      {LinhaPermitida});
}

// Runs the rule check for the current departure and turns a failure into an error with its
// message. The places come from the parameters page and the reference date from the database
// server, not from the workstation. A row must be current.
void TFConsHorarioDlg::VerificarHorario(int Poltrona, bool VerificaRestricao, bool ConsultaTarifa)
{
    const auto campo = [this](const char* f) -> Field& { return cdsHorario->FieldByName(f); };
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    TKyHorarioVerifica v;
    if (!v.Executar({.Connection = &DM->Connection,
                     .Linha = campo("Linha_Codigo").AsString(),
                     .Sentido = campo("Sentido").AsString(),
                     .Origem = edtOrigem_Codigo->Text().trimmed(),
                     .Destino = edtDestino_Codigo->Text().trimmed(),
                     .Embarque = edtEmbarque_Codigo->Text().trimmed(),
                     .Desembarque = edtDesembarque_Codigo->Text().trimmed(),
                     .DataSaida = saida.datePart(),
                     .HoraSaida = saida.timePart(),
                     .DataRef = DM->ZMisc.AsDate(QStringLiteral("SELECT CURRENT_DATE")),
                     .Categoria = campo("Categoria_Codigo").AsString(),
                     .Poltrona = Poltrona,
                     .VerificaRestricao = VerificaRestricao,
                     .ConsultaTarifa = ConsultaTarifa}))
        RaiseError(v.MsgErro());
}

void TFConsHorarioDlg::pagHorarioFinishButtonClick()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        throw EAbort();
    const bool conexao = cdsHorario->FieldByName(QStringLiteral("Conexao_Id")).AsInteger() != 0;
    // With a minimum set, the new markings of this trip are counted: a minimum of 2 with 1 marked
    // is refused. Without one, an itinerary marking has its departure checked with seat 0, except
    // for a connection.
    if (MinMarcacaoPoltrona > 0) {
        const int novas = FrameVizoPoltrona->QuantidadeMarcacao(
            cdsHorario->FieldByName(QStringLiteral("Viagem_Id")).AsInteger(), QStringLiteral("Nova"));
        if (novas < MinMarcacaoPoltrona)
            RaiseErrorFmt(QStringLiteral("Marque pelo menos %d poltrona(s)."), {MinMarcacaoPoltrona});
    } else if (MarcacaoItinerario && !conexao)
        VerificarHorario(0, false, false);
    if (OnConfirmar) {
        // The earliest time is tested just for a caller that takes the confirmation, before that
        // caller is told; a departure exactly at HoraSaidaRef passes.
        if (!HoraSaidaRef.isZero()
            && cdsHorario->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime() < HoraSaidaRef)
            RaiseErrorFmt(QStringLiteral("A viagem deverá ter data e hora de embarque maior ou igual a %s."),
                          {FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), HoraSaidaRef)});
        OnConfirmar(this);
    }
}

void TFConsHorarioDlg::btnPoltronasEspeciaisClick()
{
    TKyMemoDlg memo;
    memo.setTitle(QStringLiteral("Poltronas especiais"));
    memo.setWidth(500);
    memo.setHeight(300);
    memo.setReadOnly(true);
    memo.setLines(FPoltronasEspeciais.Texto.split(QStringLiteral("\r\n")));
    memo.Execute();
}

// While the legs' dialog is open it answers instead; otherwise the value is that of the departure
// selected here. Dado is a field name of the dataset.
Variant TFConsHorarioDlg::PegaDado(const QString& Dado) const
{
    if (const TFConsHorarioConexaoDlg* c = ConexaoAberta())
        return c->PegaDado(Dado);
    return cdsHorario->FieldByName(Dado).Value();
}

void TFConsHorarioDlg::DesmarcarPoltronas()
{
    // Seats of a connection are marked in the legs' frame, so that one alone is released while its
    // dialog is open.
    if (TFConsHorarioConexaoDlg* c = ConexaoAberta()) {
        c->FrameVizoPoltrona->DesmarcarPoltronas();
        return;
    }
    FrameVizoPoltrona->DesmarcarPoltronas();
}

void TFConsHorarioDlg::CarregarPoltronas()
{
    FrameVizoPoltrona->CarregarVizoPoltrona();
    if (TFConsHorarioConexaoDlg* c = ConexaoAberta())
        c->FrameVizoPoltrona->CarregarVizoPoltrona();
}

int TFConsHorarioDlg::QuantidadePoltronaLivre() const
{
    if (const TFConsHorarioConexaoDlg* c = ConexaoAberta())
        return c->QuantidadePoltronaLivre();
    return FrameVizoPoltrona->QuantidadePoltronaLivre();
}

int TFConsHorarioDlg::QuantidadePoltronaMarcada(const QString& Tipo) const
{
    if (const TFConsHorarioConexaoDlg* c = ConexaoAberta())
        return c->QuantidadePoltronaMarcada(Tipo);
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return 0;
    return FrameVizoPoltrona->QuantidadeMarcacao(cdsHorario->FieldByName(QStringLiteral("Viagem_Id")).AsInteger(),
                                                 Tipo);
}

// Locks or frees the four places together. Read-only has a second effect: edtSeccionamentoValidate
// does not copy a leader's code into a read-only follower. The focus policy keeps the locked
// fields out of the Tab order, and their search buttons are hidden.
void TFConsHorarioDlg::HabilitarItinerario(bool Habilitar)
{
    for (TKyComboEdit* c : {edtOrigem_Codigo, edtDestino_Codigo, edtEmbarque_Codigo, edtDesembarque_Codigo}) {
        c->setReadOnly(!Habilitar);
        c->Editor()->setFocusPolicy(Habilitar ? Qt::StrongFocus : Qt::NoFocus);
        c->setButtonVisible(Habilitar);
    }
}

void TFConsHorarioDlg::HabilitarAgencia(bool Habilitar)
{
    edtAgencia_Codigo->setReadOnly(!Habilitar);
    edtAgencia_Codigo->Editor()->setFocusPolicy(Habilitar ? Qt::StrongFocus : Qt::NoFocus);
    edtAgencia_Codigo->setButtonVisible(Habilitar);
}

namespace {

// Creates the shared window on first use, or again after it was destroyed, and otherwise brings
// the existing one forward with its parameters and results kept.
TFConsHorarioDlg* AbrirMenu()
{
    if (!GMenu)
        GMenu = CreateForm<TFConsHorarioDlg>(nullptr);
    GMenu->show();
    BringFormToFront(GMenu);
    return GMenu;
}

} // namespace

TFConsHorarioDlg* AbrirConsHorarioRodoviario()
{
    TFConsHorarioDlg* f = AbrirMenu();
    // The title is set at each call, since the shared window may carry the other one.
    f->setWindowTitle(QStringLiteral("Consultar horários rodoviários"));
    return f;
}

TFConsHorarioDlg* AbrirConsHorarioEncomenda()
{
    TFConsHorarioDlg* f = AbrirMenu();
    // Comes after the window is shown; the fare box locks at once and the rest of the layout
    // follows when ConsultarHorarios runs.
    f->setModoEncomenda(true);
    f->setWindowTitle(QStringLiteral("Consultar horários de encomendas"));
    return f;
}
