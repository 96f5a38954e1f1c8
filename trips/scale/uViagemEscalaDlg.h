#pragma once

// The small dialogs of the scale: one assignment row edited in place on the scale's dataset (a
// single driver, a conductor, a stretch map number, the crew smartphone), the driver
// cancellation and the driver pair wizard.

#include "uBaseAssMap.h"
#include "uBaseDlg.h"
#include "uRegistros.h"

class TFViagemEscala;
class TKyDataSource;
class TKyEdit;
class TKyComboEdit;
class TKyZDataSet;
class QRadioButton;

// What a dialog edits: the scale, the tab's dataset and its source.
class TFViagemEscalaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFViagemEscalaDlg(QWidget* AOwner = nullptr);
    TFViagemEscala* FEscala = nullptr;
    TKyZDataSet* FDataSet = nullptr;
    void FormCloseQuery(bool& CanClose) override;
    // Checks of its own on OK, before the post.
    virtual void Verificar() {}
};

class TFViagemMotoristaDlg : public TFViagemEscalaDlg {
    Q_OBJECT
public:
    explicit TFViagemMotoristaDlg(QWidget* AOwner = nullptr);
    QString FTipoDeEscala;
};

class TFViagemCobradorDlg : public TFViagemEscalaDlg {
    Q_OBJECT
public:
    explicit TFViagemCobradorDlg(QWidget* AOwner = nullptr);
};

class TFViagemVizoDlg : public TFViagemEscalaDlg {
    Q_OBJECT
public:
    explicit TFViagemVizoDlg(QWidget* AOwner = nullptr);
};

class TFViagemSmartphoneDlg : public TFViagemEscalaDlg {
    Q_OBJECT
public:
    explicit TFViagemSmartphoneDlg(QWidget* AOwner = nullptr);
    bool FRequerirObs = false;
    void Verificar() override;
};

// Each opener binds the dialog to the scale's dataset (already in insert or edit), shows it and
// frees it; the row is posted on OK and cancelled otherwise.
void ExecutarViagemMotoristaDlg(TFViagemEscala* Escala, const QString& TipoDeEscala);
void ExecutarViagemCobradorDlg(TFViagemEscala* Escala);
void ExecutarViagemVizoDlg(TFViagemEscala* Escala);
void ExecutarViagemSmartphoneDlg(TFViagemEscala* Escala, bool RequerirObs);

// The cancellation of one driver row, over its whole stretch or from a stop chosen.
class TFViagemMotoristaCancelarDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFViagemMotoristaCancelarDlg(QWidget* AOwner = nullptr);
    TViagemMotoristaCancel Dados;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyEdit* edtMotorista_Codigo = nullptr;
    TKyEdit* edtMotorista_Nome = nullptr;
    TKyEdit* edtObs = nullptr;
    void Ligar();
    void FormCloseQuery(bool& CanClose) override;
};
void ExecutarViagemMotoristaCancelarDlg(const TViagemMotoristaCancel& Dados);

// Two drivers over one stretch, one driving and one resting, written together.
class TFViagemMotoristaDuplaDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFViagemMotoristaDuplaDlg(QWidget* AOwner = nullptr);
    TFViagemEscala* FEscala = nullptr;
    QString FTipoDeEscala;
    WizardPage* pagMotorista2 = nullptr;
    TKyComboEdit* edtSeccOrigemCodigo = nullptr;
    TKyEdit* edtSeccOrigemNome = nullptr;
    TKyComboEdit* edtSeccDestinoCodigo = nullptr;
    TKyEdit* edtSeccDestinoNome = nullptr;
    TKyComboEdit* edtMotorista1_Codigo = nullptr;
    TKyEdit* edtMotorista1_Nome = nullptr;
    TKyComboEdit* edtMotorista2_Codigo = nullptr;
    TKyEdit* edtMotorista2_Nome = nullptr;
    QRadioButton* rbAlternanciaSeccionamento = nullptr;
    QRadioButton* rbAlternanciaHora = nullptr;
    QRadioButton* rbInicia1 = nullptr;
    QRadioButton* rbInicia2 = nullptr;
    int FItemOrigem_Id = 0, FItemDestino_Id = 0, FMotorista1_Id = 0, FMotorista2_Id = 0;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormCloseQuery(bool& CanClose) override;
    void Gravar();
};
void ExecutarViagemMotoristaDuplaDlg(TFViagemEscala* Escala, const QString& TipoDeEscala);
