/*
 * Builds a two-step wizard: the first page takes a line, a period and three options, and the
 * second shows the matching schedules with the trips of the selected one. Both grids read
 * in-memory datasets, cdsHorario as master and cdsViagem as detail, linked by Horario_Id. Entering
 * the second page validates the parameters and runs CarregarProgramacao, which fills both datasets
 * from one query; later refreshes and confirmations touch the trips of the current schedule only.
 * FCarregando is raised around the code's own edits and loads, so that the dataset events neither
 * toggle marks nor recompute the buttons meanwhile.
 */
#include "uConsProgViagem.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "ProgViagem.h"
#include "uCadHorario.h"
#include "uConsHorarioAlvos.h"
#include "uLayoutPagina.h"
#include "uServicosViagem.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace consProgViagem {

// The %s takes the field's caption, passed by ValidarParametros.
const QString SMsgParametroEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SNenhumDisponivel = QStringLiteral("Nenhum registro disponível para esta operação.");
// Written by navViagemConfirmarClick and compared by the trip grid's colour handler, so both must
// use this constant. Its ten characters fill the size declared for Viagem_Situacao exactly; a
// longer text would need a larger field.
const QString SNaoExiste = QStringLiteral("Não existe");
// The key under which the trip registry is looked up. Binding the button, testing for registration
// and opening the screen must all use the same one.
const QString SCadViagem = QStringLiteral("TFCadViagem");

// Default end of the period. QDate::addMonths falls back to the last day of a shorter month, so 31
// January gives 28 or 29 February and not a date in March.
TDateTime UmMesDepois()
{
    const QDate d = QDate::currentDate().addMonths(1);
    return TDateTime::fromDate(d.year(), d.month(), d.day());
}

} // namespace consProgViagem

