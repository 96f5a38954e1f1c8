/*
 * A wizard form that collects the parameters of the excess-baggage statement, checks them on
 * leaving the parameter page and runs the statement on the way to the result page. Parametros is
 * the single place where the controls are read, for both the check and the run. Going back to the
 * parameter or agency page empties the result, so each visit to the result page queries again.
 */
#include "uDemoExcessoBagagem.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"

#include <QDate>

#include <tuple>

using namespace parametrosGestao;

// MontarControles sets cbxAnoAnterior and rgbTipoFiltro through their Into pointers, so neither
// may be used before that call. The order of the radio items is the meaning of TipoFiltro: 0
// agency, 1 state, 2 agent.
TFDemoExcessoBagagem::TFDemoExcessoBagagem(QWidget* AOwner) : TFBaseDemoVendaPas(VarianteDemoExcessoBagagem, AOwner)
{
    setObjectName(QStringLiteral("FDemoExcessoBagagem"));
    setWindowTitle(QStringLiteral("Demonstrativo de excesso de bagagem"));
    MontarControles(pagMestre, {{.Kind = ckSpinEdit,
                                 .Name = "cbxAnoAnterior",
                                 .Caption = "Comparar com ano anterior",
                                 .Width = 8,
                                 .Default = QDate::currentDate().year() - 1,
                                 .Into = &cbxAnoAnterior},
                                {.Kind = ckRadioGroup,
                                 .Name = "rgbTipoFiltro",
                                 .Caption = "Totalizar",
                                 .Items = {"Totalizar por agência", "Totalizar por estado", "Totalizar por agente"},
                                 .Default = 0,
                                 .Columns = 3,
                                 .Into = &rgbTipoFiltro}});
    cbxAnoAnterior->setMinValue(0);
    cbxAnoAnterior->setMaxValue(9999);
    cbxAnoAnterior->setValue(QDate::currentDate().year() - 1);
    pagGrupoAgente->setPageVisible(false);
    navItem->setVisible(false);
    // The colours come from the dataset's current record, so this relies on the grid standing on
    // the row it paints.
    grdItem->OnGetColor = [this](TKyDBGrid&, const Field& campo, QColor& fundo, QColor& texto) {
        // Agencia holds "TOTAL" in the last row even when the column is hidden, so the test works
        // for each of the three totallings.
        if (cdsDemo->FieldByName("Agencia").AsString() == QLatin1String("TOTAL"))
            fundo = QColor(192, 220, 192);
        if (campo.FieldName() == QLatin1String("PercDiferenca") && campo.AsFloat() < 0)
            texto = Qt::red;
    };
}

TFDemoExcessoBagagem::~TFDemoExcessoBagagem() = default;

void TFDemoExcessoBagagem::FormCreate()
{
    TFBaseDemoVendaPas::FormCreate();
    // Set after the base's FormCreate, so that nothing done there can override it.
    ExigirUF = false;
}

void TFDemoExcessoBagagem::CriarCamposDemo()
{
    // Empty parameters give the agency layout with today's year; ProcessarDemoExcessoBagagem
    // creates the fields again with the real ones.
    PrepararDemoExcessoBagagem(*cdsDemo, {});
}

TParametrosExcessoBagagem TFDemoExcessoBagagem::Parametros() const
{
    TParametrosExcessoBagagem p;
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.UF_Sigla = edtUF_Sigla->Text().trimmed();
    p.Periodo = {Data(edtDataInicial), Data(edtDataFinal)};
    p.AnoAnterior = cbxAnoAnterior->Value();
    // With no radio item selected the index is negative, and the statement is totalled per agency.
    p.TipoFiltro = qMax(0, rgbTipoFiltro->ItemIndex());
    p.Agencias = FAgencias->Ids();
    return p;
}

// ToPage is a reference that the base call may change, so the tests after it look at the page as
// it then stands. The checks come before the run, and one that throws keeps the statement from
// being processed.
void TFDemoExcessoBagagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    // In place of the sales statements' checks: company, agency and state may stay empty; a code
    // typed must still name one the user may see (an agency outside his sectors shows no name).
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Checked whatever the next page is, but not when the wizard stays on this one.
    if (de == pagMestre && ToPage != pagMestre) {
        for (const auto& [codigo, nome, mensagem] :
             {std::tuple{edtEmpresa_Codigo, edtEmpresa_Nome, "Empresa não cadastrada ou indisponível: %s"},
              std::tuple{edtAgencia_Codigo, edtAgencia_Nome, "Agência não cadastrada ou indisponível: %s"},
              std::tuple{edtUF_Sigla, edtUF_Nome, "Unidade federativa não cadastrada ou indisponível: %s"}}) {
            // Comes before the check, which depends on the name shown beside the code.
            codigo->Validate();
            ExigirCadastrado(codigo, nome, QString::fromUtf8(mensagem));
        }
        // The message is placed at the start date, even when the end date or the comparison year
        // is the cause.
        if (!PeriodoExcessoBagagemValido(Parametros()))
            RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    }
    if (ToPage == pagDemo) {
        // Read once, so that the run and the values kept below come from the same parameters.
        const TParametrosExcessoBagagem p = Parametros();
        AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
            // Holds back the linked controls while the rows are written; they are released when
            // the block ends, also by an exception such as the one for no records.
            const DisabledControls quieto(*cdsDemo);
            ProcessarDemoExcessoBagagem(*cdsDemo, DM->ConnectionLeitura, p);
        });
        // Taken from the parameters of the run, not from the controls, so they describe the result
        // on display.
        FEmpresa_Codigo = p.Empresa_Codigo;
        FAgencia_Codigo = p.Agencia_Codigo;
        FUF_Sigla = p.UF_Sigla;
        FDataInicial = p.Periodo.Inicial;
        FDataFinal = p.Periodo.Final;
    } else if ((ToPage == pagMestre || ToPage == pagGrupoAgencia) && !cdsDemo->IsEmpty()) {
        // Rows of an earlier run must not remain while the parameters are being changed.
        cdsDemo->EmptyDataSet();
    }
}

TFDemoExcessoBagagem* ExibirDemoExcessoBagagem()
{
    return ShowForm<TFDemoExcessoBagagem>(nullptr);
}

void RegistrarDemoExcessoBagagem()
{
    // Makes the form available to open by this name; the name must match the one used by whoever
    // asks for it.
    RegistrarAbridor(QStringLiteral("ExibirDemoExcessoBagagem"), [] { ExibirDemoExcessoBagagem(); });
}
