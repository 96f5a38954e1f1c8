#pragma once

// "Tempos da viagem": the times of the trip registry's stops adjusted by hand. An edit of one stop
// is carried to its neighbours so that the reference section stays at 0 and the stops on its far
// side keep their spacing; OK writes the changed stops in one transaction.

#include "uBaseDlg.h"

#include <map>

class TFCadViagem;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;

class TFTempoViagemDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFTempoViagemDlg(QWidget* AOwner = nullptr);
    ~TFTempoViagemDlg() override;

    TFCadViagem* FFormViagem = nullptr;
    TKyClientDataSet* cdsTempo = nullptr;
    TKyDataSource* dtsTempo = nullptr;
    TKyDBGrid* grdTempo = nullptr;

    // One row per stop of the registry, in its order, and the schedule's route positions.
    void Carregar(TFCadViagem* Form);
    // The whole trip's check, then the changed stops written through the registry's stop dataset.
    void FormCloseQuery(bool& CanClose) override;

private:
    double Posicao(int Seccionamento_Id) const;
    double PosicaoReferencia() const;
    void VerificarLinha();
    void Propagar();

    std::map<int, double> FPosicoes;
    int FSeccRef_Id = 0;
    bool FCarregando = false;
    int FTotalAntes = 0;
    int FParadaAntes = 0;
};

void ExecutarTempoViagemDlg(TFCadViagem* Form);
