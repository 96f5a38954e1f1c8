#pragma once

// "Consultar carro em trânsito": the vehicle-in-transit entries of a period, a section, a trip or a
// crew member, each with what was planned beside what was typed, its passengers, crew, vehicles,
// next required stop and, for entitled users, the trip's revenue; entitled users delete entries.

#include "CarroTransito.h"
#include "uBaseAssMap.h"

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFConsCarroTransito : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsCarroTransito(QWidget* AOwner = nullptr);

    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboBox* cbxTipoPeriodo = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtMotorista_Codigo = nullptr;
    TKyEdit* edtMotorista_Nome = nullptr;
    TKyComboEdit* edtCobrador_Codigo = nullptr;
    TKyEdit* edtCobrador_Nome = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyComboBox* cbxOrdem = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyEdit* edtViagem_DataSaida = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyEdit* edtViagem_VizoViagem = nullptr;
    TKyComboBox* cbxTipo = nullptr;
    TKyComboBox* cbxIntermediaria = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsCarroTransito = nullptr;
    TKyDataSource* dtsCarroTransito = nullptr;
    TKyDBGrid* grdCarroTransito = nullptr;
    QMenu* popCarroTransito = nullptr;
    QAction* mniExcluir = nullptr;
    QTabWidget* pgcDetalhes = nullptr;
    // The detail edits of the current row, by the result column they show.
    QHash<QString, TKyEdit*> Detalhes;
    QPushButton* btnVeiculoChegada = nullptr;
    QPushButton* btnVeiculoSaida = nullptr;

    void ValidarParametros();
    void Consultar();
    // The current row's details, colours and the delete item's state.
    void AtualizarDetalhes();
    void mniExcluirClick();
    void DetalhesVeiculo(bool Chegada);
    // Whether the user sees the revenue: its action visible and enabled.
    static bool VerReceita();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

// The single modeless form.
TFConsCarroTransito* ExibirConsCarroTransito();
// Modal on the entries of one trip departure, its result page shown.
void AbrirConsCarroTransito(const QString& Linha_Codigo, const QString& Linha_Descricao, const QString& Sentido,
                            TDateTime DataSaida, TDateTime HoraSaida);
bool ConsCarroTransitoPermitida();