TFConsProgViagem::TFConsProgViagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsProgViagem"));
    setWindowTitle(QStringLiteral("Programação de viagens"));
    resize(720, 560);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em Avançar para consultar as viagens."));

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
            .Codigo = {.MaxLength = 5, .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }}}),
        {{.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Default = TDateTime::today(),
          .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
          .Default = consProgViagem::UmMesDepois(), .Into = &edtDataFinal},
         {.Kind = ckGroup, .Name = "grpOpcoes", .Caption = "  Opções  ", .Rows = {
             {.Kind = ckCheckBox, .Name = "chkIncluirParalisado", .Caption = "Incluir horários paralisados",
              .Into = &chkIncluirParalisado},
             {.Kind = ckCheckBox, .Name = "chkIncluirBloqueado", .Caption = "Incluir horários bloqueados",
              .Into = &chkIncluirBloqueado},
             {.Kind = ckCheckBox, .Name = "chkIncluirCancelado", .Caption = "Incluir horários cancelados",
              .Into = &chkIncluirCancelado},
         }}},
    }));
    // clang-format on
    setActiveControl(edtLinha_Codigo->Editor());

    // The datasets and their sources come before the grids and handlers that refer to them. They
    // get their fields only in Preparar, which is why other methods test Active() first.
    cdsHorario = new TKyClientDataSet(this);
    cdsHorario->setObjectName(QStringLiteral("cdsHorario"));
    dtsHorario = new TKyDataSource(cdsHorario, this);
    dtsHorario->setObjectName(QStringLiteral("dtsHorario"));
    dtsHorario->setAutoEdit(false);
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setObjectName(QStringLiteral("dtsViagem"));

    pagProgramacao = new WizardPage(Assistente);
    pagProgramacao->setObjectName(QStringLiteral("pagProgramacao"));
    pagProgramacao->setTitle(QStringLiteral("Programação"));
    pagProgramacao->setSubtitle(QStringLiteral("Selecione um horário para ver a programação de viagens."));
    auto* programa = new QVBoxLayout(pagProgramacao);
    programa->setContentsMargins(8, 8, 8, 8);
    // Adds a title row to the page and returns its layout. The stretch follows the label, so
    // buttons added afterwards line up at the right edge.
    const auto botoes = [this](QVBoxLayout* dono, const char* titulo) {
        auto* barra = new QHBoxLayout;
        barra->addWidget(new QLabel(QString::fromUtf8(titulo), pagProgramacao));
        barra->addStretch(1);
        dono->addLayout(barra);
        return barra;
    };
    // Texts go through fromUtf8 because they carry accents; the object name goes through
    // QLatin1String and should stay plain ASCII.
    const auto botao = [this](QHBoxLayout* barra, const char* nome, const char* texto, const char* dica,
                              std::function<void()> acao) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pagProgramacao);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(QString::fromUtf8(dica));
        barra->addWidget(b);
        KyConnect(b, &QPushButton::clicked, this, std::move(acao));
        return b;
    };
    QHBoxLayout* barraHorario = botoes(programa, "Horários");
    // Reloads without calling ValidarParametros: the parameter fields are on the first page, and
    // coming back from there validates them again.
    navHorarioAtualizar = botao(barraHorario, "navHorarioAtualizar", "Atualizar", "Atualizar horários",
                                [this] { CarregarProgramacao(); });
    navHorarioDetalhes = botao(barraHorario, "navHorarioDetalhes", "Detalhes", "Detalhes do horário",
                               [this] { navHorarioDetalhesClick(); });
    navHorarioGerar = botao(barraHorario, "navHorarioGerar", "Gerar viagens", "Gerar registros de viagens",
                            [this] { navHorarioGerarClick(); });
    grdHorario = new TKyDBGrid(pagProgramacao);
    grdHorario->setObjectName(QStringLiteral("grdHorario"));
    grdHorario->setReadOnly(true);
    grdHorario->setDataSource(dtsHorario);
    // Painting visits rows other than the current one, so the value is fetched by the drawn row's
    // index through ViewValue; reading the field directly would give the current record's value
    // for each row. The row turns red when TemPendencia is set.
    grdHorario->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && cdsHorario->ViewValue(g.DrawnRow(), cdsHorario->FieldByName(QStringLiteral("TemPendencia"))).toBool())
            fonte = QColor(Qt::red);
    };
    programa->addWidget(grdHorario, 1);
    QHBoxLayout* barraViagem = botoes(programa, "Viagens");
    navViagemAtualizar =
        botao(barraViagem, "navViagemAtualizar", "Atualizar", "Atualizar viagens", [this] { CarregarViagens(); });
    navViagemDetalhes =
        botao(barraViagem, "navViagemDetalhes", "Detalhes", "Detalhes da viagem", [this] { navViagemDetalhesClick(); });
    navViagemTodas = botao(barraViagem, "navViagemTodas", "Todas", "Marcar todas", [this] { MarcarViagens(true); });
    navViagemNenhuma =
        botao(barraViagem, "navViagemNenhuma", "Nenhuma", "Desmarcar todas", [this] { MarcarViagens(false); });
    navViagemConfirmar = botao(barraViagem, "navViagemConfirmar", "Confirmar", "Confirmar as viagens marcadas",
                               [this] { navViagemConfirmarClick(); });
    grdViagem = new TKyDBGrid(pagProgramacao);
    grdViagem->setObjectName(QStringLiteral("grdViagem"));
    grdViagem->setDataSource(dtsViagem);
    // Marcada is the one trip field created without coSomenteLeitura, so it is the only column the
    // user can change.
    grdViagem->setBooleanFields({QStringLiteral("Marcada")});
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor&, QColor& fonte) {
        if (g.DrawnRow() < 0)
            return;
        // Reads a field of the row being drawn, not of the current record. The negative index must
        // be ruled out before this is called.
        const auto valor = [this, &g](const char* campo) {
            return cdsViagem->ViewValue(g.DrawnRow(), cdsViagem->FieldByName(QLatin1String(campo)));
        };
        // Only the situation cell is coloured, not the whole row. The first three texts are
        // compared without regard to case, while SNaoExiste is matched exactly, as this form
        // writes it itself. Other situations keep the default colour.
        if (f.FieldName() == QLatin1String("Viagem_Situacao")) {
            const QString s = valor("Viagem_Situacao").toString();
            if (s.compare(QStringLiteral("Bloqueada"), Qt::CaseInsensitive) == 0)
                fonte = QColor(Qt::magenta);
            else if (s.compare(QStringLiteral("Cancelada"), Qt::CaseInsensitive) == 0)
                fonte = QColor(Qt::red);
            else if (s.compare(QStringLiteral("Concluída"), Qt::CaseInsensitive) == 0)
                fonte = QColor(Qt::blue);
            else if (s == consProgViagem::SNaoExiste)
                fonte = QColor(Qt::gray);
        } else if (f.FieldName() == QLatin1String("Viagem_Confirmada")) {
            if (!valor("Viagem_Confirmada").toBool())
                fonte = QColor(Qt::red);
        }
    };
    programa->addWidget(grdViagem, 1);
    // A double click opens the row's registry when its "Detalhes" is offered.
    KyConnect(grdHorario, &TKyDBGrid::doubleClicked, this, [this] {
        if (navHorarioDetalhes->isVisible() && navHorarioDetalhes->isEnabled())
            navHorarioDetalhesClick();
    });
    KyConnect(grdViagem, &TKyDBGrid::doubleClicked, this, [this] {
        if (navViagemDetalhes->isVisible() && navViagemDetalhes->isEnabled())
            navViagemDetalhesClick();
    });

    // A click in the check box toggles the mark and posts it at once.
    cdsViagem->AfterEdit = [this](DataSet&) {
        // MarcarViagens and navViagemConfirmarClick call Edit() themselves. Without this test
        // their Edit() would flip the mark and post the row before they had set their own values.
        if (FCarregando)
            return;
        Field& m = cdsViagem->FieldByName("Marcada");
        m.setAsBoolean(!m.AsBoolean());
        cdsViagem->Post();
    };
    // Moving through either dataset can change which actions apply. Loops that raise FCarregando
    // do not pay for this, since AtualizarBotoes returns at once.
    cdsHorario->AfterScroll = [this](DataSet&) { AtualizarBotoes(); };
    cdsViagem->AfterScroll = [this](DataSet&) { AtualizarBotoes(); };
    // These three actions belong to screens registered elsewhere, so their buttons are bound to
    // the service. AtualizarBotoes also checks the registration before enabling them.
    VincularServico<TAbrirGerarViagem>(navHorarioGerar);
    VincularServico<TExibirCadastroFiltrado>(navViagemDetalhes, consProgViagem::SCadViagem);
    VincularServico<TConfirmarViagens>(navViagemConfirmar);
}

