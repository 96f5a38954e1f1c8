/*
 * Two wizard forms work in sequence: one reports stop and running times per line for a departure
 * period, the other lists the trips of a single line. Each form turns its controls into a
 * TParametrosTemposParadaPercurso and hands it, with its dataset, to a function that fills the
 * dataset; what stays here is validation, progress, row colours and button states. Loading hangs
 * on the wizard's page change, so reaching the result or trips page is what runs the query.
 * navViagensClick links the two forms by passing the line code and the dates as text, and the
 * receiving function then moves its wizard forward to trigger the load.
 */
#include "uDemoTemposParadaPercurso.h"

#include "DataModule.h"
#include "DemoPorHorario.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "ParametrosGestao.h"
#include "uCadViagem.h"
#include "uCargaDemonstrativo.h"
#include "uConsCarroTransito.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaGrupoLinha.h"

#include <QStyle>

using namespace parametrosGestao;

namespace {

// The text holds UTF-8 bytes and %s receives the field's caption, so it has to go through
// QString::fromUtf8 before formatting or the accents are garbled.
const char* const SCampoVazioParadaPercurso = "O campo '%s' não pode ficar em branco.";

// The address in into is that of a form member; the page builder stores the created check box
// there, which is why Parametros can read the member later.
TKyLayoutRow marcaParadaPercurso(const char* nome, const char* rotulo, TKyCheckBox** into, bool beside, bool marcado)
{
    return {.Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Default = marcado, .Into = into};
}

// The first box passes beside as false and the other three as true, which keeps the four on one
// row. The flag marcadas sets the starting state of the whole group: the report per line starts
// with the four checked, the list of trips with none.
TKyLayoutRow grupoSituacoesParadaPercurso(TKyCheckBox** concluida, TKyCheckBox** bloqueada, TKyCheckBox** cancelada,
                                          TKyCheckBox** suprimida, bool marcadas)
{
    return {.Kind = ckGroup,
            .Caption = "  Situações da viagem  ",
            .Rows = {marcaParadaPercurso("chkViagemConcluida", "Concluída", concluida, false, marcadas),
                     marcaParadaPercurso("chkViagemBloqueada", "Bloqueada", bloqueada, true, marcadas),
                     marcaParadaPercurso("chkViagemCancelada", "Cancelada", cancelada, true, marcadas),
                     marcaParadaPercurso("chkViagemSuprimida", "Suprimida", suprimida, true, marcadas)}};
}

} // namespace

