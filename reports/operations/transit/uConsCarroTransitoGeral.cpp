/*
 * Builds a wizard that collects trip filters, loads the matching trips with their totals and
 * shows, colours and prints them. Moving to the result page triggers the work: ValidarParametros
 * checks the inputs, Parametros copies them into a plain structure, and CarregarViagens fills
 * FLinhas and then the dataset cdsViagem behind the grid. FLinhas and cdsViagem hold the same rows
 * in the same order, which the grid's colours and fonts depend on. The printed report uses
 * FLinhas, while the detail buttons read the current record of cdsViagem.
 */
#include "uConsCarroTransitoGeral.h"

#include "DataModule.h"
#include "ImpressaoCarroTransito.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "ParametrosGestao.h"
#include "TextPrint.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uCargaDemonstrativo.h"
#include "uConsCarroTransito.h"
#include "uControlesRotulados.h"
#include "uDigitacaoCarroTransito.h"
#include "uLayoutPagina.h"
#include "uPaginaGrupoLinha.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>

namespace {

// A display mask in which nn means minutes, since mm is already the month.
const char* const SFormatoDataHora = "dd/mm/yyyy hh:nn";

} // namespace

// The order of the steps matters: the dataset must exist before the data source, the data source
// before the result page that is bound to it, and the page before the buttons and handlers
// attached to its navigator and grid.
TFConsCarroTransitoGeral::TFConsCarroTransitoGeral(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsCarroTransitoGeral"));
    setWindowTitle(QStringLiteral("Relatório de carro em trânsito por tempo de viagem"));
    setMinimumSize(795, 575);
    resize(960, 620);
    // Describes a check box that starts ticked, so a fresh form excludes no trip type or
    // situation. The first box of each group passes false for its position, the others follow
    // beside it.
    const auto marca = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool ao = true) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = ao, .Default = true, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Consulta de carro em trânsito por tempo de viagem.", .Rows = {
            {.Kind = ckGroup, .Caption = " Período de viagem ", .Stretch = 0, .Rows = LinhasPeriodo(
                {.Name = "edtDataSaidaInicial", .Into = &edtDataSaidaInicial},
                {.Name = "edtDataSaidaFinal", .Into = &edtDataSaidaFinal})},
            {.Kind = ckGroup, .Caption = " Tipos de viagem ", .Beside = true, .Rows = {
                marca("chkViagemNormal", "Normal", &chkViagemNormal, false),
                marca("chkViagemExtra", "Extra", &chkViagemExtra),
                marca("chkViagemDeslocamento", "Deslocamento", &chkViagemDeslocamento),
                marca("chkViagemDireta", "Direta", &chkViagemDireta),
                marca("chkViagemIntermediaria", "Intermediária", &chkViagemIntermediaria)}},
            {.Kind = ckGroup, .Caption = "  Situações da viagem  ", .Rows = {
                marca("chkViagemConcluida", "Concluída", &chkViagemConcluida, false),
                marca("chkViagemBloqueada", "Bloqueada", &chkViagemBloqueada),
                marca("chkViagemCancelada", "Cancelada", &chkViagemCancelada),
                marca("chkViagemSuprimida", "Suprimida", &chkViagemSuprimida)}},
            {.Kind = ckRadioGroup, .Name = "rdgFiltroViagem", .Caption = "  Filtrar viagem  ",
             .Items = {"Todas", "Somente viagem adiantada (Limitado pelo tempo em horas)",
                       "Somente viagem atrasada (Limitado pelo tempo em horas)",
                       "Somente viagem com digitação ainda não informada"},
             .Default = 0, .Into = &rdgFiltroViagem},
            {.Kind = ckGroup, .Caption = "  Filtrar por tempo  ", .Stretch = 0, .Rows = {
                {.Name = "edtAtraso", .Caption = "Tempo em horas", .Width = 6, .DataType = dtShortTime,
                 .Default = "03:00", .Into = &edtAtraso}}},
            {.Kind = ckGroup, .Caption = "  Filtrar por tipo  ", .Beside = true, .Rows = LinhasCodigoNome(
                {.Name = "edtMotivoAtraso_Codigo", .Caption = "Motivo do atraso",
                 .OnButtonClick = EventoDe(this, &TFConsCarroTransitoGeral::edtMotivoAtraso_CodigoButtonClick),
                 .DataType = dtInteger,
                 .OnValidate = EventoDe(this, &TFConsCarroTransitoGeral::edtMotivoAtraso_CodigoValidate),
                 .Into = &edtMotivoAtraso_Codigo},
                "edtMotivoAtraso_Descricao", &edtMotivoAtraso_Descricao)},
            {.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo de serviço", .Width = 14,
             .Items = {"", "Rodoviário", "Encomenda"}, .Style = csDropDownList, .Default = 0, .Into = &cbxLinha_Tipo},
            {.Kind = ckCheckBox, .Name = "chkConsiderarGaragem",
             .Caption = "Considerar o primeiro e último seccionamento da viagem ( Garagens )", .Default = true,
             .Into = &chkConsiderarGaragem},
            {.Kind = ckCheckBox, .Name = "chkTotalizarPorDataViagem",
             .Caption = "Totalizar o resultado pela data de viagem", .Default = false,
             .Into = &chkTotalizarPorDataViagem},
        }});
    // clang-format on
    edtAtraso->Editor()->setAlignment(Qt::AlignRight);

    // Its two datasets, the chosen lines and their departure times, are read by Parametros.
    Linhas = new TPaginaGrupoLinha(this, {.Horarios = true});

    // Creates cdsViagem, which the next line already needs.
    Preparar();
    dtsViagem = new TKyDataSource(cdsViagem, this);
    // Together with the read-only grid this keeps a keystroke from putting the dataset into edit
    // mode.
    dtsViagem->setAutoEdit(false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado da pesquisa da consulta de carro em trânsito por tempo de viagem.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsViagem,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navViagem", .Buttons = {nbsFirst, nbsPrior, nbsNext, nbsLast},
             .Into = &navViagem},
            {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem},
        }});
    // clang-format on
    grdViagem->setReadOnly(true);
    // The captions and icons are fixed here, but HabilitarBotoes decides whether this button and
    // the next two are visible and enabled.
    navViagemDetalhes = BotaoNavegador(navViagem, {.Name = "navViagemDetalhes",
                                                   .Caption = "Detalhes viagem",
                                                   .Icon = QStyle::SP_FileDialogDetailedView,
                                                   .TextBeside = true,
                                                   .OnClick = [this] { navViagemDetalhesClick(); }});
    navViagemConsulta = BotaoNavegador(navViagem, {.Name = "navViagemConsulta",
                                                   .Caption = "Detalhes digitação",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .TextBeside = true,
                                                   .OnClick = [this] { navViagemConsultaClick(); }});
    navViagemDigitacao = BotaoNavegador(navViagem, {.Name = "navViagemDigitacao",
                                                    .Caption = "Digitação carro",
                                                    .Icon = QStyle::SP_DialogSaveButton,
                                                    .TextBeside = true,
                                                    .OnClick = [this] { navViagemDigitacaoClick(); }});
    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    mniRelCarroTransito = popMenu->addAction(QStringLiteral("Relatório de carro em trânsito por tempo de viagem"));
    mniRelCarroTransito->setObjectName(QStringLiteral("mniRelCarroTransito"));
    mniListaAgrupada = popMenu->addAction(QStringLiteral("Relatório de carro em trânsito contendo as digitações"));
    mniListaAgrupada->setObjectName(QStringLiteral("mniListaAgrupada"));
    // Both entries run the same print; the flag adds the typed stops of the late trips.
    KyConnect(mniRelCarroTransito, &QAction::triggered, this, [this] { ImprimirRelatorio(false); });
    KyConnect(mniListaAgrupada, &QAction::triggered, this, [this] { ImprimirRelatorio(true); });
    navViagemImprimir = BotaoNavegador(
        navViagem, {.Name = "navViagemImprimir",
                    .Caption = "Imprimir",
                    .Icon = QStyle::SP_FileIcon,
                    .TextBeside = true,
                    .OnClick = [this] {
                        // popup() expects screen coordinates, hence the mapping from the button's
                        // corner. The button is read through this at the time of the click, when
                        // the member has long been assigned.
                        popMenu->popup(navViagemImprimir->mapToGlobal(navViagemImprimir->rect().bottomRight()));
                    }});
    // The legend goes below the grid when the page uses a box layout; with another layout the cast
    // gives null and the form simply has no legend. Its three colours repeat those in OnGetColor
    // below, so a change must be made in both places.
    if (auto* caixa = qobject_cast<QBoxLayout*>(grdViagem->parentWidget()->layout())) {
        auto* legenda = new QHBoxLayout;
        legenda->addWidget(LegendaCor(pagResultado, Qt::red, QStringLiteral("Viagem atrasada")));
        legenda->addWidget(LegendaCor(pagResultado, Qt::blue, QStringLiteral("Viagem adiantada")));
        legenda->addWidget(
            LegendaCor(pagResultado, QColor(0x80, 0x80, 0x00), QStringLiteral("Digitação não informada")));
        legenda->addStretch();
        caixa->addLayout(legenda);
    }
    // The drawn row number is used directly as an index into FLinhas, which works as long as the
    // dataset keeps the load order; sorting or filtering cdsViagem alone would colour the wrong
    // rows. The bounds test covers an empty list and a repaint while the two differ in length.
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0 || r >= int(FLinhas.size()))
            return;
        const TViagemTempo& v = FLinhas[std::size_t(r)];
        // The limit is read from the edit at each repaint, in minutes: "03:00" gives 180.
        switch (CorViagemTempo(v, TimeToMinutes(edtAtraso->AsShortTime()))) {
        case TCorViagemTempo::Atrasada: fonte = Qt::red; break;
        case TCorViagemTempo::Adiantada: fonte = Qt::blue; break;
        case TCorViagemTempo::SemDigitacao: fonte = QColor(0x80, 0x80, 0x00); break;
        default: break;
        }
        // Comes after the switch on purpose, so that a total row ends up black even if its delay
        // gave it a trip colour.
        if (v.Tipo == TViagemTempo::Total) {
            fonte = Qt::black;
            fundo = QColor(192, 220, 192);
        } else if (v.Tipo == TViagemTempo::Geral) {
            fonte = Qt::black;
            fundo = g.palette().color(QPalette::Button);
        }
    };
    // Subtotals and the general total are bold; the same row index and bounds apply as for the
    // colours.
    grdViagem->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && r < int(FLinhas.size()) && FLinhas[std::size_t(r)].Tipo != TViagemTempo::Viagem)
            fonte.setBold(true);
    };
    // Re-evaluates the buttons whenever the current record or its data changes, because a total
    // row has no trip to open.
    KyConnect(dtsViagem, &DataSource::dataChange, this, [this](Field*) { HabilitarBotoes(); });

    // The dates default to the user's sector's local date, on the server's clock.
    const TDateTime hoje = DM->Seccionamento_DataHora().datePart();
    // When no server date is available, which shows as zero, the workstation's date is used.
    edtDataSaidaInicial->setAsDate(hoje.isZero() ? TDateTime::today() : hoje);
    edtDataSaidaFinal->setAsDate(hoje.isZero() ? TDateTime::today() : hoje);
}

