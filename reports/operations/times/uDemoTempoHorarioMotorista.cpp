/*
 * Shows planned against realised times per driver, and a second window with the stops of one trip
 * for one driver. The report fills the schedule and shift datasets together; moving through the
 * schedules then only filters the shifts already loaded. Shift rows are coloured by class, with a
 * legend under the grid that uses the same colours. The detail window is loaded before it is
 * shown, and from then on each data change recolours its realised times. Minute fields in both
 * windows are displayed through TEvento.
 */
#include "uDemoTempoHorarioMotorista.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uCargaDemonstrativo.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>

using namespace parametrosGestao;
namespace cm = camposMotorista;

namespace {

// The legend's colours, which the shift rows take.
const QColor CorTurnoAtrasado = Qt::red;
const QColor CorTurnoAdiantado = Qt::blue;
const QColor CorTurnoNoTempo = Qt::black;
const QColor CorTurnoNaoDigitado = Qt::darkGreen;

// Builds the colour key as a single row: a 14-pixel square, its text and a 12-pixel gap per class.
// The squares and texts are children of the panel, which belongs to Pai, so nothing has to be
// freed here.
QWidget* legendaTurnos(QWidget* Pai)
{
    auto* painel = new QWidget(Pai);
    painel->setObjectName(QStringLiteral("pnlLegenda"));
    auto* caixa = new QHBoxLayout(painel);
    caixa->setContentsMargins(0, 0, 0, 0);
    // std::pair deduces const char* from the literals, which lets texts of different lengths share
    // one list.
    for (const auto& [cor, texto] :
         {std::pair{CorTurnoAtrasado, "Viagem atrasada"}, std::pair{CorTurnoAdiantado, "Viagem adiantada"},
          std::pair{CorTurnoNoTempo, "Viagem no tempo"}, std::pair{CorTurnoNaoDigitado, "Digitação não informada"}}) {
        auto* quadro = new QLabel(painel);
        quadro->setFixedSize(14, 14);
        // QColor::name gives the "#rrggbb" form a style sheet accepts, so red becomes "background:
        // #ff0000".
        quadro->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(cor.name()));
        caixa->addWidget(quadro);
        caixa->addWidget(new QLabel(QString::fromUtf8(texto), painel));
        caixa->addSpacing(12);
    }
    // The stretch takes up the spare width and keeps the entries together on the left.
    caixa->addStretch();
    return painel;
}

// Keeps the three section codes of this form, the section itself, origin and destination, alike in
// width and StrZero; only name, caption, target and position vary.
TKyLayoutRow codigoSeccMotorista(const char* nome, const char* rotulo, TKyComboEdit** into, bool beside)
{
    return {
        .Kind = ckComboEdit, .Name = nome, .Caption = rotulo, .Width = 6, .Beside = beside, .StrZero = 4, .Into = into};
}

// Ties a section code box to the box with its name, for both typing and searching. The list
// returned by Procurar has one entry because there is one target box.
void ligarSeccMotorista(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    LigarCodigo(Codigo, {Nome},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     const QString nome = DM->Seccionamento_Nome(c.toString(), false);
                     // An empty name is how an unknown code shows itself here; nullopt reports it
                     // as not found, instead of as a section with a blank name.
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Seccionamento(false)});
}

} // namespace