// The pages are built in the order the user walks through them: parameters, line groups, result.
// The starting dates come last because they need the edits that the first page creates.
TFDemoTemposParadaPercurso::TFDemoTemposParadaPercurso(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoTemposParadaPercurso"));
    setWindowTitle(QStringLiteral("Demonstrativo de tempos de parada e percurso"));
    resize(900, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Demonstrativo de tempos de parada e percurso.", .Rows = {
            {.Kind = ckGroup, .Caption = " Período de viagem ", .Stretch = 0, .Rows = LinhasPeriodo(
                {.Name = "edtDataSaidaInicial", .Into = &edtDataSaidaInicial},
                {.Name = "edtDataSaidaFinal", .Into = &edtDataSaidaFinal})},
            {.Kind = ckGroup, .Caption = " Tipos de viagem ", .Rows = {
                marcaParadaPercurso("chkViagemNormal", "Normal", &chkViagemNormal, false, true),
                marcaParadaPercurso("chkViagemExtra", "Extra", &chkViagemExtra, true, true),
                marcaParadaPercurso("chkViagemDeslocamento", "Deslocamento", &chkViagemDeslocamento, true, true),
                marcaParadaPercurso("chkViagemDireta", "Direta", &chkViagemDireta, true, true),
                marcaParadaPercurso("chkViagemIntermediaria", "Intermediária", &chkViagemIntermediaria, true, true)}},
            grupoSituacoesParadaPercurso(&chkViagemConcluida, &chkViagemBloqueada, &chkViagemCancelada, &chkViagemSuprimida, true),
        }});
    // clang-format on
    Linhas = new TPaginaGrupoLinha(this, {.Horarios = true, .TituloHorarios = "Horários por grupo de linhas"});
    // cdsDemo is null until this call, so it has to come before the preparation below, which
    // dereferences it, and before the result page, which takes dtsDemo as its source.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    PrepararDemoTemposParadaPercurso(*cdsDemo);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado da pesquisa da consulta de carro em trânsito por tempo de parada.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Finish, K::Cancel}, .Source = dtsDemo, .Rows = {
            {.Kind = ckNavigator, .Name = "navDemo", .Buttons = {nbsCustom}, .Into = &navDemo},
            {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem},
        }});
    // clang-format on
    navViagens = BotaoNavegador(navDemo, {.Name = "navViagens",
                                          .Caption = "Viagens",
                                          .Icon = QStyle::SP_FileDialogDetailedView,
                                          .TextBeside = true,
                                          .OnClick = [this] { navViagensClick(); }});
    grdViagem->setReadOnly(true);
    // The colours are taken from the row being painted, r, and not from the record the dataset
    // stands on, so each painted line gets the colour of its own group and company. A negative r
    // means that no data row is being drawn.
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        const TCorParadaPercurso cor =
            CorParadaPercurso(cdsDemo->ViewValue(r, cdsDemo->FieldByName("Linha_GrupoID")),
                              cdsDemo->ViewValue(r, cdsDemo->FieldByName("Linha_EmpresaNomeUsual")).toString());
        // The font colour is forced just on bold rows; the others keep the grid's own colour.
        if (cor.Negrito)
            fonte = cor.FonteBranca ? Qt::white : Qt::black;
        // FonteBranca wins over the R, G, B values: a bold row with Fundo and FonteBranca set is
        // white on black, while one with Fundo alone is black on the given colour.
        if (cor.Fundo)
            fundo = cor.FonteBranca ? QColor(Qt::black) : QColor(cor.R, cor.G, cor.B);
    };
    // Colour and font are asked for through separate callbacks, so the CorParadaPercurso test is
    // repeated here. Both must pass the same two fields, or the bold face and the colours of a row
    // would drift apart.
    grdViagem->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0
            && CorParadaPercurso(cdsDemo->ViewValue(r, cdsDemo->FieldByName("Linha_GrupoID")),
                                 cdsDemo->ViewValue(r, cdsDemo->FieldByName("Linha_EmpresaNomeUsual")).toString())
                   .Negrito)
            fonte.setBold(true);
    };
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    // The section's local date, from the server.
    const TDateTime hoje = DM->Seccionamento_DataHora().datePart();
    // A zero section date means there is none to use, and the server's date takes its place.
    edtDataSaidaInicial->setAsDate(hoje.isZero() ? DataServidor(DM->ConnectionLeitura) : hoje);
    // Copying from the first edit keeps both ends on the same day whichever source supplied it, so
    // the form opens on a one-day period.
    edtDataSaidaFinal->setAsDate(edtDataSaidaInicial->AsDate());
}

TFDemoTemposParadaPercurso::~TFDemoTemposParadaPercurso() = default;

// Leaving the parameters page checks the period, and entering the result page runs the report. An
// error raised by the check leaves the method before the report can start.
void TFDemoTemposParadaPercurso::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base class runs. ToPage is passed by reference, so it
    // is compared after the base call, when it holds the final target.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de == pagMestre)
        ValidarPeriodo();
    if (ToPage == pagResultado)
        ProcessarDemonstrativo();
}

// Both dates are required here, unlike in the list of trips, where either may stay blank. The
// empty test comes first so that the comparison below works on two filled dates.
void TFDemoTemposParadaPercurso::ValidarPeriodo()
{
    for (TKyEdit* e : {edtDataSaidaInicial, edtDataSaidaFinal})
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(
                e->Editor(), QString::fromUtf8(SCampoVazioParadaPercurso),
                {Variant(e == edtDataSaidaInicial ? QStringLiteral("Data inicial") : QStringLiteral("Data final"))});
    // Equal dates pass and give a one-day period; the error is raised just when the final date
    // comes before the initial one, for example the 10th to the 9th.
    if (edtDataSaidaFinal->AsDate() < edtDataSaidaInicial->AsDate())
        RaiseControlError(edtDataSaidaInicial->Editor(), QStringLiteral("Período inválido."));
}

