/*
 * Builds the wizard form for the RMD sales per line and joins it to the calculation and print of
 * DemoVendaPasRMDLinha. Leaving the parameter page runs the query, fills the total boxes and
 * remembers the parameters used; as long as those stay the same, later page changes reuse the
 * rows. Printing takes the codes and dates remembered from that calculation and works on the same
 * dataset, so it needs a finished calculation first. The form is opened directly or through the
 * service registered at the end.
 */
#include "uDemoVendaPasRMDLinha.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "DataModule.h"
#include "uCargaDemonstrativo.h"
#include "uDemonstrativosVenda.h"
#include "uLayoutPagina.h"

#include <memory>

using namespace parametrosGestao;

namespace {

// Lets a caller open the form knowing only the interface; the form pointer that the opener returns
// is not passed on.
class TDemoVendaPasRMDLinhaServico : public IDemoVendaPasRMDLinha {
public:
    void ExibirDemoVendaPasRMDLinha() override { ExibirDemoVendaPasRMDLinhaForm(); }
};

} // namespace

// The base constructor runs first and supplies the pages that the controls below are added to.
TFDemoVendaPasRMDLinha::TFDemoVendaPasRMDLinha(QWidget* AOwner) : TFBaseDemoVendaPas(AOwner)
{
    setObjectName(QStringLiteral("FDemoVendaPasRMDLinha"));
    setWindowTitle(QStringLiteral("Demonstrativo de vendas por linha"));
    // Into is the address of the member that receives the created control, so the check boxes can
    // be used only after MontarControles has run. Beside puts a box on the same row as the one
    // before it.
    const auto tipo = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool beside) {
        return TKyLayoutRow{.Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Into = into};
    };
    MontarControles(pagMestre, {{.Kind = ckGroup,
                                 .Name = "grpTipoLinha",
                                 .Caption = "Tipo de Linha",
                                 .Stretch = 0,
                                 .Rows = {tipo("chkItemMunicipal", "Municipal", &chkItemMunicipal, false),
                                          tipo("chkItemEstadual", "Estadual", &chkItemEstadual, true),
                                          tipo("chkItemFederal", "Federal", &chkItemFederal, true)}}});
    const auto total = [](const char* nome, const char* rotulo, TKyEdit** into, bool beside = true) {
        return LinhaLeitura(
            {.Kind = ckEdit, .Name = nome, .Caption = rotulo, .Width = 10, .Beside = beside, .Into = into});
    };
    MontarControles(
        pagDemo,
        {{.Kind = ckGroup,
          .Name = "grpTotais",
          .Caption = "Totais",
          .Stretch = 0,
          .Rows = {total("edtTotQuant", "Quantidade", &edtTotQuant, false),
                   total("edtTotTarifa", "Tarifa", &edtTotTarifa), total("edtTotSeguro", "Seguro", &edtTotSeguro),
                   total("edtTotBalsa", "Balsa", &edtTotBalsa), total("edtTotPedagio", "Pedágio", &edtTotPedagio),
                   total("edtTotExcBag", "Excesso", &edtTotExcBag),
                   total("edtTotalGeral", "Total geral", &edtTotalGeral)}}});
    // Has to follow MontarControles, since the list copies the pointers and before that call they
    // would all still be null.
    for (TKyEdit* e :
         {edtTotQuant, edtTotTarifa, edtTotSeguro, edtTotBalsa, edtTotPedagio, edtTotExcBag, edtTotalGeral})
        e->Editor()->setAlignment(Qt::AlignRight);
    pagDemo->setSubtitle(QStringLiteral("Demonstrativo das vendas de passagens por linha."));
    // The statement has no filter by agency group or agent, so the first page is disabled and the
    // second hidden.
    pagGrupoAgencia->setEnabled(false);
    pagGrupoAgente->setPageVisible(false);
    navDemoImprimir->OnClick = [this](QObject*) { navDemoImprimirClick(); };
}

TFDemoVendaPasRMDLinha::~TFDemoVendaPasRMDLinha() = default;

// The fields come from the same function that the calculation uses, so the empty grid and the
// filled one have the same columns.
void TFDemoVendaPasRMDLinha::CriarCamposDemo()
{
    PrepararDemoVendaPasRMDLinha(*cdsDemo);
}

// The codes are trimmed, so a field holding only spaces counts as blank and sets no filter, and a
// stray space does not count as a changed parameter.
TParametrosVendaRMDLinha TFDemoVendaPasRMDLinha::Parametros() const
{
    TParametrosVendaRMDLinha p;
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.UF_Sigla = edtUF_Sigla->Text().trimmed();
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    p.Municipal = chkItemMunicipal->isChecked();
    p.Estadual = chkItemEstadual->isChecked();
    p.Federal = chkItemFederal->isChecked();
    return p;
}