void TFConsProgViagem::FormShow()
{
    TFBaseAssMap::FormShow();
    // Creates the fields when the form is shown without them; once they exist, showing the form
    // again keeps the loaded rows.
    if (!cdsHorario->Active())
        Preparar();
    AtualizarBotoes();
}

// Has two roles: the first call creates the fields of both datasets and links them, and later
// calls only empty them. The structure must not be created twice, hence the early return.
void TFConsProgViagem::Preparar()
{
    TFBaseAssMap::Preparar();
    FCarregando = true;
    // Lowers the flag on both exits, the early return included, and also when creating the fields
    // raises an error.
    auto fim = qScopeGuard([this] { FCarregando = false; });
    if (cdsHorario->Active()) {
        cdsViagem->EmptyDataSet();
        cdsHorario->EmptyDataSet();
        return;
    }
    // Horario_Id, Horario_Sentido and TemPendencia are hidden but needed: the first links the
    // trips, the second is passed on when generating trips, and the last drives the red colour.
    cdsHorario->Criar({
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 60, "Descrição", 40},
        {"Horario_Id", ftInteger, 0, "Horário", 0, coOculto},
        {"Horario_HoraSaida", ftTime, 0, "Hora saída", 6},
        {"Horario_Sentido", ftString, 5, "Sentido", 0, coOculto},
        {"TemPendencia", ftBoolean, 0, "Pendência", 0, coOculto},
    });
    cdsHorario->FieldByName("Horario_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    // The read-only fields are what makes the loading code use ForceValue where Marcada takes a
    // plain setAsBoolean.
    cdsViagem->Criar({
        {"Marcada", ftBoolean, 0, " ", 3},
        {"Horario_Id", ftInteger, 0, "Horário", 0, coOculto | coSomenteLeitura},
        {"Viagem_Id", ftInteger, 0, "Viagem", 0, coOculto | coSomenteLeitura},
        {"Viagem_DataSaida", ftDate, 0, "Data saída", 10, coSomenteLeitura},
        {"Viagem_Situacao", ftString, 10, "Situação", 10, coSomenteLeitura},
        {"Viagem_Confirmada", ftBoolean, 0, "Confirmada?", 3, coSomenteLeitura},
    });
    // Null is kept apart from false: a row with no trip shows an empty cell, and "Não" is left for
    // a trip that exists and is unconfirmed.
    cdsViagem->FieldByName("Viagem_Confirmada").OnGetText = [](Field& f, QString& Text, bool) {
        Text = f.IsNull() ? QString() : f.AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    // The index must begin with the field that links to the master; the date after it puts the
    // trips of one schedule in order of departure.
    cdsViagem->setIndexFieldNames(QStringLiteral("Horario_Id;Viagem_DataSaida"));
    cdsViagem->setMasterSource(dtsHorario);
    cdsViagem->setMasterFields(QStringLiteral("Horario_Id"));
}

// Fills the description from the code. An empty description beside a filled code is how
// ValidarParametros later recognises an unknown line, so a blank code must clear it too.
void TFConsProgViagem::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text().trimmed();
    edtLinha_Descricao->setText(cod.isEmpty() ? QString() : DM->Linha_Descricao(cod));
}

