/*
 * Checks, day by day over a period, whether a schedule runs, and lists the result in a two-page
 * wizard. The first page holds the parameters, typed, picked through a search or filled by
 * CarregarHorario. Entering the second page calls VerificarFrequencia, which validates them, asks
 * TVerificaFrequencia about each date and writes the answers to the in-memory cdsFrequencia. Two
 * hidden flags in that dataset drive the row colours. Preparar has to create its fields before
 * rows are added, so both FormShow and VerificarFrequencia see to that.
 */
#include "uVerificarFrequenciaDlg.h"

#include "DataModule.h"
#include "DateTime.h"
#include "FiltroItinerario.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "VerificaFrequencia.h"
#include "uBusca.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPalette>

namespace {

const QString SMsgParametroEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");

} // namespace

TFVerificarFrequenciaDlg::TFVerificarFrequenciaDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FVerificarFrequenciaDlg"));
    setWindowTitle(QStringLiteral("Verificação de frequência do horário"));
    resize(640, 480);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(
        QStringLiteral("Informe os parâmetros para a verificação da frequência e clique em Avançar."));

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); }, .StrZero = 5,
                          .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }, .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Kind = ckComboEdit, .Name = "edtHorario_HoraSaida", .Caption = "Horário", .Width = 6,
          .OnButtonClick = [this](QObject*) { edtHorario_HoraSaidaButtonClick(); }, .Into = &edtHorario_HoraSaida},
         {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 10, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxHorario_Sentido},
         {.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Default = TDateTime::today(),
          .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true, .Default = TDateTime::today(),
          .Into = &edtDataFinal}},
    }));
    // clang-format on
    setActiveControl(edtLinha_Codigo->Editor());

    cdsFrequencia = new TKyClientDataSet(this);
    cdsFrequencia->setObjectName(QStringLiteral("cdsFrequencia"));
    dtsFrequencia = new TKyDataSource(cdsFrequencia, this);
    dtsFrequencia->setObjectName(QStringLiteral("dtsFrequencia"));
    dtsFrequencia->setAutoEdit(false);
    pagFrequencia = new WizardPage(Assistente);
    pagFrequencia->setObjectName(QStringLiteral("pagFrequencia"));
    pagFrequencia->setTitle(QStringLiteral("Frequência"));
    pagFrequencia->setSubtitle(QStringLiteral("Verifique abaixo se a frequência do horário está como desejada."));
    auto* resultado = new QVBoxLayout(pagFrequencia);
    resultado->setContentsMargins(8, 8, 8, 8);
    grdFrequencia = new TKyDBGrid(pagFrequencia);
    grdFrequencia->setObjectName(QStringLiteral("grdFrequencia"));
    grdFrequencia->setReadOnly(true);
    grdFrequencia->setDataSource(dtsFrequencia);
    // Taken once and used for both the grid rows and the legend square, so the two match.
    const QColor naFrequencia = palette().color(QPalette::ToolTipBase);
    // The two flags act on different colours and can combine: a holiday on which the schedule runs
    // has red text on the highlighted background. A row with neither flag keeps the colours it
    // came with.
    grdFrequencia->OnGetColor = [this, naFrequencia](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        // A negative index is not a data row, so there is no value to look up.
        if (g.DrawnRow() < 0)
            return;
        // Reads the value of the row being painted, which is usually not the dataset's current
        // record.
        if (cdsFrequencia->ViewValue(g.DrawnRow(), cdsFrequencia->FieldByName(QStringLiteral("Feriado"))).toBool())
            fonte = QColor(Qt::red);
        if (cdsFrequencia->ViewValue(g.DrawnRow(), cdsFrequencia->FieldByName(QStringLiteral("Frequencia"))).toBool())
            fundo = naFrequencia;
    };
    resultado->addWidget(grdFrequencia, 1);
    auto* legendas = new QHBoxLayout;
    legendas->addWidget(
        LegendaQuadro(pagFrequencia, QStringLiteral("Feriado"), palette().color(QPalette::Base), Qt::red));
    legendas->addWidget(LegendaQuadro(pagFrequencia, QStringLiteral("Está na frequência"), naFrequencia,
                                      palette().color(QPalette::Text)));
    legendas->addWidget(LegendaQuadro(pagFrequencia, QStringLiteral("Não está na frequência"),
                                      palette().color(QPalette::Window), palette().color(QPalette::Text)));
    legendas->addStretch(1);
    resultado->addLayout(legendas);
}

void TFVerificarFrequenciaDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!cdsFrequencia->Active())
        Preparar();
}

// May be called repeatedly: once the dataset is active its fields and rows are left alone, and
// only the base step runs again.
void TFVerificarFrequenciaDlg::Preparar()
{
    TFBaseAssMap::Preparar();
    if (cdsFrequencia->Active())
        return;
    cdsFrequencia->Criar({
        {"DataSaida", ftDate, 0, "Data da saída", 15},
        {"DiaSemana", ftString, 15, "Dia da semana", 25},
        {"Feriado", ftBoolean, 0, "Feriado", 5},
        {"Frequencia", ftBoolean, 0, "Frequência", 5},
    });
    // The flags are hidden as columns but must stay in the dataset, since OnGetColor looks them up
    // by name.
    cdsFrequencia->FieldByName("Feriado").setVisible(false);
    cdsFrequencia->FieldByName("Frequencia").setVisible(false);
}

// Leaves the period as it is. An id that finds no row changes nothing, so the earlier parameters
// remain.
void TFVerificarFrequenciaDlg::CarregarHorario(int Horario_Id)
{
    // Fields are read by position below, so the order of the select list matters. CONCAT gives
    // NULL when either end of the line has no name, and the description then has no text to show.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Linha.Codigo, CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Descricao, Horario.HoraSaida, Horario.Sentido
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Horario.Id = :Id)"),
                         {{"Id", Horario_Id}});
    if (q->Eof())
        return;
    edtLinha_Codigo->setText(q->FieldAt(0).AsString());
    edtLinha_Descricao->setText(q->FieldAt(1).AsString());
    // Seconds are dropped: 07:30:00 becomes "07:30".
    edtHorario_HoraSaida->setText(q->FieldAt(2).AsDateTime().toQTime().toString(QStringLiteral("hh:mm")));
    cbxHorario_Sentido->setText(q->FieldAt(3).AsString());
}

// An unknown code does not raise here; the description just takes the default of an empty
// TLinhaFiltro. ValidarParametros is where such a code is refused.
void TFVerificarFrequenciaDlg::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text();
    if (cod.isEmpty()) {
        edtLinha_Descricao->setText(QString());
        return;
    }
    edtLinha_Descricao->setText(LinhaPorCodigo(DM->Connection, cod).value_or(TLinhaFiltro{}).Descricao);
}

void TFVerificarFrequenciaDlg::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    edtLinha_Codigo->setText(l.Codigo);
    // Runs the field's validation after the code was set by program, which looks up the
    // description.
    edtLinha_Codigo->Validate();
}

// The search is given the line code typed so far. Time and direction are set together because,
// with the line, they are what VerificarFrequencia uses to find the schedule.
void TFVerificarFrequenciaDlg::edtHorario_HoraSaidaButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text()))
        return;
    edtHorario_HoraSaida->setText(h.HoraSaida.toQTime().toString(QStringLiteral("hh:mm")));
    cbxHorario_Sentido->setText(h.Sentido);
}