// The order is fixed: the check of the line types, then the base's own handling, then the
// comparison with the last calculation and, where needed, a new one. The type check applies only
// when moving away from the parameter page, so a page change that stays there is not held up.
void TFDemoVendaPasRMDLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    if (de == pagMestre && ToPage != pagMestre && !chkItemMunicipal->isChecked() && !chkItemEstadual->isChecked()
        && !chkItemFederal->isChecked())
        RaiseControlError(chkItemEstadual, QStringLiteral("O campo 'Tipo de Linha' não pode ficar em branco."));
    TFBaseDemoVendaPas::AssistenteActivePageChanging(ToPage);
    // Read once, so that the comparison, the query and the remembered values all come from the
    // same state of the controls.
    const TParametrosVendaRMDLinha p = Parametros();
    // Going back and forth without changing anything keeps the present rows, and sales recorded
    // meanwhile do not appear until a parameter changes. FConstruido is tested first because
    // before the first calculation the remembered values stand for no result. A new parameter must
    // be added here, in Parametros and in the assignments at the end.
    if (FConstruido && p.Empresa_Codigo == FEmpresa_Codigo && p.Agencia_Codigo == FAgencia_Codigo
        && p.UF_Sigla == FUF_Sigla && p.DataInicial == FDataInicial && p.DataFinal == FDataFinal
        && p.Municipal == FMunicipal && p.Estadual == FEstadual && p.Federal == FFederal)
        return;
    // Changed parameters alone start nothing; the query runs only on the way from the parameter
    // page to another one.
    if (de != pagMestre || ToPage == pagMestre)
        return;
    // The dataset's controls stay disabled while it is recreated and filled, so the grid does not
    // follow each step.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        const DisabledControls quieto(*cdsDemo);
        ProcessarDemoVendaPasRMDLinha(*cdsDemo, DM->ConnectionLeitura, p);
    });
    // Summed from the finished rows, after the block above has released the controls.
    const TTotaisVendaRMDLinha t = TotaisVendaRMDLinha(*cdsDemo);
    edtTotQuant->setText(QString::number(t.Quantidade));
    edtTotTarifa->setText(TextoTotal(t.Tarifa));
    edtTotSeguro->setText(TextoTotal(t.Seguro));
    edtTotBalsa->setText(TextoTotal(t.Balsa));
    edtTotPedagio->setText(TextoTotal(t.Pedagio));
    edtTotExcBag->setText(TextoTotal(t.ExcBag));
    edtTotalGeral->setText(TextoTotal(t.Total));
    // Stored only at this point, when the rows and the boxes both belong to these parameters.
    FEmpresa_Codigo = p.Empresa_Codigo;
    FAgencia_Codigo = p.Agencia_Codigo;
    FUF_Sigla = p.UF_Sigla;
    FDataInicial = p.DataInicial;
    FDataFinal = p.DataFinal;
    FMunicipal = p.Municipal;
    FEstadual = p.Estadual;
    FFederal = p.Federal;
    FConstruido = true;
}

// Does nothing before the first calculation or when there are no rows.
void TFDemoVendaPasRMDLinha::navDemoImprimirClick()
{
    if (!FConstruido || cdsDemo->IsEmpty())
        return;
    {
        // The print walks the whole dataset, so the grid is held still and its row restored. The
        // inner block ends this before the preview opens; otherwise the controls would stay
        // disabled while the preview is being shown.
        const DisabledControls quieto(*cdsDemo, DisabledControls::RestoreCursor);
        ImprimirDemoVendaPasRMDLinha(RD, *cdsDemo,
                                     {.Empresa_Codigo = FEmpresa_Codigo,
                                      .Empresa_Nome = edtEmpresa_Nome->Text(),
                                      .Agencia_Codigo = FAgencia_Codigo,
                                      .Agencia_Nome = edtAgencia_Nome->Text(),
                                      .UF_Sigla = FUF_Sigla,
                                      .UF_Nome = edtUF_Nome->Text(),
                                      .DataInicial = FDataInicial,
                                      .DataFinal = FDataFinal},
                                     Parametros());
    }
    VisualizarImpressao();
}

TFDemoVendaPasRMDLinha* ExibirDemoVendaPasRMDLinhaForm()
{
    return ShowForm<TFDemoVendaPasRMDLinha>(nullptr);
}

// Has to run before anything asks for the service; the registry receives the object through a
// unique_ptr and owns it from then on.
void RegistrarDemoVendaPasRMDLinha()
{
    TServico<IDemoVendaPasRMDLinha>::Registrar(std::make_unique<TDemoVendaPasRMDLinhaServico>());
}
