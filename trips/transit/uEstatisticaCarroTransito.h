#pragma once

// "Estatística de carro em trânsito.": the in-transit entries of a period of at most 30 days (or
// of a trip's date or sheet number, any period) with their passengers, times, vehicles and, for
// users with the revenue right, the revenue per kilometre; a grand-total and an averages row; the
// table exported to a spreadsheet. It writes nothing to the database.

#include "EstatisticaCarroTransito.h"
#include "uBaseAssMap.h"

class QCheckBox;
class QPushButton;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFEstatisticaCarroTransito : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFEstatisticaCarroTransito(QWidget* AOwner = nullptr);

    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboBox* cbxTipoPeriodo = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_DataSaida = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyEdit* edtViagem_VizoViagem = nullptr;
    TKyComboBox* cbxViagem_Tipo = nullptr;
    TKyComboBox* cbxViagem_Intermediaria = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    QCheckBox* chkEmpresa = nullptr;
    QCheckBox* chkNumVizo = nullptr;
    QCheckBox* chkDataHoraViagem = nullptr;
    QCheckBox* chkTemposPrevistos = nullptr;
    QCheckBox* chkLinha = nullptr;
    QCheckBox* chkVeiculos = nullptr;
    QCheckBox* chkDataHoraRegistro = nullptr;
    QCheckBox* chkTemposRealizados = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsEstatistica = nullptr;
    TKyDataSource* dtsEstatistica = nullptr;
    TKyDBGrid* grdEstatistica = nullptr;
    QPushButton* btnExportar = nullptr;

    // Whether the user sees the revenue: its action visible and enabled.
    static bool VisualizarReceita();
    TOpcoesEstatistica Opcoes() const;

    void ValidarParametros();
    void CarregarEstatistica();
    void AjustarCamposOpcionais();
    // Asks the kind of file and the folder, then writes the spreadsheet there.
    void ExportarExcel();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFEstatisticaCarroTransito* ExibirEstatisticaCarroTransito();