// Adds the driver, section, origin, destination and reverse-direction filters to the shared form,
// then adapts what the base built. The driver query returns Id and Nome, and its target list
// starts with nullptr because the id has no box. A typed code is matched against the employees in
// general, while the search is narrowed by the Ativo and MotoristaEscala flags.
TFDemoTempoHorarioMotorista::TFDemoTempoHorarioMotorista(QWidget* AOwner) : TFBaseDemoHorario(AOwner)
{
    setObjectName(QStringLiteral("FDemoTempoHorarioMotorista"));
    setWindowTitle(QStringLiteral("Demonstrativo de tempos por motorista"));
    // clang-format off
    MontarProprios({
        {.Kind = ckGroup, .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtMotorista_Codigo", .Caption = "Motorista", .Width = 8,
                              .Into = &edtMotorista_Codigo}, "edtMotorista_Nome", &edtMotorista_Nome),
            LinhasCodigoNome(codigoSeccMotorista("edtSeccionamento_Codigo", "Seccionamento", &edtSeccionamento_Codigo, true),
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            LinhasCodigoNome(codigoSeccMotorista("edtMotorista_SeccOrigemCodigo", "Origem", &edtMotorista_SeccOrigemCodigo,
                                        false), "edtMotorista_SeccOrigemNome", &edtMotorista_SeccOrigemNome),
            LinhasCodigoNome(codigoSeccMotorista("edtMotorista_SeccDestinoCodigo", "Destino", &edtMotorista_SeccDestinoCodigo,
                                        true), "edtMotorista_SeccDestinoNome", &edtMotorista_SeccDestinoNome),
            {{.Kind = ckCheckBox, .Name = "chkConsiderarSentidoInverso",
              .Caption = "Considerar também o sentido inverso", .Default = false,
              .Into = &chkConsiderarSentidoInverso}}})},
    });
    // clang-format on
    LigarCodigo(edtMotorista_Codigo, {nullptr, edtMotorista_Nome},
                {.Consulta = "SELECT Pessoa.Id, Pessoa.Nome FROM Pessoa"
                             " JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id"
                             " WHERE Pessoa.eFuncionario AND PessoaFuncionario.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Funcionario("PessoaFuncionario.Ativo AND PessoaFuncionario.MotoristaEscala"),
                 .Achado = [this](const QStringList&) { HabilitarControles(); }});
    ligarSeccMotorista(edtSeccionamento_Codigo, edtSeccionamento_Nome);
    ligarSeccMotorista(edtMotorista_SeccOrigemCodigo, edtMotorista_SeccOrigemNome);
    ligarSeccMotorista(edtMotorista_SeccDestinoCodigo, edtMotorista_SeccDestinoNome);
    // The group belongs to the base layout and is found by its object name, so renaming it there
    // would silently leave the old title here.
    if (auto* periodo = findChild<QGroupBox*>(QStringLiteral("grpPeriodo")))
        periodo->setTitle(QStringLiteral("  Data de saída  "));
    cbxLinha_Tipo->setLabelCaption(QStringLiteral("Tipo"));
    MontarDemo("Dados do demonstrativo de tempos por motorista");
    // Replaces the button's handler instead of chaining to it: a click opens the driver's detail
    // window and nothing else.
    navViagemDetalhes->OnClick = [this](QObject*) { navViagemDetalhesMotoristaClick(); };
    // The legend is created only when the grid's parent has a box layout to receive it; the layout
    // then gives it its final parent.
    if (auto* caixa = qobject_cast<QBoxLayout*>(grdViagem->parentWidget()->layout()))
        caixa->addWidget(legendaTurnos(pagDemo));
    // The shift's row in its class's colour; the trip grid's own rules do not apply here.
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        // Both values are read at the row being painted, since the cursor stays on the selected
        // shift. The class depends on planned and realised running time alone; stop times and
        // totals do not influence the colour.
        switch (ClassificarTurno(cdsViagem->ViewValue(r, cdsViagem->FieldByName(cm::PercursoPrevisto)).toInt(),
                                 cdsViagem->ViewValue(r, cdsViagem->FieldByName(cm::PercursoRealizado)).toInt())) {
        case TClasseTurno::Atrasada: fonte = CorTurnoAtrasado; break;
        case TClasseTurno::Adiantada: fonte = CorTurnoAdiantado; break;
        case TClasseTurno::NoTempo: fonte = CorTurnoNoTempo; break;
        case TClasseTurno::NaoDigitada: fonte = CorTurnoNaoDigitado; break;
        }
    };
    setFixedSize(1000, 600);
}

TFDemoTempoHorarioMotorista::~TFDemoTempoHorarioMotorista() = default;

void TFDemoTempoHorarioMotorista::Preparar()
{
    TFBaseDemoHorario::Preparar();
    PrepararTempoMotorista(*cdsHorario, *cdsViagem);
    // The bound functions keep a pointer to this object, not a copy, so it has to outlive the
    // fields of cdsViagem.
    TEvento& evento = GetEvento();
    for (const char* f : {cm::PercursoPrevisto, cm::PercursoRealizado, cm::ParadaPrevista, cm::ParadaRealizada,
                          cm::TotalPrevisto, cm::TotalRealizado})
        cdsViagem->FieldByName(QLatin1String(f)).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
}

