/*
 * Shows a caller's dataset in a modal, read-only grid and registers that dialog as the service
 * behind IDemoVendaPasDetalhes. The constructor builds what does not depend on the data: grid,
 * footer, grouping and menu. Preparar then binds the dataset and sets titles, size, totals and
 * group levels, so it has to run before ShowModal. Exporting goes from the wizard's Start button
 * to the grid menu's Export. The map of column widths is filled when the check box is turned on
 * and read when it is turned off.
 */
#include "uDemoVendaPasDetalhes.h"

#include "DataSet.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "uDemonstrativosVenda.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>

TFDemoVendaPasDetalhes::TFDemoVendaPasDetalhes(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoVendaPasDetalhes"));
    setBorderStyle(bsSizeable);
    DataSource = new TKyDataSource(nullptr, this);
    DataSource->setObjectName(QStringLiteral("DataSource"));
    DataSource->setAutoEdit(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .VisibleButtons = {K::Start, K::Cancel},
                        .EnabledButtons = {K::Start, K::Cancel},
                        .Source = DataSource,
                        .Rows = {{.Kind = ckGrid, .Name = "cxGridVoucher", .Into = &cxGridVoucher},
                                 {.Kind = ckCheckBox,
                                  .Name = "chkAjustarColunas",
                                  .Caption = "Ajustar todas as colunas",
                                  .OnChange = [this](QObject*) { chkAjustarColunasClick(); },
                                  .Into = &chkAjustarColunas}}});
    pagMestre->header()->setHeaderHeight(50);
    Assistente->button(K::Start)->setText(QStringLiteral("&Exportar"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Fechar"));
    // The Start button serves as the export button, so parar is set to keep the wizard from going
    // on with its own start step. It is set before the export, so it holds even if the export
    // raises.
    pagMestre->onStartButtonClick = [this](bool& parar) {
        parar = true;
        pagMestreStartButtonClick();
    };
    cxGridVoucher->setReadOnly(true);
    cxGridVoucher->setExOptions(cxGridVoucher->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    cxGridVoucher->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cxGridVoucherRodape = new TKyDBGridFooter(cxGridVoucher, cxGridVoucher->parentWidget());
    // The footer can be put right below the grid only when the parent has a box layout; otherwise
    // it stays a child of the parent without a place in the layout.
    if (auto* box = qobject_cast<QBoxLayout*>(cxGridVoucher->parentWidget()->layout()))
        box->insertWidget(box->indexOf(cxGridVoucher) + 1, cxGridVoucherRodape);
    cxGridVoucherGrupos = KyAgrupamentoGrade(*cxGridVoucher);
    // Every grouped view shows the group's sum of "Total"; a dataset without one shows none.
    cxGridVoucherGrupos->Grupos().SetSoma(QStringLiteral("Total"), QStringLiteral("Total R$ #,##0.00"));
    popVoucher = KyComandosGrade(*cxGridVoucher, "popVoucher", cxGridVoucherRodape);
    popVoucher->SetAgrupamento(cxGridVoucherGrupos);
    popVoucher->Options().Filter = KyExportFilterXls();
    popVoucher->Options().DefaultExt = QStringLiteral("xls");
    // The dialog exports from its own button: the menu keeps the copies and the count only.
    const QList<QAction*> itens = popVoucher->Menu()->actions();
    const qsizetype exportar = itens.indexOf(popVoucher->ExportAction());
    // indexOf gives -1 when the action is not in the menu, and index 0 has nothing before it; both
    // skip this step. With the action at index 3, item 2 is hidden if it is a separator.
    if (exportar > 0 && itens[exportar - 1]->isSeparator())
        itens[exportar - 1]->setVisible(false);
    // Only the menu entry goes away: pagMestreStartButtonClick calls Export directly, not through
    // this action.
    popVoucher->ExportAction()->setVisible(false);
    popVoucher->ExportAction()->setEnabled(false);
}

void TFDemoVendaPasDetalhes::Preparar(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                      const QString& Subtitulo, const QString& Titulo)
{
    if (Totais) {
        // The caller promised these columns; a missing one is its fault, told before anything shows.
        Dados.FieldByName(CampoContado);
        for (const char* campo : CamposSomados)
            Dados.FieldByName(campo);
    }
    setWindowTitle(Titulo);
    pagMestre->setTitle(Titulo);
    pagMestre->setSubtitle(Subtitulo);
    pagMestre->header()->title()->setVisible(!Titulo.isEmpty());
    pagMestre->header()->subtitle()->setVisible(!Subtitulo.isEmpty());
    // The header goes away as a whole only when both texts are empty; with a subtitle alone it
    // stays, with its title label hidden.
    pagMestre->header()->setVisible(!Titulo.isEmpty() || !Subtitulo.isEmpty());
    // The size is set before the maximized state, so it is the one the window takes when the user
    // restores it.
    resize(Largura, Altura);
    setWindowState(windowState() | Qt::WindowMaximized);

    // Each call starts with the columns' own widths and the check box off.
    cxGridVoucher->setExOptions(cxGridVoucher->ExOptions() >> dgAutoColWidths);
    {
        // Without the blocker, unchecking a checked box would run chkAjustarColunasClick, which
        // would put widths kept from an earlier dataset on columns of the same name.
        const QSignalBlocker semClique(chkAjustarColunas);
        chkAjustarColunas->setChecked(false);
    }
    FLargurasProprias.clear();
    cxGridVoucher->setUpdatesEnabled(false);
    DataSource->setDataSet(&Dados);
    if (Totais) {
        cxGridVoucherRodape->SetCount(QString::fromLatin1(CampoContado), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
        for (const char* campo : CamposSomados)
            cxGridVoucherRodape->SetSum(QString::fromLatin1(campo), QStringLiteral("#,##0.00"), Qt::AlignRight);
    }
    cxGridVoucherRodape->setVisible(Totais);
    // The list is set even when empty, which leaves the grid ungrouped. A dataset with a single
    // column gives one level instead of two.
    QStringList niveis;
    if (Agrupar)
        for (int i = 0; i < std::min(2, Dados.FieldCount()); ++i)
            niveis << Dados.Fields()[std::size_t(i)]->FieldName();
    cxGridVoucherGrupos->Grupos().SetNiveis(niveis);
    cxGridVoucherGrupos->Atualizar();
    cxGridVoucher->setUpdatesEnabled(true);
}

void TFDemoVendaPasDetalhes::pagMestreStartButtonClick()
{
    popVoucher->Export();
}

void TFDemoVendaPasDetalhes::chkAjustarColunasClick()
{
    if (chkAjustarColunas->isChecked()) {
        FLargurasProprias.clear();
        // The widths are taken before dgAutoColWidths is turned on, since that option changes
        // them. A column of 80 stretched to 140 goes back to 80 when the box is cleared.
        for (TColumn* c : cxGridVoucher->Columns())
            FLargurasProprias[c->FieldName()] = c->Width();
        cxGridVoucher->setExOptions(cxGridVoucher->ExOptions() << dgAutoColWidths);
        return;
    }
    // Automatic sizing goes off first, so that it does not compete with the widths set below. A
    // column without a kept width is left as it is.
    cxGridVoucher->setExOptions(cxGridVoucher->ExOptions() >> dgAutoColWidths);
    for (TColumn* c : cxGridVoucher->Columns())
        if (const auto largura = FLargurasProprias.find(c->FieldName()); largura != FLargurasProprias.end())
            c->setWidth(largura->second);
}

namespace {

class TDemoVendaPasDetalhesDlg : public IDemoVendaPasDetalhes {
public:
    void ExibirDemoVendaPasDetalhes(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                    const QString& Subtitulo, const QString& Titulo) override
    {
        // The dialog keeps a pointer to the caller's dataset, so it is destroyed here, before the
        // call returns and the caller may free the data.
        std::unique_ptr<TFDemoVendaPasDetalhes> dlg(CreateForm<TFDemoVendaPasDetalhes>());
        dlg->Preparar(Dados, Largura, Altura, Totais, Agrupar, Subtitulo, Titulo);
        dlg->ShowModal();
    }
};

} // namespace

void RegistrarDemoVendaPasDetalhes()
{
    TServico<IDemoVendaPasDetalhes>::Registrar(std::make_unique<TDemoVendaPasDetalhesDlg>());
}
