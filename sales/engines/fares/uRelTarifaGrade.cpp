/*
 * Shows the calculated fares between the stops of a line as a grid and saves them as an Excel or
 * HTML file. The work hangs on the page change: AssistenteActivePageChanging calls
 * pagMestreNextButtonClick, which validates the filter and has MontarGradeTarifa fill CDSGrade.
 * Grid, navigator and export all use that dataset, so a save writes the grid last built. The
 * heading of the file is read from the filter controls at the moment of the save.
 */
#include "uRelTarifaGrade.h"

#include "DataModule.h"
#include "Formats.h"
#include "GradeTarifa.h"
#include "KyAmpulheta.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"

#include <QBoxLayout>
#include <QStyle>

TFRelTarifaGrade::TFRelTarifaGrade(QWidget* AOwner) : TFFiltroItinerarioDlg(AOwner, TMontarDepois{})
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelTarifaGrade"));
    setWindowTitle(QStringLiteral("Consultar grade de tarifa calculada"));
    setHelpContext(32);
    setBorderStyle(bsSizeable);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    resize(820, 520);
    pagMestre->setTitle(QStringLiteral("Principal"));

    MontarFiltro({.Linha = {{.Kind = ckComboBox,
                             .Name = "cbxSentido",
                             .Caption = "Sentido",
                             .Width = 8,
                             .Items = {"Ida", "Volta"},
                             .Style = csDropDownList,
                             .Default = 0,
                             .Into = &cbxSentido}}});
    // Company and authority follow the line; the grid covers every pair of the line's stops.
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(true);
        e->setButtonVisible(false);
        e->setFocusPolicy(Qt::NoFocus);
        e->Editor()->setFocusPolicy(Qt::NoFocus);
    }
    // These edits exist only once MontarFiltro has run, so they are hidden afterwards instead of
    // being left out. The element type is spelled out because the list mixes pointers to different
    // widget classes, from which none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{edtSeccInicial_Codigo, edtSeccInicial_Nome, edtSeccFinal_Codigo,
                                                      edtSeccFinal_Nome})
        w->setVisible(false);

    CDSGrade = new TKyClientDataSet(this);
    CDSGrade->setObjectName(QStringLiteral("CDSGrade"));
    dtsGrade = new TKyDataSource(CDSGrade, this);
    dtsGrade->setObjectName(QStringLiteral("dtsGrade"));
    dtsGrade->setAutoEdit(false);

    pgGrade = new WizardPage(Assistente);
    pgGrade->setObjectName(QStringLiteral("pgGrade"));
    pgGrade->setTitle(QStringLiteral("Grade"));
    pgGrade->setSubtitle(QStringLiteral("Tarifas entre os seccionamentos que compõem a linha."));
    pgGrade->setVisibleButtons({K::Back, K::Cancel});
    pgGrade->setEnabledButtons({K::Back, K::Cancel});
    auto* caixa = new QVBoxLayout(pgGrade);
    caixa->setContentsMargins(8, 8, 8, 8);
    caixa->setSpacing(4);
    navGrade = new TKywwDBNavigator(pgGrade);
    navGrade->setObjectName(QStringLiteral("navGrade"));
    // Hides the navigator's stock buttons. The loop must stay ahead of AddButton, or it could hide
    // the save button too.
    for (int i = 0; i < navGrade->ButtonCount(); ++i)
        navGrade->Buttons(i)->setVisible(false);
    navGradeSalvar = navGrade->AddButton(QStringLiteral("navGradeSalvar"), QStringLiteral("Salvar"),
                                         style()->standardIcon(QStyle::SP_DialogSaveButton));
    navGradeSalvar->setHint(QStringLiteral("Salvar em arquivo"));
    navGradeSalvar->OnClick = [this](QObject*) { navGradeSalvarClick(); };
    navGrade->setDataSource(dtsGrade);
    auto* barra = new QHBoxLayout;
    barra->addWidget(navGrade);
    barra->addStretch(1);
    caixa->addLayout(barra);
    grdTarifa = new TKyDBGrid(pgGrade);
    grdTarifa->setObjectName(QStringLiteral("grdTarifa"));
    grdTarifa->setReadOnly(true);
    grdTarifa->setExOptions(grdTarifa->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    grdTarifa->setDataSource(dtsGrade);
    caixa->addWidget(grdTarifa, 1);
}

