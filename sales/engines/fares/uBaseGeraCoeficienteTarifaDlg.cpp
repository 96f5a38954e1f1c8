/*
 * Builds the shared part of the coefficient generation dialogs and keeps their two buttons in step
 * with what has been entered. The constructor creates the controls and an empty preview dataset,
 * Iniciar fills them for one authority, and the subclass reads the chosen validity and percentage
 * to fill the preview. Changes to the validity, the percentage or the dataset all lead to
 * AtualizarControles, which works out the button states afresh. The combo box and FDatas are
 * parallel lists, so they must be filled and cleared together.
 */
#include "uBaseGeraCoeficienteTarifaDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "VigenciasTarifa.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QComboBox>

// The "Calcular" handler looks at CalcularClick at the moment of the click, so a subclass can
// assign it after this constructor has run; while it is empty the button does nothing.
TFBaseGeraCoeficienteTarifaDlg::TFBaseGeraCoeficienteTarifaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FBaseGeraCoeficienteTarifaDlg"));
    setWindowTitle(QStringLiteral("Geração automática de coeficientes tarifários"));
    setBorderIcons(biSystemMenu);
    resize(640, 420);
    pagMestre->setTitle(QStringLiteral("Geração automática de coeficientes tarifários"));
    pagMestre->setSubtitle(
        QStringLiteral("Gera os coeficientes tarifários com base em uma vigência anterior do mesmo poder concedente."));

    cds = new TKyClientDataSet(this);
    cds->setObjectName(QStringLiteral("cds"));
    dts = new TKyDataSource(cds, this);
    dts->setObjectName(QStringLiteral("dts"));

    // Widgets appear in the order they are added to this layout, so moving a block below also
    // moves it on the page.
    layDialogo = new QVBoxLayout(pagMestre);
    pnlAcima = new QWidget(pagMestre);
    pnlAcima->setObjectName(QStringLiteral("pnlAcima"));
    layDialogo->addWidget(pnlAcima);
    auto* parametros = new QWidget(pagMestre);
    parametros->setObjectName(QStringLiteral("pnlParametros"));
    layDialogo->addWidget(parametros);
    // clang-format off
    MontarControles(parametros, {
        {.Name = "edtPoderConcedente", .Caption = "Poder concedente", .ReadOnly = true, .TabStop = false,
         .Into = &edtPoderConcedente},
        {.Kind = ckComboBox, .Name = "cbxVigencia", .Caption = "Data de vigência", .Stretch = 0, .Beside = true,
         .Style = csDropDownList, .OnChange = [this](QObject*) { cbxVigenciaChange(); }, .Into = &cbxVigencia},
        {.Name = "edtReajuste", .Caption = "Reajuste", .Stretch = 0, .Beside = true, .DataType = dtFloat,
         .OnChange = [this](QObject*) { edtReajusteChange(); }, .Into = &edtReajuste},
        {.Kind = ckButton, .Name = "btnCalcular", .Caption = "&Calcular", .Beside = true,
         .OnChange = [this](QObject*) { if (CalcularClick) CalcularClick(); }, .Into = &btnCalcular},
    });
    // clang-format on
    edtPoderConcedente->setFocusPolicy(Qt::NoFocus);
    // The inner editor takes focus on its own account, so it is excluded as well as the control
    // around it; otherwise a click could still put the cursor in a field meant only for display.
    edtPoderConcedente->Editor()->setFocusPolicy(Qt::NoFocus);
    edtReajuste->setAlignment(TAlignment::Right);
    pnlAbaixo = new QWidget(pagMestre);
    pnlAbaixo->setObjectName(QStringLiteral("pnlAbaixo"));
    layDialogo->addWidget(pnlAbaixo);

    grdCoeficiente = new TKyDBGrid(pagMestre);
    grdCoeficiente->setObjectName(QStringLiteral("grdCoeficiente"));
    grdCoeficiente->setReadOnly(true);
    grdCoeficiente->setDataSource(dts);
    layDialogo->addWidget(grdCoeficiente, 1);
    pnlRodape = new QWidget(pagMestre);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    layDialogo->addWidget(pnlRodape);

    // Connected once the controls exist, since the handler reads the combo box, the percentage and
    // both buttons. It lets Ok follow the preview when the dataset changes.
    connect(dts, &DataSource::dataSetChange, this, [this] { AtualizarControles(); });
    setActiveControl(cbxVigencia->ComboBox());
    AtualizarControles();
}

void TFBaseGeraCoeficienteTarifaDlg::Iniciar(const QString& PoderConcedente_Descricao, int PoderConcedente_Id)
{
    edtPoderConcedente->setText(PoderConcedente_Descricao);
    edtReajuste->setDisplayFormat(QStringLiteral("#,##0.00%"));
    edtReajuste->setAsFloat(0);
    cbxVigencia->Clear();
    // Cleared along with the combo box, so a second call does not leave old dates in front of the
    // new ones.
    FDatas.clear();
    for (const TVigenciaTarifaData& v : VigenciasPoderConcedente(DM->Connection, PoderConcedente_Id)) {
        cbxVigencia->AddItem(DateToStr(v.Data), v.Id);
        FDatas.push_back(v.Data);
    }
    // No validity is preselected, so the user has to choose the source before "Calcular" becomes
    // available.
    cbxVigencia->setItemIndex(-1);
    AtualizarControles();
}

int TFBaseGeraCoeficienteTarifaDlg::VigenciaTarifa_Id() const
{
    const int i = cbxVigencia->ItemIndex();
    return i >= 0 ? cbxVigencia->Objects(i).toInt() : 0;
}

// The item index is also the index into FDatas, and it is checked against the size before use. The
// TDateTime is kept apart so that callers need not parse it back from the item's text.
TDateTime TFBaseGeraCoeficienteTarifaDlg::VigenciaTarifaData() const
{
    const int i = cbxVigencia->ItemIndex();
    return i >= 0 && std::size_t(i) < FDatas.size() ? FDatas[std::size_t(i)] : TDateTime();
}

void TFBaseGeraCoeficienteTarifaDlg::AtualizarControles()
{
    // The percentage is tested as text, not as a number: spaces alone count as empty, while a
    // typed 0 counts as filled and allows a calculation without adjustment.
    btnCalcular->setEnabled(cbxVigencia->ItemIndex() >= 0 && !edtReajuste->Text().trimmed().isEmpty());
    // Active is tested first, so IsEmpty is asked only of an open dataset; the subclass defines
    // the preview's fields after this class's constructor has already called here.
    pagMestre->setButtonEnabled(WizardButtonKind::Finish, cds->Active() && !cds->IsEmpty());
}

void TFBaseGeraCoeficienteTarifaDlg::cbxVigenciaChange()
{
    AtualizarControles();
}

void TFBaseGeraCoeficienteTarifaDlg::edtReajusteChange()
{
    AtualizarControles();
}
