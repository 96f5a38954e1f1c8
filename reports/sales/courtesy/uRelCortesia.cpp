/*
 * Shows the courtesy tickets of a period in a two-page wizard: parameters first, then a read-only
 * grid. Moving to the result page triggers the load, which validates the agency, reads the
 * parameters and lets ProcessarCortesia fill cdsPassagem behind a wait dialog. The grid reads that
 * same dataset, and its drawing handler asks CorLinha for each row's background. Going back to the
 * parameters, or a load that fails, empties the dataset again.
 */
#include "uRelCortesia.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyConnect.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QAction>
#include <QMenu>

using namespace parametrosGestao;

TFRelCortesia::TFRelCortesia(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelCortesia"));
    setWindowTitle(QStringLiteral("Relatório de liberação de cortesia"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para visualizar as cortesias do período.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .Width = 8, .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // The period opens as today only, both ends on the same day.
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());

    dtsPassagem = FontePagina(this, "Passagem", cdsPassagem, false);
    pagDados = MontarPagina(this, {.Name = "pagDados",
                                   .Title = "Resultado",
                                   .Subtitle = "Resultado do relatório de liberação de cortesia.",
                                   .Source = dtsPassagem,
                                   .Rows = {{.Kind = ckGrid, .Name = "Grid", .Into = &Grid}}});
    Grid->setReadOnly(true);
    // An invalid colour means the row has a fare, and the cell is left as the grid draws it.
    // Otherwise the brush has to be changed before DefaultDrawColumnCell, which paints the cell
    // with it.
    Grid->OnDrawColumnCell = [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
        const QColor cor = CorLinha(cel.row);
        if (!cor.isValid())
            return;
        cel.brushColor = cor;
        grade.DefaultDrawColumnCell(cel, coluna, estado);
    };
    auto* menu = new QMenu(Grid);
    menu->setObjectName(QStringLiteral("popPassagem"));
    mniDetalhesPassagem = menu->addAction(QStringLiteral("Detalhes da passagem"));
    mniDetalhesPassagem->setObjectName(QStringLiteral("mniDetalhesPassagem"));
    mniDetalhesPassagem->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 acts only while the grid or one of its children has the focus. That is why the action is
    // also added to the grid itself and not just to its popup menu.
    mniDetalhesPassagem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Grid->addAction(mniDetalhesPassagem);
    Grid->setPopupMenu(menu);
    KyConnect(mniDetalhesPassagem, &QAction::triggered, this, [this] {
        // Without a current ticket there is nothing to open. The query delivers the ticket's
        // Codigo column under the name Empresa, so the detail window is told to read it from
        // there.
        if (cdsPassagem->Active() && !cdsPassagem->IsEmpty())
            AbrirDetalhePassagemDaLinha(*cdsPassagem, {.Codigo = "Empresa"});
    });
    // Gives the dataset its fields before any load, so that the grid has columns and CorLinha can
    // find Tarifa.
    PrepararCortesia(*cdsPassagem);
}

TFRelCortesia::~TFRelCortesia() = default;

// Linha is the row being painted, not the dataset's current record. A closed dataset or a row
// outside 0 to RecordCount() - 1 yields an invalid QColor, which the drawing handler takes as "no
// colour". A fare of exactly zero gives the colour, whether the engine found none or the sum came
// to zero.
QColor TFRelCortesia::CorLinha(int Linha) const
{
    if (!cdsPassagem->Active() || Linha < 0 || Linha >= cdsPassagem->RecordCount())
        return {};
    return cdsPassagem->ViewValue(Linha, cdsPassagem->FieldByName("Tarifa")).toCurrency() == Currency()
               ? CorCortesiaSemTarifa
               : QColor();
}

TParametrosCortesia TFRelCortesia::Parametros() const
{
    return {.Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal)};
}

// The agency is validated before Parametros reads it, so a rejected code stops the load before the
// dataset is touched. The step passed to ProcessarCortesia updates the wait dialog once per
// ticket.
void TFRelCortesia::Carregar()
{
    edtAgenciaEmitente_Codigo->Validate();
    try {
        AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
            ProcessarCortesia(*cdsPassagem, DM->Connection, Parametros(), [&] { espera.Update(true); });
        });
    } catch (...) {
        // Whatever the failure, the result is emptied and the exception passed on, so the page
        // change that started the load learns of it.
        PrepararCortesia(*cdsPassagem);
        throw;
    }
}

// Runs before the page changes, while activePage() is still the page being left. Each entry into
// the result page loads anew, so changed parameters take effect; returning to the parameters drops
// the old rows. An exception from Carregar leaves through here.
void TFRelCortesia::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    if (ToPage == pagDados && de != pagDados)
        Carregar();
    else if (de == pagDados && ToPage == pagMestre)
        PrepararCortesia(*cdsPassagem);
}

TFRelCortesia* ExibirRelCortesia()
{
    return ShowForm<TFRelCortesia>(nullptr);
}

void RegistrarRelCortesia()
{
    // The opener is found by this text, so it must stay equal to the name used by whoever asks for
    // it.
    RegistrarAbridor(QStringLiteral("ExibirRelCortesia"), [] { ExibirRelCortesia(); });
}
