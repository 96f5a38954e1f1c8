/*
 * Produces a statement of card integration for a period and a set of agencies, as a three-page
 * wizard: period, agencies, result. Moving forward to the result page drives the work:
 * AssistenteActivePageChanging validates the input, empties both datasets and calls
 * GerarDemonstrativo, which fills cdsDados for the grid and cdsDadosResumo for the day summary.
 * The day counts found in that run are kept in FDias, and btnResumoPorDiaClick uses them to label
 * the summary. The summary therefore depends on a completed run.
 */
#include "uRelDemoIntegracaoKycard.h"

#include "DataModule.h"
#include "DemonstrativoKycard.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "SeccionamentosFiltro.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDemonstrativosVenda.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"
#include "uParametro.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLayout>

using namespace kycard;

namespace relKycard {

const char* const SAguardeKycard = "Aguarde enquanto o sistema busca os dados...";

// The installation's values of the statement, their defaults when the installation names none.
TParametrosKycard parametrosInstalacao()
{
    TParametrosKycard p;
    const QString plano = QStringLiteral("KycardPlanoPagtoDinheiro");
    const QString fila = QStringLiteral("KycardTipoEmissaoFila");
    // Both values are read in one call. A parameter that is configured but blank is treated like
    // one that is not configured, so a value of two spaces keeps the default.
    const TParametrosLidos lidos = GetParametro().Ler({plano, fila});
    if (lidos.Configurado(plano) && !lidos.AsString(plano).trimmed().isEmpty())
        p.PlanoPagtoDinheiro = lidos.AsInteger(plano);
    if (lidos.Configurado(fila) && !lidos.AsString(fila).trimmed().isEmpty())
        p.TipoEmissaoFila = lidos.AsString(fila).trimmed();
    return p;
}

} // namespace relKycard

using namespace relKycard;

