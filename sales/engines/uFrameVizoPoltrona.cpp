/*
 * Shows the seat map of one departure on two deck grids and lets the seller hold and release seats
 * on it. PrepararFrame builds the datasets and wires the grids; CarregarVizoPoltrona then runs the
 * map query in FVizoLugar and spreads its result over the deck datasets and cdsMarcacao. Painting
 * combines that result with cdsMarcacaoNova, the seats held from this frame, which a reload leaves
 * untouched. A double click or the space bar goes through marcarDesmarcar, which checks the seat
 * and then holds or releases it. Held rows carry their own departure, so DesmarcarPoltronas can
 * release them after the frame has moved to another one.
 */
#include "uFrameVizoPoltrona.h"

#include "DataModule.h"
#include "DataSource.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyHorarioTS.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {

// Messages with %d are filled in by InfoMsgFmt or RaiseErrorFmt, so their placeholders must match
// the arguments given there. The \r marks a line break in the dialog text.
const QString SSemCodigoZVD = QStringLiteral("Você precisa ter um \"Código ZVD\" cadastrado no Tramela ZoriDiruvi.");
const QString SPoltronaNaoDisponivel = QStringLiteral("Poltrona %d não disponível.");
const QString SSobreporReserva = QStringLiteral("Não é permitido sobrepor reserva.");
const QString SSobreporIdoso = QStringLiteral("Não é permitido sobrepor reserva especial de idoso gratuito.");
const QString SSobreporJovem = QStringLiteral("Não é permitido sobrepor reserva especial de jovem gratuito.");
const QString SSobreporDeficiente = QStringLiteral("Não é permitido sobrepor reserva especial de deficiente.");
const QString SSobreporAcaoPromocional =
    QStringLiteral("Não é permitido sobrepor reserva especial de ação promocional.");
const QString SSobreporTiposDiferentes =
    QStringLiteral("Não é permitido sobrepor reserva especial de tipos diferentes!");
const QString SMaximoMarcacao = QStringLiteral("Marque no máximo %d poltrona(s).");
const QString SDesmarcarPoltrona = QStringLiteral("Deseja desmarcar a poltrona selecionada?");
const QString SEspacoMulher =
    QStringLiteral("Atenção!\rEssa é uma poltrona do espaço mulher, tem certeza que deseja confirmar a marcação?");
const QString SLiberarTodas =
    QStringLiteral("Esta ação libera todas poltronas marcadas.\rDeseja continuar mesmo assim?");
const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema processa os dados...");
// Besides being a marking type stored in each held row, this value tells QuantidadeMarcacao to
// count in cdsMarcacaoNova instead of cdsMarcacao.
const QString SNova = QStringLiteral("Nova");
const QString SPassagem = QStringLiteral("Passagem");
const QString SReserva = QStringLiteral("Reserva");
const QString SPoltrona = QStringLiteral("Poltrona");
// Key of a held seat. The values passed to Lookup and Locate must come in this same order:
// departure, type, seat.
const QString SChaveNova = QStringLiteral("Viagem_Id;TipoMarcacao;Poltrona");

// The markings' fields in their order: name, type, size, caption and width (shown only with a
// caption). The held seats take the same without the discount and with a shorter name.
const std::vector<TKyCampoMemoria>& camposMarcacao()
{
    // Built on the first call and shared afterwards. Both marking datasets derive from this list,
    // so a field added here also reaches the held seats unless camposMarcacaoNova leaves it out.
    static const std::vector<TKyCampoMemoria> campos = {
        {"Empresa_Codigo", ftString, 5, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto},
        {"Categoria_Codigo", ftString, 2, nullptr, 0, coOculto},
        {"Sentido", ftString, 5, nullptr, 0, coOculto},
        {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"DataHoraSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"DataHoraViagem", ftDateTime, 0, nullptr, 0, coOculto},
        {"Poltrona", ftInteger, 0, nullptr, 0, coOculto},
        {"TipoMarcacao", ftString, 8, nullptr, 0, coOculto},
        {"TipoBilhete", ftString, 20, "Tipo", 20},
        {"Passageiro_Nome", ftString, 50, "Passageiro", 35},
        {"Passageiro_Telefone", ftString, 12, nullptr, 0, coOculto},
        {"Passageiro_Identidade", ftString, 15, nullptr, 0, coOculto},
        {"Passageiro_OrgaoExpedidor", ftString, 6, nullptr, 0, coOculto},
        {"Origem_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Destino_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Embarque_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Embarque_Nome", ftString, 30, "Embarque", 20},
        {"Desembarque_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Desembarque_Nome", ftString, 30, "Desembarque", 20},
        {"Agencia_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Agencia_Nome", ftString, 30, "Agência", 20},
        {"Codigo", ftString, 5, "Empresa", 5},
        {"Modelo", ftString, 10, "Modelo", 10},
        {"Serie", ftString, 5, "Série", 6},
        {"Bilhete", ftString, 10, "Bilhete", 12},
        {"ExpiraReserva", ftDateTime, 0, "Expira em", 18},
        {"Semaforo_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaTarifaDesconto", ftString, 16, nullptr, 0, coOculto},
    };
    return campos;
}

// Derives the held seats' fields from camposMarcacao, so that the two datasets keep the same names
// and types in the same order.
std::vector<TKyCampoMemoria> camposMarcacaoNova()
{
    std::vector<TKyCampoMemoria> campos;
    for (const TKyCampoMemoria& c : camposMarcacao()) {
        if (QLatin1String(c.Nome) == QLatin1String("PoltronaTarifaDesconto"))
            continue;
        // Copies the name, type and size alone; caption, width and visibility stay at the defaults
        // of TKyCampoMemoria.
        TKyCampoMemoria n{c.Nome, c.Tipo, c.Tamanho};
        if (QLatin1String(c.Nome) == QLatin1String("Passageiro_Nome"))
            n.Tamanho = 30;
        campos.push_back(n);
    }
    return campos;
}

// A box of the legend: its colours are those in which the grids paint the seats.
struct Legenda {
    // Names the frame's member that receives the box, so criarLegenda can fill every legend
    // pointer from one loop over the table.
    TKyEdit* TFrameVizoPoltrona::*caixa;
    const char* nome;
    QColor fundo;
    QColor texto;
    bool negrito;
    const char* legenda;
    // Position in the legend, counted from 1; esquerdaColuna and topoLinha turn it into pixels.
    int coluna;
    int linha;
    // Tooltip text, or null for a box without one.
    const char* dica;
};

// These two must stay above Legendas: objects of one source file are initialised in the order they
// are written, and the table copies their values.
const QColor Branco(255, 255, 255);
const QColor Preto(0, 0, 0);

// Source of the seat colours as well as of the legend: criarLegenda puts them on the boxes and
// desenharCelula reads them back from there. A colour changed here therefore changes in both
// places.
const Legenda Legendas[] = {
    {&TFrameVizoPoltrona::edtLegendaMarcada, "edtLegendaMarcada", Preto, Branco, true, "Minha marcação", 1, 1, nullptr},
    {&TFrameVizoPoltrona::edtLegendaVendida, "edtLegendaVendida", QColor(255, 255, 0), Preto, false, "Vendida", 1, 2,
     nullptr},
    {&TFrameVizoPoltrona::edtLegendaIdoso, "edtLegendaIdoso", QColor(128, 0, 128), Branco, false, "Idoso", 2, 2,
     nullptr},
    {&TFrameVizoPoltrona::edtLegendaDeficiente, "edtLegendaDeficiente", QColor(255, 0, 255), Preto, false, "Deficiente",
     1, 3, nullptr},
    {&TFrameVizoPoltrona::edtLegendaJovem, "edtLegendaJovem", QColor(0, 128, 128), Branco, false, "Jovem", 2, 3,
     nullptr},
    {&TFrameVizoPoltrona::edtLegendaAprovOtimo, "edtLegendaAprovOtimo", QColor(0, 0, 128), Branco, false, "Ótimo", 1, 4,
     nullptr},
    {&TFrameVizoPoltrona::edtLegendaAprovMedio, "edtLegendaAprovMedio", QColor(0, 255, 255), Preto, false, "Médio", 2,
     4, nullptr},
    {&TFrameVizoPoltrona::edtLegendaAprovBom, "edtLegendaAprovBom", QColor(0, 0, 255), Branco, false, "Bom", 1, 5,
     nullptr},
    {&TFrameVizoPoltrona::edtLegendaAprovMinimo, "edtLegendaAprovMinimo", QColor(192, 220, 192), Preto, false, "Mínimo",
     2, 5, nullptr},
    {&TFrameVizoPoltrona::edtLegendaResDisp, "edtLegendaResDisp", QColor(0, 128, 0), Branco, false, "Disponível", 1, 6,
     nullptr},
    {&TFrameVizoPoltrona::edtLegendaALPReserva, "edtLegendaALPReserva", QColor(128, 128, 0), Branco, false, "ALPs", 2,
     6, "ALP/WEB/VTL"},
    {&TFrameVizoPoltrona::edtLegendaResNaoDisp, "edtLegendaResNaoDisp", QColor(0, 255, 0), Preto, false, "Indisponível",
     1, 7, nullptr},
    {&TFrameVizoPoltrona::edtLegendaReservaEspecial, "edtLegendaReservaEspecial", QColor(192, 192, 192), Preto, false,
     "Especial", 2, 7, nullptr},
    {&TFrameVizoPoltrona::edtLegendaEspacoMulher, "edtLegendaEspacoMulher", QColor(255, 192, 203), Preto, false,
     "Esp. mulher", 1, 8, nullptr},
    {&TFrameVizoPoltrona::edtLegendaAcoesPromocionais, "edtLegendaAcoesPromocionais", QColor(255, 165, 0), Preto, false,
     "Ações", 2, 8, nullptr},
};

// The legend's rows, 14 pixels apart, with a heading's line above rows 4 and 6.
constexpr int LegendaAltura = 145;
// Boxes are 12 pixels high, which leaves 2 between rows. Row 8 starts at 4 + 98 + 28 = 130 and
// ends at 142, within the panel's 145.
constexpr int LegendaPasso = 14;
// Adds one more step from row 4 on and another from row 6 on, to make space for the headings. Row
// 3 starts at 4 + 28 = 32, row 4 at 4 + 42 + 14 = 60 and row 6 at 4 + 70 + 28 = 102.
int topoLinha(int linha)
{
    return 4 + (linha - 1) * LegendaPasso + (linha >= 4 ? LegendaPasso : 0) + (linha >= 6 ? LegendaPasso : 0);
}
int esquerdaColuna(int coluna)
{
    return coluna == 1 ? 8 : 110;
}

// Joins the day of one value with the time of another, dropping the time of the first and the day
// of the second. A day of 45000 and a time of 0.5 give 45000.5, noon of that day.
TDateTime juntar(TDateTime data, TDateTime hora)
{
    return TDateTime(data.datePart().value() + hora.timePart().value());
}

} // namespace