// Copies the controls as they stand and checks nothing; it counts on ValidarPeriodo having run
// when the parameters page was left.
TParametrosTemposParadaPercurso TFDemoTemposParadaPercurso::Parametros() const
{
    TParametrosTemposParadaPercurso p;
    p.DataInicial = Data(edtDataSaidaInicial);
    p.DataFinal = Data(edtDataSaidaFinal);
    p.Normal = chkViagemNormal->isChecked();
    p.Extra = chkViagemExtra->isChecked();
    p.Deslocamento = chkViagemDeslocamento->isChecked();
    p.Direta = chkViagemDireta->isChecked();
    p.Intermediaria = chkViagemIntermediaria->isChecked();
    p.Concluida = chkViagemConcluida->isChecked();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Suprimida = chkViagemSuprimida->isChecked();
    return p;
}

// Joins the two lists of the line group page into one vector. An empty list gives an empty vector,
// which ProcessarDemonstrativo turns into an error.
std::vector<TLinhaParadaPercurso> TFDemoTemposParadaPercurso::LinhasListadas() const
{
    TKyClientDataSet& lista = *Linhas->cdsGrupoLinha;
    // A pending edit in the list is settled first, so the scan does not start in the middle of
    // one.
    lista.CheckBrowseMode();
    // The line and schedule pairs are read once, before the loop, and then searched for each line.
    const std::vector<std::pair<int, int>> horarios = HorariosLista(*Linhas->cdsHorarioPorLinha);
    std::vector<TLinhaParadaPercurso> r;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        TLinhaParadaPercurso l;
        l.Id = lista.FieldByName("Id").AsInteger();
        l.Grupo_Id = lista.FieldByName("Grupo_Id").AsInteger();
        l.Grupo_Descricao = lista.FieldByName("Grupo_Descricao").AsString();
        l.Empresa_NomeUsual = lista.FieldByName("Grupo_EmpresaNomeUsual").AsString();
        for (const auto& [linha, horario] : horarios)
            if (linha == l.Id)
                l.Horarios << horario;
        r.push_back(std::move(l));
    }
    // The scan leaves the dataset at its end, so the cursor goes back to the first record for the
    // list the user sees.
    lista.First();
    return r;
}

void TFDemoTemposParadaPercurso::ProcessarDemonstrativo()
{
    // The lines are gathered and checked before the progress window exists, so a missing selection
    // shows just its error message.
    const std::vector<TLinhaParadaPercurso> linhas = LinhasListadas();
    if (linhas.empty())
        RaiseError(QStringLiteral("É obrigatório informar o grupo de linha."));
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // The bar has one step per listed line; the processing function moves it through the callback
    // passed below.
    progresso.setMax(int(linhas.size()));
    progresso.setShowElapsedTime(false);
    progresso.Show();
    // The guard lives until the function ends, so the grid is not refreshed for each record
    // written, and it is released even when the processing throws.
    const TDBGridsOff desligada({{grdViagem, dtsDemo}});
    ProcessarTemposParadaPercurso(*cdsDemo, DM->ConnectionLeitura, Parametros(), linhas,
                                  [&] { progresso.StepIt(true); });
}

