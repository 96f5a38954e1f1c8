/*
 * Runs a dialog over the legs of one connection: it loads them with their fares into an in-memory
 * dataset, adds up the totals and keeps a seat map in step with the current leg. The constructor
 * builds the controls and the dataset, FormShow fills it, and each later scroll hands the current
 * row to FrameVizoPoltrona, which loads that trip's seats. Seat clicks come back through two frame
 * callbacks that hold the legs to their order and to equal counts, and Confirmar tests those
 * counts again before it notifies the caller. The cursor of cdsHorario is the shared state: nearly
 * every method reads the current leg from it, so code that needs another leg reads it by row
 * number instead of moving the cursor.
 */
#include "uConsHorarioConexaoDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "TarifaAPagar.h"
#include "uEvento.h"
#include "uFrameVizoPoltrona.h"
#include "uParametro.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

namespace {

// Takes five values in this order: the calculator's message, origin, destination, boarding and
// landing. CarregarHorarios passes them in the same order, so a change to the text must keep it.
const QString SMsgSemTarifaCx = QStringLiteral("%s\r\rOrigem x destino: %s x %s\rEmbarque x desembarque: %s x %s");
const QString SMsgViagemAnteriorCx = QStringLiteral("Nenhuma marcação encontrada para a viagem anterior.");
const QString SMsgTodasMarcadasCx = QStringLiteral("Todas as poltronas para esta viagem já foram marcadas.");
const QString SMsgMultiEmpresaCx =
    QStringLiteral("ATENÇÃO!\rNão é possível a venda com passagens de empresas diferentes!");
const QString SMsgMinimoCx = QStringLiteral("Marque pelo menos %d poltrona(s).");
const QString SMsgMesmaQuantidadeCx =
    QStringLiteral("O trecho %s deve ter a mesma\rquantidade de marcação da viagem anterior.");
// In this mask mm is the month and nn the minutes, so the two cannot be swapped.
const QString SFormatoDataHoraCx = QStringLiteral("dd/mm  hh:nn  ddd");

// Yes/no parameters read yes when they hold an upper-case S.
bool ParametroSimCx(const char* nome)
{
    TParametro p(&DM->Connection);
    return p.AsString(QLatin1String(nome)).contains(QLatin1Char('S'));
}

bool TipoVermelhoCx(const QString& tipo)
{
    // The whole text is compared, ignoring case: "EXTRA" matches, while a longer text that merely
    // contains the word does not.
    return tipo.compare(QStringLiteral("Extra"), Qt::CaseInsensitive) == 0
           || tipo.compare(QStringLiteral("Deslocamento"), Qt::CaseInsensitive) == 0;
}

TKyPanel* PainelCx(QWidget* pai, const char* nome, const char* dica)
{
    auto* p = new TKyPanel(pai);
    p->setObjectName(QLatin1String(nome));
    p->setToolTip(QString::fromUtf8(dica));
    return p;
}

QLabel* RotuloCx(QWidget* pai, const char* nome, const char* dica)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setToolTip(QString::fromUtf8(dica));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

bool PodeReceberFocoCx(const QWidget* w, const QWidget* form)
{
    // isVisibleTo asks whether the widget would show once the form does, so a widget hidden by a
    // permission or inside a hidden parent fails. The focus policy is tested by bit: StrongFocus
    // contains TabFocus and passes, ClickFocus and NoFocus do not. A null widget gives false.
    return w && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

QString TTotaisConexao::ReceitaTexto() const
{
    // Two decimals are fixed and two more appear only when they are not zero, so 12.5 shows two
    // decimals and 12.3456 shows four.
    return FormatCurr(QStringLiteral("#,##0.00##"), Receita);
}

QString TTotaisConexao::KmTexto() const
{
    return FormatCurr(QStringLiteral("#,##0.0"), Km);
}

QString TTotaisConexao::ReceitaKmTexto() const
{
    // The zero test has to come before the division. Otherwise the quotient is rounded to the four
    // decimals the mask can show: 1000 over 300 km gives 3.3333, and 500 over 400 km gives 1.25.
    if (Km == Currency())
        return FormatCurr(QStringLiteral("#,##0.00"), Currency());
    return FormatCurr(QStringLiteral("#,##0.00##"), (Receita / Km).rounded(4));
}

QString TTotaisConexao::TarifaTexto() const
{
    return FormatCurr(QStringLiteral("#,##0.00##"), Tarifa);
}

QString TTotaisConexao::TempoTexto() const
{
    // Hours come from whole division and minutes from the remainder, each padded to two digits:
    // 1565 minutes become 26:05, and 6005 become 100:05 because the width is a minimum, not a
    // limit.
    return QStringLiteral("%1:%2")
        .arg(Minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(Minutos % 60, 2, 10, QLatin1Char('0'));
}

TFConsHorarioConexaoDlg::TFConsHorarioConexaoDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsHorarioConexaoDlg"));
    setWindowTitle(QStringLiteral("Consulta de conexões"));
    QSize tamanho(760, 580);
    // boundedTo takes the smaller value of each dimension separately, so a screen with 800 x 540
    // available gives a 760 x 540 window. Without a primary screen the full size stays.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(s->availableGeometry().size());
    resize(tamanho);
    pagMestre->setTitle(QStringLiteral("Horários de conexão"));
    pagMestre->setSubtitle(QStringLiteral("Data e hora da viagem e chegada nos trechos da conexão."));
    // Has to precede everything below: it creates the frame whose members are set next and the
    // datasets and grids that Preparar configures.
    criarControles();

    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    f->Passagem_Id = 0;
    f->PodeSobreporReserva = true;
    f->MinMarcacaoPoltrona = MinMarcacaoPoltrona;
    f->MaxMarcacaoPoltrona = MaxMarcacaoPoltrona;
    // The frame calls back at two moments, and both handlers refuse a seat by throwing, not by
    // returning a value. The first checks the previous leg, the second checks the counts and the
    // company.
    f->OnAntesMarcarPoltrona = [this](QObject*) { AntesMarcarPoltrona(); };
    f->OnMarcarPoltrona = [this](QObject*) { MarcarPoltrona(); };
    // A virtual call made inside a constructor runs this class's version, even if a further
    // subclass overrides it.
    Preparar();
    criarMenus();
}

TFConsHorarioConexaoDlg::~TFConsHorarioConexaoDlg() = default;

void TFConsHorarioConexaoDlg::criarControles()
{
    QWidget* pagina = pagMestre;
    // clang-format off
    auto* cabecalho = new QWidget(pagina);
    // Each entry's Into receives the address of a member, so the four edit pointers are null until
    // this call has run.
    MontarControles(cabecalho, {
        {.Name = "edtOrigem", .Caption = "Origem", .ReadOnly = true, .Into = &edtOrigem},
        {.Name = "edtDestino", .Caption = "Destino", .Beside = true, .ReadOnly = true, .Into = &edtDestino},
        {.Name = "edtEmbarque", .Caption = "Embarque", .Beside = true, .ReadOnly = true, .Into = &edtEmbarque},
        {.Name = "edtDesembarque", .Caption = "Desembarque", .Beside = true, .ReadOnly = true,
         .Into = &edtDesembarque},
    })->layout()->setContentsMargins(0, 0, 0, 0);
    // clang-format on

    cdsHorario = new TKyClientDataSet(this);
    cdsHorario->setObjectName(QStringLiteral("cdsHorario"));
    dtsHorario = new TKyDataSource(cdsHorario, this);
    dtsHorario->setObjectName(QStringLiteral("dtsHorario"));
    // With automatic editing off, and the grid read-only, the rows change only through the code
    // that loads them.
    dtsHorario->setAutoEdit(false);
    grdHorario = new TKyDBGrid(pagina);
    grdHorario->setObjectName(QStringLiteral("grdHorario"));
    grdHorario->setReadOnly(true);
    grdHorario->setDataSource(dtsHorario);
    // Painting asks for the row being drawn, which is usually not the current one. ViewValue reads
    // that row by number and leaves the cursor alone; moving the cursor here would fire
    // AfterScroll and reload the seat map during a repaint.
    grdHorario->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0
            && TipoVermelhoCx(cdsHorario->ViewValue(r, cdsHorario->FieldByName(QStringLiteral("Tipo"))).toString()))
            fonte = Qt::red;
    };
    // During loading each Append and Post can move the cursor. The flag keeps those moves from
    // loading a seat map for every row; CarregarHorarios calls the handler itself once at the end.
    cdsHorario->AfterScroll = [this](DataSet&) {
        if (!FCarregando)
            cdsHorarioAfterScroll();
    };