// Stops at the first problem by raising an error tied to the control concerned. A blank line code
// is accepted; both dates are required.
void TFConsProgViagem::ValidarParametros()
{
    // Run first because the check on the line reads the description that edtLinha_CodigoValidate
    // fills. The cast gives the braced list a single element type.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), edtDataInicial, edtDataFinal})
        e->Validate();
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (!linha.isEmpty() && edtLinha_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {Variant(linha)});
    if (edtDataInicial->IsNull())
        RaiseControlErrorFmt(edtDataInicial->Editor(), consProgViagem::SMsgParametroEmBranco,
                             {QStringLiteral("Data inicial")});
    if (edtDataFinal->IsNull())
        RaiseControlErrorFmt(edtDataFinal->Editor(), consProgViagem::SMsgParametroEmBranco,
                             {QStringLiteral("Data final")});
    // Compared only after both null checks. Equal dates pass as a one-day period: 10 May to 10 May
    // is accepted, 10 May to 9 May is refused.
    if (edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// Reads the controls afresh at each call, so every load uses their present contents. Both dates
// must already have passed ValidarParametros.
TParametrosProgViagem TFConsProgViagem::Parametros() const
{
    TParametrosProgViagem p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.DataInicial = edtDataInicial->AsDate();
    p.DataFinal = edtDataFinal->AsDate();
    p.IncluirParalisado = chkIncluirParalisado->isChecked();
    p.IncluirBloqueado = chkIncluirBloqueado->isChecked();
    p.IncluirCancelado = chkIncluirCancelado->isChecked();
    return p;
}

// Appends one trip row for each row of Q, then updates TemPendencia for the schedules found in it.
// It does not clear anything: the caller must have removed the old rows, or they would appear
// twice, and must have raised FCarregando.
void TFConsProgViagem::AcrescentarViagens(TKyZReadOnlyQuery& Q)
{
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Carregando dados de viagens..."));
    progresso.setShowCancel(true);
    progresso.setMax(Q.RecordCount());
    progresso.Show();
    // Maps each schedule id to whether at least one of its trips is pending.
    QHash<int, bool> pendentes;
    // The fields are looked up by name once, before the loop, instead of once for each row.
    const Field &qHorario = Q.FieldByName("Horario_Id"), &qViagem = Q.FieldByName("Viagem_Id"),
                &qConfirmada = Q.FieldByName("Viagem_Confirmada"), &qSituacao = Q.FieldByName("Viagem_Situacao"),
                &qData = Q.FieldByName("Viagem_DataSaida");
    Field &marcada = cdsViagem->FieldByName("Marcada"), &horarioId = cdsViagem->FieldByName("Horario_Id"),
          &data = cdsViagem->FieldByName("Viagem_DataSaida"), &sit = cdsViagem->FieldByName("Viagem_Situacao"),
          &viagem = cdsViagem->FieldByName("Viagem_Id"), &conf = cdsViagem->FieldByName("Viagem_Confirmada");
    for (Q.First(); !Q.Eof(); Q.Next()) {
        const int horario = qHorario.AsInteger();
        const bool temViagem = !qViagem.IsNull();
        const bool confirmada = qConfirmada.AsInteger() != 0;
        const QString situacao = qSituacao.AsString();
        cdsViagem->Append();
        marcada.setAsBoolean(false);
        cdsViagem->ForceValue(horarioId, Variant(horario));
        cdsViagem->ForceValue(data, qData.Value());
        cdsViagem->ForceValue(sit, Variant(situacao));
        // A row may carry a schedule and date but no trip. Its id and confirmation then stay null,
        // which leaves the cell blank and keeps the row out of navViagemConfirmarClick.
        if (temViagem) {
            cdsViagem->ForceValue(viagem, qViagem.Value());
            cdsViagem->ForceValue(conf, Variant(confirmada));
        }
        cdsViagem->Post();
        // Accumulates with OR, starting from false for a schedule not seen yet: trips giving
        // false, true, false leave true, so a later settled trip cannot erase an earlier pending
        // one.
        pendentes[horario] = pendentes.value(horario) || progviagem::Pendente(situacao, confirmada);
        progresso.StepIt(true);
    }
    // Every schedule's colour from the rows just read, not only the current one's.
    DisabledControls quieto(*cdsHorario, DisabledControls::RestoreCursor);
    for (cdsHorario->First(); !cdsHorario->Eof(); cdsHorario->Next()) {
        const auto p = pendentes.constFind(cdsHorario->FieldByName("Horario_Id").AsInteger());
        // When CarregarViagens reads a single schedule, the others have no entry here and must
        // keep the value they already have.
        if (p == pendentes.constEnd())
            continue;
        cdsHorario->Edit();
        cdsHorario->FieldByName("TemPendencia").setAsBoolean(*p);
        cdsHorario->Post();
    }
}

// Reloads everything for the current parameters in two passes over the same result: the first
// creates one schedule for each group of rows, the second adds the trips through
// AcrescentarViagens.
void TFConsProgViagem::CarregarProgramacao()
{
    if (!cdsHorario->Active())
        Preparar();
    const TParametrosProgViagem p = Parametros();
    FCarregando = true;
    // Runs on every exit, errors included. The master link and the first row are restored before
    // the controls are enabled, so the grids repaint on linked data, and FCarregando drops before
    // AtualizarBotoes, which would otherwise return without doing anything.
    auto fim = qScopeGuard([this] {
        cdsViagem->setMasterSource(dtsHorario);
        cdsHorario->First();
        cdsHorario->EnableControls();
        cdsViagem->EnableControls();
        FCarregando = false;
        AtualizarBotoes();
    });
    cdsHorario->DisableControls();
    cdsViagem->DisableControls();
    // Loaded apart from its master, so that each row keeps the schedule it was read for.
    cdsViagem->setMasterSource(nullptr);
    cdsViagem->EmptyDataSet();
    cdsHorario->EmptyDataSet();
    try {
        // One read: the schedules are those of the rows, which come grouped by schedule.
        auto viagens = progviagem::AbrirViagens(DM->Connection, p);
        {
            // The inner block ends the first progress dialog before AcrescentarViagens opens its
            // own.
            TKyProgressDlg progresso;
            progresso.setCaption(QStringLiteral("Carregando dados de horários..."));
            progresso.setShowCancel(true);
            progresso.setMax(viagens->RecordCount());
            progresso.Show();
            const Field& horario = viagens->FieldByName("Horario_Id");
            // Zero stands for "no schedule yet", so the first row counts as a change as long as
            // its id is not zero.
            int anterior = 0;
            for (viagens->First(); !viagens->Eof(); viagens->Next()) {
                // Depends on the rows being grouped: ids 7, 7, 9 append schedules 7 and 9, while
                // 7, 9, 7 would append 7 twice.
                if (horario.AsInteger() != anterior) {
                    anterior = horario.AsInteger();
                    cdsHorario->Append();
                    for (const char* campo :
                         {"Linha_Codigo", "Linha_Descricao", "Horario_Id", "Horario_HoraSaida", "Horario_Sentido"})
                        cdsHorario->ForceValue(QLatin1String(campo),
                                               viagens->FieldByName(QLatin1String(campo)).Value());
                    // Starts as not pending; AcrescentarViagens sets the real value once the trips
                    // have been read.
                    cdsHorario->FieldByName("TemPendencia").setAsBoolean(false);
                    cdsHorario->Post();
                }
                progresso.StepIt(true);
            }
        }
        if (!cdsHorario->IsEmpty())
            AcrescentarViagens(*viagens);
    } catch (const EAbort&) {
        // A cancel keeps what was loaded so far.
    }
}

// Rereads the trips of the current schedule only, leaving the schedule list and the trips of the
// other schedules as they are. With no schedule loaded it does nothing.
void TFConsProgViagem::CarregarViagens()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    const int horario = cdsHorario->FieldByName("Horario_Id").AsInteger();
    FCarregando = true;
    auto fim = qScopeGuard([this] {
        FCarregando = false;
        cdsViagem->First();
        AtualizarBotoes();
    });
    DisabledControls quieto(*cdsViagem);
    // The master link limits what this loop sees to the current schedule, so deleting until the
    // view is empty spares the rows held for the others.
    while (!cdsViagem->IsEmpty())
        cdsViagem->Delete();
    try {
        AcrescentarViagens(*progviagem::AbrirViagens(DM->Connection, Parametros(), horario));
    } catch (const EAbort&) {
    }
    // Computed again from the rows in memory because AcrescentarViagens may not have set it: a
    // cancelled read leaves before its colour pass, and a read without rows has no entry for the
    // schedule.
    AtualizarPendencia();
}

// Recomputes the pending mark of the current schedule from its trips in cdsViagem, without
// querying the database. A schedule with no trip rows ends up not pending.
void TFConsProgViagem::AtualizarPendencia()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    bool pendente = false;
    {
        DisabledControls quieto(*cdsViagem, DisabledControls::RestoreCursor);
        // Stops at the first pending trip, as one is enough. RestoreCursor puts the user back on
        // the row they were on.
        for (cdsViagem->First(); !cdsViagem->Eof() && !pendente; cdsViagem->Next())
            pendente = progviagem::Pendente(cdsViagem->FieldByName("Viagem_Situacao").AsString(),
                                            cdsViagem->FieldByName("Viagem_Confirmada").AsBoolean());
    }
    // Restores the earlier value instead of clearing it: CarregarViagens calls this with the flag
    // still raised, navViagemConfirmarClick with it already lowered.
    const bool carregando = FCarregando;
    FCarregando = true;
    auto fim = qScopeGuard([this, carregando] { FCarregando = carregando; });
    cdsHorario->Edit();
    cdsHorario->FieldByName("TemPendencia").setAsBoolean(pendente);
    cdsHorario->Post();
}