// Opens the trips of the line on the current record. The period goes along, but the situation
// boxes do not: the other form applies its own.
void TFDemoTemposParadaPercurso::navViagensClick()
{
    if (!cdsDemo->Active() || cdsDemo->IsEmpty())
        return;
    // The format has to match the one ExibirDemoTemposParadaPercursoViagem parses. A blank edit
    // gives an empty string, which clears the matching date over there.
    const auto texto = [](const TKyEdit* e) {
        return e->Text().trimmed().isEmpty() ? QString() : e->AsDate().toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    ExibirDemoTemposParadaPercursoViagem(cdsDemo->FieldByName("Linha_Codigo").AsString(), texto(edtDataSaidaInicial),
                                         texto(edtDataSaidaFinal));
}

// Buttons are created before the source's events are connected, and the dates are set after the
// pages exist. A new control that HabilitarBotoes touches has to fit into that order.
TFDemoTemposParadaPercursoViagem::TFDemoTemposParadaPercursoViagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoTemposParadaPercursoViagem"));
    setWindowTitle(QStringLiteral("Demonstrativo de tempos de parada e percurso por viagem"));
    resize(900, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta. Parâmetros não informados serão ignorados.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7,
                              .StrZero = 5, .Into = &edtLinha_Codigo}, "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
            {grupoSituacoesParadaPercurso(&chkViagemConcluida, &chkViagemBloqueada, &chkViagemCancelada, &chkViagemSuprimida,
                            false)},
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Consulta = "SELECT CONCAT(Origem.Nome, ' x ', Destino.Nome) FROM Linha"
                             " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                             " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                             " WHERE Linha.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Linha()});
    // cdsViagem is filled in by this call, so the preparation below and the trips page that uses
    // dtsViagem must follow it.
    dtsViagem = FontePagina(this, "Viagem", cdsViagem, false);
    PrepararViagensTemposParadaPercurso(*cdsViagem);
    // clang-format off
    pagViagem = MontarPagina(this, {.Name = "pagViagem", .Title = "Viagens",
        .Subtitle = "Todas as viagens programadas conforme os parâmetros informados.", .Source = dtsViagem,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navViagem", .Buttons = {nbsCustom}, .Into = &navViagem},
            {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem},
            {.Kind = ckLabel, .Name = "lblViagemQtd", .Caption = "", .Into = &lblViagemQtd},
        }});
    // clang-format on
    navViagemAtualizar = BotaoNavegador(navViagem, {.Name = "navViagemAtualizar",
                                                    .Caption = "Atualizar",
                                                    .Icon = QStyle::SP_BrowserReload,
                                                    .Hint = "Atualizar viagens",
                                                    .TextBeside = true,
                                                    .OnClick = [this] { CarregarViagens(); }});
    navViagemDetalhes = BotaoNavegador(navViagem, {.Name = "navViagemDetalhes",
                                                   .Caption = "Detalhes",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .Hint = "Detalhes da viagem",
                                                   .TextBeside = true,
                                                   .OnClick = [this] { navViagemDetalhesClick(); }});
    navViagemCarroTransito = BotaoNavegador(navViagem, {.Name = "navViagemCarroTransito",
                                                        .Caption = "Carro em trânsito",
                                                        .Icon = QStyle::SP_FileDialogInfoView,
                                                        .Hint = "Detalhes do carro em trânsito",
                                                        .TextBeside = true,
                                                        .OnClick = [this] { navViagemCarroTransitoClick(); }});
    // This button is created last on purpose of the guard in HabilitarBotoes, which takes a
    // non-null navViagemTrecho as proof that the other buttons exist. A button added to that
    // method has to be created above this one.
    navViagemTrecho = BotaoNavegador(navViagem, {.Name = "navViagemTrecho",
                                                 .Caption = "Trecho da viagem",
                                                 .Icon = QStyle::SP_FileDialogDetailedView,
                                                 .Hint = "Detalhes do trecho da viagem selecionada",
                                                 .TextBeside = true,
                                                 .OnClick = [this] { navViagemTrechoClick(); }});
    grdViagem->setReadOnly(true);
    // A double click reaches the method even while the Detalhes button is disabled, so the method
    // itself has to check the trip and the permission.
    grdViagem->OnDblClick = [this](TDBGrid&) { KyGuarded([&] { navViagemDetalhesClick(); }); };
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        const auto valor = [&](const char* c) { return cdsViagem->ViewValue(r, cdsViagem->FieldByName(c)); };
        // The total row is recognised by its description, ignoring case, and leaves here in white
        // on black before the departure and situation colours can apply.
        if (valor("Descricao").toString().compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0) {
            fundo = Qt::black;
            fonte = Qt::white;
            return;
        }
        const QString campo = f.FieldName();
        if (campo == QLatin1String("DataSaida") || campo == QLatin1String("HoraSaida")) {
            const Variant data = valor("DataSaida"), hora = valor("HoraSaida");
            // The time is added as a fraction of a day: 18:00 is 0.75, so that departure turns red
            // once FAgora reaches the date plus 0.75. A null time counts as midnight, and a null
            // date keeps the normal colour.
            if (!data.isNullOrUnassigned()
                && data.toDateTime().datePart().addDays(
                       hora.isNullOrUnassigned() ? 0 : hora.toDateTime().timePart().value())
                       <= FAgora)
                fonte = Qt::red;
        } else if (campo == QLatin1String("Situacao")) {
            // The comparison is with the exact text, accents and case included. A situation not
            // named here, such as a suppressed trip, keeps the normal font colour.
            const QString s = valor("Situacao").toString();
            if (s == QLatin1String("Bloqueada"))
                fonte = Qt::magenta;
            else if (s == QLatin1String("Cancelada"))
                fonte = Qt::red;
            else if (s == QStringLiteral("Concluída"))
                fonte = Qt::blue;
        }
    };
    // Repeats the TOTAL test of the colour callback; the two have to change together for the total
    // row to stay both bold and inverted.
    grdViagem->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0
            && cdsViagem->ViewValue(r, cdsViagem->FieldByName("Descricao"))
                       .toString()
                       .compare(QLatin1String("TOTAL"), Qt::CaseInsensitive)
                   == 0)
            fonte.setBold(true);
    };
    // Moving to another record and opening or closing the dataset both affect what the buttons may
    // do, so both signals lead to HabilitarBotoes.
    FEventos.Conectar(dtsViagem, &DataSource::dataChange, this, [this](Field*) { HabilitarBotoes(); });
    FEventos.Conectar(dtsViagem, &DataSource::stateChange, this, [this] { HabilitarBotoes(); });
    const TDateTime hoje = DataServidor(DM->ConnectionLeitura);
    edtDataInicial->setAsDate(hoje);
    edtDataFinal->setAsDate(hoje);
    // The dataset was prepared before the signals were connected, so the first button state has to
    // be set by hand.
    HabilitarBotoes();
}