// Creates the query object and the controls, but no dataset: those come with PrepararFrame, which
// has to run before the first load. Methods that can be reached earlier check their dataset
// pointer for null.
TFrameVizoPoltrona::TFrameVizoPoltrona(QWidget* owner)
    : QWidget(owner), FVizoLugar(std::make_unique<TKyVizoLugarRoDaz>())
{
    setObjectName(QStringLiteral("FrameVizoPoltrona"));
    // Takes the address of the data module's connection, so DM must exist before the frame is
    // built and outlive its use here.
    FVizoLugar->Connection = &DM->Connection;
    criarControles();
}

// Builds the widgets from top to bottom: notice, deck tabs, legend. The legend comes last because
// criarLegenda places its boxes on pnlLegenda, which must exist by then.
void TFrameVizoPoltrona::criarControles()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    pnlPrincipal = new TKyPanel(this);
    pnlPrincipal->setObjectName(QStringLiteral("pnlPrincipal"));
    raiz->addWidget(pnlPrincipal);
    auto* principal = new QVBoxLayout(pnlPrincipal);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    lblSemPartida = new QLabel(pnlPrincipal);
    lblSemPartida->setObjectName(QStringLiteral("lblSemPartida"));
    lblSemPartida->setWordWrap(true);
    lblSemPartida->setAlignment(Qt::AlignCenter);
    lblSemPartida->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Stays hidden until LimparVizoPoltrona has a text to show.
    lblSemPartida->hide();
    principal->addWidget(lblSemPartida);

    pgcVizo = new QTabWidget(pnlPrincipal);
    pgcVizo->setObjectName(QStringLiteral("pgcVizo"));
    pgcVizo->setDocumentMode(true);
    pgcVizo->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 18px; }"));
    // The two pages are created without a parent; addTab hands them over to the tab widget, which
    // then owns them.
    tabVizo1 = new QWidget;
    tabVizo1->setObjectName(QStringLiteral("tabVizo1"));
    tabVizo2 = new QWidget;
    tabVizo2->setObjectName(QStringLiteral("tabVizo2"));
    pgcVizo->addTab(tabVizo1, QStringLiteral("1º andar"));
    pgcVizo->addTab(tabVizo2, QStringLiteral("2º andar"));
    grdVizo1 = criarGrade(tabVizo1, "grdVizo1");
    grdVizo2 = criarGrade(tabVizo2, "grdVizo2");
    // The stretch of 1 gives the decks the spare height, while the legend below keeps its fixed
    // one.
    principal->addWidget(pgcVizo, 1);

    pnlLegenda = new TKyPanel(pnlPrincipal);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    pnlLegenda->setFixedHeight(LegendaAltura);
    principal->addWidget(pnlLegenda);
    criarLegenda();
}

// Makes one deck's grid, filling its page. Data source and event handlers are missing until
// PrepararFrame supplies them.
TKyDBGrid* TFrameVizoPoltrona::criarGrade(QWidget* pagina, const char* nome)
{
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grade = new TKyDBGrid(pagina);
    grade->setObjectName(QString::fromLatin1(nome));
    QFont fonte(QStringLiteral("Tahoma"), 8);
    fonte.setBold(true);
    grade->setFont(fonte);
    // Nothing is typed into a deck here, which leaves the space bar and the double click free for
    // holding a seat.
    grade->setReadOnly(true);
    grade->setOptions({dgColLines, dgRowLines});
    grade->setExOptions({dgAutoColWidths});
    grade->setAutoColWidths(
        {QStringLiteral("Coluna1"), QStringLiteral("Coluna2"), QStringLiteral("Coluna3"), QStringLiteral("Coluna4")});
    // With default drawing off, the cells depend entirely on desenharCelula, which ligarGrade
    // connects.
    grade->setDefaultDrawing(false);
    // The hint starts empty; ExibirDetalhePoltrona sets it for the selected seat.
    grade->setShowHint(true);
    grade->setHint(QString());
    layout->addWidget(grade);
    return grade;
}