    auto* vizo = new QWidget(pagina);
    vizo->setObjectName(QStringLiteral("pnlVizo"));
    FrameVizoPoltrona = new TFrameVizoPoltrona(vizo);
    FrameVizoPoltrona->setObjectName(QStringLiteral("FrameVizoPoltrona"));
    pnlPoltronasEspeciais = PainelCx(vizo, "pnlPoltronasEspeciais", "Poltronas para idosos e deficientes");
    pnlGratuitaMarcada = PainelCx(vizo, "pnlGratuitaMarcada", "Poltronas de idoso gratuita marcadas");
    auto* lv = new QVBoxLayout(vizo);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(FrameVizoPoltrona, 1);
    lv->addWidget(pnlPoltronasEspeciais);
    lv->addWidget(pnlGratuitaMarcada);

    // Starts without a dataset because the frame owns the markings; Preparar connects it once the
    // frame has created them.
    dtsMarcacao = new TKyDataSource(nullptr, this);
    dtsMarcacao->setObjectName(QStringLiteral("dtsMarcacao"));
    grdMarcacao = new TKyDBGrid(pagina);
    grdMarcacao->setObjectName(QStringLiteral("grdMarcacao"));
    grdMarcacao->setReadOnly(true);
    grdMarcacao->setDataSource(dtsMarcacao);
    grdMarcacao->OnGetColor = [this](TKyDBGrid&, const Field&, QColor& fundo, QColor& fonte) {
        grdMarcacaoGetColor(fundo, fonte);
    };

