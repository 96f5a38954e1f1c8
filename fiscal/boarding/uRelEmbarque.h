#pragma once

// "Relatório de embarques": for the trips of a period, the tickets sold per stop against the
// boardings recorded there, summed per person who opened the boarding (or the driver) and per line
// and departure, with the stops under each summary row.

#include "RelatorioEmbarques.h"
#include "uBaseAssMap.h"

#include <QByteArray>

#include <deque>
#include <memory>

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFRelEmbarque : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelEmbarque(QWidget* AOwner = nullptr);
    ~TFRelEmbarque() override;

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboBox* cbxSentido = nullptr;

    WizardPage* pagMotorista = nullptr;
    WizardPage* pagLinha = nullptr;
    // By page: 0 "Motorista", 1 "Linha".
    TKyDataSource* dtsResumo[2] = {};
    TKyDataSource* dtsDetalhe[2] = {};
    TKyDBGrid* grdResumo[2] = {};
    TKyDBGrid* grdDetalhe[2] = {};

    TKyClientDataSet* Resumo(int Pagina) const { return FResumo[Pagina].get(); }
    TKyClientDataSet* Detalhe(int Pagina) const { return FDetalhe[Pagina].get(); }
    TParametrosEmbarques Parametros() const;
    void Carregar();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarResultado(int Pagina, const char* Nome, const char* Titulo, const char* Subtitulo);
    void Acompanhar(int Pagina);

    std::deque<QByteArray> FNomes;
    TResultadoEmbarques FResultado;
    std::unique_ptr<TKyClientDataSet> FResumo[2];
    std::unique_ptr<TKyClientDataSet> FDetalhe[2];
};

TFRelEmbarque* ExibirRelEmbarque();