// Creates one box for each row of Legendas, stores it in the frame's member and then adds the two
// headings.
void TFrameVizoPoltrona::criarLegenda()
{
    for (const Legenda& l : Legendas) {
        auto* caixa = new TKyEdit(pnlLegenda);
        caixa->setObjectName(QString::fromLatin1(l.nome));
        caixa->setLabelPos(poRightCenter);
        caixa->setLabelCaption(QString::fromUtf8(l.legenda));
        // The boxes are disabled below, so this is the colour they show, and the one
        // desenharCelula takes as a seat's background.
        caixa->setDisabledColor(l.fundo);
        QPalette paleta = caixa->Editor()->palette();
        // The text colour goes into all three groups. The Disabled one matters most: it is what
        // the box shows and what desenharCelula reads for the seat's number.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            paleta.setColor(g, QPalette::Text, l.texto);
        caixa->Editor()->setPalette(paleta);
        if (l.negrito) {
            QFont f = caixa->font();
            f.setBold(true);
            caixa->setFont(f);
        }
        if (l.dica)
            caixa->setToolTip(QString::fromUtf8(l.dica));
        caixa->setEnabled(false);
        caixa->setGeometry(esquerdaColuna(l.coluna), topoLinha(l.linha), 12, 12);
        this->*l.caixa = caixa;
    }
    // Puts a heading in the free step that topoLinha leaves above a row: for row 4 that is 60 - 14
    // = 46, just below row 3, which ends at 44. The panel has no layout, so the label has to size
    // itself.
    auto titulo = [this](const char* nome, const char* texto, int linha) {
        auto* rotulo = new QLabel(QString::fromUtf8(texto), pnlLegenda);
        rotulo->setObjectName(QString::fromLatin1(nome));
        QFont f = rotulo->font();
        f.setBold(true);
        rotulo->setFont(f);
        rotulo->adjustSize();
        rotulo->move(esquerdaColuna(1), topoLinha(linha) - LegendaPasso);
        return rotulo;
    };
    lblAproveitamento = titulo("lblAproveitamento", "Aproveitamento", 4);
    lblReservasOutras = titulo("lblReservasOutras", "Reservas e outras", 6);
}

// Creates the datasets and connects them to the grids. It must run before CarregarVizoPoltrona and
// is meant to run once, as another call would build new datasets and attach the handlers again.
void TFrameVizoPoltrona::PrepararFrame()
{
    // A deck is a dataset with a record for each row of seats and an integer for each of the four
    // columns. The format "00" shows seat 7 as "07", the text by which a reload finds the selected
    // seat again.
    auto deck = [this](const char* nome) {
        auto* ds = new TKyClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        std::vector<TKyCampoMemoria> campos;
        for (const char* c : {"Coluna1", "Coluna2", "Coluna3", "Coluna4"})
            campos.push_back({c, ftInteger});
        ds->Criar(campos);
        for (int i = 0; i < ds->FieldCount(); ++i) {
            Field& f = ds->FieldAt(i);
            f.setDisplayWidth(3);
            f.setAlignment(TAlignment::Center);
            f.setDisplayFormat(QStringLiteral("00"));
        }
        return ds;
    };
    cdsVizo1 = deck("cdsVizo1");
    cdsVizo2 = deck("cdsVizo2");
    cdsMarcacao = new TKyClientDataSet(this);
    cdsMarcacao->setObjectName(QStringLiteral("cdsMarcacao"));
    cdsMarcacao->Criar(camposMarcacao());
    cdsMarcacao->FieldByName("ExpiraReserva").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // Ordered by seat because ExibirDetalhePoltrona sets a range on the seat number.
    cdsMarcacao->setIndexFieldNames(SPoltrona);
    cdsMarcacaoNova = new TKyClientDataSet(this);
    cdsMarcacaoNova->setObjectName(QStringLiteral("cdsMarcacaoNova"));
    cdsMarcacaoNova->Criar(camposMarcacaoNova());
    cdsMarcacaoNova->setIndexFieldNames(SPoltrona);

    dtsVizo1 = new DataSource(cdsVizo1, this);
    dtsVizo2 = new DataSource(cdsVizo2, this);
    grdVizo1->setDataSource(dtsVizo1);
    grdVizo2->setDataSource(dtsVizo2);
    // A change that names no field, such as a move to another record, refreshes the detail. Moving
    // along the columns of one row leaves the record where it is, so OnColEnter below covers that
    // case.
    for (DataSource* dts : {dtsVizo1, dtsVizo2})
        FEventos.Conectar(dts, &DataSource::dataChange, this, [this](Field* f) {
            if (!f)
                ExibirDetalhePoltrona();
        });
    ligarGrade(grdVizo1);
    ligarGrade(grdVizo2);
    FEventos.Ligar(grdVizo1->OnColEnter, [this](TDBGrid&) { grdVizo1ColEnter(); });
    FEventos.Ligar(grdVizo2->OnColEnter, [this](TDBGrid&) { grdVizo2ColEnter(); });
}

