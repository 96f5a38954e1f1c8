#pragma once

// The parameter dialogs of the RMD screen: "Gerar RMD" (the options of a generation), "Filtrar
// RMD" (the list's filter) and "Imprimir RMD" (the RMDs to print). Each shows the values last
// confirmed on this workstation and stores them again after OK.

#include "GeracaoRmd.h"
#include "ImportacaoRmd.h"
#include "ImpressaoRmd.h"
#include "uBaseDlg.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyDBGrid;
class TKyDataSource;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;

class TFGerarRmdDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFGerarRmdDlg(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyEdit* edtPercBaseICMS = nullptr;
    TKyCheckBox* chkEmAberto = nullptr;

    // What the dialog holds (after OK: checked).
    TGerarRmd Opcoes() const;

protected:
    void FormCloseQuery(bool& CanClose) override;

private:
    void edtPercBaseICMSValidate();
};

class TFFiltroRmdDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFFiltroRmdDlg(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyComboBox* cbxTipoPassagem = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    // The filter built on OK.
    QString Filtro;

protected:
    void FormCloseQuery(bool& CanClose) override;
};

class TFRelRmdDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFRelRmdDlg(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyComboEdit* edtUF = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyComboBox* cbxTipoPassagem = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyRadioGroup* rgpTipoLinha = nullptr;
    TKyCheckBox* chkPaginaPorRmd = nullptr;
    TKyCheckBox* chkConsolidado = nullptr;

    // The options the dialog holds, Id 0.
    TRelRmd Opcoes() const;

protected:
    void FormCloseQuery(bool& CanClose) override;
};

class TFImportaRmdDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFImportaRmdDlg(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyComboEdit* edtUF = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyRadioGroup* rgpTipoLinha = nullptr;

    TImportarRmd Opcoes() const;

protected:
    void FormCloseQuery(bool& CanClose) override;
};

// "Lista de passageiros": the tickets a passenger list takes and those it ignores, each set with
// its count and the sum of its fares.
class TFConsGeracaoListaPasssageiroDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFConsGeracaoListaPasssageiroDlg(QWidget* AOwner = nullptr);

    // The sets shown, each on its first row, with their counts and sums.
    void Mostrar(TKyClientDataSet& Consideradas, TKyClientDataSet& Ignoradas);

    TKyDBGrid* grdConsideradas = nullptr;
    TKyDBGrid* grdIgnoradas = nullptr;
    TKyEdit* edtQuantConsideradas = nullptr;
    TKyEdit* edtTotalConsideradas = nullptr;
    TKyEdit* edtQuantIgnoradas = nullptr;
    TKyEdit* edtTotalIgnoradas = nullptr;

private:
    TKyDataSource* dtsConsideradas = nullptr;
    TKyDataSource* dtsIgnoradas = nullptr;
};

// Each returns true on OK with the record or text filled; the dialog is freed in every case.
bool GerarRmdDlg(TGerarRmd& Opcoes);
// The filter of the RMD list: "TRUE" when nothing is given, never an empty condition.
bool FiltroRmdDlg(QString& Filtro);
bool RelRmdDlg(TRelRmd& Opcoes);
bool ImportaRmdDlg(TImportarRmd& Opcoes);
bool ConsGeracaoListaPasssageiroDlg(TKyClientDataSet& Consideradas, TKyClientDataSet& Ignoradas);