// Checks run in page order and the first failure raises, with the focus control passed along, so
// later ones are not reached.
void TFVerificarFrequenciaDlg::ValidarParametros()
{
    // Validated before the text is read, so the checks below use the code as the field leaves it.
    edtLinha_Codigo->Validate();
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (linha.isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), SMsgParametroEmBranco, {QStringLiteral("Linha")});
    if (!LinhaPorCodigo(DM->Connection, linha))
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {Variant(linha)});
    if (edtHorario_HoraSaida->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtHorario_HoraSaida->Editor(), SMsgParametroEmBranco, {QStringLiteral("Horário")});
    // The value is dropped; the conversion just runs here, ahead of the remaining checks, and
    // VerificarFrequencia reads it again for the lookup.
    edtHorario_HoraSaida->AsTime();
    // The index is negative while no direction is chosen.
    if (cbxHorario_Sentido->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxHorario_Sentido->ComboBox(), SMsgParametroEmBranco, {QStringLiteral("Sentido")});
    if (edtDataInicial->IsNull())
        RaiseControlErrorFmt(edtDataInicial->Editor(), SMsgParametroEmBranco, {QStringLiteral("Data inicial")});
    if (edtDataFinal->IsNull())
        RaiseControlErrorFmt(edtDataFinal->Editor(), SMsgParametroEmBranco, {QStringLiteral("Data final")});
    // Equal dates are accepted and give a one-day list; only an end before the start is refused.
    if (edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// Parameters are validated and the schedule looked up before the list is emptied, so an error
// raised there leaves the previous result in place.
void TFVerificarFrequenciaDlg::VerificarFrequencia()
{
    ValidarParametros();
    SqlConnection& c = DM->Connection;
    const QString linha = edtLinha_Codigo->Text().trimmed();
    TVerificaFrequencia verifica(c);
    // Done once, ahead of the loop; the per-day questions below rely on this preparation.
    verifica.Preparar(
        TVerificaFrequencia::LocalizarHorario(c, linha, edtHorario_HoraSaida->AsTime(), cbxHorario_Sentido->Text()),
        TVerificaFrequencia::UFDaLinha(c, linha));
    if (!cdsFrequencia->Active())
        Preparar();
    cdsFrequencia->EmptyDataSet();
    // Keeps the grid from following every appended row. Declared before the wait dialog, it is
    // released after that dialog is gone.
    const DisabledControls quieto(*cdsFrequencia, DisabledControls::FirstRecord);
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // Only EAbort is swallowed, and the days already posted stay listed: a cancel after the fifth
    // day leaves five rows. Other exceptions pass on to the caller.
    try {
        // Time parts are stripped from both ends so that the inclusive comparison keeps the last
        // day: 01/03 to 03/03 gives three rows.
        const TDateTime fim = edtDataFinal->AsDate().datePart();
        for (TDateTime d = edtDataInicial->AsDate().datePart(); d <= fim; d = d.addDays(1)) {
            // Worked out once per day, because it is both stored in the row and an input to the
            // frequency test.
            const bool feriado = verifica.EhFeriado(d);
            cdsFrequencia->Append();
            cdsFrequencia->FieldByName("DataSaida").setAsDateTime(d);
            cdsFrequencia->FieldByName("DiaSemana").setAsString(LongDayNameOf(d));
            cdsFrequencia->FieldByName("Feriado").setAsBoolean(feriado);
            cdsFrequencia->FieldByName("Frequencia").setAsBoolean(verifica.EstaNaFrequencia(d, feriado));
            cdsFrequencia->Post();
            // A cancel ends the list silently after this day.
            espera.Update(true);
        }
    } catch (const EAbort&) {
    }
}

void TFVerificarFrequenciaDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base class goes first and receives the page by reference, so the test below sees any
    // page it may have substituted.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Runs only when the result page is entered from another page, not when it is already the
    // active one.
    if (ToPage == pagFrequencia && Assistente->activePage() != pagFrequencia)
        VerificarFrequencia();
}

// With an id, an open form is reused and its parameters overwritten, so one check at a time serves
// successive schedules.
TFVerificarFrequenciaDlg* AbrirVerificarFrequencia(int Horario_Id)
{
    if (Horario_Id == 0)
        return ShowForm<TFVerificarFrequenciaDlg>(nullptr);
    TFVerificarFrequenciaDlg* form = FindForm<TFVerificarFrequenciaDlg>();
    if (!form)
        form = CreateForm<TFVerificarFrequenciaDlg>(nullptr);
    // Going back to the parameters page matters for a reused form: the list is rebuilt only on
    // entering the result page, so staying there would show the previous schedule's days beside
    // the new parameters.
    form->Assistente->setActivePage(form->pagMestre);
    form->CarregarHorario(Horario_Id);
    form->show();
    BringFormToFront(form);
    return form;
}