TFConsCarroTransitoGeral::~TFConsCarroTransitoGeral() = default;

namespace {

// The one description of the list's fields, used for the empty dataset and again for each load.
// CarregarViagens supplies its values by position, so a field added, removed or moved here needs
// the same change there.
const std::vector<TKyCampoMemoria>& CamposViagemTempo()
{
    // Built at the first call and shared afterwards. Entries with coOculto are not shown but
    // remain readable by name, which the detail buttons need for Viagem_Id, Linha_Descricao and
    // Horario_Sentido.
    static const std::vector<TKyCampoMemoria> campos{
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Linha_Tipo", ftString, 10, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 7},
        {"Linha_Descricao", ftString, 65, nullptr, 0, coOculto},
        {"Horario_Sentido", ftString, 5, nullptr, 0, coOculto},
        {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Viagem_DataSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"Viagem_HoraSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"Viagem_Saida", ftDateTime, 0, "Saída", 15},
        {"Viagem_Descricao", ftString, 65, "Descrição", 30},
        {"Viagem_Origem", ftString, 4, "Origem", 6},
        {"Viagem_Destino", ftString, 4, "Destino", 6},
        {"Viagem_DestinoReal", ftString, 4, "Destino real", 8, coOculto},
        {"Viagem_Tipo", ftString, 12, "Tp", 1},
        {"Viagem_VizoViagem", ftInteger, 0, "Vizo man.", 8},
        {"Viagem_VizoEletronico", ftInteger, 0, "Vizo elet.", 8},
        {"Viagem_PrevisaoSaida", ftDateTime, 0, "Previsão saída", 15},
        {"Viagem_PrevisaoChegada", ftDateTime, 0, "Previsão chegada", 15},
        {"Viagem_PrevisaoTempoTotal", ftString, 10, "Prev/Horas", 12},
        {"Viagem_PrevisaoEmMinutos", ftInteger, 0, "Prev/Minutos", 12},
        {"Viagem_DataHoraSaida", ftString, 16, "Realizado saída", 15},
        {"Viagem_DataHoraChegada", ftString, 16, "Realizado chegada", 15},
        {"Viagem_RealizadoTempoTotal", ftString, 10, "Real/Horas", 12},
        {"Viagem_RealizadoEmMinutos", ftInteger, 0, "Real/Minutos", 12},
        {"Viagem_Atraso", ftString, 10, "Atraso/Horas", 12},
        {"Viagem_AtrasoMinutos", ftInteger, 0, "Atraso/Minutos", 12},
    };
    return campos;
}

// The display of the list's fields, again after every load (which recreates them).
void FormatarViagemTempo(TKyClientDataSet* cdsViagem)
{
    // The realized departure and arrival are missing here because they are text fields, already
    // formatted in 16 characters, and a date mask would not apply to them.
    for (const char* f : {"Viagem_Saida", "Viagem_PrevisaoSaida", "Viagem_PrevisaoChegada"})
        cdsViagem->FieldByName(QLatin1String(f)).setDisplayFormat(QLatin1String(SFormatoDataHora));
    // These hold durations as text, which are set to the right so that they line up like numbers.
    for (const char* f : {"Viagem_PrevisaoTempoTotal", "Viagem_RealizadoTempoTotal", "Viagem_Atraso"})
        cdsViagem->FieldByName(QLatin1String(f)).setAlignment(TAlignment::Right);
    // Shortens just the displayed text: "Normal" shows as "N" in the narrow column, while the
    // field keeps its full value.
    cdsViagem->FieldByName(QStringLiteral("Viagem_Tipo")).OnGetText = [](Field& f, QString& texto, bool) {
        texto = f.AsString().left(1);
    };
}

} // namespace

// Gives the dataset its fields without records, so that the grid and HabilitarBotoes can work with
// it before the first load.
void TFConsCarroTransitoGeral::Preparar()
{
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    cdsViagem->Criar(CamposViagemTempo());
    FormatarViagemTempo(cdsViagem);
}

// If the search is left without a choice, code and description stay as they were.
void TFConsCarroTransitoGeral::edtMotivoAtraso_CodigoButtonClick()
{
    TCarroTransitoMotivo m;
    if (!GetBusca().CarroTransitoMotivo(m))
        return;
    edtMotivoAtraso_Codigo->setAsInteger(m.Id);
    edtMotivoAtraso_Descricao->setText(m.Descricao);
    // Set after the code and its description: both come from the search, so the code counts as
    // already checked.
    edtMotivoAtraso_Codigo->setValidated(true);
}

// Looks the typed code up and shows its description, or raises an error at the edit.
void TFConsCarroTransitoGeral::edtMotivoAtraso_CodigoValidate()
{
    // Cleared first, so that a failed lookup never leaves the former description beside the new
    // code.
    edtMotivoAtraso_Descricao->setText(QString());
    const QString codigo = edtMotivoAtraso_Codigo->Text().trimmed();
    // A blank code is valid and leaves the description empty.
    if (codigo.isEmpty())
        return;
    bool numero = false;
    const int id = codigo.toInt(&numero);
    // The typed code is a bound value: a text that is no number finds nothing.
    const QString descricao =
        numero ? KyScalar(DM->ConnectionLeitura,
                          QStringLiteral("SELECT Descricao FROM CarroTransitoMotivo WHERE Id = :Id"), {{"Id", id}})
                     .toString()
               : QString();
    // Covers three cases at once: a text that is no number, an id without a record, and a record
    // whose description is empty.
    if (descricao.isEmpty())
        RaiseControlErrorFmt(edtMotivoAtraso_Codigo->Editor(),
                             QStringLiteral("Motivo do atraso não cadastrado ou indisponível: %s"), {Variant(codigo)});
    edtMotivoAtraso_Descricao->setText(descricao);
}

// The blank checks run before the comparison, which needs two real dates. The first failing check
// ends the method, so one problem is reported at a time.
void TFConsCarroTransitoGeral::ValidarParametros()
{
    const auto vazio = [](TKyEdit* e, const char* rotulo) {
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(e->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {Variant(QString::fromUtf8(rotulo))});
    };
    vazio(edtDataSaidaInicial, "Data inicial");
    vazio(edtDataSaidaFinal, "Data final");
    // Equal dates pass and mean a single day.
    if (edtDataSaidaFinal->AsDate() < edtDataSaidaInicial->AsDate())
        RaiseControlError(edtDataSaidaInicial->Editor(), QStringLiteral("Período inválido."));
    // Required whichever trip filter is chosen, because the grid's colours use this limit too.
    vazio(edtAtraso, "Tempo em horas");
}

// Copies the state of the controls into a structure without widgets, so the load itself does not
// depend on the form. The inputs are taken as valid here, since ValidarParametros ran when the
// first page was left.
TParametrosCarroTransitoGeral TFConsCarroTransitoGeral::Parametros()
{
    TParametrosCarroTransitoGeral p;
    p.DataInicial = edtDataSaidaInicial->AsDate();
    p.DataFinal = edtDataSaidaFinal->AsDate();
    p.Normal = chkViagemNormal->isChecked();
    p.Extra = chkViagemExtra->isChecked();
    p.Deslocamento = chkViagemDeslocamento->isChecked();
    p.Direta = chkViagemDireta->isChecked();
    p.Intermediaria = chkViagemIntermediaria->isChecked();
    p.Concluida = chkViagemConcluida->isChecked();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Suprimida = chkViagemSuprimida->isChecked();
    // The index follows the order of the radio items, from 0 for all trips to 3 for trips with an
    // entry still missing; reordering the items would change the meaning of the value.
    p.Filtro = rdgFiltroViagem->ItemIndex();
    p.AtrasoMinutos = TimeToMinutes(edtAtraso->AsShortTime());
    // A blank code converts to 0.
    p.MotivoAtraso_Id = edtMotivoAtraso_Codigo->Text().trimmed().toInt();
    // Passes the visible text itself, so the captions of the combo box double as values; the first
    // item is empty.
    p.Linha_Tipo = cbxLinha_Tipo->Text();
    p.ConsiderarGaragem = chkConsiderarGaragem->isChecked();
    p.TotalizarPorData = chkTotalizarPorDataViagem->isChecked();
    // Pairs of line id and departure time, read once before the loop instead of once per line.
    const auto horarios = HorariosLista(*Linhas->cdsHorarioPorLinha);
    TKyClientDataSet& l = *Linhas->cdsGrupoLinha;
    // Settles an edit still open in the list before the loop moves through its records.
    l.CheckBrowseMode();
    for (l.First(); !l.Eof(); l.Next()) {
        TLinhaListada linha{l.FieldByName("Id").AsInteger(), l.FieldByName("Codigo").AsString(), {}};
        for (const auto& [linhaId, horario] : horarios)
            if (linhaId == linha.Id)
                linha.Horarios << horario;
        p.Linhas << linha;
    }
    return p;
}

// Fills FLinhas first and derives the dataset from it, one record per element, so that both share
// the same row numbers.
void TFConsCarroTransitoGeral::CarregarViagens()
{
    // The wait dialog offers no cancel. If the load throws, the assignment does not happen and the
    // former rows stay in both FLinhas and cdsViagem.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        FLinhas = CarregarCarroTransitoGeral(DM->ConnectionLeitura, Parametros());
    });
    std::vector<std::vector<Variant>> registros;
    registros.reserve(FLinhas.size());
    const auto horas = [](int m) { return Variant(MinutesToText(m)); };
    for (const TViagemTempo& v : FLinhas) {
        const bool viagem = v.Tipo == TViagemTempo::Viagem;
        // Keeps a value for trip rows and gives null for total rows. The null Viagem_Id that
        // results is how the buttons recognize a row without a trip.
        const auto so = [viagem](const Variant& x) { return viagem ? x : Variant(); };
        // The order has to match CamposViagemTempo exactly. Linha_Codigo and the durations skip
        // the helper because total rows show them too; each duration is stored twice, as text in
        // hours and as a number of minutes.
        registros.push_back({so(v.Linha_Id),
                             so(v.Linha_Tipo),
                             Variant(v.Linha_Codigo),
                             so(v.Linha_Descricao),
                             so(v.Horario_Sentido),
                             so(v.Viagem_Id),
                             so(Variant(v.Viagem_DataSaida)),
                             so(Variant(v.Viagem_HoraSaida)),
                             so(Variant(v.Saida())),
                             so(v.Viagem_Descricao),
                             so(v.Viagem_Origem),
                             so(v.Viagem_Destino),
                             so(v.Viagem_DestinoReal),
                             so(v.Viagem_Tipo),
                             so(v.Viagem_VizoViagem),
                             so(v.Viagem_VizoEletronico),
                             so(v.Viagem_PrevisaoSaida),
                             so(v.Viagem_PrevisaoChegada),
                             horas(v.PrevisaoEmMinutos),
                             Variant(v.PrevisaoEmMinutos),
                             so(v.Viagem_DataHoraSaida),
                             so(v.Viagem_DataHoraChegada),
                             horas(v.RealizadoEmMinutos),
                             Variant(v.RealizadoEmMinutos),
                             horas(v.AtrasoMinutos),
                             Variant(v.AtrasoMinutos)});
    }
    // Replaces fields and records together; registros is moved from and must not be used
    // afterwards.
    cdsViagem->Criar(CamposViagemTempo(), std::move(registros));
    FormatarViagemTempo(cdsViagem);
}

