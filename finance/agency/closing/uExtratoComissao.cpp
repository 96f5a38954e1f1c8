/*
 * Lists commission movements in a read-only grid, with a row count and the sum of the commission.
 * Two entry points fill different fields of the same key structure and hand it to a common
 * function, which loads the dialog and shows it modally. The query receives only that structure,
 * so the fields filled in are what tells one kind of statement from another.
 */
#include "uExtratoComissao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyFormUtils.h"
#include "KyGridComandos.h"
#include "KyZQuery.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"

#include <QHeaderView>
#include <QLayout>

TFExtratoComissao::TFExtratoComissao(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FExtratoComissao"));
    setWindowTitle(QStringLiteral("Extrato de comissão"));
    resize(1000, 560);
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "    Extrato de comissão da agência",
                        .VisibleButtons = {K::Finish},
                        .EnabledButtons = {K::Finish},
                        .Source = dtsResultado,
                        .Rows = {{.Kind = ckGrid, .Name = "cxGridResultado", .Into = &cxGridResultado}}});
    Assistente->button(K::Finish)->setText(QStringLiteral("Fechar"));
    cxGridResultado->setReadOnly(true);
    cxGridResultado->setExOptions(cxGridResultado->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    cxGridResultado->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Needs the grid that MontarPagina has just created, and joins its parent's layout so that the
    // totals stay with it.
    cxGridResultadoRodape = new TKyDBGridFooter(cxGridResultado, cxGridResultado->parentWidget());
    cxGridResultado->parentWidget()->layout()->addWidget(cxGridResultadoRodape);
    cxGridResultadoRodape->SetCount(QStringLiteral("TipoOperacao"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    cxGridResultadoRodape->SetSum(QStringLiteral("ValorComissao"), QStringLiteral("#,##0.00"));
    popResultado = KyComandosGrade(*cxGridResultado, "popResultado", cxGridResultadoRodape);
}

// The query type is complete here, as the unique_ptr needs in order to delete it; the header only
// declares its name.
TFExtratoComissao::~TFExtratoComissao() = default;

// Can be called again on the same form: the grid is detached before the old query is destroyed by
// the assignment, and attached to the new one once the wait ends. The lambda holds references to
// the parameter and the form, so it must finish before this method returns.
void TFExtratoComissao::Consultar(const TExtratoComissao& Extrato)
{
    FExtrato = Extrato;
    dtsResultado->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { FResultado = ConsultarExtratoComissao(DM->ConnectionLeitura, Extrato); });
    dtsResultado->setDataSet(FResultado.get());
}

namespace extratoComissaoTela {

// The dialog lives until ShowModal returns, and is loaded before it is shown.
void exibir(const TExtratoComissao& Extrato)
{
    std::unique_ptr<TFExtratoComissao> dlg(CreateForm<TFExtratoComissao>());
    dlg->Consultar(Extrato);
    dlg->ShowModal();
}

} // namespace extratoComissaoTela

using namespace extratoComissaoTela;

// Selects by closing or by closing line; the caller passes 0 for the one it does not use. Company,
// agency and day keep the defaults of the structure.
void ExibirExtratoComissao(int FechamentoParceiro_Id, int FechamentoParceiroItem_Id)
{
    TExtratoComissao e;
    e.FechamentoParceiro_Id = FechamentoParceiro_Id;
    e.FechamentoParceiroItem_Id = FechamentoParceiroItem_Id;
    exibir(e);
}

// Movements not closed yet have no closing id to go by, so company, agency and day identify them,
// and both closing ids keep their defaults.
void ExibirExtratoComissaoPendente(int Empresa_Id, int Seccionamento_Id, TDateTime DataMovimento)
{
    TExtratoComissao e;
    e.Empresa_Id = Empresa_Id;
    e.Seccionamento_Id = Seccionamento_Id;
    e.DataMovimento = DataMovimento;
    exibir(e);
}
