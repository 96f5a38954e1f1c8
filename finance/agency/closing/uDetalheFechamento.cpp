/*
 * Shows the lines of one closing in a read-only grid with totals, and leads from the current line
 * to its commission statement. The caller's function creates the dialog, loads it through
 * Consultar and only then shows it modally. The form owns the query, while the data source merely
 * points to it, so the two are always detached and attached in step.
 */
#include "uDetalheFechamento.h"

#include "DataModule.h"
#include "ExtratoComissao.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyFormUtils.h"
#include "KyGridComandos.h"
#include "KyZQuery.h"
#include "uCargaDemonstrativo.h"
#include "uExtratoComissao.h"
#include "uLayoutPagina.h"

#include <QHeaderView>
#include <QLayout>

TFDetalheFechamento::TFDetalheFechamento(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDetalheFechamento"));
    setWindowTitle(QStringLiteral("Detalhe de fechamento"));
    setMinimumSize(1024, 650);
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "    Detalhe do fechamento",
                        .VisibleButtons = {K::Start, K::Finish},
                        .EnabledButtons = {K::Start, K::Finish},
                        .Source = dtsResultado,
                        .Rows = {{.Kind = ckGrid, .Name = "cxGridResultado", .Into = &cxGridResultado}}});
    Assistente->button(K::Start)->setText(QStringLiteral("Detalhar comissão"));
    Assistente->button(K::Finish)->setText(QStringLiteral("Fechar"));
    // Setting parar keeps the wizard from doing its own Start action, so the button serves only to
    // open the statement.
    pagMestre->onStartButtonClick = [this](bool& parar) {
        parar = true;
        DetalharComissao();
    };
    cxGridResultado->setReadOnly(true);
    cxGridResultado->setExOptions(cxGridResultado->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    cxGridResultado->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The footer shares the grid's parent and layout, so it can be created only after MontarPagina
    // has filled cxGridResultado.
    cxGridResultadoRodape = new TKyDBGridFooter(cxGridResultado, cxGridResultado->parentWidget());
    cxGridResultado->parentWidget()->layout()->addWidget(cxGridResultadoRodape);
    cxGridResultadoRodape->SetCount(QStringLiteral("Id"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    for (const char* campo : CamposSomadosDetalhe)
        cxGridResultadoRodape->SetSum(QString::fromLatin1(campo), QStringLiteral("#,##0.00"));
    popResultado = KyComandosGrade(*cxGridResultado, "popResultado", cxGridResultadoRodape);
}

// Defined here because the header only forward-declares the query class, and unique_ptr needs the
// complete type to delete it.
TFDetalheFechamento::~TFDetalheFechamento() = default;

// The dates serve only the title; the lines are selected by the closing's id alone.
void TFDetalheFechamento::Consultar(int FechamentoParceiro_Id, TDateTime DataInicial, TDateTime DataFinal)
{
    FFechamentoParceiro_Id = FechamentoParceiro_Id;
    pagMestre->setTitle(TituloDetalheFechamento(DataInicial, DataFinal));
    // Assigning FResultado destroys the previous query, so the data source must let go of it
    // first.
    dtsResultado->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        FResultado = ConsultarDetalheFechamento(DM->ConnectionLeitura, FechamentoParceiro_Id);
    });
    dtsResultado->setDataSet(FResultado.get());
}

void TFDetalheFechamento::DetalharComissao()
{
    const int item =
        FResultado && !FResultado->IsEmpty() ? FResultado->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
    ExibirExtratoComissao(0, item);
}

void ExibirDetalheFechamento(int FechamentoParceiro_Id, TDateTime DataInicial, TDateTime DataFinal)
{
    std::unique_ptr<TFDetalheFechamento> dlg(CreateForm<TFDetalheFechamento>());
    dlg->Consultar(FechamentoParceiro_Id, DataInicial, DataFinal);
    dlg->ShowModal();
}