// Only the date part of Hoje is kept: 14:30 today becomes today at midnight. The default period
// and the agency filter in AdicionarAgenciadora both use this one day.
TFRelDemoIntegracaoKycard::TFRelDemoIntegracaoKycard(QWidget* AOwner, TDateTime Hoje)
    : TFBaseAssMap(AOwner), FHoje(Hoje.datePart())
{
    setObjectName(QStringLiteral("FRelDemoIntegracaoKycard"));
    setWindowTitle(QStringLiteral("Relatório demonstrativo de integração Kycard"));
    setMinimumSize(765, 550);
    resize(765, 550);
    const Variant hoje(FHoje);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Rows = LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                               .Into = &edtDataInicial},
                              {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                               .Into = &edtDataFinal})});
    // clang-format on

    FAgencias = new TPaginaAgencias(this);
    // The page is owned by FAgencias; this pointer is what AssistenteActivePageChanging compares
    // the target page with.
    pagAgencias = FAgencias->pagAgencias;
    cdsAgenciaEmitente = FAgencias->cdsAgenciaEmitente;
    navAgenciaEmitenteAgenciadora =
        BotaoNavegador(FAgencias->navAgenciaEmitente, {.Name = "navAgenciaEmitenteAgenciadora",
                                                       .Caption = "Agenciadora",
                                                       .Icon = QStyle::SP_DirLinkIcon,
                                                       .Hint = "Adicionar agências\nda empresa agenciadora",
                                                       .OnClick = [this] { AdicionarAgenciadora(); }});
    // Between "Grupo" and "Limpar".
    if (auto* linha = qobject_cast<QBoxLayout*>(FAgencias->navAgenciaEmitente->layout())) {
        // The button is already in the row, so it is taken out before being placed again. The
        // index is read after the removal: with "Limpar" at 2, the button goes in at 2 and
        // "Limpar" moves to 3.
        linha->removeWidget(navAgenciaEmitenteAgenciadora);
        linha->insertWidget(linha->indexOf(FAgencias->navAgenciaEmitenteLimpar), navAgenciaEmitenteAgenciadora);
    }

    CriarDataSets();
    // Starts with no dataset. AssistenteActivePageChanging attaches cdsDados once a run has filled
    // it.
    dtsDados = new TKyDataSource(nullptr, this);
    dtsDados->setObjectName(QStringLiteral("dtsDados"));
    dtsDados->setAutoEdit(false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado encontrado para a consulta realizada.", .Source = dtsDados,
        .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
                 {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    // clang-format on
    btnResumoPorDia = BotaoNavegador(navResultado, {.Name = "btnResumoPorDia",
                                                    .Caption = "Resumo por dia",
                                                    .Icon = QStyle::SP_FileDialogListView,
                                                    .Hint = "Resumo por dia",
                                                    .OnClick = [this] { btnResumoPorDiaClick(); }});
    // The day summary opens in the sales statements' details dialog; without it the button hides.
    VincularServico<IDemoVendaPasDetalhes>(btnResumoPorDia);

    cxGridDados->setReadOnly(true);
    cxGridDados->setExOptions(cxGridDados->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    cxGridDados->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The footer shares the grid's parent and layout, so MontarPagina must have placed the grid
    // before this point.
    cxGridDadosRodape = new TKyDBGridFooter(cxGridDados, cxGridDados->parentWidget());
    cxGridDados->parentWidget()->layout()->addWidget(cxGridDadosRodape);
    // Each summed column uses the same two-decimal format, so a total of 1234.5 is shown with both
    // decimals and a thousands separator.
    for (const QString& campo : CamposSomadosKycard())
        cxGridDadosRodape->SetSum(campo, QStringLiteral("#,##0.00"));
    popDados = KyComandosGrade(*cxGridDados, "popDados", cxGridDadosRodape);
    popDados->ExportAction()->setText(QStringLiteral("Exportar TXT"));
}

void TFRelDemoIntegracaoKycard::CriarDataSets()
{
    cdsDados = new TKyClientDataSet(this);
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    cdsDadosResumo = new TKyClientDataSet(this);
    cdsDadosResumo->setObjectName(QStringLiteral("cdsDadosResumo"));
    // Both datasets get their fields here, before the page change handler first empties them and
    // GerarDemonstrativo fills them.
    CriarCamposKycard(*cdsDados, *cdsDadosResumo);
}

void TFRelDemoIntegracaoKycard::ValidarPeriodo()
{
    // Blank dates are refused first, so the comparison below has two real dates. The error is
    // raised on the picker at fault and names it by its caption.
    for (TKywwDBDateTimePicker* d : {edtDataInicial, edtDataFinal})
        if (d->Date().isZero())
            RaiseControlError(d, QStringLiteral("O campo '%1' não pode ficar em branco.").arg(d->LabelCaption()));
    // Times are ignored. The 10th to the 10th is a valid one-day period; the 10th to the 9th is
    // refused.
    if (edtDataFinal->Date().datePart() < edtDataInicial->Date().datePart())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
}

void TFRelDemoIntegracaoKycard::AdicionarAgenciadora()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // The date goes in ISO form, year-month-day, and is the form's fixed day, not the period typed
    // on the first page.
    const TFiltroSeccionamentos filtro =
        TFiltroSeccionamentos::DaAgenciadora(e.Id, FHoje.toQDate().toString(Qt::ISODate));
    SqlBinds binds;
    // Fills binds as well as returning the text, so it has to run before the query that uses both.
    const QString condicao = CondicaoSeccionamentos(filtro, binds);
    if (KyScalar(DM->ConnectionLeitura,
                 QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(OrigemSeccionamentos(), condicao), binds)
            .toInt()
        == 0)
        RaiseInfo(SMsgNenhumRegistro);
    // Uses the same filter that was counted above, so the "nothing found" message and the agencies
    // added cannot disagree.
    FAgencias->AdicionarAgencias(filtro, 0);
}

void TFRelDemoIntegracaoKycard::GerarDemonstrativo()
{
    // Starts from the installation's values; the period and agencies from the pages are then laid
    // over them.
    TParametrosKycard p = parametrosInstalacao();
    p.DataInicial = edtDataInicial->Date().datePart();
    p.DataFinal = edtDataFinal->Date().datePart();
    TKyClientDataSet& l = *cdsAgenciaEmitente;
    // Codes are passed as text, so leading zeros survive: "0012" does not become 12. The loop
    // moves the cursor of the agency grid's dataset, which is why it is put back on the first row
    // afterwards.
    for (l.First(); !l.Eof(); l.Next())
        p.Agencias << l.FieldByName(QStringLiteral("Codigo")).AsString();
    l.First();
    // Cleared before the run so that a failed or cancelled one does not leave the day counts of an
    // earlier statement.
    FDias[0] = FDias[1] = FDias[2] = 0;

    AguardarDemonstrativo({.Texto = QString::fromUtf8(SAguardeKycard)}, [&](TKyWaitDlg& espera) {
        TGeradorKycard gerador(DM->ConnectionLeitura, p);
        const TDemonstrativoKycard r = gerador.GerarDemonstrativo([&espera] {
            // A cancel arrives as EAbort from the wait window. It is turned into false, which the
            // generator receives as the callback's answer, instead of unwinding through it; other
            // exceptions pass on.
            try {
                espera.Update(true);
                return true;
            } catch (const EAbort&) {
                return false;
            }
        });
        // Read after the run. The order cash, debit, credit is fixed by these indexes, and
        // btnResumoPorDiaClick passes them on in the same order.
        FDias[0] = gerador.DiasDinheiro();
        FDias[1] = gerador.DiasDebito();
        FDias[2] = gerador.DiasCredito();
        PreencherKycard(r, *cdsDados, *cdsDadosResumo);
    });
}

void TFRelDemoIntegracaoKycard::btnResumoPorDiaClick()
{
    cdsDados->First();
    // Refuses an empty summary before labelling it, so the details dialog is not opened with
    // nothing to show.
    if (cdsDadosResumo->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    RotularResumoKycard(*cdsDadosResumo, FDias[0], FDias[1], FDias[2]);
    cdsDadosResumo->First();
    ExibirDemoVendaPasDetalhes(*cdsDadosResumo, 790, 470, false, false, QStringLiteral("Resumo por dia."),
                               QStringLiteral("Demonstrativo de integração Kycard"));
}

void TFRelDemoIntegracaoKycard::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // The base handler gets ToPage by reference and may redirect or clear it, so the tests below
    // look at the value it leaves. The page being left is noted beforehand.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going back, or staying in place, needs no validation and must not run the statement again.
    if (!daPagina || !ToPage || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    // The second condition covers a jump from the first page straight to the result, which would
    // otherwise skip the period check.
    if (ToPage == pagAgencias || daPagina == pagMestre)
        ValidarPeriodo();
    if (ToPage != pagResultado)
        return;
    if (FAgencias->Ids().isEmpty())
        RaiseError(QStringLiteral("Nenhuma agência informada."));
    // The grid is detached while the datasets are emptied and filled, so it does not follow each
    // change. If the run throws, the line that attaches cdsDados again is not reached and the grid
    // stays empty.
    dtsDados->setDataSet(nullptr);
    cdsDados->EmptyDataSet();
    cdsDadosResumo->EmptyDataSet();
    GerarDemonstrativo();
    dtsDados->setDataSet(cdsDados);
    cdsDados->First();
}

TFRelDemoIntegracaoKycard* ExibirRelDemoIntegracaoKycard()
{
    return ShowForm<TFRelDemoIntegracaoKycard>(nullptr);
}
