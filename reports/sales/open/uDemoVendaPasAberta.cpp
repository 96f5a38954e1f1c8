/*
 * Wraps the open-ticket query in a wizard form: the first page collects the filters, and moving on
 * to the list page runs the build under a wait window. The page change goes through only if the
 * build finishes; a cancel aborts it and the user stays on the parameters. The grid paints the
 * grand total row differently by testing its alighting column, and a navigator button opens the
 * ticket of the current row. The form is also registered under a text name so that it can be
 * opened by that name.
 */
#include "uDemoVendaPasAberta.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "KyTextoRegistros.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QApplication>
#include <QStyle>

using namespace parametrosGestao;

// The items of cbxTipoLinha are passed to the query as they are, so they must stay equal to the
// two words its IF expression produces; the blank first item means no filter.
TFDemoVendaPasAberta::TFDemoVendaPasAberta(QWidget* AOwner) : TFBaseDemoVendaPas(AOwner)
{
    setObjectName(QStringLiteral("FDemoVendaPasAberta"));
    setWindowTitle(QStringLiteral("Demonstrativo da venda de passagens em aberto"));
    MontarControles(pagMestre, {{.Kind = ckComboBox,
                                 .Name = "cbxTipoLinha",
                                 .Caption = "Tipo de linha",
                                 .Width = 12,
                                 .Items = {"", "Estadual", "Federal"},
                                 .Style = csDropDownList,
                                 .Default = 0,
                                 .Into = &cbxTipoLinha}});
    // The agency among the agencies of the user's sectors, typed or searched.
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Agencia(true));
    // A plain wizard: no agency or agent lists.
    pagGrupoAgencia->setPageVisible(false);
    pagGrupoAgente->setPageVisible(false);
    pagDemo->setSubtitle(QStringLiteral("Demonstrativo da venda de passagens em aberto."));
    navPassagem = navItem;
    navPassagem->setObjectName(QStringLiteral("navPassagem"));
    navDemoImprimir->setVisible(false);
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes da passagem",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .Hint = "Detalhes da passagem",
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    VincularDetalhePassagem(navPassagemDetalhes);
    MontarControles(pagDemo, {{.Kind = ckLabel,
                               .Name = "pnlTotaRegistros",
                               .Caption = "Nenhum registro encontrado",
                               .Into = &pnlTotaRegistros}});
    // The colours depend on the row being drawn, which need not be the current record, so the
    // value is read by row number. A negative row is left with the colours it came with.
    grdItem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0
            && TotalGeralVendaPasAberta(cdsDemo->ViewValue(r, cdsDemo->FieldByName("SeccDesembarque")).toString())) {
            fundo = Qt::black;
            fonte = Qt::white;
        }
    };
    grdItem->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& f) {
        const int r = g.DrawnRow();
        if (r >= 0
            && TotalGeralVendaPasAberta(cdsDemo->ViewValue(r, cdsDemo->FieldByName("SeccDesembarque")).toString()))
            f.setBold(true);
    };
}

TFDemoVendaPasAberta::~TFDemoVendaPasAberta() = default;

// The base form is set up first, then the session's agency is filled in as the starting filter and
// marked as validated. Company and state are not required here, because an empty code simply adds
// no condition to the query.
void TFDemoVendaPasAberta::FormCreate()
{
    TFBaseDemoVendaPas::FormCreate();
    const TKySession& s = GetSession();
    edtAgencia_Codigo->setText(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtAgencia_Nome->setText(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtAgencia_Codigo->setValidated(true);
    ExigirUF = false;
    ExigirEmpresa = false;
}

void TFDemoVendaPasAberta::CriarCamposDemo()
{
    PrepararDemoVendaPasAberta(*cdsDemo);
}

// Codes are trimmed so that a field holding nothing but spaces counts as empty and adds no filter.
TParametrosVendaPasAberta TFDemoVendaPasAberta::Parametros() const
{
    return {.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
            .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
            .UF_Sigla = edtUF_Sigla->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal),
            .TipoLinha = cbxTipoLinha->Text()};
}

bool TFDemoVendaPasAberta::Processar()
{
    // The parameters are copied before the wait window opens, so the build and the values stored
    // after it use the same set even though events are processed meanwhile.
    const TParametrosVendaPasAberta p = Parametros();
    int n = 0;
    AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
        // Holds the dataset's controls still while its rows are replaced; they are released when
        // the lambda ends, also when an exception leaves it.
        const DisabledControls quieto(*cdsDemo);
        // Every ticket lets the window answer, so Cancel is honoured during long lists.
        n = ProcessarDemoVendaPasAberta(*cdsDemo, DM->ConnectionLeitura, p, [&espera] {
            // Pending events must run before the question, otherwise a click on Cancel would still
            // be waiting in the queue and go unseen.
            QApplication::processEvents();
            return !espera.Canceled();
        });
    });
    // A negative count means a cancel. The label and the stored parameters are then left as they
    // were.
    if (n < 0)
        return false;
    pnlTotaRegistros->setText(TextoRegistrosEncontrados(n));
    // The stored filters change after a finished build only, so they describe the list on show
    // rather than what has since been typed.
    FEmpresa_Codigo = p.Empresa_Codigo;
    FAgencia_Codigo = p.Agencia_Codigo;
    FUF_Sigla = p.UF_Sigla;
    FDataInicial = p.DataInicial;
    FDataFinal = p.DataFinal;
    return true;
}

// The build runs for the step from parameters to list alone, so returning to the parameters and
// advancing again queries anew. Throwing EAbort when Processar gives false is what keeps the
// wizard from changing page.
void TFDemoVendaPasAberta::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    const WizardPage* de = Assistente->activePage();
    TFBaseDemoVendaPas::AssistenteActivePageChanging(ToPage);
    if (de == pagMestre && ToPage == pagDemo && !Processar())
        throw EAbort();
}

void TFDemoVendaPasAberta::navPassagemDetalhesClick()
{
    // The grand total row has no ticket number, so a click on it does nothing.
    if (!cdsDemo->Active() || cdsDemo->IsEmpty() || cdsDemo->FieldByName("Bilhete").AsString().isEmpty())
        return;
    AbrirDetalhePassagemDaLinha(*cdsDemo);
}

TFDemoVendaPasAberta* ExibirDemoVendaPasAberta()
{
    return ShowForm<TFDemoVendaPasAberta>(nullptr);
}

void RegistrarDemoVendaPasAberta()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaPasAberta"), [] { ExibirDemoVendaPasAberta(); });
}