// Sets or clears the mark on the trips of the current schedule, the ones visible through the
// master link. Rows without a trip are marked too; the confirmation passes over them.
void TFConsProgViagem::MarcarViagens(bool Marcar)
{
    if (!cdsViagem->Active())
        return;
    FCarregando = true;
    auto fim = qScopeGuard([this] { FCarregando = false; });
    DisabledControls quieto(*cdsViagem, DisabledControls::RestoreCursor);
    for (cdsViagem->First(); !cdsViagem->Eof(); cdsViagem->Next()) {
        cdsViagem->Edit();
        cdsViagem->FieldByName("Marcada").setAsBoolean(Marcar);
        cdsViagem->Post();
    }
}

// Confirms the marked trips of the current schedule through the registered service, then refreshes
// the situation and confirmation shown in the grid without reloading the rows.
void TFConsProgViagem::navViagemConfirmarClick()
{
    QList<int> ids;
    {
        DisabledControls quieto(*cdsViagem, DisabledControls::RestoreCursor);
        // A mark alone is not enough: the row needs a trip id and must not be confirmed yet. Marks
        // are not cleared afterwards, so this test also keeps trips just confirmed out of a second
        // click.
        for (cdsViagem->First(); !cdsViagem->Eof(); cdsViagem->Next())
            if (cdsViagem->FieldByName("Marcada").AsBoolean() && !cdsViagem->FieldByName("Viagem_Id").IsNull()
                && !cdsViagem->FieldByName("Viagem_Confirmada").AsBoolean())
                ids << cdsViagem->FieldByName("Viagem_Id").AsInteger();
    }
    // Raised before the service is called, so it does not receive an empty list. This covers both
    // no marks at all and marks only on rows that do not qualify.
    if (ids.isEmpty())
        RaiseError(consProgViagem::SNenhumDisponivel);
    TServico<TConfirmarViagens>::Obter().Confirmar(ids, false, true);

    // The rows of the schedule read again in one statement, then matched by trip.
    QList<int> todas;
    {
        DisabledControls quieto(*cdsViagem, DisabledControls::RestoreCursor);
        // Collects every trip of the schedule, not only those sent for confirmation, so the
        // refresh also picks up changes to the unmarked ones.
        for (cdsViagem->First(); !cdsViagem->Eof(); cdsViagem->Next())
            if (!cdsViagem->FieldByName("Viagem_Id").IsNull())
                todas << cdsViagem->FieldByName("Viagem_Id").AsInteger();
    }
    auto q = progviagem::AbrirViagensPorId(DM->Connection, todas);
    // Maps a trip id to its record number in q, so each grid row can jump straight to its result
    // instead of searching the query again.
    QHash<int, int> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.insert(q->FieldAt(0).AsInteger(), q->RecNo());
    FCarregando = true;
    // Declared before the DisabledControls below, so it runs after that one has put the cursor
    // back. The pending mark is then recomputed from the refreshed rows, including after a cancel.
    auto fim = qScopeGuard([this] {
        FCarregando = false;
        AtualizarPendencia();
        AtualizarBotoes();
    });
    DisabledControls quieto(*cdsViagem, DisabledControls::RestoreCursor);
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Atualizando dados de viagens..."));
    progresso.setShowCancel(true);
    progresso.setMax(cdsViagem->RecordCount());
    progresso.Show();
    try {
        for (cdsViagem->First(); !cdsViagem->Eof(); cdsViagem->Next()) {
            // Stepping before Edit() means that a cancel raised here cannot leave a row open for
            // editing.
            progresso.StepIt(true);
            if (cdsViagem->FieldByName("Viagem_Id").IsNull())
                continue;
            const auto achada = linhas.constFind(cdsViagem->FieldByName("Viagem_Id").AsInteger());
            cdsViagem->Edit();
            // The trip was in the grid but the new read did not return it. The row stays, with a
            // blank confirmation and the situation that the grid paints grey.
            if (achada == linhas.constEnd()) {
                cdsViagem->ForceValue(QStringLiteral("Viagem_Confirmada"), Variant::null());
                cdsViagem->ForceValue(QStringLiteral("Viagem_Situacao"), Variant(consProgViagem::SNaoExiste));
            } else {
                q->setRecNo(*achada);
                // Columns are taken by position, so this depends on the column order of
                // AbrirViagensPorId: trip id, confirmation, situation.
                cdsViagem->ForceValue(QStringLiteral("Viagem_Confirmada"), Variant(q->FieldAt(1).AsInteger() != 0));
                cdsViagem->ForceValue(QStringLiteral("Viagem_Situacao"), q->FieldAt(2).Value());
            }
            cdsViagem->Post();
        }
    } catch (const EAbort&) {
    }
}