    auto* rodapeTrecho = new QWidget(pagina);
    pnlReceitaTotal = PainelCx(rodapeTrecho, "pnlReceitaTotal", "Receita total");
    pnlKmTotal = PainelCx(rodapeTrecho, "pnlKmTotal", "Km total");
    pnlReceitaKm = PainelCx(rodapeTrecho, "pnlReceitaKm", "Receita por km");
    pnlTarifa = PainelCx(rodapeTrecho, "pnlTarifa", "Tarifa do trecho");
    auto* lt = new QHBoxLayout(rodapeTrecho);
    lt->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(pnlReceitaTotal), static_cast<QWidget*>(pnlKmTotal),
                       static_cast<QWidget*>(pnlReceitaKm)})
        lt->addWidget(w);
    lt->addStretch(1);
    lt->addWidget(pnlTarifa);

    auto* rodapeConexao = new QWidget(pagina);
    lblReceitaTotalConexao = RotuloCx(rodapeConexao, "lblReceitaTotalConexao", "Receita total da conexão");
    lblKmTotalConexao = RotuloCx(rodapeConexao, "lblKmTotalConexao", "Km total da conexão");
    lblReceitaKmConexao = RotuloCx(rodapeConexao, "lblReceitaKmConexao", "Receita por km da conexão");
    lblTarifaTotalConexao = RotuloCx(rodapeConexao, "lblTarifaTotalConexao", "Tarifa total da conexão");
    lblTempoTotalConexao = RotuloCx(rodapeConexao, "lblTempoTotalConexao", "Tempo total da conexão");
    auto* lc = new QHBoxLayout(rodapeConexao);
    lc->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : {lblReceitaTotalConexao, lblKmTotalConexao, lblReceitaKmConexao})
        lc->addWidget(l);
    lc->addStretch(1);
    lc->addWidget(lblTempoTotalConexao);
    lc->addWidget(lblTarifaTotalConexao);

    auto* esquerda = new QWidget(pagina);
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(grdHorario, 1);
    le->addWidget(rodapeTrecho);
    le->addWidget(rodapeConexao);
    // The pane with the legs grid and both footers is added first and the markings grid second, so
    // handle 1, which FormShow shows or hides, is the bar between them.
    splPassagens = new QSplitter(Qt::Vertical, pagina);
    splPassagens->setObjectName(QStringLiteral("splPassagens"));
    splPassagens->addWidget(esquerda);
    splPassagens->addWidget(grdMarcacao);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(splPassagens, 1);
    corpo->addWidget(vizo);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(cabecalho);
    l->addLayout(corpo, 1);
    // The flag parameter is ignored: Confirmar blocks the confirmation by throwing.
    pagMestre->onFinishButtonClick = [this](bool&) { Confirmar(); };
}

