/*
 * Runs a wizard that takes an agency or a list of agencies and a period, then shows per agency and
 * hour the trips attended, tickets sold, boardings and alightings. Entering the result page starts
 * the work: the grid is ungrouped and detached, CarregarAgenciaPorHorario refills cds measure by
 * measure, and the grid is attached and grouped by agency again. That last step sits in a
 * destructor, so it also happens when a measure fails. The wizard's start button serves as the
 * export button.
 */
#include "uDemoAgenciaPorHorario.h"

#include "DataModule.h"
#include "KyDB.h"
#include "DemoAgenciaPorHorario.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"

using namespace parametrosGestao;
using K = TKyJvWizardButtonKind;

namespace {

// The statement's agency list: no code typed into the grid, no edit button.
constexpr TVarianteAgencias VarianteAgenciaPorHorario{.Pagina = "pagSeccionamentos",
                                                      .Subtitulo =
                                                          "Informe os grupos de agências e clique em \"avançar\".",
                                                      .Digitar = false,
                                                      .Reticencias = false};

} // namespace

TFormDemoAgenciaPorHorario::TFormDemoAgenciaPorHorario(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FormDemoAgenciaPorHorario"));
    setWindowTitle(QStringLiteral("Demonstrativo de média de atendimento por agência"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em \"avançar\".",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Caption = "Agência",
                              .Width = 8, .StrZero = 4, .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     // Returns a list with one name in every case and never nullopt, so an unknown
                     // code is not signalled from this lambda itself.
                     return QStringList{DM->SeccionamentoAgencia_Nome(c.toString(), false)};
                 },
                 .Buscar = buscaCodigo::SeccionamentoAgencia(false)});
    // The queries use BETWEEN, which includes both ends, so today plus 30 days covers 31 days.
    const TDateTime hoje = TDateTime::today();
    edtDataInicial->setAsDate(hoje);
    edtDataFinal->setAsDate(hoje.addDays(30));

    Agencias = new TPaginaAgencias(this, VarianteAgenciaPorHorario);
    pagSeccionamentos = Agencias->pagAgencias;

    // Comes first because the next line dereferences cds and the result page takes dts as its
    // source. The fields are defined before the grid is built on them.
    dts = FontePagina(this, "", cds, false);
    PrepararAgenciaPorHorario(*cds);
    // The last page: Next is visible but not enabled, while Start is enabled to serve the export.
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Média de atendimentos por agência.",
                                       .VisibleButtons = {K::Start, K::Back, K::Next, K::Cancel},
                                       .EnabledButtons = {K::Start, K::Back, K::Cancel},
                                       .Source = dts,
                                       .Rows = {{.Kind = ckGrid, .Name = "cxGrid1", .Into = &cxGrid1}}});
    cxGrid1->setReadOnly(true);
    cxGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A group's sum adds the Total of its rows: an agency with 12 trips, 40 sales, 35 boardings
    // and 30 alightings shows 117. The two staff lines carry a null Total.
    Grupos = KyAgrupamentoGrade(*cxGrid1);
    Grupos->Grupos().SetSoma(QStringLiteral("Total"), QStringLiteral("#,##0"));
    popDados = KyComandosGrade(*cxGrid1, "popDados");
    popDados->Options().Filter = KyExportFilterXls();
    popDados->Options().DefaultExt = QStringLiteral("xls");
    // The copy and export commands need the grouping, so Grupos has to exist before this.
    popDados->SetAgrupamento(Grupos);
    // The menu copies and counts; the start button exports.
    popDados->ExportAction()->setVisible(false);
    Assistente->button(K::Start)->setText(QStringLiteral("Exportar"));
    // Setting parar to true keeps the wizard from carrying out its own Start move to another page
    // after the export.
    pagResultado->onStartButtonClick = [this](bool& parar) {
        parar = true;
        AssistenteStartButtonClick();
    };
}

// Runs before the switch, while activePage() is still the page being left. Leaving the parameters
// validates the agency code; only entering the result page from another one goes on to load.
void TFormDemoAgenciaPorHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (Assistente->activePage() == pagMestre)
        edtAgencia_Codigo->Validate();
    if (ToPage != pagResultado || Assistente->activePage() == pagResultado)
        return;
    const TParametrosAgenciaPorHorario p{.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
                                         .Agencias = Agencias->Ids(),
                                         .DataInicial = Data(edtDataInicial),
                                         .DataFinal = Data(edtDataFinal)};
    // Removes the grouping left by an earlier load before its rows are replaced; on the first load
    // there is none. The grouping is applied again after loading.
    if (Grupos->Grupos().Niveis().contains(QStringLiteral("Agencia")))
        Grupos->Desagrupar(QStringLiteral("Agencia"));
    // Detached so that the grid does not follow cds while its fields are rebuilt and each measure
    // appends rows.
    dts->setDataSet(nullptr);
    // The list stays as it is while the measures run; what they built stays on an error.
    struct Travar {
        TKyDBGrid* Grade;
        explicit Travar(TKyDBGrid* g) : Grade(g) { Grade->setEnabled(false); }
        ~Travar() { Grade->setEnabled(true); }
    };
    {
        // Declared before mostrar and so destroyed after it: the agency list is unlocked only once
        // the result is on display.
        Travar travar(Agencias->grdAgenciaEmitente);
        struct Mostrar {
            TFormDemoAgenciaPorHorario* F;
            ~Mostrar()
            {
                // Runs on success and during unwinding alike: if the third measure fails, the rows
                // of the first two are still shown. Destructors are noexcept, so no exception may
                // leave this body. Grouping is skipped when there are no rows.
                MostrarResultado(*F->cxGrid1, nullptr, *F->dts, *F->cds, QString(), {});
                if (!F->cds->IsEmpty())
                    F->Grupos->AgruparPor(QStringLiteral("Agencia"));
            }
        } mostrar{this};
        // The window names each measure as it starts, the first one from the beginning.
        AguardarDemonstrativo({.Texto = TextoMedidaAgenciaPorHorario(0), .Cancelar = false}, [&](TKyWaitDlg& espera) {
            // Etapa runs before each measure's query, so the window names the one in progress. The
            // call for measure 0 repeats the text the window opened with.
            CarregarAgenciaPorHorario(*cds, DM->Connection, p,
                                      [&](int medida) { espera.Show(TextoMedidaAgenciaPorHorario(medida)); });
        });
    }
}

void TFormDemoAgenciaPorHorario::AssistenteStartButtonClick()
{
    // Uses the options set in the constructor, the same command whose menu entry is hidden there.
    popDados->Export();
}

TFormDemoAgenciaPorHorario* ExibirDemoAgenciaPorHorario()
{
    return ShowForm<TFormDemoAgenciaPorHorario>(nullptr);
}

void RegistrarDemoAgenciaPorHorario()
{
    // The string is the key of this opener; the lambda drops the form pointer that
    // ExibirDemoAgenciaPorHorario returns.
    RegistrarAbridor(QStringLiteral("ExibirDemoAgenciaPorHorario"), [] { ExibirDemoAgenciaPorHorario(); });
}