void TFConsProgViagem::navHorarioDetalhesClick()
{
    TFBaseAssDB::ClassExibir<TFCadHorario>(QStringLiteral("Horario.Id = ")
                                           + QString::number(cdsHorario->FieldByName("Horario_Id").AsInteger()));
}

// Opens trip generation already filled with the line, time and direction of the current schedule
// and the period as typed on the first page. The time uses Qt's format, in which minutes are "mm",
// unlike the "hh:nn" of the field's display format.
void TFConsProgViagem::navHorarioGerarClick()
{
    TServico<TAbrirGerarViagem>::Obter().Abrir(
        cdsHorario->FieldByName("Linha_Codigo").AsString(),
        cdsHorario->FieldByName("Horario_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")),
        cdsHorario->FieldByName("Horario_Sentido").AsString(), edtDataInicial->Text(), edtDataFinal->Text());
}

// Needs a current row with a trip id. AtualizarBotoes disables the button on rows without one, and
// the double click checks that same state.
void TFConsProgViagem::navViagemDetalhesClick()
{
    TServico<TExibirCadastroFiltrado>::Obter(consProgViagem::SCadViagem)
        .Exibir(QStringLiteral("Viagem.Id = ") + QString::number(cdsViagem->FieldByName("Viagem_Id").AsInteger()));
}