void TFRelTarifaGrade::ValidarFiltro()
{
    // The base checks run first; this form then also insists on a vehicle type, as the grid is
    // built for a single one.
    TFFiltroItinerarioDlg::ValidarFiltro();
    if (edtTipoVeiculo_Id->IsNull())
        RaiseControlError(
            edtTipoVeiculo_Id->Editor(),
            QStringLiteral("O campo '%1' não pode ficar em branco.").arg(QStringLiteral("Tipo de veículo")));
}

void TFRelTarifaGrade::pagMestreNextButtonClick()
{
    // This runs from the page change, while the parameters page is still active. A failed check
    // raises here, before CDSGrade is touched, so the earlier grid is kept.
    ValidarFiltro();
    // Created after the checks, so it is not in place when one of them raises, and it lasts until
    // the method returns.
    TAmpulheta ampulheta;
    const QString data = cbxDataVigencia->Text().trimmed();
    // Only index 1, "Volta", gives direction 1; "Ida" and an empty selection both give 0. A date
    // that is blank or just spaces becomes nullopt and never reaches StrToDate.
    const TFiltroGradeTarifa filtro{
        .Linha_Codigo = edtLinha_Codigo->Text(),
        .Sentido = cbxSentido->ItemIndex() == 1 ? 1 : 0,
        .TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? std::nullopt : std::optional(edtTipoVeiculo_Id->AsInteger()),
        .DataVigencia = data.isEmpty() ? std::nullopt : std::optional(StrToDate(data)),
    };
    MontarGradeTarifa(DM->Connection, filtro, *CDSGrade);
    // The grid's page is not the active one yet; Qt hands over the focus once the widget becomes
    // visible.
    grdTarifa->setFocus();
}

void TFRelTarifaGrade::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFFiltroItinerarioDlg::AssistenteActivePageChanging(ToPage);
    // Compared after the base call, which may change ToPage. A null target simply fails the test,
    // and the second condition avoids a rebuild when the grid page is already active.
    if (ToPage == pgGrade && Assistente->activePage() != pgGrade)
        pagMestreNextButtonClick();
}

void TFRelTarifaGrade::navGradeSalvarClick()
{
    // Holds the index of the chosen option in the list below: 0 for Excel, 1 for HTML. Reordering
    // the options means changing the test further down as well.
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"),
                                   {QStringLiteral("Arquivo do Excel"), QStringLiteral("Página em HTML")}, tipo))
        return;
    QString pasta;
    // Giving up at either question returns before any file is written.
    if (!SelectClientFolder(pasta))
        return;
    const QString linha = edtLinha_Codigo->Text();
    if (tipo == 0)
        ExportarParaExcel(*CDSGrade, NomeArquivoGradeTarifa(pasta, linha, QStringLiteral(".xls")));
    else
        ExportarParaHtml(*CDSGrade, NomeArquivoGradeTarifa(pasta, linha, QStringLiteral(".html")));
    // Reached only when the export has not raised.
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

namespace relTarifaGrade {

// Takes the texts as the page shows them, codes and date included, without converting them, so the
// heading matches what the user saw. Both export formats share it.
TCabecalhoGradeTarifa cabecalho(const TFRelTarifaGrade& f)
{
    return {
        .Empresa_Codigo = f.edtEmpresa_Codigo->Text(),
        .Empresa_Nome = f.edtEmpresa_Nome->Text(),
        .Linha_Codigo = f.edtLinha_Codigo->Text(),
        .Linha_Descricao = f.edtLinha_Descricao->Text(),
        .TipoVeiculo_Id = f.edtTipoVeiculo_Id->Text(),
        .TipoVeiculo_Descricao = f.edtTipoVeiculo_Descricao->Text(),
        .DataVigencia = f.cbxDataVigencia->Text(),
    };
}

} // namespace relTarifaGrade

// The rows come from the argument but the heading from this form's controls, so the dataset passed
// in should be one built from the current filter.
void TFRelTarifaGrade::ExportarParaExcel(DataSet& DS, const QString& NomeArquivo)
{
    TAmpulheta ampulheta;
    ExportarGradeTarifaExcel(DS, relTarifaGrade::cabecalho(*this), NomeArquivo);
}

void TFRelTarifaGrade::ExportarParaHtml(DataSet& DS, const QString& NomeArquivo)
{
    // Covers the whole export and ends with the method, also when writing the file raises.
    TAmpulheta ampulheta;
    ExportarGradeTarifaHtml(DS, relTarifaGrade::cabecalho(*this), NomeArquivo);
}

TFRelTarifaGrade* ExibirRelTarifaGrade()
{
    return ShowForm<TFRelTarifaGrade>(nullptr);
}