// Runs on each data change and again when the result page is entered. Permission decides whether a
// button is visible, permission plus a trip row whether it is enabled.
void TFConsCarroTransitoGeral::HabilitarBotoes()
{
    // The order of the tests matters: the field is read only when the dataset is open and has a
    // record.
    const bool viagem =
        cdsViagem->Active() && !cdsViagem->IsEmpty() && !cdsViagem->FieldByName(QStringLiteral("Viagem_Id")).IsNull();
    navViagemDetalhes->setVisible(parametrosGestao::ItemPrincipalVisivel("mniCadViagem"));
    navViagemDetalhes->setEnabled(parametrosGestao::ItemPrincipalPermitido("mniCadViagem") && viagem);
    navViagemConsulta->setVisible(ConsCarroTransitoPermitida());
    navViagemConsulta->setEnabled(ConsCarroTransitoPermitida() && viagem);
    navViagemDigitacao->setVisible(DigitacaoCarroTransitoPermitida());
    navViagemDigitacao->setEnabled(DigitacaoCarroTransitoPermitida() && viagem);
}

void TFConsCarroTransitoGeral::navViagemDetalhesClick()
{
    // Repeats the test behind the button's enabled state, so the click does nothing on an empty
    // list or a total row.
    if (cdsViagem->IsEmpty() || cdsViagem->FieldByName(QStringLiteral("Viagem_Id")).IsNull())
        return;
    // The condition is built as text, but its only variable part is converted from an integer, so
    // it can hold nothing but a number.
    TFBaseAssDB::ClassExibir<TFCadViagem>(QStringLiteral("Viagem.Id = ")
                                          + QString::number(cdsViagem->FieldByName("Viagem_Id").AsInteger()));
}