// Checks the filters in a fixed order and reports a problem at the control concerned. Both dates
// must be filled before they are read, and the period is checked before the registry codes. Driver
// and section codes are not checked against the registry here.
void TFDemoTempoHorarioMotorista::ValidarParametros()
{
    ExigirPreenchido(edtViagem_DataSaidaInicial);
    ExigirPreenchido(edtViagem_DataSaidaFinal);
    const TDateTime de = Data(edtViagem_DataSaidaInicial), ate = Data(edtViagem_DataSaidaFinal);
    // The period is compared with the database server's date, so a wrong clock on the workstation
    // does not change the result.
    const TFalhaPeriodo f = VerificarPeriodoSaida(de, ate, DataServidor(DM->ConnectionLeitura), true);
    // The kind of failure decides which box is marked: an invalid period points to the initial
    // date, the other two failures to the final one.
    if (f == TFalhaPeriodo::Invalido)
        RaiseControlError(edtViagem_DataSaidaInicial->Editor(), MensagemPeriodo(f));
    if (f == TFalhaPeriodo::AnosDiferentes || f == TFalhaPeriodo::NaoAnteriorHoje)
        RaiseControlError(edtViagem_DataSaidaFinal->Editor(), MensagemPeriodo(f));
    // Validate comes before the registry check so that the description being tested belongs to the
    // code now in the box. The same order holds for the company and the granting authority below;
    // the departure time is only validated, having no registry entry.
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    edtViagem_HoraSaida->Validate();
    edtPoderConcedente_Id->Validate();
    ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                     QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
    const QString origem = edtMotorista_SeccOrigemCodigo->Text().trimmed(),
                  destino = edtMotorista_SeccDestinoCodigo->Text().trimmed();
    // Two blank boxes mean no restriction and must pass, hence the test for an empty origin. After
    // trimming and ignoring case, "0012" and "0012 " count as equal and are refused; a blank
    // origin with destination "0012" is accepted.
    if (!origem.isEmpty() && origem.compare(destino, Qt::CaseInsensitive) == 0)
        RaiseControlErrorFmt(edtMotorista_SeccDestinoCodigo->Editor(),
                             QStringLiteral("'%s' e '%s' não podem ser iguais."),
                             {Variant(QStringLiteral("Origem")), Variant(QStringLiteral("Destino"))});
}

TParametrosTempoMotorista TFDemoTempoHorarioMotorista::Parametros() const
{
    TParametrosTempoMotorista p;
    // Fills the shared filters through the base part; the driver filters follow, with codes
    // trimmed so that a box holding only spaces counts as blank.
    static_cast<TParametrosDemoHorario&>(p) = ParametrosComuns();
    p.Motorista_Codigo = edtMotorista_Codigo->Text().trimmed();
    p.Seccionamento_Codigo = edtSeccionamento_Codigo->Text().trimmed();
    p.Origem_Codigo = edtMotorista_SeccOrigemCodigo->Text().trimmed();
    p.Destino_Codigo = edtMotorista_SeccDestinoCodigo->Text().trimmed();
    p.SentidoInverso = chkConsiderarSentidoInverso->isChecked();
    return p;
}

void TFDemoTempoHorarioMotorista::ProcessarDemonstrativo()
{
    // Neither grid follows its dataset while both are being filled. The catch block attaches them
    // again before rethrowing, so an error does not leave the form without data sources.
    grdHorario->setDataSource(nullptr);
    grdViagem->setDataSource(nullptr);
    const auto religar = [this] {
        grdHorario->setDataSource(dtsHorario);
        grdViagem->setDataSource(dtsViagem);
    };
    try {
        ProcessarTempoMotorista(*cdsHorario, *cdsViagem, DM->ConnectionLeitura, Parametros());
    } catch (...) {
        religar();
        throw;
    }
    // The display handlers from Preparar are set again after the load, so that the fields
    // cdsViagem has at this point carry them. The list must stay the same in both places.
    TEvento& evento = GetEvento();
    for (const char* f : {cm::PercursoPrevisto, cm::PercursoRealizado, cm::ParadaPrevista, cm::ParadaRealizada,
                          cm::TotalPrevisto, cm::TotalRealizado})
        cdsViagem->FieldByName(QLatin1String(f)).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    religar();
    // Called by hand because the filter has to match the current schedule as soon as the data is
    // in, before the user moves in the grid.
    cdsHorarioAfterScroll();
}

// Replaces the base reaction to a schedule change without calling it. FiltrarTurnos gets the two
// datasets and no connection, as ProcessarTempoMotorista has already filled both.
void TFDemoTempoHorarioMotorista::cdsHorarioAfterScroll()
{
    FiltrarTurnos(*cdsHorario, *cdsViagem);
}