void TFConsHorarioConexaoDlg::Preparar()
{
    TFBaseAssMap::Preparar();
    cdsHorario->Close();
    // Entries with a caption become visible columns. Those marked coOculto are still needed, since
    // the seat map, the checks and PegaDado read them by name, so dropping one breaks a reader and
    // not just the display.
    cdsHorario->Criar({
        {"Ordem", ftInteger, 0, nullptr, 0, coOculto},
        {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Conexao_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"DataSaida", ftDate, 0, nullptr, 0, coOculto},
        {"HoraSaida", ftTime, 0, nullptr, 0, coOculto},
        {"DataHoraSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"DataHoraInicial", ftDateTime, 0, "Saída", 15},
        {"DataHoraViagem", ftDateTime, 0, "Viagem", 5},
        {"Tipo", ftString, 12, nullptr, 0, coOculto},
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 65, nullptr, 0, coOculto},
        {"Descricao", ftString, 65, "Descrição do trecho", 30},
        {"Sentido", ftString, 5, nullptr, 0, coOculto},
        {"Tarifa", ftCurrency, 0, "Tarifa", 7},
        {"TarifaPromocional", ftInteger, 0, nullptr, 0, coOculto},
        {"TarifaPromocionalMsgVigencia", ftString, 170, nullptr, 0, coOculto},
        {"ListaDescontoPoltrona", ftString, 700, nullptr, 0, coOculto},
        {"Empresa_Codigo", ftString, 5, "Empresa", 5},
        {"Empresa_Nome", ftString, 50, nullptr, 0, coOculto},
        {"Categoria_Codigo", ftString, 2, "Cat.", 3},
        {"DataHoraChegada", ftDateTime, 0, "Chegada", 15},
        {"TempoViagem", ftInteger, 0, "Tempo", 5},
        {"TipoVeiculo_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"ReceitaTotal", ftCurrency, 0, nullptr, 0, coOculto},
        {"KmTotal", ftCurrency, 0, nullptr, 0, coOculto},
        {"ReceitaKm", ftCurrency, 0, nullptr, 0, coOculto},
        {"Origem_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Destino_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Embarque_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"Desembarque_Codigo", ftString, 4, nullptr, 0, coOculto},
        {"PoltronaEspecialJovem", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialIdoso", ftInteger, 0, nullptr, 0, coOculto},
        {"PoltronaEspecialDeficiente", ftInteger, 0, nullptr, 0, coOculto},
    });
    // Formats and handlers belong to the fields that Criar has just built, so they are set after
    // it and must be set again whenever the fields are recreated.
    for (const char* c : {"DataHoraInicial", "DataHoraChegada"})
        cdsHorario->FieldByName(QLatin1String(c)).setDisplayFormat(SFormatoDataHoraCx);
    cdsHorario->FieldByName(QStringLiteral("DataHoraViagem")).setDisplayFormat(QStringLiteral("hh:nn"));
    cdsHorario->FieldByName(QStringLiteral("Tarifa")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // The field holds whole minutes, and the handler changes only the text shown. Sums and reads
    // through the dataset still get the number.
    Field& tempo = cdsHorario->FieldByName(QStringLiteral("TempoViagem"));
    tempo.setAlignment(TAlignment::Center);
    tempo.OnGetText = [](Field& f, QString& t, bool d) { GetEvento().MinutoGetText(f, t, d); };
    grdHorario->setAutoColWidths({QStringLiteral("Descricao")});
    // The test lets Preparar run again without preparing the frame a second time. The data source
    // is attached afterwards, because cdsMarcacao may be null before.
    if (!FrameVizoPoltrona->cdsMarcacao)
        FrameVizoPoltrona->PrepararFrame();
    dtsMarcacao->setDataSet(FrameVizoPoltrona->cdsMarcacao);
}

bool TFConsHorarioConexaoDlg::ModoVenda() const
{
    // The mode is read from the frame, not from this dialog's own MinMarcacaoPoltrona, so the
    // frame's value at the moment of the call decides.
    return FrameVizoPoltrona->MinMarcacaoPoltrona > 0;
}

int TFConsHorarioConexaoDlg::ShowModal()
{
    // Set before the base call, which does not return until the dialog has closed; FormClose needs
    // the flag by then.
    FModal = true;
    return TFBaseAssMap::ShowModal();
}

void TFConsHorarioConexaoDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    const auto secao = [](const QString& codigo) {
        return codigo + QStringLiteral(" - ") + DM->Seccionamento_Nome(codigo, false);
    };
    edtOrigem->setText(secao(Origem_Codigo));
    edtDestino->setText(secao(Destino_Codigo));
    edtEmbarque->setText(edtOrigem->Text());
    edtDesembarque->setText(edtDestino->Text());
    // Only a modal sale turns the wizard's buttons into confirm and cancel. The mrOk given to the
    // confirm button is also what FormCloseQuery later looks for to leave the markings in place.
    if (IsShowingModal() && ModoVenda()) {
        using K = WizardButtonKind;
        pagMestre->setVisibleButtons({K::Finish, K::Cancel});
        pagMestre->setEnabledButtons({K::Finish, K::Cancel});
        Assistente->button(K::Finish)->setText(QStringLiteral("&Confirmar"));
        Assistente->button(K::Finish)->setModalResult(mrOk);
        Assistente->button(K::Cancel)->setText(QStringLiteral("&Cancelar"));
        Assistente->button(K::Cancel)->setModalResult(mrCancel);
    }
    // One permission governs both the markings grid and the splitter bar above it, so no loose
    // handle remains when the grid is hidden. The receipt permission below likewise covers the
    // footers of both the leg and the connection, kilometres included.
    const bool marcacoes = DM->ActionList.Permitido("actVerConsHorarioMarcacao");
    grdMarcacao->setVisible(marcacoes);
    splPassagens->handle(1)->setVisible(marcacoes);
    mniPassagemPassageiro->setVisible(DM->ActionList.Permitido("actPermitirAlterarDadosPassageiro"));
    const bool receita = DM->ActionList.Permitido("actVisualizarReceitaCarroTransito");
    for (QWidget* w : std::initializer_list<QWidget*>{pnlReceitaTotal, pnlKmTotal, pnlReceitaKm, lblReceitaTotalConexao,
                                                      lblKmTotalConexao, lblReceitaKmConexao})
        w->setVisible(receita);
    CarregarHorarios();
    // Focus comes last because CarregarHorarios disables the grid while it works, and a disabled
    // widget cannot take focus.
    grdHorario->setFocus();
}

void TFConsHorarioConexaoDlg::CarregarHorarios()
{
    {
        // The inner block limits the loading state: at its end the guard lifts the flag,
        // re-enables the grid and closes the wait window, all before the cursor goes to the first
        // leg and the labels are filled.
        TKyWaitDlg espera;
        FCarregando = true;
        grdHorario->setEnabled(false);
        cdsHorario->DisableControls();
        // Runs on every way out, including the error for a leg without a fare. If something throws
        // between Append and Post, Cancel drops the half-filled row. That happens while
        // FCarregando is still true, so the resulting cursor move does not reach the seat map.
        auto fim = qScopeGuard([&] {
            if (cdsHorario->State() != TDataSetState::dsBrowse && cdsHorario->Active())
                cdsHorario->Cancel();
            FCarregando = false;
            cdsHorario->EnableControls();
            grdHorario->setEnabled(true);
            espera.Close();
        });
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        // Rows and totals are cleared together; otherwise a second load would list the legs twice
        // and double the sums.
        cdsHorario->EmptyDataSet();
        FTotais = {};
        SqlConnection& leitura = DM->ConnectionLeitura;
        const auto idDe = [&leitura](const QString& codigo) {
            return KyScalar(leitura, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                            {{"Codigo", codigo}})
                .toInt();
        };
        // The call comes first and uses the same connection as the SELECT below, which reads from
        // a table bearing the procedure's name. In that SELECT, SUM over no matching rows gives
        // NULL, so a trip without special seats of a kind brings NULL and not 0.
        KyExecSQL(
            leitura, QStringLiteral("CALL Proc_ConsHorariosConexoesViagens(:Conexao_Id, :Origem_Id, :Destino_Id)"),
            {{"Conexao_Id", Conexao_Id}, {"Origem_Id", idDe(Origem_Codigo)}, {"Destino_Id", idDe(Destino_Codigo)}});
        // The special seats of every leg's trip come with the legs.
        auto q = KyOpenQuery(leitura, QStringLiteral(R"(
        SELECT P.Horario_Id, P.Horario_Sentido, P.Conexao_Id, P.Conexao_Descricao, P.Conexao_ViagemEmiteDescto,
               P.Viagem_Id, P.Viagem_Tipo, P.Viagem_DataSaida, P.Viagem_HoraSaida, P.Viagem_DataHoraSaidaRef,
               P.Viagem_Tempo, P.Viagem_ReceitaTotal, P.Viagem_KmPercursoTotal, P.Viagem_ReceitaPorKm, P.Linha_Id,
               P.Linha_Codigo, P.Linha_Descricao, P.Empresa_Codigo, P.Empresa_Nome, P.TipoVeiculo_Id,
               P.TipoVeiculo_Categoria, P.Origem_Codigo, P.Origem_DataHoraSaida, P.Destino_Codigo,
               P.Destino_DataHoraSaida,
               (SELECT SUM(E.Quantidade) FROM ViagemPoltronaEspecial AS E
                 WHERE E.Viagem_Id = P.Viagem_Id AND E.Tipo = 'Jovem') AS Jovem,
               (SELECT SUM(E.Quantidade) FROM ViagemPoltronaEspecial AS E
                 WHERE E.Viagem_Id = P.Viagem_Id AND E.Tipo = 'Idoso') AS Idoso,
               (SELECT SUM(E.Quantidade) FROM ViagemPoltronaEspecial AS E
                 WHERE E.Viagem_Id = P.Viagem_Id AND E.Tipo = 'Deficiente') AS Deficiente
          FROM Proc_ConsHorariosConexoesViagens AS P
         ORDER BY P.Ordem)"));
        TTarifaAPagar tarifa(leitura);
        // The calculator is started once with the connection's two ends and then receives the legs
        // one by one in travel order.
        tarifa.IniciarConexao(Conexao_Id, Origem_Codigo, Destino_Codigo);
        int ordem = 0;
        for (; !q->Eof(); q->Next()) {
            const auto v = [&q](const char* c) -> const Field& { return q->FieldByName(QLatin1String(c)); };
            TTrechoConexao t;
            t.Viagem_Id = v("Viagem_Id").AsInteger();
            t.Linha_Codigo = v("Linha_Codigo").AsString();
            t.Sentido = v("Horario_Sentido").AsString();
            t.Categoria_Codigo = v("TipoVeiculo_Categoria").AsString();
            t.DataHoraSaida = v("Viagem_DataHoraSaidaRef").AsDateTime();
            t.DataViagem = v("Origem_DataHoraSaida").AsDateTime();
            t.Embarque = v("Origem_Codigo").AsString();
            t.Desembarque = v("Destino_Codigo").AsString();
            // True just for the leg whose trip the connection names: with the value 20 and legs on
            // trips 10 and 20, the first gets false and the second true.
            t.EmiteDescto = v("Conexao_ViagemEmiteDescto").AsInteger() == t.Viagem_Id;
            // The fare date is derived from the time at this leg's boarding section, not from the
            // trip's own departure, which goes into DataHoraSaida.
            const TTarifaTrechoConexao r =
                tarifa.CalcularTrechoConexao(t, TTarifaAPagar::DataOperacaoTrecho(t.DataViagem));
            // Tested before Append, so no row is started for such a leg. One leg without a fare
            // stops the whole load, since the connection's total fare would otherwise be
            // incomplete.
            if (!r.Encontrada)
                RaiseErrorFmt(SMsgSemTarifaCx,
                              {r.MsgErro, r.Trecho.Origem, r.Trecho.Destino, r.Trecho.Embarque, r.Trecho.Desembarque});

            cdsHorario->Append();
            const auto campo = [this](const char* c) -> Field& { return cdsHorario->FieldByName(QLatin1String(c)); };
            // Numbered here from 1 without gaps, whatever values the query sorted by. NovasDaOrdem
            // relies on this: the leg with Ordem 3 must be row 2 of the dataset.
            campo("Ordem").setAsInteger(++ordem);
            // Each pair is target field, then query column. DataHoraSaida and DataHoraInicial both
            // take the trip's reference departure: the hidden one feeds the sale check, the
            // visible one the grid and the seat map.
            for (auto [destino, origem] : std::initializer_list<std::pair<const char*, const char*>>{
                     {"Horario_Id", "Horario_Id"},
                     {"Viagem_Id", "Viagem_Id"},
                     {"Conexao_Id", "Conexao_Id"},
                     {"DataSaida", "Viagem_DataSaida"},
                     {"HoraSaida", "Viagem_HoraSaida"},
                     {"DataHoraSaida", "Viagem_DataHoraSaidaRef"},
                     {"DataHoraInicial", "Viagem_DataHoraSaidaRef"},
                     {"DataHoraViagem", "Origem_DataHoraSaida"},
                     {"Tipo", "Viagem_Tipo"},
                     {"Linha_Id", "Linha_Id"},
                     {"Linha_Codigo", "Linha_Codigo"},
                     {"Linha_Descricao", "Linha_Descricao"},
                     {"Descricao", "Conexao_Descricao"},
                     {"Sentido", "Horario_Sentido"},
                     {"Empresa_Codigo", "Empresa_Codigo"},
                     {"Empresa_Nome", "Empresa_Nome"},
                     {"Categoria_Codigo", "TipoVeiculo_Categoria"},
                     {"DataHoraChegada", "Destino_DataHoraSaida"},
                     {"TempoViagem", "Viagem_Tempo"},
                     {"TipoVeiculo_Id", "TipoVeiculo_Id"},
                     {"ReceitaTotal", "Viagem_ReceitaTotal"},
                     {"KmTotal", "Viagem_KmPercursoTotal"},
                     {"ReceitaKm", "Viagem_ReceitaPorKm"},
                     {"PoltronaEspecialJovem", "Jovem"},
                     {"PoltronaEspecialIdoso", "Idoso"},
                     {"PoltronaEspecialDeficiente", "Deficiente"}})
                campo(destino).setValue(v(origem).Value());
            // Origin and destination come from the stretch the calculator priced, while boarding
            // and landing come from the query row. The two pairs can differ, so they are stored
            // separately.
            campo("Origem_Codigo").setAsString(r.Trecho.Origem);
            campo("Destino_Codigo").setAsString(r.Trecho.Destino);
            campo("Embarque_Codigo").setAsString(t.Embarque);
            campo("Desembarque_Codigo").setAsString(t.Desembarque);
            campo("Tarifa").setAsCurrency(r.Tarifa);
            cdsHorario->Post();
            // Added after Post, so only stored legs count. Minutes are the sum of the trips'
            // times, with no wait between legs worked out: 90 and 135 give 225, shown as 03:45.
            FTotais.Tarifa += r.Tarifa;
            FTotais.Minutos += v("Viagem_Tempo").AsInteger();
            FTotais.Receita += v("Viagem_ReceitaTotal").AsCurrency();
            FTotais.Km += v("Viagem_KmPercursoTotal").AsCurrency();
        }
    }
    cdsHorario->First();
    lblReceitaTotalConexao->setText(FTotais.ReceitaTexto());
    lblKmTotalConexao->setText(FTotais.KmTexto());
    lblReceitaKmConexao->setText(FTotais.ReceitaKmTexto());
    lblTempoTotalConexao->setText(FTotais.TempoTexto());
    lblTarifaTotalConexao->setText(FTotais.TarifaTexto());
    // Called directly so that the panels, the menu and the seat map are refreshed even if First
    // moves nothing, as with an empty list.
    cdsHorarioAfterScroll();
}

void TFConsHorarioConexaoDlg::cdsHorarioAfterScroll()
{
    AtualizarMenu();
    // Captions are blanked before the empty test, so an empty list does not keep the figures of
    // the leg shown before. The menu is updated ahead of that test for the same reason.
    pnlPoltronasEspeciais->setCaption(QString());
    pnlGratuitaMarcada->setCaption(QString());
    for (TKyPanel* p : {pnlReceitaTotal, pnlKmTotal, pnlReceitaKm, pnlTarifa})
        p->setCaption(QString());
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    const auto campo = [this](const char* c) -> Field& { return cdsHorario->FieldByName(QLatin1String(c)); };
    pnlReceitaTotal->setCaption(FormatCurr(QStringLiteral("#,##0.00"), campo("ReceitaTotal").AsCurrency()));
    pnlKmTotal->setCaption(FormatCurr(QStringLiteral("#,##0.0"), campo("KmTotal").AsCurrency()));
    pnlReceitaKm->setCaption(FormatCurr(QStringLiteral("#,##0.00"), campo("ReceitaKm").AsCurrency()));
    pnlTarifa->setCaption(FormatCurr(QStringLiteral("#,##0.00"), campo("Tarifa").AsCurrency()));

    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    // These members are the input of CarregarVizoPoltrona and must all be set before it runs; a
    // forgotten one would keep the previous leg's value. The agency comes from the dialog, the
    // rest from the current row.
    f->Agencia_Codigo = Agencia_Codigo;
    f->Origem_Codigo = campo("Origem_Codigo").AsString();
    f->Destino_Codigo = campo("Destino_Codigo").AsString();
    f->Embarque_Codigo = campo("Embarque_Codigo").AsString();
    f->Desembarque_Codigo = campo("Desembarque_Codigo").AsString();
    f->Horario_Id = campo("Horario_Id").AsInteger();
    f->Viagem_Id = campo("Viagem_Id").AsInteger();
    f->Conexao_Id = campo("Conexao_Id").AsInteger();
    f->DataHoraSaida = campo("DataHoraInicial").AsDateTime();
    f->DataHoraViagem = campo("DataHoraViagem").AsDateTime();
    f->Linha_Codigo = campo("Linha_Codigo").AsString();
    f->Empresa_Codigo = campo("Empresa_Codigo").AsString();
    f->Sentido = campo("Sentido").AsString();
    f->Categoria_Codigo = campo("Categoria_Codigo").AsString();
    f->CarregarVizoPoltrona();
    // Done after the load, because both the panel's visibility and the frame's
    // PoltronaEspecialIdoso are read as the load left them. When the panel is hidden, the two
    // captions stay blank.
    if (f->pnlPrincipal && f->pnlPrincipal->isVisibleTo(this)) {
        QString especiais;
        const int idoso = campo("PoltronaEspecialIdoso").AsInteger();
        const int deficiente = campo("PoltronaEspecialDeficiente").AsInteger();
        if (idoso > 0)
            especiais += QStringLiteral("Idoso: ") + QString::number(idoso) + QLatin1Char(' ');
        if (deficiente > 0)
            especiais += QStringLiteral("Deficiente: ") + QString::number(deficiente);
        // With 2 and 1 seats the caption reads " Poltronas Idoso: 2 Deficiente: 1"; with neither
        // it stays empty, without the leading word.
        pnlPoltronasEspeciais->setCaption(especiais.isEmpty() ? QString() : QStringLiteral(" Poltronas ") + especiais);
        if (!f->PoltronaEspecialIdoso.isEmpty())
            pnlGratuitaMarcada->setCaption(QStringLiteral(" Idoso 100%: ") + f->PoltronaEspecialIdoso);
    }
}

int TFConsHorarioConexaoDlg::NovasDaOrdem(int Ordem) const
{
    // An order outside the list counts as no markings, so callers need no check of their own.
    if (Ordem < 1 || Ordem > cdsHorario->RecordCount())
        return 0;
    // Orders start at 1 and rows at 0, hence the subtraction. Reading by row keeps the cursor on
    // the leg the seller is working on. The count goes by trip id and covers only markings of type
    // "Nova".
    const int viagem = cdsHorario->ViewValue(Ordem - 1, cdsHorario->FieldByName(QStringLiteral("Viagem_Id"))).toInt();
    return FrameVizoPoltrona->QuantidadeMarcacao(viagem, QStringLiteral("Nova"));
}

void TFConsHorarioConexaoDlg::AntesMarcarPoltrona()
{
    if (!ModoVenda() || !cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    const int ordem = cdsHorario->FieldByName(QStringLiteral("Ordem")).AsInteger();
    // The first leg is always open. Leg 3 needs at least one new seat on leg 2, and so on, which
    // makes the seller go through the legs in order.
    if (ordem != 1 && NovasDaOrdem(ordem - 1) == 0)
        RaiseError(SMsgViagemAnteriorCx);
}

void TFConsHorarioConexaoDlg::MarcarPoltrona()
{
    const int ordem = cdsHorario->FieldByName(QStringLiteral("Ordem")).AsInteger();
    // Keeps a leg from passing the one before it. The comparison relies on the seat now being
    // marked not being counted yet: with 2 seats on the previous leg, counts of 0 and 1 pass and a
    // count of 2 is refused.
    if (ModoVenda() && ordem != 1 && NovasDaOrdem(ordem) >= NovasDaOrdem(ordem - 1))
        RaiseError(SMsgTodasMarcadasCx);
    if (ParametroSimCx("BloqueioVendaConexaoMultiEmpresa")) {
        // The leg being marked is the one compared: the list stays where the seller clicked.
        const QString empresa = cdsHorario->FieldByName(QStringLiteral("Empresa_Codigo")).AsString();
        // The first marking sets the company, and later ones must match it. The check applies
        // outside sale mode too, as long as the parameter is on.
        if (MarcacaoAnterior_Empresa.isEmpty())
            MarcacaoAnterior_Empresa = empresa;
        else if (empresa != MarcacaoAnterior_Empresa) {
            WarningMsg(SMsgMultiEmpresaCx);
            // The markings are undone before the abort. EAbort is the silent exception, so the
            // warning above is the only message the seller sees.
            FrameVizoPoltrona->DesmarcarPoltronas();
            throw EAbort();
        }
    }
    // Reached only when no check above has thrown, so the listener hears of accepted seats alone.
    if (OnMarcarPoltrona)
        OnMarcarPoltrona(this);
}

void TFConsHorarioConexaoDlg::VerificarHorario(bool VerificaRestricao, bool ConsultaTarifa)
{
    const auto campo = [this](const char* c) -> Field& { return cdsHorario->FieldByName(QLatin1String(c)); };
    // One stored moment supplies both the departure date and the departure time of the check, so
    // the two cannot disagree.
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    TKyHorarioVerifica v;
    // The reference date is the database server's current date, so a wrong clock on the
    // workstation does not affect the result. A refusal becomes an exception carrying the
    // checker's own message.
    if (!v.Executar({.Connection = &DM->Connection,
                     .Linha = campo("Linha_Codigo").AsString(),
                     .Sentido = campo("Sentido").AsString(),
                     .Origem = campo("Origem_Codigo").AsString(),
                     .Destino = campo("Destino_Codigo").AsString(),
                     .Embarque = campo("Embarque_Codigo").AsString(),
                     .Desembarque = campo("Desembarque_Codigo").AsString(),
                     .DataSaida = saida.datePart(),
                     .HoraSaida = saida.timePart(),
                     .DataRef = DM->ZMisc.AsDate(QStringLiteral("SELECT CURRENT_DATE")),
                     .Categoria = campo("Categoria_Codigo").AsString(),
                     .VerificaRestricao = VerificaRestricao,
                     .ConsultaTarifa = ConsultaTarifa}))
        RaiseError(v.MsgErro());
}

void TFConsHorarioConexaoDlg::Confirmar()
{
    // Nothing to confirm: the silent exception stops the confirmation without a message.
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        throw EAbort();
    if (ModoVenda()) {
        const int minimo = FrameVizoPoltrona->MinMarcacaoPoltrona;
        // The minimum is tested on the current leg only; the loop below then compares every other
        // leg with the first.
        if (NovasDaOrdem(cdsHorario->FieldByName(QStringLiteral("Ordem")).AsInteger()) < minimo)
            RaiseErrorFmt(SMsgMinimoCx, {minimo});
        const int primeira = NovasDaOrdem(1);
        const Field& descricao = cdsHorario->FieldByName(QStringLiteral("Descricao"));
        // With counts 2, 2 and 1 the loop stops at order 3 and names the description in row 2.
        // Only a shortfall is tested here, since MarcarPoltrona already refuses a seat beyond the
        // previous leg's count.
        for (int o = 2; o <= cdsHorario->RecordCount(); ++o)
            if (NovasDaOrdem(o) < primeira)
                RaiseErrorFmt(SMsgMesmaQuantidadeCx, {cdsHorario->ViewValue(o - 1, descricao).toString()});
    } else
        VerificarHorario(false, false);
    // Reached only when the checks of the chosen mode raised nothing.
    if (OnConfirmar)
        OnConfirmar(this);
}

void TFConsHorarioConexaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    // After a confirmation the markings must survive for the caller, so nothing is undone. A
    // refusal by the base class is respected without asking the seller anything.
    if (!CanClose || ModalResult() == mrOk)
        return;
    try {
        // An EAbort here means the seats are to be kept, so the dialog stays open with its
        // markings. Otherwise they are released below before it closes.
        FrameVizoPoltrona->ConfDesmarcarPoltronas();
    } catch (const EAbort&) {
        CanClose = false;
        return;
    }
    FrameVizoPoltrona->DesmarcarPoltronas();
}

void TFConsHorarioConexaoDlg::FormClose(TCloseAction& Action)
{
    TFBaseAssMap::FormClose(Action);
    // Replaces the base class's choice: a dialog run modally is hidden, so its caller can still
    // read the current leg and the totals after ShowModal returns.
    if (FModal)
        Action = caHide;
}

void TFConsHorarioConexaoDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAssMap::FormKeyDown(Key, Shift);
    const bool tab = Key == Qt::Key_Tab && Shift == Qt::NoModifier;
    // Qt normally reports Shift+Tab as Key_Backtab; the second form covers a plain Tab key that
    // arrives with the Shift modifier.
    const bool voltar = Key == Qt::Key_Backtab || (Key == Qt::Key_Tab && Shift == Qt::ShiftModifier);
    // The key is cleared only when the focus really moved. Otherwise it stays for the usual tab
    // handling.
    if ((tab || voltar) && tabularAnel(tab))
        Key = 0;
}

bool TFConsHorarioConexaoDlg::tabularAnel(bool Avancar)
{
    using K = WizardButtonKind;
    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    // The seat map has a grid per tab page, and only the one on the current page belongs in the
    // ring. Without a page control, or on any other page, the first grid is used.
    QWidget* deck = f->pgcVizo && f->pgcVizo->currentWidget() == f->tabVizo2 ? static_cast<QWidget*>(f->grdVizo2)
                                                                             : static_cast<QWidget*>(f->grdVizo1);
    const std::vector<QWidget*> anel = {grdHorario, deck, grdMarcacao, Assistente->button(K::Back),
                                        Assistente->button(K::Cancel)};
    QWidget* atual = focusWidget();
    // focusWidget also returns a child that merely had the focus last, so hasFocus confirms that
    // it has it now.
    if (!atual || !atual->hasFocus())
        return false;
    const int n = int(anel.size());
    for (int i = 0; i < n; ++i) {
        if (anel[i] != atual)
            continue;
        // Stepping back adds n - 1 instead of subtracting 1, which keeps the index from going
        // negative: with 5 entries, back from 0 gives 4 and forward from 4 gives 0.
        QWidget* proximo = anel[(i + (Avancar ? 1 : n - 1)) % n];
        // A neighbour that cannot take focus, such as a hidden markings grid, is not skipped; the
        // method gives up and leaves the key to the normal tab order.
        if (!PodeReceberFocoCx(proximo, this))
            return false;
        proximo->setFocus(Avancar ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void TFConsHorarioConexaoDlg::grdMarcacaoGetColor(QColor& Fundo, QColor& Fonte)
{
    const int r = grdMarcacao->DrawnRow();
    TKyClientDataSet* m = FrameVizoPoltrona->cdsMarcacao;
    if (r < 0 || !m)
        return;
    const auto valor = [&](const char* c) { return m->ViewValue(r, m->FieldByName(QLatin1String(c))).toString(); };
    const QString tipo = valor("TipoMarcacao");
    // Rows of this type keep the grid's own colours.
    if (tipo == QStringLiteral("Passagem"))
        return;
    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    // The default for types not named below.
    TKyEdit* legenda = f->edtLegendaVendida;
    if (tipo == QStringLiteral("Nova"))
        legenda = f->edtLegendaMarcada;
    else if (tipo == QStringLiteral("Reserva")) {
        // A single difference in agency, boarding or landing from the dialog's own codes, or the
        // series 99999, puts the reservation under the unavailable legend. Only a row that matches
        // on all three and has another series gets the available one.
        const bool outra = valor("Agencia_Codigo") != Agencia_Codigo || valor("Embarque_Codigo") != Embarque_Codigo
                           || valor("Desembarque_Codigo") != Desembarque_Codigo
                           || valor("Serie").compare(QStringLiteral("99999"), Qt::CaseInsensitive) == 0;
        legenda = outra ? f->edtLegendaResNaoDisp : f->edtLegendaResDisp;
    }
    // Colours are taken from the legend boxes themselves, so the grid rows and the legend cannot
    // drift apart. The text colour comes from the disabled palette group, to go with the disabled
    // background.
    Fundo = legenda->DisabledColor();
    Fonte = legenda->Editor()->palette().color(QPalette::Disabled, QPalette::Text);
}

int TFConsHorarioConexaoDlg::QuantidadePoltronaLivre() const
{
    return FrameVizoPoltrona->QuantidadePoltronaLivre();
}

int TFConsHorarioConexaoDlg::QuantidadePoltronaMarcada(const QString& Tipo) const
{
    // The trip id is read from the current row, so an empty or closed list has to be answered
    // before that.
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return 0;
    return FrameVizoPoltrona->QuantidadeMarcacao(cdsHorario->FieldByName(QStringLiteral("Viagem_Id")).AsInteger(),
                                                 Tipo);
}

Variant TFConsHorarioConexaoDlg::PegaDado(const QString& Dado) const
{
    // The result follows the cursor of cdsHorario, and Dado must be one of the field names created
    // in Preparar, such as "Tarifa".
    return cdsHorario->FieldByName(Dado).Value();
}
