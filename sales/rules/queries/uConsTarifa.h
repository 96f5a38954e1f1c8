#pragma once

// "Consulta de tarifas": what a ticket would cost on a stretch, departure and vehicle category as
// the sales compute it (the fare engine's fare, insurance, add-ons, boarding fee and resource
// discount, the effective discount of the rules, the totals and the seat discounts), one fare per
// category when the departure sells several at once. It writes nothing.

#include "ConsultasPreco.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

struct TConsTarifaParametros;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFConsTarifa : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsTarifa(QWidget* AOwner = nullptr);

    // The three result lists.
    void Preparar() override;
    void FormShow() override;
    void LimparParametros() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // The categories of the departure's seat map ("01,05"), and whether it sells several fares.
    QString CategoriaZVD_Lista;
    bool MostrarMultiplasTarifas = false;

    // A caller's departure (the lookup's), the codes validated.
    void Preencher(const TConsTarifaParametros& P);

    // The departure times of line, direction and date; then the departure values of the time.
    void AtualizarHorarios();
    void AtualizarSaida();
    // Leaving "Parâmetros": the dynamic-pricing stop, the checks and the fares.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void Consultar();
    // The fare row's values in the summary and its category's seats below it.
    void MostrarLinhaTarifa();
    // The discount rule of the shown fare, of the fare row, of the seat row: the registry modal.
    void btnDescontoEfetivoClick();
    void grdTarifasDblClick();
    void mniDetalhesRegraDescontoClick();

    void edtTipoVeiculo_IdButtonClick();

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtEmbarque_Codigo = nullptr;
    TKyEdit* edtEmbarque_Nome = nullptr;
    TKyComboEdit* edtDesembarque_Codigo = nullptr;
    TKyEdit* edtDesembarque_Nome = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;
    TKyEdit* edtDataVenda = nullptr;
    TKyCheckBox* chkTaxaEmbarque = nullptr;
    TKyEdit* edtDataSaida = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyComboBox* cbHoraSaida = nullptr;
    TKyEdit* edtDataViagem = nullptr;
    TKyCheckBox* chkListarAdicional = nullptr;
    TKyEdit* edtPoltrona = nullptr;
    QLabel* lbMultiCategoria = nullptr;

    WizardPage* pagTarifa = nullptr;
    TKyEdit* edtKmTotal = nullptr;
    TKyEdit* edtKmRecurso = nullptr;
    TKyEdit* edtTarifa = nullptr;
    TKyEdit* edtSeguro = nullptr;
    TKyEdit* edtAdicional = nullptr;
    TKyEdit* edtTaxaEmbarque = nullptr;
    TKyEdit* edtSubTotal = nullptr;
    TKyEdit* edtDescontoRecurso = nullptr;
    TKyEdit* edtDescontoEfetivo = nullptr;
    QPushButton* btnDescontoEfetivo = nullptr;
    TKyEdit* edtTotal = nullptr;
    QTabWidget* pgcTarifa = nullptr;
    TKyDBGrid* grdTarifas = nullptr;
    TKyDBGrid* grdPoltronasCategoria = nullptr;
    TKyDBGrid* grdAdicionais = nullptr;
    TKyDBGrid* grdPoltronas = nullptr;
    QMenu* popPoltronas = nullptr;
    QAction* mniDetalhesRegraDesconto = nullptr;
    TKyClientDataSet* cdsTarifas = nullptr;
    TKyClientDataSet* cdsAdicionais = nullptr;
    TKyClientDataSet* cdsPoltronas = nullptr;
    TKyClientDataSet* cdsPoltronasCategoria = nullptr;
    TKyDataSource* dtsTarifas = nullptr;
    TKyDataSource* dtsAdicionais = nullptr;
    TKyDataSource* dtsPoltronas = nullptr;
    TKyDataSource* dtsPoltronasCategoria = nullptr;

    // The fares computed last, by category in the order computed.
    const std::vector<TTarifaCategoria>& Tarifas() const { return FTarifas; }

private:
    void Verificar();
    void ValidarCodigos();
    TParametrosTarifa Parametros() const;
    void AcrescentarTarifa(const TTarifaCategoria& T);
    void MostrarResumo(const TTarifaCategoria& T);
    void PoltronasDaCategoria(const QString& Categoria);
    QString HoraSaida() const;

    std::vector<TTarifaCategoria> FTarifas;
    int FRegraResumo = 0;
    bool FMostrando = false;

    TKyEventos FEventos; // the last member
};

// Opens the query, or brings the open one forward.
TFConsTarifa* ExibirConsTarifa();
// A query of its own, modal, parameters cleared and then filled from a departure.
void AbrirConsTarifaModal(const TConsTarifaParametros& P);