// Connects what both decks have in common: painting, holding by double click or space, the keys
// that change deck, and the refresh of the detail when focus comes or goes.
void TFrameVizoPoltrona::ligarGrade(TKyDBGrid* grade)
{
    FEventos.Ligar(grade->OnDrawColumnCell, [this](TDBGrid& g, TGridCell& cell, TColumn& column, TGridDrawState state) {
        desenharCelula(g, cell, column, state);
    });
    FEventos.Ligar(grade->OnDblClick, [this, grade](TDBGrid&) { marcarDesmarcar(grade); });
    FEventos.Ligar(grade->OnKeyDown, [this, grade](TDBGrid&, int& key, Qt::KeyboardModifiers shift) {
        // Space counts without any modifier at all, while 1 and 2 are also taken with Shift or
        // from the keypad; just Ctrl and Alt are turned away. Setting key to 0 marks it as used,
        // so the grid does not act on it too.
        if (key == Qt::Key_Space && shift == Qt::NoModifier) {
            key = 0;
            marcarDesmarcar(grade);
        } else if ((key == Qt::Key_1 || key == Qt::Key_2) && !(shift & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget* andar = key == Qt::Key_1 ? tabVizo1 : tabVizo2;
            key = 0;
            mostrarAndar(andar);
        }
    });
    FEventos.Ligar(grade->OnEnter, [this](TDBGrid&) { ExibirDetalhePoltrona(); });
    FEventos.Ligar(grade->OnExit, [this](TDBGrid&) { ExibirDetalhePoltrona(); });
}

void TFrameVizoPoltrona::grdVizo1ColEnter()
{
    ExibirDetalhePoltrona();
}

void TFrameVizoPoltrona::grdVizo2ColEnter()
{
    ExibirDetalhePoltrona();
}

// A hidden tab is ignored, so pressing 2 on a map with a single deck does nothing.
void TFrameVizoPoltrona::mostrarAndar(QWidget* pagina)
{
    const int i = pgcVizo->indexOf(pagina);
    if (pgcVizo->isTabVisible(i))
        pgcVizo->setCurrentIndex(i);
}

// ---- Loading

void TFrameVizoPoltrona::LimparVizoPoltrona(const QString& Aviso)
{
    // With the departure and trip ids at 0, the load below takes its branch without a query and
    // empties the map.
    Horario_Id = 0;
    Viagem_Id = 0;
    Conexao_Id = 0;
    CarregarVizoPoltrona();
    // Set after the load, because CarregarVizoPoltrona hides this label at its start.
    lblSemPartida->setText(Aviso);
    lblSemPartida->setVisible(!Aviso.isEmpty());
}

// Reloads the departure described by the frame's fields: empties the decks and markings, runs the
// query, refills them, then restores the selected seat and chooses the tabs. Held seats in
// cdsMarcacaoNova are not touched.
void TFrameVizoPoltrona::CarregarVizoPoltrona()
{
    lblSemPartida->hide();
    // Reset before the panel is checked, so the totals start from zero even when the rest of the
    // load is skipped.
    PoltronaEspecialIdoso.clear();
    PoltronaEspecialMilitar.clear();
    QtdPoltronaMarcadaIdoso = QtdPoltronaMarcadaJovem = QtdPoltronaMarcadaDeficiente = QtdPoltronaMarcadaMilitar = 0;
    // isHidden asks about the panel's own state and not about its parents, so a frame on a page
    // that is not on screen yet still loads.
    if (!pnlPrincipal->isHidden()) {
        // -1 means that the grid's column is left alone, as happens when the frame is not visible.
        int coluna1 = -1;
        int coluna2 = -1;
        {
            // The guards hold for the whole refill and end with this block, so the columns are
            // selected afterwards on grids that follow their data again.
            DisabledControls quieto1(*cdsVizo1);
            DisabledControls quieto2(*cdsVizo2);
            DisabledControls quieto3(*cdsMarcacao);
            // The selected texts are taken before the decks are emptied, since afterwards the
            // cells they come from are gone.
            const QString texto1 = grdVizo1->currentIndex().data().toString();
            const QString texto2 = grdVizo2->currentIndex().data().toString();
            cdsVizo1->EmptyDataSet();
            cdsVizo2->EmptyDataSet();
            // Filled without an order and put in order once.
            cdsMarcacao->setIndexFieldNames(QString());
            cdsMarcacao->EmptyDataSet();
            FDescontoPoltrona.clear();

            FVizoLugar->setHorario_Id(Horario_Id);
            FVizoLugar->setViagem_Id(Viagem_Id);
            if (Horario_Id != 0 || Viagem_Id != 0) {
                FVizoLugar->DataViagem = DataHoraViagem.datePart();
                FVizoLugar->DataSaida = DataHoraSaida.datePart();
                FVizoLugar->Embarque = Embarque_Codigo;
                FVizoLugar->Desembarque = Desembarque_Codigo;
                FVizoLugar->Agencia = Agencia_Codigo;
                FVizoLugar->Passagem_Id = Passagem_Id;
                FVizoLugar->Executar();
                VizoPoltrona_Id = FVizoLugar->VizoPoltrona().Id;
            } else {
                // No departure: nothing of the one shown before stays.
                FVizoLugar->VizoPoltrona().Clear();
                FVizoLugar->MarcacaoLista().Clear();
                VizoPoltrona_Id = 0;
            }
            // One list of rows for each deck. The seats are placed here first because they may
            // come in any order, while the datasets are filled row by row.
            std::vector<std::array<Variant, 4>> andar[2];
            const TKyVizoLugarVizoPoltronaItemLista& poltronas = FVizoLugar->VizoPoltrona().ItemLista;
            for (int i = 0; i < poltronas.Count(); ++i) {
                const TKyVizoLugarVizoPoltronaItem* p = poltronas.GetItem(i);
                // A seat that does not fit the two decks of four columns is left out of the grids,
                // for example one on column 5. It stays in ItemLista, so lookups and counts there
                // still include it.
                if ((p->Andar != 1 && p->Andar != 2) || p->Linha < 1 || p->Coluna < 1 || p->Coluna > 4)
                    continue;
                auto& linhas = andar[p->Andar - 1];
                // Grows the deck up to the seat's row with empty cells. If the first seat read is
                // on row 3, rows 1 and 2 come into being as empty rows and are filled when their
                // seats arrive.
                if (int(linhas.size()) < p->Linha)
                    linhas.resize(std::size_t(p->Linha),
                                  {Variant::null(), Variant::null(), Variant::null(), Variant::null()});
                linhas[std::size_t(p->Linha - 1)][std::size_t(p->Coluna - 1)] = Variant(p->Numero);
            }
            // Rows without seats are posted too, so a record's position in the dataset matches its
            // row in the vehicle.
            for (int a = 0; a < 2; ++a) {
                TKyClientDataSet* deck = a == 0 ? cdsVizo1 : cdsVizo2;
                for (const auto& linha : andar[a]) {
                    deck->Append();
                    for (int c = 0; c < 4; ++c)
                        deck->FieldAt(c).setValue(linha[std::size_t(c)]);
                    deck->Post();
                }
            }

            // Without this permission cdsMarcacao gets no passenger rows and the totals stay at
            // zero. The seats keep their colours, which come from the items of the map.
            if (DM->ActionList.Permitido("actVerConsHorarioMarcacao"))
                carregarMarcacoes();
            // Runs after the markings and before the index is set, so the discount rows are sorted
            // by seat together with them.
            carregarDescontos();
            cdsMarcacao->setIndexFieldNames(SPoltrona);
            // The discount a seat shows: its first marking row's.
            int poltronaAnterior = 0;
            const Field& poltrona = cdsMarcacao->FieldByName(SPoltrona);
            const Field& desconto = cdsMarcacao->FieldByName("PoltronaTarifaDesconto");
            // The rows are in seat order, so a change of number marks the first row of a seat.
            // With rows for 4, 4 and 7, the second 4 is passed over even if it has a discount.
            for (cdsMarcacao->First(); !cdsMarcacao->Eof(); cdsMarcacao->Next()) {
                const int n = poltrona.AsInteger();
                if (n != poltronaAnterior && !desconto.AsString().isEmpty())
                    FDescontoPoltrona[n] = desconto.AsString();
                poltronaAnterior = n;
            }
            cdsMarcacao->First();

            // The seat selected before keeps its cell when the new map has it.
            cdsVizo1->First();
            cdsVizo2->First();
            if (isVisible()) {
                // Leaves the deck on the record that shows the text and returns the column, from 0
                // to 3. An empty or missing text puts it back on the first row and column 0. The
                // comparison uses the displayed form, such as "07".
                auto achar = [](TKyClientDataSet* deck, const QString& texto) {
                    for (deck->First(); !deck->Eof(); deck->Next())
                        for (int c = 0; c < deck->FieldCount(); ++c)
                            if (!texto.isEmpty() && deck->FieldAt(c).DisplayText() == texto)
                                return c;
                    deck->First();
                    return 0;
                };
                coluna1 = achar(cdsVizo1, texto1);
                coluna2 = achar(cdsVizo2, texto2);
            }
        }
        if (coluna1 >= 0)
            grdVizo1->setSelectedIndex(coluna1);
        if (coluna2 >= 0)
            grdVizo2->setSelectedIndex(coluna2);

        // The first tab also stays when both decks are empty, so there is always one to show. With
        // seats on both decks the current tab is kept; otherwise the one with seats is brought
        // forward.
        const bool andar1 = !cdsVizo1->IsEmpty();
        const bool andar2 = !cdsVizo2->IsEmpty();
        pgcVizo->setTabVisible(0, andar1 || !andar2);
        pgcVizo->setTabVisible(1, andar2);
        if (!andar2)
            pgcVizo->setCurrentWidget(tabVizo1);
        else if (!andar1)
            pgcVizo->setCurrentWidget(tabVizo2);
    }
    ExibirDetalhePoltrona();
}

// Copies each marking of the query into cdsMarcacao and counts the special tickets on the way. The
// fields are looked up once before the loop, and ticket types and stop names are remembered in
// maps that live for this load.
void TFrameVizoPoltrona::carregarMarcacoes()
{
    std::map<QString, QString> tipos;
    std::map<QString, QString> nomes;
    TKyClientDataSet& ds = *cdsMarcacao;
    auto campo = [&ds](const char* nome) { return &ds.FieldByName(nome); };
    Field* fPoltrona = campo("Poltrona");
    Field* fTipoMarcacao = campo("TipoMarcacao");
    Field* fTipoBilhete = campo("TipoBilhete");
    Field* fNome = campo("Passageiro_Nome");
    Field* fIdentidade = campo("Passageiro_Identidade");
    Field* fOrgao = campo("Passageiro_OrgaoExpedidor");
    Field* fOrigem = campo("Origem_Codigo");
    Field* fEmbarque = campo("Embarque_Codigo");
    Field* fDestino = campo("Destino_Codigo");
    Field* fDesembarque = campo("Desembarque_Codigo");
    Field* fEmbarqueNome = campo("Embarque_Nome");
    Field* fDesembarqueNome = campo("Desembarque_Nome");
    Field* fAgenciaNome = campo("Agencia_Nome");
    Field* fAgencia = campo("Agencia_Codigo");
    Field* fCodigo = campo("Codigo");
    Field* fModelo = campo("Modelo");
    Field* fSerie = campo("Serie");
    Field* fBilhete = campo("Bilhete");
    Field* fExpira = campo("ExpiraReserva");
    const TKyVizoLugarMarcacaoLista& marcacoes = FVizoLugar->MarcacaoLista();
    for (int i = 0; i < marcacoes.Count(); ++i) {
        const TKyVizoLugarMarcacao* m = marcacoes.GetItem(i);
        const TKyVizoLugarBilhete& b = m->Bilhete;
        // DM->TipoBilhete is asked once for each ticket type, however many markings share it.
        auto tipo = tipos.find(b.Tipo);
        if (tipo == tipos.end())
            tipo = tipos.emplace(b.Tipo, DM->TipoBilhete(b.Tipo)).first;
        ds.Append();
        fPoltrona->setAsInteger(m->Poltrona);
        fTipoMarcacao->setAsString(m->Tipo == mlReserva ? SReserva : SPassagem);
        fTipoBilhete->setAsString(tipo->second);
        fNome->setAsString(m->Passageiro.Nome);
        fIdentidade->setAsString(m->Passageiro.NumDoc);
        fOrgao->setAsString(m->Passageiro.OrgExp);
        // A marking brings just its boarding and alighting stops, so the origin repeats the first
        // and the destination the second.
        fOrigem->setAsString(m->Embarque);
        fEmbarque->setAsString(m->Embarque);
        fDestino->setAsString(m->Desembarque);
        fDesembarque->setAsString(m->Desembarque);
        fEmbarqueNome->setAsString(nomeParada(m->Embarque, nomes));
        fDesembarqueNome->setAsString(nomeParada(m->Desembarque, nomes));
        fAgenciaNome->setAsString(nomeParada(m->Agencia, nomes));
        fAgencia->setAsString(m->Agencia);
        fCodigo->setAsString(b.Codigo.trimmed());
        fModelo->setAsString(b.Modelo.trimmed());
        fSerie->setAsString(b.Serie.trimmed());
        fBilhete->setAsString(b.Numero);
        // Only a reservation gets an expiry, joined from the marking's trip date and time; on a
        // ticket the field stays empty.
        if (m->Tipo == mlReserva)
            fExpira->setAsDateTime(juntar(m->DataViagem, m->HoraViagem));
        ds.Post();

        const bool gratis = b.Tarifa == Currency();
        // Types 11, 16 and 06 count only when the fare is zero, whereas type 10 counts at any
        // fare. The seat lists take a separator after each number, so seats 5 and 12 give "5, 12,
        // ".
        if (b.Tipo == QLatin1String("11") && gratis) {
            ++QtdPoltronaMarcadaIdoso;
            PoltronaEspecialIdoso += QString::number(m->Poltrona) + QStringLiteral(", ");
        } else if (b.Tipo == QLatin1String("16") && gratis) {
            ++QtdPoltronaMarcadaMilitar;
            PoltronaEspecialMilitar += QString::number(m->Poltrona) + QStringLiteral(", ");
        } else if (b.Tipo == QLatin1String("10")) {
            ++QtdPoltronaMarcadaJovem;
        } else if (b.Tipo == QLatin1String("06") && gratis) {
            ++QtdPoltronaMarcadaDeficiente;
        }
    }
    ds.First();
}

// Adds a marking row for each seat of the map that has an entry in ListaDescontoPoltrona. Entries
// are separated by semicolons; an empty list adds nothing, and an entry whose seat is not on the
// map is ignored.
void TFrameVizoPoltrona::carregarDescontos()
{
    if (ListaDescontoPoltrona.isEmpty())
        return;
    const QStringList entradas = ListaDescontoPoltrona.split(QLatin1Char(';'));
    const TKyVizoLugarVizoPoltronaItemLista& poltronas = FVizoLugar->VizoPoltrona().ItemLista;
    for (int i = 0; i < poltronas.Count(); ++i) {
        const int numero = poltronas.GetItem(i)->Numero;
        // Seat 105 reads as "10", as the list writes seats in two characters.
        const QString chave = IntToStrZero(numero, 2);
        for (const QString& entrada : entradas) {
            if (entrada.left(2) != chave)
                continue;
            // In an entry the first two characters are the seat, the third is skipped and up to 15
            // more are the discount. For seat 7, "07=10&5" matches "07" and is stored as "10 com
            // 5". The break below makes the first matching entry win.
            cdsMarcacao->Append();
            cdsMarcacao->FieldByName(SPoltrona).setAsInteger(numero);
            cdsMarcacao->FieldByName("PoltronaTarifaDesconto")
                .setAsString(entrada.mid(3, 15).replace(QLatin1String("&"), QLatin1String(" com ")));
            cdsMarcacao->FieldByName("TipoMarcacao").setAsString(SPassagem);
            cdsMarcacao->Post();
            break;
        }
    }
}

// Finds a stop's name first in the list that came with the map, then among the names already read,
// and last in the data module. A code without a name stands for itself, and that answer is
// remembered too.
QString TFrameVizoPoltrona::nomeParada(const QString& Codigo, std::map<QString, QString>& lidos) const
{
    if (const TKyVizoLugarSecc* s = FVizoLugar->SeccLista().BuscarCodigo(Codigo))
        return s->Nome;
    auto lido = lidos.find(Codigo);
    if (lido == lidos.end()) {
        const QString nome = DM->Seccionamento_Nome(Codigo, false);
        lido = lidos.emplace(Codigo, nome.isEmpty() ? Codigo : nome).first;
    }
    return lido->second;
}

// ---- The seat under the cursor

TKyDBGrid* TFrameVizoPoltrona::gradeAtiva() const
{
    // The active deck follows the current tab, not the keyboard focus.
    return pgcVizo->currentWidget() == tabVizo1 ? grdVizo1 : grdVizo2;
}

// Returns 0 for "no seat": a closed or empty deck, no selected field, or a cell without a number.
// Callers rely on that value, so 0 can't be used as a seat number.
int TFrameVizoPoltrona::poltronaSelecionada(const TKyDBGrid* grade)
{
    ::DataSet* ds = grade->dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return 0;
    const Field* f = grade->SelectedField();
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Narrows cdsMarcacao to the rows of the selected seat and updates the grid's hint. The grids call
// it on changes of row, column and focus, and a load calls it at its end.
void TFrameVizoPoltrona::ExibirDetalhePoltrona()
{
    // The dataset does not exist until PrepararFrame has run.
    if (!cdsMarcacao || !cdsMarcacao->Active())
        return;
    TKyDBGrid* grade = gradeAtiva();
    const int poltrona = poltronaSelecionada(grade);
    // The range below is on the seat number and needs this index, which a load takes away while it
    // fills the dataset.
    if (cdsMarcacao->IndexFieldNames() != SPoltrona)
        cdsMarcacao->setIndexFieldNames(SPoltrona);
    // On an empty cell the seat is 0, so the range is set on a number that no seat uses.
    cdsMarcacao->SetRange({Variant(poltrona)});
    grade->setHint(QString());
    const QString desconto =
        cdsMarcacao->IsEmpty() ? QString() : cdsMarcacao->FieldByName("PoltronaTarifaDesconto").AsString();
    if (!desconto.isEmpty())
        grade->setHint(QStringLiteral("Por R$ ") + desconto + QStringLiteral("%"));
}

// Counts the rows of one departure and type. "Nova" is looked for among the seats held here, any
// other type among the loaded markings. It reads the rows by position, so the current record does
// not move.
int TFrameVizoPoltrona::QuantidadeMarcacao(int Viagem_Id, const QString& Tipo) const
{
    TKyClientDataSet* ds = TextEquals(Tipo, SNova) ? cdsMarcacaoNova : cdsMarcacao;
    if (!ds || !ds->Active())
        return 0;
    const Field& viagem = ds->FieldByName("Viagem_Id");
    const Field& tipo = ds->FieldByName("TipoMarcacao");
    int n = 0;
    for (int r = 0; r < ds->ViewRowCount(); ++r)
        if (ds->ViewValue(r, viagem).toInt() == Viagem_Id && TextEquals(ds->ViewValue(r, tipo).toString(), Tipo))
            ++n;
    return n;
}

int TFrameVizoPoltrona::QuantidadePoltronaLivre() const
{
    return FVizoLugar->QuantidadePoltronaLivre();
}

// Takes the highest seat number as the size of the map: with a highest number of 42 and 30 free
// seats, the answer is 12. This relies on seats numbered from 1 without gaps.
int TFrameVizoPoltrona::QuantidadePoltronaMarcada() const
{
    return FVizoLugar->VizoPoltrona().ItemLista.MaiorNumero() - QuantidadePoltronaLivre();
}

// Asks the database for the category of a single seat on a trip; marcar uses it when the
// departure's category does not fit the seat.
QString TFrameVizoPoltrona::CarregarCategoriaPoltrona(int Viagem_Id, int Poltrona)
{
    return KyScalar(DM->Connection,
                    QStringLiteral("SELECT Func_ViagemVizoPoltrona_CategoriaDaPoltrona(:Viagem_Id, :Poltrona)"),
                    {{"Viagem_Id", Viagem_Id}, {"Poltrona", Poltrona}})
        .toString();
}

// ---- Drawing

TKyEdit* TFrameVizoPoltrona::caixaDaSituacao(TKyVizoLugarPoltronaSituacao situacao) const
{
    // Several situations share a box, so the grid does not tell them apart by colour. A free seat
    // returns null and keeps the grid's own colours. There is no default label, which lets a
    // compiler warn when a new situation is not handled.
    switch (situacao) {
    case mlCota:
    case mlVendida: return edtLegendaVendida;
    case mlCamaMotorista:
    case mlReservaJovem:
    case mlReservaIdoso:
    case mlReservaDeficiente:
    case mlReservaAcaoPromocional:
    case mlBloqueada: return edtLegendaReservaEspecial;
    case mlAprovOtimo: return edtLegendaAprovOtimo;
    case mlAprovBom: return edtLegendaAprovBom;
    case mlAprovMedio: return edtLegendaAprovMedio;
    case mlAprovMinimo: return edtLegendaAprovMinimo;
    case mlPassIdoso: return edtLegendaIdoso;
    case mlPassDeficiente: return edtLegendaDeficiente;
    case mlPassJovem: return edtLegendaJovem;
    case mlPassAcoesPromocionais:
    case mlPoltronaEspacoEspecial: return edtLegendaAcoesPromocionais;
    case mlALPReserva: return edtLegendaALPReserva;
    case mlResDisp: return edtLegendaResDisp;
    case mlResNaoDisp: return edtLegendaResNaoDisp;
    case mlEspacoMulher: return edtLegendaEspacoMulher;
    case mlLivre: break;
    }
    return nullptr;
}

// True when this frame holds the seat for the current departure. Viagem_Id is part of the key, so
// the same number held on another departure does not count. Lookup gives no value when no row
// matches.
bool TFrameVizoPoltrona::marcadaAqui(int Poltrona) const
{
    return cdsMarcacaoNova && cdsMarcacaoNova->Active()
           && !cdsMarcacaoNova->Lookup(SChaveNova, {Variant(Viagem_Id), Variant(SNova), Variant(Poltrona)}, SPoltrona)
                   .isNullOrUnassigned();
}

// Paints one cell completely: background, number and, on the current cell, a frame.
void TFrameVizoPoltrona::desenharCelula(TDBGrid& grade, TGridCell& cell, TColumn& column, TGridDrawState)
{
    const Field* campo = column.Field();
    ::DataSet* ds = grade.dataSet();
    // Reads the value of the row being painted, since the dataset's current record may be a
    // different one.
    const Variant valor = campo && ds ? ds->ViewValue(cell.row, *campo) : Variant::null();
    const int poltrona = valor.isNullOrUnassigned() ? 0 : valor.toInt();
    QColor fundo = grade.Color();
    QColor texto = grade.palette().color(QPalette::Text);
    if (poltrona > 0) {
        const TKyEdit* caixa = nullptr;
        // The order sets the priority. A seat held here looks held whatever the map says; a
        // discounted one keeps the grid's background with red text and never reaches its
        // situation; only the remaining seats take the colour of their situation.
        if (marcadaAqui(poltrona))
            caixa = edtLegendaMarcada;
        else if (FDescontoPoltrona.count(poltrona))
            texto = QColor(255, 0, 0);
        else if (const TKyVizoLugarVizoPoltronaItem* p = FVizoLugar->VizoPoltrona().ItemLista.Buscar(poltrona))
            caixa = caixaDaSituacao(p->Situacao);
        if (caixa) {
            fundo = caixa->DisabledColor();
            texto = caixa->Editor()->palette().color(QPalette::Disabled, QPalette::Text);
        }
    }
    QPainter* p = cell.painter;
    // The painter is used by the grid beyond this cell, so its font, pen and brush are put back at
    // the end.
    p->save();
    p->fillRect(cell.rect, fundo);
    p->setFont(cell.font);
    p->setPen(texto);
    p->drawText(cell.rect, Qt::AlignCenter | Qt::TextSingleLine, cell.index.data(Qt::DisplayRole).toString());
    if (cell.index == grade.currentIndex()) {
        p->setPen(QPen(grade.hasFocus() ? QColor(255, 0, 0) : QColor(128, 128, 128), 1, Qt::SolidLine));
        p->setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1: on a cell of 30 by 18 the outer line covers exactly 30 by 18. The second rectangle
        // lies just inside it, making the frame two pixels thick.
        const QRect fora = cell.rect.adjusted(0, 0, -1, -1);
        p->drawRect(fora);
        p->drawRect(fora.adjusted(1, 1, -1, -1));
    }
    p->restore();
}

// ---- Holding and releasing

void TFrameVizoPoltrona::marcarDesmarcar(TKyDBGrid* grade)
{
    // Cleared first, so it stays 0 when the click ends on an empty cell or marking is not allowed.
    FPoltronaSelecionada = 0;
    // Called before the frame's settings are read, so what the handler changes in them already
    // counts for this click.
    if (OnAntesMarcarPoltrona)
        OnAntesMarcarPoltrona(this);
    // A ticket that already exists takes one seat, so marcar refuses a second one.
    if (Passagem_Id != 0)
        MaxMarcacaoPoltrona = 1;
    const int poltrona = poltronaSelecionada(grade);
    if (!PodeMarcarPoltrona() || poltrona == 0)
        return;
    FPoltronaSelecionada = poltrona;
    const TKyVizoLugarVizoPoltrona& vizo = FVizoLugar->VizoPoltrona();
    const TKyVizoLugarVizoPoltronaItem* item = vizo.ItemLista.Buscar(poltrona);
    if (!item)
        return;
    // Below every range a mixed seat map names no category: the departure's stays.
    if (vizo.TipoVeiculoMisto && FVizoLugar->VendaMultiplasTarifas == 1)
        if (const TKyVizoLugarTipoVeiculo* tipo = vizo.TipoVeiculoLista.BuscarCategoria(poltrona))
            Categoria_Codigo = tipo->CategoriaZVD;
    // The agent's code goes into the hold and the release alike; without it the action stops here
    // with an error.
    const QString agente = GetSession().GetAsString("Funcionario_CodigoZVD").trimmed();
    if (agente.isEmpty())
        RaiseError(SSemCodigoZVD);
    // Records how well the seat suits the trip. Other situations clear it, so the value of an
    // earlier click does not linger.
    switch (item->Situacao) {
    case mlAprovOtimo: PoltronaAproveitamento = QStringLiteral("Ótimo"); break;
    case mlAprovBom: PoltronaAproveitamento = QStringLiteral("Bom"); break;
    case mlAprovMedio: PoltronaAproveitamento = QStringLiteral("Médio"); break;
    case mlAprovMinimo: PoltronaAproveitamento = QStringLiteral("Mínimo"); break;
    default: PoltronaAproveitamento.clear();
    }
    // This check and the refusals below come before the split between holding and releasing, so
    // they apply to a seat being given back as well.
    if (!item->Disponivel()) {
        InfoMsgFmt(SPoltronaNaoDisponivel, {poltrona});
        return;
    }
    // The reservations and special seats the seller may take only with their flag.
    struct Sobreposicao {
        TKyVizoLugarPoltronaSituacao situacao;
        // A pointer to the flag, not its value: the table is static, while the flags belong to
        // this frame and may change between clicks.
        bool TFrameVizoPoltrona::*pode;
        const QString* recusa;
    };
    static const Sobreposicao sobreposicoes[] = {
        {mlResDisp, &TFrameVizoPoltrona::PodeSobreporReserva, &SSobreporReserva},
        {mlReservaIdoso, &TFrameVizoPoltrona::PodeSobreporReservaIdoso, &SSobreporIdoso},
        {mlReservaJovem, &TFrameVizoPoltrona::PodeSobreporReservaJovem, &SSobreporJovem},
        {mlReservaDeficiente, &TFrameVizoPoltrona::PodeSobreporReservaDeficiente, &SSobreporDeficiente},
        {mlReservaAcaoPromocional, &TFrameVizoPoltrona::PodeSobreporReservaAcaoPromocional, &SSobreporAcaoPromocional},
    };
    const QString* recusa = nullptr;
    // Each situation appears once in the table, so at most one row can match. A situation that is
    // not listed is not refused here.
    for (const Sobreposicao& s : sobreposicoes)
        if (s.situacao == item->Situacao && !(this->*s.pode))
            recusa = s.recusa;
    // Being allowed to take promotional seats is not enough: the seat's type of sale must also
    // match the one in progress.
    if (!recusa && item->Situacao == mlReservaAcaoPromocional && !TextEquals(item->TipoVendaBilhete, TipoVendaBilhete))
        recusa = &SSobreporTiposDiferentes;
    if (recusa) {
        InfoMsg(*recusa);
        return;
    }

    // The request is filled once and serves both branches below, Desmarcar for a seat held here
    // and marcar for any other.
    TKyMarcacaoPoltrona marcacao;
    marcacao.Connection = &DM->Connection;
    marcacao.Agencia = Agencia_Codigo;
    marcacao.Agente = agente;
    marcacao.Linha = Linha_Codigo;
    marcacao.DataSaida = DataHoraSaida.datePart();
    marcacao.HoraSaida = DataHoraSaida.timePart();
    marcacao.Sentido = Sentido;
    marcacao.Origem = Origem_Codigo;
    marcacao.Destino = Destino_Codigo;
    marcacao.Embarque = Embarque_Codigo;
    marcacao.Desembarque = Desembarque_Codigo;
    marcacao.Poltrona = poltrona;
    marcacao.PodeSobreporReserva = PodeSobreporReserva;
    marcacao.Passagem_Id = Passagem_Id;
    marcacao.DataViagem = DataHoraViagem.datePart();
    marcacao.HoraViagem = DataHoraViagem.timePart();

    if (marcadaAqui(poltrona)) {
        if (ConfirmMsg(SDesmarcarPoltrona)) {
            // The hold is released first and the row deleted afterwards, so an exception from the
            // release leaves the seat still listed as held.
            marcacao.Desmarcar();
            if (cdsMarcacaoNova->Locate(SChaveNova, {Variant(Viagem_Id), Variant(SNova), Variant(poltrona)}))
                cdsMarcacaoNova->Delete();
        }
    } else {
        marcar(poltrona, *item, marcacao);
    }
    // The grids are bound to the decks and not to cdsMarcacaoNova, so the new colour needs an
    // explicit repaint.
    grade->viewport()->update();
}

// Runs everything that can refuse the seat before Marcar: limit, departure check, confirmation and
// handler. Each stops by an exception, so a refusal leaves no hold and no row behind.
void TFrameVizoPoltrona::marcar(int Poltrona, const TKyVizoLugarVizoPoltronaItem& item, TKyMarcacaoPoltrona& marcacao)
{
    // A limit of 0 means no limit. With a limit of 2 and two seats already held on this departure,
    // 2 >= 2 raises the error; seats held on other departures are not counted.
    if (MaxMarcacaoPoltrona > 0 && QuantidadeMarcacao(Viagem_Id, SNova) >= MaxMarcacaoPoltrona)
        RaiseErrorFmt(SMaximoMarcacao, {MaxMarcacaoPoltrona});

    // VerificaRestricao is false for the situations Ótimo, Bom and Médio. It is true for all
    // others, Mínimo and free seats included.
    TVerificaHorario pedido{
        .Connection = &DM->Connection,
        .Linha = Linha_Codigo,
        .Sentido = Sentido,
        .Origem = Origem_Codigo,
        .Destino = Destino_Codigo,
        .Embarque = Embarque_Codigo,
        .Desembarque = Desembarque_Codigo,
        .DataSaida = DataHoraSaida.datePart(),
        .HoraSaida = DataHoraSaida.timePart(),
        .DataRef = DM->ZMisc.Date(),
        .Categoria = Categoria_Codigo,
        .Poltrona = Poltrona,
        .VerificaRestricao =
            item.Situacao != mlAprovOtimo && item.Situacao != mlAprovBom && item.Situacao != mlAprovMedio,
    };
    TKyHorarioVerifica verifica;
    if (!verifica.Executar(pedido)) {
        // Only a difference between the departure's category and the map's is worth a second try;
        // any other failure ends with its own message.
        if (!verifica.CategHorarioDifCategVizo())
            RaiseError(verifica.MsgErro());
        // The seat's own category, and every check after the category's run for it.
        Categoria_Codigo = CarregarCategoriaPoltrona(Viagem_Id, Poltrona);
        // The new category stays in the frame's Categoria_Codigo, so it is also the one written to
        // the held row below.
        pedido.Categoria = Categoria_Codigo;
        if (!verifica.Executar(pedido))
            RaiseError(verifica.MsgErro());
    }
    // Yes is the preselected answer. Anything else raises EAbort, which by convention ends the
    // action without an error message.
    if (item.Situacao == mlEspacoMulher && MessageDlgDef(SEspacoMulher, mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
        throw EAbort();
    // The handler runs before the seat is taken, so an exception from it still prevents the hold.
    if (OnMarcarPoltrona)
        OnMarcarPoltrona(this);
    // The row is appended after this call because it stores the Semaforo_Id that the hold
    // produces, and because a failed hold must not appear as held.
    marcacao.Marcar();

    TKyClientDataSet& ds = *cdsMarcacaoNova;
    ds.Append();
    auto texto = [&ds](const char* nome, const QString& valor) { ds.FieldByName(nome).setAsString(valor); };
    ds.FieldByName(SPoltrona).setAsInteger(Poltrona);
    // Together with Viagem_Id and the seat, this type forms the key by which marcadaAqui finds the
    // row.
    texto("TipoMarcacao", SNova);
    texto("Embarque_Codigo", Embarque_Codigo);
    texto("Embarque_Nome", DM->Seccionamento_Nome(Embarque_Codigo, false));
    texto("Desembarque_Codigo", Desembarque_Codigo);
    texto("Desembarque_Nome", DM->Seccionamento_Nome(Desembarque_Codigo, false));
    texto("Agencia_Codigo", Agencia_Codigo);
    texto("Agencia_Nome", DM->Seccionamento_Nome(Agencia_Codigo, false));
    ds.FieldByName("Semaforo_Id").setAsInteger(marcacao.Semaforo_Id());
    ds.FieldByName("Viagem_Id").setAsInteger(Viagem_Id);
    texto("Sentido", Sentido);
    texto("Empresa_Codigo", Empresa_Codigo);
    texto("Linha_Codigo", Linha_Codigo);
    texto("Categoria_Codigo", Categoria_Codigo);
    // The departure is copied into the row, as the frame's own fields may describe another one by
    // the time DesmarcarPoltronas releases the seat.
    ds.FieldByName("DataHoraSaida").setAsDateTime(DataHoraSaida);
    ds.FieldByName("DataHoraViagem").setAsDateTime(DataHoraViagem);
    texto("Origem_Codigo", Origem_Codigo);
    texto("Destino_Codigo", Destino_Codigo);
    ds.Post();
}

// Asks before all held seats are given up, but releases nothing itself. A refusal raises EAbort,
// which also stops the caller, so this belongs before DesmarcarPoltronas. No is the preselected
// answer.
void TFrameVizoPoltrona::ConfDesmarcarPoltronas()
{
    if (!cdsMarcacaoNova || !cdsMarcacaoNova->Active())
        return;
    // With no held seat there is nothing to lose and the question is skipped.
    if (cdsMarcacaoNova->Lookup(QStringLiteral("TipoMarcacao"), {Variant(SNova)}, SPoltrona).isNullOrUnassigned())
        return;
    if (MessageDlgDef(SLiberarTodas, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        throw EAbort();
}

// Releases every held seat, whatever its departure, without asking. Each turn releases one seat
// and deletes its row, so the search for the next one finally fails and ends the loop.
void TFrameVizoPoltrona::DesmarcarPoltronas()
{
    if (!cdsMarcacaoNova || !cdsMarcacaoNova->Active())
        return;
    TKyClientDataSet& ds = *cdsMarcacaoNova;
    // Searches again each time instead of stepping on, since deleting a row changes the current
    // record.
    auto proxima = [&ds] { return ds.Locate(QStringLiteral("TipoMarcacao"), Variant(SNova)); };
    if (!proxima())
        return;
    // The seats released so far leave the grids also when one release fails.
    const auto repintar = qScopeGuard([this] {
        grdVizo1->viewport()->update();
        grdVizo2->viewport()->update();
    });
    TKyWaitDlg espera;
    espera.Show(SAguarde);
    TKyMarcacaoPoltrona marcacao;
    marcacao.Connection = &DM->Connection;
    // Agency and agent are those of the moment and equal for all seats; the line, departure, stops
    // and seat come from each row inside the loop.
    marcacao.Agencia = Agencia_Codigo;
    marcacao.Agente = GetSession().GetAsString("Funcionario_CodigoZVD").trimmed();
    do {
        marcacao.Linha = ds.FieldByName("Linha_Codigo").AsString();
        const TDateTime saida = ds.FieldByName("DataHoraSaida").AsDateTime();
        marcacao.DataSaida = saida.datePart();
        marcacao.HoraSaida = saida.timePart();
        marcacao.Sentido = ds.FieldByName("Sentido").AsString();
        marcacao.Embarque = ds.FieldByName("Embarque_Codigo").AsString();
        marcacao.Desembarque = ds.FieldByName("Desembarque_Codigo").AsString();
        marcacao.Poltrona = ds.FieldByName(SPoltrona).AsInteger();
        // Release before deletion: if this call throws, the row stays and the seat can be released
        // on a later attempt, while the seats already done are gone from the list.
        marcacao.Desmarcar();
        ds.Delete();
    } while (proxima());
    espera.Close();
}