// Derives the enabled state from the current rows and the registered services. It must be called
// again after FCarregando is lowered, since calls made during a load are ignored.
void TFConsProgViagem::AtualizarBotoes()
{
    if (FCarregando)
        return;
    const bool horario = cdsHorario->Active() && !cdsHorario->IsEmpty();
    // Includes the schedule condition, so no trip action is offered without a schedule.
    const bool viagem = horario && cdsViagem->Active() && !cdsViagem->IsEmpty();
    navHorarioDetalhes->setEnabled(horario);
    navHorarioGerar->setEnabled(horario && TServico<TAbrirGerarViagem>::Registrado());
    navViagemAtualizar->setEnabled(horario);
    navViagemDetalhes->setEnabled(viagem && !cdsViagem->FieldByName("Viagem_Id").IsNull()
                                  && TServico<TExibirCadastroFiltrado>::Registrado(consProgViagem::SCadViagem));
    // Needs only a trip row, not a mark; navViagemConfirmarClick checks the marks when it is
    // pressed.
    navViagemConfirmar->setEnabled(viagem && TServico<TConfirmarViagens>::Registrado());
}

void TFConsProgViagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Tested after the base call, which receives ToPage by reference and may change it. The load
    // runs only on arrival from another page, and an error in ValidarParametros prevents it.
    if (ToPage == pagProgramacao && Assistente->activePage() != pagProgramacao) {
        ValidarParametros();
        CarregarProgramacao();
    }
}

TFConsProgViagem* ExibirConsProgViagem()
{
    return ShowForm<TFConsProgViagem>(nullptr);
}
