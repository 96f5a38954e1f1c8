#pragma once

// "Gerar viagens": the trips of one confirmed schedule over a range of dates. The parameters page
// names the schedule, the trip type and the dates; the list page shows day by day the trips that
// already exist and the new ones; Finish inserts the new ones, each filled from its schedule.

#include "GeracaoViagem.h"
#include "uBaseAss.h"

#include <memory>

class TFBaseAssDB;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class QPushButton;

class TFGerarViagemDlg : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFGerarViagemDlg(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtLinha_Tipo = nullptr;
    TKyComboEdit* edtHorario_HoraSaida = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboBox* cbxViagem_Tipo = nullptr;
    TKyEdit* edtMinutos = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;
    WizardPage* pagViagem = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnSeccionamentos = nullptr;
    QPushButton* btnAtualizar = nullptr;

    // The registry refiltered to the generated trips (none: nothing is refiltered).
    TFBaseAssDB* Cadastro = nullptr;
    // The trips the last Finish generated.
    QList<int> Geradas;

    TParametrosGeracao Parametros() const;
    void ValidarParametros();
    // Builds the list under the progress window; false when it was cancelled.
    bool GerarLista();
    void Concluir();

    void edtHorario_HoraSaidaButtonClick();
    void edtTipoVeiculo_IdButtonClick();
    void cbxViagem_TipoChange();
    void btnExcluirClick();
    void btnSeccionamentosClick();
    void btnAtualizarClick();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::unique_ptr<TGeracaoViagem> FGeracao;
};

// The dialog filled with the schedule and, when given, the dates, run modally and freed.
void AbrirGerarViagem(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
                      const QString& DataInicial, const QString& DataFinal, TFBaseAssDB* Cadastro);
void AbrirGerarViagem(TFBaseAssDB* Cadastro);