void TFDemoTempoHorarioMotorista::navViagemDetalhesMotoristaClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty() || cdsViagem->FieldByName("Viagem_Id").IsNull())
        return;
    // The trip id alone is not enough: the rows are shifts, and the detail query binds the
    // driver's code as well. The name is used only for the title.
    ExibirConsDemoTempoHorarioMotorista(cdsViagem->FieldByName("Viagem_Id").AsInteger(),
                                        cdsViagem->FieldByName("Motorista_Codigo").AsString(),
                                        cdsViagem->FieldByName("Motorista_Nome").AsString());
}

// Builds the read-only detail page: a grid of stops, planned and realised times side by side, and
// the reason for a delay with its notes. The page offers only the cancel button, and no data is
// read until CarregarDetalhes is called.
TFConsDemoTempoHorarioMotorista::TFConsDemoTempoHorarioMotorista(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsDemoTempoHorarioMotorista"));
    setWindowTitle(QStringLiteral("Detalhes da viagem por motorista"));
    // The source has to exist before MontarPagina, which receives it as the page's source, and
    // before the connection made further down.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // Produces the six time boxes, which can be neither edited nor reached with Tab.
    const auto campo = [](const char* nome, const char* f, const char* rotulo, TKyDBEdit** into, bool beside) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Field = f,
                            .Caption = rotulo,
                            .Width = 16,
                            .Beside = beside,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Detalhes da viagem",
        .Subtitle = "Detalhes da viagem por motorista", .VisibleButtons = {K::Cancel}, .EnabledButtons = {K::Cancel},
        .Source = dtsDados, .Rows = {
            {.Kind = ckGrid, .Name = "grdCarroTransito", .Into = &grdCarroTransito},
            {.Kind = ckGroup, .Caption = " Tempos previstos ", .Stretch = 0, .Rows = {
                campo("edtPrevDataHoraChegada", "PrevDataHoraChegada", "Chegada", &edtPrevDataHoraChegada, false),
                campo("edtPrevTempoParada", "PrevTempoParada", "Parada", &edtPrevTempoParada, true),
                campo("edtPrevDataHoraSaida", "PrevDataHoraSaida", "Saída", &edtPrevDataHoraSaida, true)}},
            {.Kind = ckGroup, .Caption = " Tempos realizados ", .Beside = true, .Rows = {
                campo("edtDataHoraChegada", "DataHoraChegada", "Chegada", &edtDataHoraChegada, false),
                campo("edtTempoParada", "TempoParada", "Parada", &edtTempoParada, true),
                campo("edtDataHoraSaida", "DataHoraSaida", "Saída", &edtDataHoraSaida, true)}},
            {.Kind = ckGroup, .Rows = {
                {.Kind = ckEdit, .Name = "edtCarroTransitoMotivo_Descricao", .Field = "CarroTransitoMotivo_Descricao",
                 .Caption = "Motivo do atraso", .ReadOnly = true, .TabStop = false,
                 .Into = &edtCarroTransitoMotivo_Descricao},
                {.Kind = ckMemo, .Name = "memMotivoAtraso", .Field = "MotivoAtraso",
                 .Caption = "Complemento para o motivo do atraso", .ReadOnly = true, .Lines = 2,
                 .Into = &memMotivoAtraso},
                {.Kind = ckMemo, .Name = "memObs", .Field = "Obs", .Caption = "Observações", .Beside = true,
                 .ReadOnly = true, .Lines = 2, .Into = &memObs}}},
        }});
    // clang-format on
    grdCarroTransito->setReadOnly(true);
    // Moving to another stop raises dataChange, which recolours the realised times. The changed
    // field is dropped because the three boxes are judged again each time.
    FEventos.Conectar(dtsDados, &DataSource::dataChange, this, [this](Field*) { dtsDadosDataChange(); });
    resize(740, 590);
}

TFConsDemoTempoHorarioMotorista::~TFConsDemoTempoHorarioMotorista() = default;