void TFConsCarroTransitoGeral::navViagemConsultaClick()
{
    if (cdsViagem->IsEmpty() || cdsViagem->FieldByName(QStringLiteral("Viagem_Id")).IsNull())
        return;
    // The trip is identified by line, direction and departure instead of its id; the combined
    // moment is split into the date and the time that the call expects.
    const TDateTime saida = cdsViagem->FieldByName("Viagem_Saida").AsDateTime();
    AbrirConsCarroTransito(cdsViagem->FieldByName("Linha_Codigo").AsString(),
                           cdsViagem->FieldByName("Linha_Descricao").AsString(),
                           cdsViagem->FieldByName("Horario_Sentido").AsString(), saida.datePart(), saida.timePart());
}

void TFConsCarroTransitoGeral::navViagemDigitacaoClick()
{
    if (cdsViagem->IsEmpty() || cdsViagem->FieldByName(QStringLiteral("Viagem_Id")).IsNull())
        return;
    // Passes the Viagem_VizoViagem number, not Viagem_Id as the details button does, although
    // Viagem_Id is what the test above looks at.
    AbrirDigitacaoCarroTransito(cdsViagem->FieldByName("Viagem_VizoViagem").AsInteger(), false);
}

// Prints the rows already loaded without querying the trips again. The period and the limit in the
// header are read from the edits at this moment, and the typed stops come from the database as
// they are now.
void TFConsCarroTransitoGeral::ImprimirRelatorio(bool ComDigitacoes)
{
    if (FLinhas.empty())
        return;
    const TDateTime agora = DM->Seccionamento_DataHora();
    TCabecalhoTransito c;
    c.Empresa = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema"));
    // A zero server time falls back to the workstation's clock.
    c.Agora = (agora.isZero() ? TDateTime::now() : agora).toQDateTime();
    c.DataInicial = DateToText(edtDataSaidaInicial->AsDate());
    c.DataFinal = DateToText(edtDataSaidaFinal->AsDate());
    c.Atraso = edtAtraso->Text().trimmed();
    // Declared outside the callback because the preview below still needs the finished job.
    TextJob job;
    // A failing stop query makes the print abort the job and throw again, so the preview is not
    // reached.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        ImprimirCarroTransitoGeral(job, FLinhas, c, ComDigitacoes, DM->ConnectionLeitura);
    });
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// The base class handles the change first. What follows works before the new page is shown, so
// invalid input or an empty result raises its error while the former page is still active.
void TFConsCarroTransitoGeral::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Applies to any move away from the parameter page, whatever page comes next.
    if (Assistente->activePage() == pagMestre)
        ValidarParametros();
    // Each entry into the result page loads again, so changed parameters take effect without a
    // separate refresh.
    if (ToPage == pagResultado) {
        CarregarViagens();
        // The records include total rows as well as trips, so a single record is treated as
        // nothing found.
        if (cdsViagem->RecordCount() <= 1)
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        // Puts the cursor on the first row after the load, and the buttons are then set for that
        // row.
        cdsViagem->First();
        HabilitarBotoes();
    }
}

TFConsCarroTransitoGeral* ExibirConsCarroTransitoGeral()
{
    return ShowForm<TFConsCarroTransitoGeral>(nullptr);
}
