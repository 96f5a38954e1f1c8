#include "uBaseGeraCoeficienteTarifaDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "VigenciasTarifa.h"
#include "uControlesRotulados.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

} // namespace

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

    layDialogo = new QVBoxLayout(pagMestre);
    layParametros = new QGridLayout;
    layParametros->setHorizontalSpacing(6);
    layDialogo->addLayout(layParametros);
    edtPoderConcedente =
        CelulaRotulada<TKyEdit>(pagMestre, layParametros, 0, 0, "edtPoderConcedente", "Poder concedente");
    edtPoderConcedente->setReadOnly(true);
    edtPoderConcedente->setFocusPolicy(Qt::NoFocus);
    edtPoderConcedente->Editor()->setFocusPolicy(Qt::NoFocus);
    cbxVigencia = CelulaRotulada<TKyComboBox>(pagMestre, layParametros, 0, 1, "cbxVigencia", "Data de vigência");
    cbxVigencia->setStyle(csDropDownList);
    edtReajuste = CelulaRotulada<TKyEdit>(pagMestre, layParametros, 0, 2, "edtReajuste", "Reajuste");
    edtReajuste->setDataType(dtFloat);
    edtReajuste->setAlignment(TAlignment::Right);
    btnCalcular = new TKyButton(QStringLiteral("&Calcular"), pagMestre);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    layParametros->addWidget(btnCalcular, 0, 3, Qt::AlignBottom);
    layParametros->setColumnStretch(0, 1);

    grdCoeficiente = new TKyDBGrid(pagMestre);
    grdCoeficiente->setObjectName(QStringLiteral("grdCoeficiente"));
    grdCoeficiente->setReadOnly(true);
    grdCoeficiente->setDataSource(dts);
    layDialogo->addWidget(grdCoeficiente, 1);

    connect(cbxVigencia, &TKyComboBox::changed, this, [this] { cbxVigenciaChange(); });
    connect(edtReajuste, &TKyEdit::changed, this, [this] { edtReajusteChange(); });
    KyConnect(btnCalcular, &QPushButton::clicked, this, [this] {
        if (CalcularClick)
            CalcularClick();
    });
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
    FDatas.clear();
    for (const TVigenciaTarifaData& v : VigenciasPoderConcedente(DM->Connection, PoderConcedente_Id)) {
        cbxVigencia->AddItem(DateToStr(v.Data), v.Id);
        FDatas.push_back(v.Data);
    }
    cbxVigencia->setItemIndex(-1);
    AtualizarControles();
}

int TFBaseGeraCoeficienteTarifaDlg::VigenciaTarifa_Id() const
{
    const int i = cbxVigencia->ItemIndex();
    return i >= 0 ? cbxVigencia->Objects(i).toInt() : 0;
}

TDateTime TFBaseGeraCoeficienteTarifaDlg::VigenciaTarifaData() const
{
    const int i = cbxVigencia->ItemIndex();
    return i >= 0 && std::size_t(i) < FDatas.size() ? FDatas[std::size_t(i)] : TDateTime();
}

void TFBaseGeraCoeficienteTarifaDlg::AtualizarControles()
{
    btnCalcular->setEnabled(cbxVigencia->ItemIndex() >= 0 && !edtReajuste->Text().trimmed().isEmpty());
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