// Loads the stops of one trip for one driver, sets up the columns and binds the controls. It has
// to run before the window is shown, as ExibirConsDemoTempoHorarioMotorista does.
void TFConsDemoTempoHorarioMotorista::CarregarDetalhes(int Viagem_Id, const QString& Motorista_Codigo)
{
    // The opened query is a temporary that ends with this statement, so from here on everything
    // works on the rows held by cdsDados.
    cdsDados->LoadFromDataSet(*AbrirDemonstrativo(DM->ConnectionLeitura, SqlDetalhesViagemMotorista(),
                                                  {{"Viagem_Id", Viagem_Id}, {"Motorista_Codigo", Motorista_Codigo}},
                                                  {.Cancelar = false}));
    const QString dataHora = QStringLiteral("dd/mm/yyyy hh:nn");
    // All fields are hidden first and the six grid columns shown again below, so a column added to
    // the query stays out of the grid until it is listed. Hidden fields still feed the boxes under
    // the grid.
    for (int i = 0; i < cdsDados->FieldCount(); ++i)
        cdsDados->FieldAt(i).setVisible(false);
    const struct {
        const char *campo, *rotulo;
        int largura;
    } colunas[] = {{"Seccionamento", "Seccionamento", 30}, {"Seccionamento_Codigo", "Codigo", 6},
                   {"Empresa_Codigo", "Empresa", 6},       {"Linha_Codigo", "Linha", 6},
                   {"Viagem_Descricao", "Itinerário", 47}, {"Viagem_DataHoraSaida", "Início", 16}};
    for (const auto& c : colunas) {
        Field& f = cdsDados->FieldByName(QLatin1String(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
        f.setVisible(true);
    }
    // In this format mm is the month and nn the minutes. Only Viagem_DataHoraSaida is a grid
    // column; the other four appear in the boxes.
    for (const char* f :
         {"Viagem_DataHoraSaida", "PrevDataHoraChegada", "PrevDataHoraSaida", "DataHoraChegada", "DataHoraSaida"})
        cdsDados->FieldByName(QLatin1String(f)).setDisplayFormat(dataHora);
    TEvento& evento = GetEvento();
    // The stored values stay plain numbers for the comparison in dtsDadosDataChange; only the
    // displayed text changes.
    for (const char* f : {"PrevTempoParada", "TempoParada"}) {
        Field& c = cdsDados->FieldByName(QLatin1String(f));
        c.OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
        c.setAlignment(TAlignment::Left);
    }
    // Detaching and attaching again makes the grid take up the visibility, captions and widths
    // just given to the fields.
    grdCarroTransito->setDataSource(nullptr);
    grdCarroTransito->setDataSource(dtsDados);
    for (TKyDBEdit* e : {edtPrevDataHoraChegada, edtPrevTempoParada, edtPrevDataHoraSaida, edtDataHoraChegada,
                         edtTempoParada, edtDataHoraSaida, edtCarroTransitoMotivo_Descricao})
        e->setDataSource(dtsDados);
    for (TKyDBMemo* m : {memMotivoAtraso, memObs})
        m->setDataSource(dtsDados);
    cdsDados->First();
    // Colours the first stop without depending on First to raise the event, which it may not do
    // when the cursor is already there.
    dtsDadosDataChange();
}

// Compares planned with realised arrival, departure and stop time of the current stop and colours
// the realised boxes; the planned ones keep their look. With no row to judge, the colours stay as
// they are.
void TFConsDemoTempoHorarioMotorista::dtsDadosDataChange()
{
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    // Only the sign counts: above zero gives red, below zero blue and zero black, the same scheme
    // as the shift legend for late, early and on time.
    const auto cor = [](int c) {
        return c > 0 ? QStringLiteral("color: red;")
                     : (c < 0 ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
    };
    // Reads the field's value and not its displayed text, so date formats and the minute display
    // do not affect the comparison.
    const auto v = [this](const char* f) { return cdsDados->FieldByName(QLatin1String(f)).Value(); };
    edtDataHoraChegada->Editor()->setStyleSheet(cor(CompararRealizado(v("PrevDataHoraChegada"), v("DataHoraChegada"))));
    edtDataHoraSaida->Editor()->setStyleSheet(cor(CompararRealizado(v("PrevDataHoraSaida"), v("DataHoraSaida"))));
    edtTempoParada->Editor()->setStyleSheet(cor(CompararRealizado(v("PrevTempoParada"), v("TempoParada"))));
}

TFDemoTempoHorarioMotorista* ExibirDemoTempoHorarioMotorista()
{
    return ShowForm<TFDemoTempoHorarioMotorista>(nullptr);
}

// Opens the detail window for one driver's part of a trip and returns when it is closed. Loading
// comes before ShowModal, so if the query fails no window appears and the unique_ptr frees the
// form as the exception passes.
void ExibirConsDemoTempoHorarioMotorista(int Viagem_Id, const QString& Motorista_Codigo, const QString& Motorista_Nome)
{
    auto form = std::make_unique<TFConsDemoTempoHorarioMotorista>(nullptr);
    form->CarregarDetalhes(Viagem_Id, Motorista_Codigo);
    form->pagMestre->setTitle(QStringLiteral("Detalhes da viagem [ ") + Motorista_Nome + QStringLiteral(" ]"));
    form->ShowModal();
}