TFDemoTemposParadaPercursoViagem::~TFDemoTemposParadaPercursoViagem() = default;

// No validation is done here because CarregarViagens does it, which also covers the Atualizar
// button.
void TFDemoTemposParadaPercursoViagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagViagem)
        CarregarViagens();
}

void TFDemoTemposParadaPercursoViagem::ValidarParametros()
{
    // The cast gives the braced list a single element type, since the first control is a
    // TKyComboEdit and the others are TKyEdit. Validating first lets the tests below work on
    // settled values.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), edtDataInicial, edtDataFinal})
        e->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    // The order of the dates is tested just when both are filled; one blank end is accepted.
    if (!edtDataInicial->Text().trimmed().isEmpty() && !edtDataFinal->Text().trimmed().isEmpty()
        && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// This form has no boxes for the kinds of trip, so those members keep the defaults of the
// structure. The line code is not part of it either and is passed apart by CarregarViagens.
TParametrosTemposParadaPercurso TFDemoTemposParadaPercursoViagem::Parametros() const
{
    TParametrosTemposParadaPercurso p;
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    p.Concluida = chkViagemConcluida->isChecked();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Suprimida = chkViagemSuprimida->isChecked();
    return p;
}

void TFDemoTemposParadaPercursoViagem::CarregarViagens()
{
    // The count is cleared before anything can fail, so a validation or query error does not leave
    // the previous number on screen.
    lblViagemQtd->setText(QString());
    ValidarParametros();
    // Taken from the database clock, not the workstation's, and before the load, so the rows
    // painted afterwards are compared with a fresh moment.
    FAgora = KyScalar(DM->ConnectionLeitura, QStringLiteral("SELECT NOW()")).toDateTime();
    int n = 0;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // The guard belongs to the inner function, so the grid is attached again before the count
        // and the buttons are updated.
        const TDBGridsOff desligada({{grdViagem, dtsViagem}});
        n = CarregarViagensTemposParadaPercurso(*cdsViagem, DM->ConnectionLeitura, Parametros(),
                                                edtLinha_Codigo->Text().trimmed());
    });
    lblViagemQtd->setText(QString::number(n) + QStringLiteral(" viagen(s)"));
    // Called directly because dtsViagem is switched off during the load, so its signals are not
    // relied on here.
    HabilitarBotoes();
}

// A row without an Id does not count as a trip, even though the dataset has records; the three
// click handlers depend on this before reading the trip's fields.
bool TFDemoTemposParadaPercursoViagem::viagemAtual() const
{
    return cdsViagem->Active() && !cdsViagem->IsEmpty() && !cdsViagem->FieldByName("Id").IsNull();
}

void TFDemoTemposParadaPercursoViagem::HabilitarBotoes()
{
    // Covers a call made while the buttons are still being built.
    if (!navViagemTrecho)
        return;
    // The buttons follow the presence of rows, not of a trip, so on a row without Id they may stay
    // enabled and the click simply returns.
    const bool linhas = cdsViagem->Active() && !cdsViagem->IsEmpty();
    // Visibility and permission are separate questions about the same main menu item: the first
    // hides the button, the second greys it out.
    navViagemDetalhes->setVisible(ItemPrincipalVisivel("mniCadViagem"));
    navViagemDetalhes->setEnabled(ItemPrincipalPermitido("mniCadViagem") && linhas);
    navViagemCarroTransito->setEnabled(linhas && ConsCarroTransitoPermitida());
    navViagemTrecho->setEnabled(linhas);
}

void TFDemoTemposParadaPercursoViagem::navViagemDetalhesClick()
{
    // The permission is tested again here because the double click does not go through the button.
    if (!viagemAtual() || !ItemPrincipalPermitido("mniCadViagem"))
        return;
    // The condition is built from an integer, so nothing but a number can end up in the SQL text.
    TFBaseAssDB::ClassExibir<TFCadViagem>(QStringLiteral("Viagem.Id = ")
                                          + QString::number(cdsViagem->FieldByName("Id").AsInteger()));
}

// The trip is identified by its line, direction and departure, not by its Id. The date and the
// time are cut to their own parts, since they travel as separate arguments.
void TFDemoTemposParadaPercursoViagem::navViagemCarroTransitoClick()
{
    if (!viagemAtual())
        return;
    AbrirConsCarroTransito(cdsViagem->FieldByName("Linha").AsString(), cdsViagem->FieldByName("Descricao").AsString(),
                           cdsViagem->FieldByName("Sentido").AsString(),
                           cdsViagem->FieldByName("DataSaida").AsDateTime().datePart(),
                           cdsViagem->FieldByName("HoraSaida").AsDateTime().timePart());
}

void TFDemoTemposParadaPercursoViagem::navViagemTrechoClick()
{
    if (!viagemAtual())
        return;
    // The query belongs to this function and is freed on return, so the dialog may use the raw
    // pointer just until then.
    auto q = KyOpenQuery(DM->ConnectionLeitura, SqlTrechoViagemParadaPercurso(),
                         {{"Viagem_Id", cdsViagem->FieldByName("Id").AsInteger()}});
    // The names in campo have to match the columns returned by SqlTrechoViagemParadaPercurso;
    // rotulo is the heading shown and largura its width.
    const struct {
        const char *campo, *rotulo;
        int largura;
    } colunas[] = {{"Digitado", "Digitado", 7},
                   {"Seccionamento_Codigo", "Código", 6},
                   {"Seccionamento_Nome", "Seccionamento", 25},
                   {"Parada_MinutosPrevisto", "Parada previsto", 12},
                   {"Parada_MinutosRealizado", "Parada realizado", 12},
                   {"Parada_MinutosAtraso", "Parada atraso", 12},
                   {"ChegadaDetalhes", "Detalhes da chegada", 45},
                   {"SaidaDetalhes", "Detalhes da saída", 45}};
    // The headings carry accents and are converted from UTF-8, while the field names are plain
    // ASCII.
    for (const auto& c : colunas)
        SetFieldDisplay(*q, QLatin1String(c.campo), QString::fromUtf8(c.rotulo), c.largura, QString());
    ConsultaDlg(q.get(), 800, 400, QStringLiteral("Detalhes da viagem"),
                QStringLiteral("Detalhes do trecho da viagem selecionada."));
}

TFDemoTemposParadaPercurso* ExibirDemoTemposParadaPercurso()
{
    return ShowForm<TFDemoTemposParadaPercurso>(nullptr);
}

TFDemoTemposParadaPercursoViagem*
ExibirDemoTemposParadaPercursoViagem(const QString& LinhaCodigo, const QString& DataInicial, const QString& DataFinal)
{
    // An open form is reused, so its situation boxes keep what the user chose earlier; the line
    // and the dates are replaced below.
    TFDemoTemposParadaPercursoViagem* f = FindForm<TFDemoTemposParadaPercursoViagem>();
    if (!f)
        f = CreateForm<TFDemoTemposParadaPercursoViagem>(nullptr);
    f->edtLinha_Codigo->setText(LinhaCodigo);
    f->edtLinha_Codigo->Validate();
    // A text that is empty or does not parse as dd/MM/yyyy clears the edit, which leaves that end
    // of the period blank.
    for (auto [e, texto] : {std::pair{f->edtDataInicial, DataInicial}, std::pair{f->edtDataFinal, DataFinal}}) {
        const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            e->setAsDate(TDateTime::fromQDate(d));
        else
            e->setText(QString());
    }
    // Going back to the first page matters for a reused form that may already be on its trips
    // page: the step forward below then really enters that page, and the page change loads the
    // trips.
    f->Assistente->setActivePage(f->pagMestre);
    f->show();
    f->raise();
    f->Assistente->selectNextPage();
    return f;
}
